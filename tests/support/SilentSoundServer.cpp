/*
 * Plays a sound server that has hung: a Unix socket in a temporary folder listens but never
 * accepts, and PULSE_SERVER points at it through a SoundServerAddress. That SoundServerAddress
 * restores the variable's earlier value, or its absence, when it is destroyed.
 */
#include "tests/support/SilentSoundServer.h"

#include <QtGlobal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

SoundServerAddress::SoundServerAddress(const QByteArray& address)
    : m_saved(qgetenv("PULSE_SERVER"))
    , m_hadOne(qEnvironmentVariableIsSet("PULSE_SERVER"))
{
    qputenv("PULSE_SERVER", address);
}

SoundServerAddress::~SoundServerAddress()
{
    if (m_hadOne)
        qputenv("PULSE_SERVER", m_saved);
    else
        qunsetenv("PULSE_SERVER");
}

SilentSoundServer::SilentSoundServer()
{
    const QByteArray path = m_folder.filePath(QStringLiteral("native")).toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path plus its terminating zero must fit in sun_path. A longer path leaves isListening
    // false and PULSE_SERVER unchanged.
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return;
    std::memcpy(address.sun_path, path.constData(), path.size());
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    // Never accepted, never read: the connections wait in the queue as they would at a stopped server.
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || listen(m_socket, 16) < 0) {
        close(m_socket);
        m_socket = -1;
        return;
    }
    m_address = std::make_unique<SoundServerAddress>("unix:" + path);
}

SilentSoundServer::~SilentSoundServer()
{
    // PULSE_SERVER is restored before the socket closes.
    m_address.reset();
    if (m_socket >= 0)
        close(m_socket);
}
