#pragma once
// The control interface on 127.0.0.1: one command per line in, one line of JSON out
// (docs/simulator.md lists the commands).

#include <QJsonObject>
#include <QObject>
#include <QTcpServer>

#include <functional>

class ControlServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QJsonObject(const QString& line)>;
    ControlServer(Handler handler, QObject* parent);
    bool Listen(quint16 port, QString* error);
    quint16 Port() const { return m_server.serverPort(); }

private:
    void OnNewConnection();

    Handler m_handler;
    QTcpServer m_server;
};
