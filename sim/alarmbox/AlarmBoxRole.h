#pragma once
// Alarm boxes on a serial line (docs/simulator.md, `alarmbox`): boxes by bus address, each with
// the 16-bit mask of its active inputs. A box answers the 6-byte status request addressed to it
// (by the address's low byte) with 8 bytes; it keeps every request it heard. Over a pty only.

#include "ProtocolSession.h"
#include "Role.h"

#include <QList>

#include <map>

class AlarmBoxRole : public Role, private SessionProtocol {
public:
    QString Name() const override { return QStringLiteral("alarmbox"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool SpeaksSerial() const override { return true; }
    bool SpeaksTcp() const override { return false; }
    bool Control(const QStringList& words, QJsonObject* reply) override;

    static constexpr int kRequestBytes = 6;
    static constexpr int kReplyBytes = 8;
    // The reply of a box with that address and mask, check byte included.
    static QByteArray Reply(int id, quint16 inputs);

private:
    Session::CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    qsizetype MaxRequest() const override { return kRequestBytes; }

    std::map<int, quint16> m_boxes;  // address -> active inputs (bit 0 = input 1)
    QList<QByteArray> m_requests;     // every request heard, in order
};
