/*
 * Joins each way in to the role with a session the role makes for it. A TCP client gets a link and
 * a session of its own, gone once the link closes; the pty line and the UDP socket keep one of
 * each, which DropAll resets. The line name is read when a session is made, so SetLine comes
 * before OpenPty and the first TCP client.
 */
#include "Listener.h"

#include "Link.h"
#include "Role.h"
#include "Session.h"
#include "UdpLink.h"

Listener::Listener(Role& role, FaultBoard& faults, QObject* parent)
    : QObject(parent), m_role(role), m_faults(faults), m_server(this)
{
    connect(&m_server, &DescriptorServer::Accepted, this, [this](int descriptor) { Attach(new TcpLink(descriptor, this)); });
}

Listener::~Listener()
{
    // Sessions and links are children of this object; stop hearing from them first.
    for (Link* link : std::as_const(m_links))
        disconnect(link, nullptr, this, nullptr);
}

bool Listener::ListenTcp(const QHostAddress& address, quint16 port, QString* error)
{
    if (m_server.listen(address, port))
        return true;
    *error = QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_server.errorString());
    return false;
}

bool Listener::OpenPty(QString* error)
{
    std::unique_ptr<PtyLink> pty = PtyLink::Open(this, error);
    if (!pty)
        return false;
    m_pty = pty.release();
    m_ptySession = m_role.NewLineSession(m_line, m_pty, m_faults, this);
    return true;
}

QString Listener::PtyPath() const
{
    return m_pty ? m_pty->Path() : QString();
}

bool Listener::ListenUdp(const Role::UdpEndpoint& endpoint, quint16 port, QString* error)
{
    std::unique_ptr<UdpLink> udp = UdpLink::Bind(endpoint.address, endpoint.port ? endpoint.port : port, this, error);
    if (!udp)
        return false;
    udp->SetTarget(endpoint.target, endpoint.targetPort);
    m_udp = udp.release();
    m_udpSession = m_role.NewSession(m_udp, m_faults, this);
    return true;
}

quint16 Listener::UdpPort() const
{
    return m_udp ? m_udp->Port() : 0;
}

void Listener::Attach(Link* link)
{
    m_links.append(link);
    Session* session = m_role.NewLineSession(m_line, link, m_faults, link);
    Q_UNUSED(session);
    // The session is a child of its link and goes with it. Deletion waits for the event loop, as
    // Closed is raised from the link's own code.
    connect(link, &Link::Closed, this, [this, link] {
        m_links.removeOne(link);
        link->deleteLater();
    });
}

void Listener::DropAll()
{
    // A Closed raised during Drop takes its link out of m_links, so the loop walks a copy.
    const QList<Link*> links = m_links;
    for (Link* link : links)
        link->Drop();
    if (m_pty) {
        m_pty->Drop();
        m_ptySession->Reset();
    }
    if (m_udp) {
        m_udp->Drop();
        m_udpSession->Reset();
    }
}
