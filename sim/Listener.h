#pragma once
// Where the clients of one role come in: a TCP port, a UDP socket and, on request, a pty line.

#include <QHostAddress>
#include <QList>
#include <QObject>

#include "Link.h"
#include "Role.h"

class FaultBoard;
class PtyLink;
class Session;
class UdpLink;

class Listener : public QObject {
    Q_OBJECT
public:
    Listener(Role& role, FaultBoard& faults, QObject* parent);
    ~Listener() override;

    // The named line of the role this listener serves (empty: the role's only one).
    void SetLine(const QString& line) { m_line = line; }
    bool ListenTcp(const QHostAddress& address, quint16 port, QString* error);
    quint16 Port() const { return m_server.serverPort(); }
    // After ListenTcp failed: whether something else held that address and port.
    bool AddressInUse() const { return m_server.serverError() == QAbstractSocket::AddressInUseError; }
    bool OpenPty(QString* error);
    QString PtyPath() const;
    // port replaces the endpoint's own port when that is 0.
    bool ListenUdp(const Role::UdpEndpoint& endpoint, quint16 port, QString* error);
    quint16 UdpPort() const;
    // Ends every TCP connection, empties the pty line and rebinds the UDP socket.
    void DropAll();

private:
    void Attach(Link* link);

    Role& m_role;
    FaultBoard& m_faults;
    DescriptorServer m_server;  // a child as well, so that it moves with the listener to another thread
    QList<Link*> m_links;
    PtyLink* m_pty = nullptr;
    Session* m_ptySession = nullptr;
    QString m_line;
    UdpLink* m_udp = nullptr;
    Session* m_udpSession = nullptr;
};
