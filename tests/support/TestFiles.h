#pragma once

#include <QByteArray>
#include <QString>

#include <sys/resource.h>
#include <sys/types.h>

// Whole files as bytes, for tests that check what the program wrote or give it what to read.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// How many bytes this process has read so far, from files, pipes and sockets, as the kernel counts
// them: work counted, which the machine's load does not change.
qint64 bytesReadByThisProcess();
// The same for one thread of this process (its id as gettid() gives it), while the thread lives.
qint64 bytesReadByThread(pid_t thread);

// The bytes of a text in an encoding, as Qt's own encoder (ICU's, for the Japanese ones) writes them;
// an ISO-2022-JP text ends back in ASCII, as a file does.
QByteArray encoded(const char* encoding, const QString& text);

// Holds the size a process may write to a file below `bytes` while it lives, so that a write fails
// the way a full disk makes it fail (root ignores permissions, but not this limit).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// While it lives, the calling thread obeys file permissions even as root, as a user's program does:
// root's power to override them (its effective CAP_DAC_OVERRIDE) is set aside, so that a read-only
// folder refuses new files. Without root it changes nothing.
class ObeyFilePermissions {
public:
    ObeyFilePermissions();
    ~ObeyFilePermissions();
    ObeyFilePermissions(const ObeyFilePermissions&) = delete;
    ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

private:
    bool m_dropped = false;
};
