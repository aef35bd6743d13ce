#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 for tests that load pages: it answers GET requests for the
// paths it was given and 404 for the rest, and records every path asked for. It listens from
// construction to destruction, on a free port.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray extraHeaders;  // whole header lines, each ending in "\r\n"
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    void serve(const QString& path, const Response& response);
    void serveHtml(const QString& path, const QString& html);

    // The address of a path on this server ("/" when empty).
    QString url(const QString& path = QStringLiteral("/")) const;
    quint16 port() const;

    // Paths asked for so far (without the query), in order.
    const QStringList& requestedPaths() const { return m_requested; }
    // Query strings asked for so far, keyed by path; the latest wins.
    QString lastQuery(const QString& path) const { return m_queries.value(path); }

private:
    void onReadyRead(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QString, Response> m_responses;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QStringList m_requested;
    QHash<QString, QString> m_queries;
};
