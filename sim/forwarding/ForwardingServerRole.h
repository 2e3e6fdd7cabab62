#pragma once
// The forwarding server's camera list (docs/simulator.md, `forwardingServer`): it answers
// "<camera count?>" with the number of its cameras and "<camera item=N?>" with camera N (from 1),
// and stays silent for a number it has no camera for.

#include "ProtocolSession.h"
#include "Role.h"

#include <QList>

class ForwardingServerRole : public Role, private SessionProtocol {
public:
    QString Name() const override { return QStringLiteral("forwardingServer"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;

    // The longest request the client sends.
    static constexpr int kMaxRequest = 64;

private:
    Session::CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    qsizetype MaxRequest() const override { return kMaxRequest; }

    // The whole reply to each item request, in item order (ANSI code page).
    QList<QByteArray> m_items;
    int m_nCount = 0;  // what the count request answers
};
