#pragma once
// One client of an IP decoder card at the card's own address: text commands "<verb,unit,...>"
// in, short text replies out (docs/decoder-card-protocol.md).

#include "Session.h"

class ProcessorRole;

class DecoderCardSession : public Session {
    Q_OBJECT
public:
    DecoderCardSession(ProcessorRole& role, int slot, Link* link, FaultBoard& faults, QObject* parent);

protected:
    CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    // A command is a URL and a few words; anything longer is no command of the card.
    qsizetype MaxRequest() const override { return 1100; }

private:
    ProcessorRole& m_role;
    int m_slot;
    int m_connection;  // among the card's connections
};
