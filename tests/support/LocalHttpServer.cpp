/*
 * Answers HTTP requests on a loopback port with responses registered by path. Each connection's
 * bytes are buffered in m_pending until the headers end. The path and query are then recorded, and
 * the registered response, or a 404, is written. After that the connection is closed, and its
 * buffer is dropped once the socket disconnects.
 */
#include "tests/support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

LocalHttpServer::LocalHttpServer()
    : m_server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port; port() reports which one.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("LocalHttpServer: cannot listen on 127.0.0.1: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, since one signal can stand for several.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // The buffer entry is removed before deleteLater so m_pending keeps no socket
                // about to be deleted.
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

LocalHttpServer::~LocalHttpServer()
{
    m_server->close();
}

void LocalHttpServer::serve(const QString& path, const Response& response)
{
    m_responses.insert(path, response);
}

void LocalHttpServer::serveHtml(const QString& path, const QString& html)
{
    serve(path, Response{html.toUtf8()});
}

QString LocalHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path.isEmpty() ? QStringLiteral("/") : path);
}

quint16 LocalHttpServer::port() const
{
    return m_server->serverPort();
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;  // the request line and headers are not all here yet
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    // Any request body after the blank line stays in the buffer unread.
    buffer.remove(0, headerEnd + 4);

    // value(1) is the request target, or empty if the line had fewer parts; queries are keyed by
    // path, so a repeated path keeps the last query.
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    const QString path = target.path();
    m_requested << path;
    m_queries.insert(path, target.query());

    QByteArray reply;
    const auto found = m_responses.constFind(path);
    if (found != m_responses.constEnd()) {
        reply = "HTTP/1.1 200 OK\r\nContent-Type: " + found->contentType + "\r\nContent-Length: "
                + QByteArray::number(found->body.size()) + "\r\n" + found->extraHeaders
                + "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + found->body;
    } else {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    socket->write(reply);
    // "Connection: close" plus the disconnect ends each exchange after one reply.
    socket->disconnectFromHost();
}
