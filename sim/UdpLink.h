#pragma once
// A role's UDP socket: every datagram received is handed on whole with its sender; what the
// role sends goes to its target, or without one to the sender of the last datagram.

#include "Link.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <memory>

class UdpLink : public Link {
    Q_OBJECT
public:
    static std::unique_ptr<UdpLink> Bind(const QHostAddress& address, quint16 port, QObject* parent, QString* error);
    quint16 Port() const { return m_port; }
    QHostAddress Address() const { return m_address; }
    void SetTarget(const QHostAddress& target, quint16 port);

    void Send(const QByteArray& bytes) override;
    // A datagram socket has no connection to end: it is closed and bound again on the same
    // address and port, so what waited unread is lost, as a device that restarts its network.
    void Drop() override;
    bool IsConnection() const override { return false; }
    bool IsDatagram() const override { return true; }
    QString Source() const override { return m_source; }

private:
    UdpLink(const QHostAddress& address, QObject* parent);
    bool Open(quint16 port, QString* error);
    void OnReadable();

    QHostAddress m_address;
    quint16 m_port = 0;
    std::unique_ptr<QUdpSocket> m_socket;
    QHostAddress m_target;
    quint16 m_targetPort = 0;
    QHostAddress m_lastSender;
    quint16 m_lastSenderPort = 0;
    QString m_source;
};

// "a.b.c.d:port" of an IPv4 address and port.
QString AddressText(const QHostAddress& address, quint16 port);
