#pragma once
// The MingSoft server the MingSoft stand-in talks to: accounts, one resource tree answered in the
// 2.9 and the 2.8 form, and a record of every PTZ call, read from the scenario's "mingsoft"
// section. It speaks the platform protocol's framing and login (docs/mingsoft-protocol.md).

#include "Role.h"
#include "platformserver/LoginServer.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>

class MingSoftRole : public Role, public LoginServer {
public:
    QString Name() const override { return QStringLiteral("mingsoft"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool Control(const QStringList& words, QJsonObject* reply) override;

    const AccountBook& Accounts() const override { return m_world.accounts; }
    int Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply) override;
    void AddSession(PlatformSession*) override {}

    struct Camera {
        int id = 0;
        QString code, name, stream;
        int online = 1, number = 0, ptz = 0;
    };
    struct Group {
        int id = 0;
        QString name;
        QList<Group> groups;
        QList<Camera> cameras;
    };
    struct World {
        AccountBook accounts;
        Group tree;
    };

private:
    bool HasCamera(int id, const QString& name) const;

    World m_world;
    // Every PTZ call received, in order: {"call", "camera", "id", "command", "speed", "on",
    // "user", "mac"} as far as the call has them.
    QJsonArray m_ptzCalls;
    // How many more fetches answer with something that is no tree.
    int m_garbageFetches = 0;
};
