#pragma once
// The alarm client of the alarm and remote-control service (docs/simulator.md, `alarmClient`):
// a UDP socket that takes the service's 260-byte notices, keeps each one's text, and answers it
// with "<OK>" as the client's acknowledgement. `silence` keeps it from answering, as an alarm
// client that hangs.

#include "ProtocolSession.h"
#include "Role.h"

#include <QList>

class AlarmClientRole : public Role, private SessionProtocol {
public:
    QString Name() const override { return QStringLiteral("alarmClient"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override { return {QStringLiteral("AlarmNotice")}; }
    bool SpeaksTcp() const override { return false; }
    bool Udp(UdpEndpoint* endpoint) const override;

    static constexpr qsizetype kNoticeBytes = 260;

private:
    Session::CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    qsizetype MaxRequest() const override { return kNoticeBytes; }

    UdpEndpoint m_udp;
    struct Notice {
        QString text;    // up to the first zero byte
        qsizetype bytes = 0;
    };
    QList<Notice> m_notices;  // every notice taken, in order
};
