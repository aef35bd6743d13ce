#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

// While it lives, PULSE_SERVER names `address`, for the sound server connections made meanwhile;
// afterwards it is as it was.
class SoundServerAddress {
public:
    explicit SoundServerAddress(const QByteArray& address);
    ~SoundServerAddress();
    SoundServerAddress(const SoundServerAddress&) = delete;
    SoundServerAddress& operator=(const SoundServerAddress&) = delete;

private:
    QByteArray m_saved;
    bool m_hadOne = false;
};

// A sound server that has hung, and PULSE_SERVER pointing at it while it lives: its socket takes
// every connection (the system queues them) and nothing ever answers.
class SilentSoundServer {
public:
    SilentSoundServer();
    ~SilentSoundServer();
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;

    bool isListening() const { return m_socket >= 0; }

private:
    QTemporaryDir m_folder;
    int m_socket = -1;
    std::unique_ptr<SoundServerAddress> m_address;
};
