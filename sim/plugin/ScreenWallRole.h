#pragma once
// The display walls of the screen groups as the device plug-in library reaches them
// (docs/device-plugin-protocol.md): each group listed is a device with its own TCP port and pty
// (lines "1" to "4"), and a group hung on the processor's serial loop-out also hears that. Every
// raw frame a group receives is kept in order; the plug-in's own calls, in their envelope, are
// kept apart.

#include "LoopLink.h"
#include "ProtocolSession.h"
#include "Role.h"

#include <QByteArrayList>

#include <array>
#include <memory>

class ScreenWallRole : public Role {
public:
    ScreenWallRole();
    QString Name() const override { return QStringLiteral("screenWall"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    Session* NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool SpeaksSerial() const override { return true; }
    QStringList LineNames() const override;
    void TakeLoopOut(const QByteArray& bytes) override;

private:
    struct Group {
        bool present = false;
        bool loopOut = false;
        QByteArrayList frames;  // raw, in order of arrival
        QStringList calls;      // the plug-in's own, without their envelope
    };
    // What one group's lines read.
    class GroupProtocol : public SessionProtocol {
    public:
        GroupProtocol(ScreenWallRole& role, int group) : m_role(role), m_group(group) {}
        Session::CutResult Cut(const QByteArray& bytes) override;
        QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
        qsizetype MaxRequest() const override;

    private:
        ScreenWallRole& m_role;
        int m_group;
    };

    std::array<Group, 4> m_groups;  // groups 1..4
    std::array<std::unique_ptr<GroupProtocol>, 4> m_protocols;
    std::array<std::unique_ptr<LoopLink>, 4> m_loopLinks;
    std::array<std::unique_ptr<Session>, 4> m_loopSessions;
};
