#include "processor/DecoderCardSession.h"

#include "Link.h"
#include "processor/ProcessorRole.h"

#include <QTimer>

DecoderCardSession::DecoderCardSession(ProcessorRole& role, int slot, Link* link, FaultBoard& faults, QObject* parent)
    : Session(link, faults, parent), m_role(role), m_slot(slot)
{
}

Session::CutResult DecoderCardSession::Cut(const QByteArray& bytes)
{
    CutResult result;
    if (!bytes.startsWith('<')) {
        result.kind = CutKind::Garbage;
        return result;
    }
    const qsizetype end = bytes.indexOf('>');
    if (end < 0)
        return result;
    result.kind = CutKind::Request;
    result.consumed = end + 1;
    result.request.body = bytes.mid(1, end - 1);
    const qsizetype comma = result.request.body.indexOf(',');
    result.request.call = QString::fromLatin1(comma < 0 ? result.request.body : result.request.body.left(comma));
    return result;
}

QByteArray DecoderCardSession::Answer(const SimRequest& request, AnswerMode mode)
{
    bool close = false;
    const QByteArray reply = m_role.AnswerCard(m_slot, request.body, mode, &close);
    if (close) {
        // Dropped once this answer is over: the session belongs to the link.
        Link* link = GetLink();
        QTimer::singleShot(0, link, [link] { link->Drop(); });
    }
    return reply;
}
