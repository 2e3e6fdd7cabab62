#pragma once
// The local platform service the service library talks to: accounts, the forwarding settings
// (read and changed by the library's get and set calls), a running state the start, stop and
// restart calls change, and a device tree whose cameras carry their stream URLs; read from the
// scenario's "localPlatformService" section. It speaks the platform protocol's framing and login
// (docs/local-platform-protocol.md).

#include "Role.h"
#include "devices/localplatform/LocalPlatformWire.h"
#include "platformserver/LoginServer.h"

#include <QJsonArray>

class LocalPlatformServiceRole : public Role, public LoginServer {
public:
    QString Name() const override { return QStringLiteral("localPlatformService"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool Control(const QStringList& words, QJsonObject* reply) override;

    const AccountBook& Accounts() const override { return m_world.accounts; }
    int Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply) override;
    void AddSession(PlatformSession*) override {}

    struct World {
        AccountBook accounts;
        localplatform::wire::ServiceConfig config;
        int running = 1;
        QJsonObject tree;  // the root group as the device-list call answers it
    };

private:
    World m_world;
    int m_starts = 0, m_stops = 0, m_restarts = 0;
    // Every set call taken, its five values in the order of the library's entry.
    QJsonArray m_sets;
    // Levels of the tree the next device-list call answers instead of the scenario's; 0: none.
    int m_deepFetch = 0;
};
