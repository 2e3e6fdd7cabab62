#pragma once
// A session for a role whose clients share one world and need nothing of their own: every cut
// and answer is the role's (a device that keeps no state per line).

#include "Session.h"

#include <QList>
#include <QPointer>

class SessionProtocol {
public:
    virtual ~SessionProtocol() = default;
    virtual Session::CutResult Cut(const QByteArray& bytes) = 0;
    virtual QByteArray Answer(const SimRequest& request, AnswerMode mode) = 0;
    virtual qsizetype MaxRequest() const { return 0; }
};

class ProtocolSession : public Session {
public:
    ProtocolSession(SessionProtocol& protocol, Link* link, FaultBoard& faults, QObject* parent)
        : Session(link, faults, parent), m_protocol(protocol)
    {
    }

protected:
    CutResult Cut(const QByteArray& bytes) override { return m_protocol.Cut(bytes); }
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override { return m_protocol.Answer(request, mode); }
    qsizetype MaxRequest() const override { return m_protocol.MaxRequest(); }

private:
    SessionProtocol& m_protocol;
};

// The live sessions of a role, for the control commands that make the device speak.
class SessionList {
public:
    Session* Add(Session* session)
    {
        m_sessions.removeAll(nullptr);
        m_sessions.append(session);
        return session;
    }
    QList<Session*> Live() const
    {
        QList<Session*> live;
        for (const QPointer<Session>& s : m_sessions)
            if (s)
                live.append(s.data());
        return live;
    }

private:
    QList<QPointer<Session>> m_sessions;
};
