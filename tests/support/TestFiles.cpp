/*
 * Test helpers that work directly on the operating system. They read and write whole files through
 * QFile and take read counts from the kernel's /proc io files. They also encode text through Qt's
 * encoder and provide two guards. Those guards change the file size limit and the calling thread's
 * CAP_DAC_OVERRIDE for their lifetime and put them back on destruction.
 */
#include "tests/support/TestFiles.h"

#include <csignal>
#include <cstdio>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QStringEncoder>

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open writes nothing and reports nothing.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

namespace {
qint64 bytesReadAsCountedIn(const char* ioFile)
{
    // Read with the C library, not Qt, so that nothing of Qt's is set up by it.
    FILE* io = std::fopen(ioFile, "r");
    if (!io)
        qFatal("%s cannot be read", ioFile);
    long long bytes = -1;
    // The format has to match at the very start of the file, where the rchar line is expected. Any
    // other start leaves found at 0.
    const int found = std::fscanf(io, "rchar: %lld", &bytes);
    std::fclose(io);
    if (found != 1)
        qFatal("%s holds no rchar", ioFile);
    return bytes;
}
}  // namespace

qint64 bytesReadByThisProcess()
{
    return bytesReadAsCountedIn("/proc/self/io");
}

qint64 bytesReadByThread(pid_t thread)
{
    char ioFile[64];
    std::snprintf(ioFile, sizeof ioFile, "/proc/self/task/%d/io", static_cast<int>(thread));
    return bytesReadAsCountedIn(ioFile);
}

QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    QByteArray bytes = encoder.encode(text);
    // Encoding a newline and then chopping it leaves in place whatever the encoder wrote before
    // that newline.
    if (qstrcmp(encoding, "ISO-2022-JP") == 0) {
        // Qt's encoder leaves that escape out until more text comes.
        bytes += encoder.encode(QStringLiteral("\n"));
        bytes.chop(1);
    }
    if (encoder.hasError())
        qFatal("%s cannot hold the sample %s", encoding, qPrintable(text));
    return bytes;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise the
    // soft limit back.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

namespace {
// The capability sets of the calling thread (capget and capset with pid 0 act on it alone).
bool changeOverride(bool keep)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    constexpr __u32 override = 1u << CAP_DAC_OVERRIDE;
    // CAP_DAC_OVERRIDE is below 32, so its bit lies in the first data word.
    const bool had = data[0].effective & override;
    // Returns false when nothing needs changing, so the destructor restores only what the
    // constructor actually dropped.
    if (keep == had)
        return false;
    data[0].effective = keep ? (data[0].effective | override) : (data[0].effective & ~override);
    return syscall(SYS_capset, &header, data) == 0;
}
}  // namespace

ObeyFilePermissions::ObeyFilePermissions()
    : m_dropped(changeOverride(false))
{
}

ObeyFilePermissions::~ObeyFilePermissions()
{
    if (m_dropped)
        changeOverride(true);
}
