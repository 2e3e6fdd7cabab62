#pragma once
// Devices that speak when a control command tells them to and keep what comes back: a control
// keyboard (UDP or a pty) and a peer operator station (UDP). The frame to send is given in
// hexadecimal; it goes to the target of the scenario's "udp" object and down the pty.

#include "ProtocolSession.h"
#include "Role.h"

#include <QList>

class SenderRole : public Role, protected SessionProtocol {
public:
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override { return {m_sendCall, m_receiveCall}; }
    bool SpeaksTcp() const override { return false; }
    bool Udp(UdpEndpoint* endpoint) const override;
    bool Control(const QStringList& words, QJsonObject* reply) override;

protected:
    // verb: the control command's first word; sendCall and receiveCall: the call names of a
    // frame sent and of one received.
    SenderRole(const QString& verb, const QString& sendCall, const QString& receiveCall, bool needsUdp);
    struct Received {
        QByteArray bytes;
        QString source;  // empty on the pty
    };
    // One received frame cut from the bytes, as the device reads them.
    Session::CutResult Cut(const QByteArray& bytes) override = 0;
    virtual QJsonValue ReceivedJson(const Received& received) const = 0;
    virtual const char* ReceivedKey() const = 0;

private:
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    qsizetype MaxRequest() const override;

    QString m_verb, m_sendCall, m_receiveCall;
    bool m_needsUdp;
    bool m_hasUdp = false;
    UdpEndpoint m_udp;
    QList<Received> m_received;
    SessionList m_sessions;
};

// A control keyboard: it sends keyboard frames and keeps the bridge's replies F3 A B 01 (log-in
// taken) and F3 A B 51 (the bridge stops).
class KeyboardRole : public SenderRole {
public:
    KeyboardRole();
    QString Name() const override { return QStringLiteral("keyboard"); }
    bool SpeaksSerial() const override { return true; }

protected:
    Session::CutResult Cut(const QByteArray& bytes) override;
    QJsonValue ReceivedJson(const Received& received) const override;
    const char* ReceivedKey() const override { return "replies"; }
};

// Another operator station of the keyboard network: it sends keyboard frames to the client's
// peer port from its own address and keeps every datagram it receives with its sender.
class PeerStationRole : public SenderRole {
public:
    PeerStationRole();
    QString Name() const override { return QStringLiteral("peerStation"); }

protected:
    Session::CutResult Cut(const QByteArray& bytes) override;
    QJsonValue ReceivedJson(const Received& received) const override;
    const char* ReceivedKey() const override { return "received"; }
};
