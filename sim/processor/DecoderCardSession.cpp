#include "processor/DecoderCardSession.h"

#include "Link.h"
#include "processor/ProcessorRole.h"

#include <QTimer>

DecoderCardSession::DecoderCardSession(ProcessorRole& role, int slot, Link* link, FaultBoard& faults, QObject* parent)
    : Session(link, faults, parent), m_role(role), m_slot(slot), m_connection(role.OpenCardConnection(slot))
{
    connect(link, &Link::Closed, this, [this] { m_role.CloseCardConnection(m_slot, m_connection); });
}

Session::CutResult DecoderCardSession::Cut(const QByteArray& bytes)
{
    CutResult result;
    if (bytes.startsWith('\0')) {
        // The NUL ending a scene command that came apart from it: the command's, not a new one.
        m_role.RecordCardBytes(m_slot, m_connection, bytes.left(1));
        result.kind = CutKind::Reject;
        result.consumed = 1;
        return result;
    }
    if (!bytes.startsWith('<')) {
        result.kind = CutKind::Garbage;
        return result;
    }
    const qsizetype end = bytes.indexOf('>');
    if (end < 0)
        return result;
    result.kind = CutKind::Request;
    // The scene commands end with the NUL that terminates their text; it belongs to the command.
    result.consumed = end + 1 < bytes.size() && bytes.at(end + 1) == '\0' ? end + 2 : end + 1;
    m_role.RecordCardBytes(m_slot, m_connection, bytes.left(result.consumed));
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
