#pragma once
// Network cameras the network-camera library logs in to and steers, each at an address of its own
// (127.x.y.z) and a port of its own or the simulator's shared one: accounts, channels, and a record
// of every login, logout and PTZ command; read from the scenario's "networkCameras" section. Each
// speaks the platform protocol's framing and login (docs/local-platform-protocol.md).

#include "Role.h"
#include "platformserver/LoginServer.h"

#include <QJsonArray>
#include <QList>

#include <map>
#include <memory>
#include <set>

class NetworkCamerasRole : public Role {
public:
    QString Name() const override { return QStringLiteral("networkCameras"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    // The cameras speak only at their own addresses.
    bool SpeaksTcp() const override { return false; }
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    Session* NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent) override;
    QList<AddressLine> AddressLines() const override;
    QStringList CallNames() const override;
    bool Control(const QStringList& words, QJsonObject* reply) override;

    struct Camera {
        QString address;
        int port = 0;
        AccountBook accounts;
        QList<int> channels;
        // What happened to it: its logins {"handle", "user", "acceptMode"}, the handles logged
        // out, its PTZ commands {"handle", "channel", "command", "speed", "param", "stop"}.
        QJsonArray logins, logouts, ptz;
        std::set<int> open;  // handles logged in and not out
        int lastHandle = 0;
    };

    // One call of a logged-in account of the camera at that address (the session's server).
    int Handle(const QString& address, const QString& user, const QString& call, const QJsonObject& request,
               QJsonObject* reply);
    const AccountBook& Accounts(const QString& address) const;

private:
    Camera* Find(const QString& address);
    static QJsonObject CameraState(const Camera& camera);

    QList<Camera> m_cameras;
    // The login server of each camera's sessions, by address; kept for the role's life, since a
    // scenario load replaces the cameras under running sessions.
    std::map<QString, std::unique_ptr<LoginServer>> m_servers;
};
