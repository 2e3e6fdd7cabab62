#pragma once
// Other operator clients of the LAN as the presence channel sees them (docs/presence-protocol.md):
// each plays one client's UDP server on a loopback address of its own. It answers "query" as
// holding the processor or not, answers "kill" by letting go (4), or stays silent; on a control
// command it sends "kill" or "query" to a client from its address and keeps the answer.

#include "Role.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

#include <memory>

class QUdpSocket;

class PresenceRole : public Role {
public:
    PresenceRole();
    ~PresenceRole() override;
    QString Name() const override { return QStringLiteral("presence"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link*, FaultBoard&, QObject*) override { return nullptr; }
    QStringList CallNames() const override { return {QStringLiteral("PresenceQuery"), QStringLiteral("PresenceKill")}; }
    bool SpeaksTcp() const override { return false; }
    // "presence kill ADDRESS HOST:PORT" and "presence query ADDRESS HOST:PORT": the peer at
    // ADDRESS sends "kill" or "query" to that client; what the client answers is kept.
    bool Control(const QStringList& words, QJsonObject* reply) override;

private:
    enum class Mode { Holding, Free, Silent };
    struct Peer {
        QHostAddress address;
        Mode mode = Mode::Free;
        std::unique_ptr<QUdpSocket> socket;
        QStringList received;  // the texts of the datagrams received, in order
        QStringList answers;   // what the clients answered its kills and queries
    };
    void Take(Peer& peer);

    QList<std::shared_ptr<Peer>> m_peers;
    std::unique_ptr<QObject> m_owner;  // parent of the sockets' connections
};
