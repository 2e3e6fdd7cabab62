#pragma once
// Where the clients of one role come in: a TCP port and, on request, a pty line.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

class FaultBoard;
class Link;
class PtyLink;
class Role;
class Session;

class Listener : public QObject {
    Q_OBJECT
public:
    Listener(Role& role, FaultBoard& faults, QObject* parent);
    ~Listener() override;

    bool ListenTcp(const QHostAddress& address, quint16 port, QString* error);
    quint16 Port() const { return m_server.serverPort(); }
    bool OpenPty(QString* error);
    QString PtyPath() const;
    // Ends every TCP connection and empties the pty line.
    void DropAll();

private:
    void OnNewConnection();
    void Attach(Link* link);

    Role& m_role;
    FaultBoard& m_faults;
    QTcpServer m_server;
    QList<Link*> m_links;
    PtyLink* m_pty = nullptr;
    Session* m_ptySession = nullptr;
};
