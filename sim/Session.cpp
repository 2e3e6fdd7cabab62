#include "Session.h"

#include "Link.h"

#include <QTimer>

Session::Session(Link* link, FaultBoard& faults, QObject* parent) : QObject(parent), m_link(link), m_faults(faults)
{
    connect(m_link, &Link::Received, this, &Session::OnReceived);
}

void Session::OnReceived(const QByteArray& bytes)
{
    m_in.append(bytes);
    Pump();
}

void Session::Deliver(const QByteArray& reply)
{
    // A processor that has stopped answering does not answer late either.
    if (!m_faults.Silent() && !reply.isEmpty())
        m_link->Send(reply);
}

void Session::Pump()
{
    while (!m_holding) {
        CutResult cut = Cut(m_in);
        switch (cut.kind) {
        case CutKind::NeedMore:
            return;
        case CutKind::Garbage:
            m_faults.CountRejected();
            if (m_link->IsConnection()) {
                m_in.clear();
                m_link->Drop();
                return;
            }
            m_in.remove(0, qMax<qsizetype>(1, cut.consumed));
            continue;
        case CutKind::Reject:
            m_faults.CountRejected();
            m_in.remove(0, cut.consumed);
            Deliver(cut.reply);
            continue;
        case CutKind::Request:
            break;
        }
        m_in.remove(0, cut.consumed);
        const FaultAction action = m_faults.Take(cut.request.call);
        if (m_faults.Silent())
            continue;
        const AnswerMode mode = action.kind == FaultKind::Refuse  ? AnswerMode::Refuse
                                : action.kind == FaultKind::Short ? AnswerMode::Short
                                                                  : AnswerMode::Normal;
        QByteArray reply = Answer(cut.request, mode);
        if (action.kind == FaultKind::Garble && !reply.isEmpty())
            reply[reply.size() - 1] = static_cast<char>(reply.at(reply.size() - 1) ^ 0xFF);
        if (action.kind == FaultKind::Truncate)
            reply.truncate(reply.size() / 2);
        if (action.delayMs > 0) {
            m_holding = true;
            QTimer::singleShot(action.delayMs, this, [this, reply] {
                m_holding = false;
                Deliver(reply);
                Pump();
            });
            return;
        }
        Deliver(reply);
    }
}
