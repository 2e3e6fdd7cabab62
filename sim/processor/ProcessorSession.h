#pragma once
// One client of the processor: frames of the processor protocol in, answers out.

#include "Session.h"

class ProcessorRole;

class ProcessorSession : public Session {
    Q_OBJECT
public:
    ProcessorSession(ProcessorRole& role, Link* link, FaultBoard& faults, QObject* parent);

protected:
    CutResult Cut(const QByteArray& bytes) override;
    bool CutsInPlace() const override { return true; }
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    QByteArray AnnounceHeader(const SimRequest& request, qsizetype payloadBytes) override;

private:
    ProcessorRole& m_role;
};
