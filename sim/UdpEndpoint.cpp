/*
 * Turns the "udp" object of a scenario section into an endpoint and an endpoint back into JSON.
 * Reading goes through a nested reader, so a bad field is reported under its own path, and writing
 * leaves the target out when there is none.
 */
#include "UdpEndpoint.h"

#include "ScenarioReader.h"
#include "UdpLink.h"

namespace {

// Qt's setAddress takes IPv6 text as well, hence the protocol test. *address is written on success
// alone.
bool ParseIpv4(const QString& text, QHostAddress* address)
{
    QHostAddress a;
    if (!a.setAddress(text) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    *address = a;
    return true;
}

}  // namespace

bool ReadUdpEndpoint(ScenarioReader& in, bool needsTarget, Role::UdpEndpoint* endpoint, bool* present)
{
    *present = in.Has("udp");
    if (!*present)
        return in.Ok();
    QJsonObject object;
    if (!in.Object("udp", &object))
        return false;
    ScenarioReader udp = in.Nested("udp", object);
    udp.OnlyKeys({"address", "port", "target"});
    QString address = QStringLiteral("127.0.0.1");
    QString target;
    int port = 0;
    udp.Text("address", &address);
    udp.Int("port", &port);
    udp.Text("target", &target, needsTarget);
    if (!udp.Ok())
        return false;
    // The endpoint is filled field by field from here on, so after a false return it may be half
    // written and must not be used.
    if (!ParseIpv4(address, &endpoint->address))
        return udp.Fail(udp.Path("address"), QStringLiteral("expected an IPv4 address"));
    // Port 0 passes: the system then picks a free port when the socket is bound.
    if (port < 0 || port > 65535)
        return udp.Fail(udp.Path("port"), QStringLiteral("expected 0..65535"));
    endpoint->port = static_cast<quint16>(port);
    if (target.isEmpty())
        return true;
    bool ok = false;
    const int targetPort = target.section(QLatin1Char(':'), -1).toInt(&ok);
    if (target.count(QLatin1Char(':')) != 1 || !ParseIpv4(target.section(QLatin1Char(':'), 0, 0), &endpoint->target) ||
        !ok || targetPort < 1 || targetPort > 65535)
        return udp.Fail(udp.Path("target"), QStringLiteral("expected \"a.b.c.d:port\""));
    endpoint->targetPort = static_cast<quint16>(targetPort);
    return true;
}

QJsonObject UdpEndpointJson(const Role::UdpEndpoint& endpoint)
{
    QJsonObject o{{QStringLiteral("address"), endpoint.address.toString()}, {QStringLiteral("port"), endpoint.port}};
    if (!endpoint.target.isNull())
        o.insert(QStringLiteral("target"), AddressText(endpoint.target, endpoint.targetPort));
    return o;
}
