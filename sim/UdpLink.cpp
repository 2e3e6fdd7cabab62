/*
 * Gives a role one bound UDP socket and carries its traffic both ways. Bind hands out a link only
 * once its socket is open. OnReadable notes the sender before it emits Received, so a Send made
 * while that signal is handled already reaches the right peer. Drop forgets the peer and opens the
 * port anew.
 */
#include "UdpLink.h"

#include <QNetworkDatagram>

QString AddressText(const QHostAddress& address, quint16 port)
{
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

UdpLink::UdpLink(const QHostAddress& address, QObject* parent) : Link(parent), m_address(address)
{
}

std::unique_ptr<UdpLink> UdpLink::Bind(const QHostAddress& address, quint16 port, QObject* parent, QString* error)
{
    std::unique_ptr<UdpLink> link(new UdpLink(address, parent));
    if (!link->Open(port, error))
        return nullptr;
    return link;
}

bool UdpLink::Open(quint16 port, QString* error)
{
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(m_address, port)) {
        if (error)
            *error = QStringLiteral("cannot listen on udp %1: %2").arg(AddressText(m_address, port), socket->errorString());
        return false;
    }
    connect(socket.get(), &QUdpSocket::readyRead, this, &UdpLink::OnReadable);
    // When port 0 was asked for, this is the port the system chose; Drop needs it to bind the same
    // one again.
    m_port = socket->localPort();
    m_socket = std::move(socket);
    return true;
}

void UdpLink::SetTarget(const QHostAddress& target, quint16 port)
{
    m_target = target;
    m_targetPort = port;
}

void UdpLink::OnReadable()
{
    // Reads until nothing waits, since one readyRead can stand for several datagrams.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            break;
        m_lastSender = datagram.senderAddress();
        m_lastSenderPort = static_cast<quint16>(datagram.senderPort());
        m_source = AddressText(m_lastSender, m_lastSenderPort);
        emit Received(datagram.data());
    }
}

void UdpLink::Send(const QByteArray& bytes)
{
    // With no target and nothing received yet, the address is null and the bytes are dropped
    // silently.
    const bool toTarget = !m_target.isNull();
    const QHostAddress to = toTarget ? m_target : m_lastSender;
    const quint16 port = toTarget ? m_targetPort : m_lastSenderPort;
    if (m_socket && !to.isNull() && port != 0)
        m_socket->writeDatagram(bytes, to, port);
}

void UdpLink::Drop()
{
    if (m_socket)
        m_socket->close();
    // The old socket must be gone before Open, or it would still hold the port.
    m_socket.reset();
    m_lastSender.clear();
    m_lastSenderPort = 0;
    // The port was ours a moment ago; should another program take it meanwhile, the role stays
    // deaf rather than move to a port its clients do not know.
    Open(m_port, nullptr);
}
