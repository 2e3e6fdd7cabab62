#include "Session.h"

#include "Link.h"

#include <QPointer>
#include <QTimer>

namespace {

// A flood keeps this much waiting to go out, so the client never finds the line empty; it is
// topped up in blocks every millisecond.
constexpr qint64 kFloodBacklog = 4 * 1024 * 1024;
constexpr qsizetype kFloodBlock = 64 * 1024;
constexpr int kFloodBlocksPerTick = 64;
// A trickle announces this much content and then sends one byte per interval.
constexpr qsizetype kTrickleAnnounced = 1024 * 1024;
constexpr int kTrickleIntervalMs = 100;
// What one read of a link asks for while the length of the next request is unknown, and the
// most one turn of the event loop reads before the session answers and lets timers run.
constexpr qsizetype kReadChunk = 64 * 1024;
constexpr qsizetype kReadTurn = 2 * 1024 * 1024;

}  // namespace

Session::Session(Link* link, FaultBoard& faults, QObject* parent) : QObject(parent), m_link(link), m_faults(faults)
{
    connect(m_link, &Link::Received, this, &Session::OnReceived);
    connect(m_link, &Link::Readable, this, &Session::OnReadable);
}

void Session::Reset()
{
    m_in.Clear();
    m_wanted = 0;
    m_datagrams.clear();
    m_injected.clear();
    m_holding = false;
    ++m_generation;
    if (m_stream)
        EndStream();
}

void Session::Inject(const SimRequest& request)
{
    m_injected.append(request);
    Pump();
}

void Session::OnReceived(const QByteArray& bytes)
{
    if (m_link->IsDatagram()) {
        if (MaxRequest() > 0 && bytes.size() > MaxRequest()) {
            m_faults.CountRejected();
            return;
        }
        m_datagrams.append({bytes, m_link->Source()});
    } else {
        m_in.Append(bytes.constData(), bytes.size());
        m_source = m_link->Source();
    }
    Pump();
}

void Session::OnReadable()
{
    QPointer<Session> alive(this);
    for (qsizetype turn = 0; turn < kReadTurn;) {
        const qsizetype room = m_wanted > m_in.Size() ? m_wanted - m_in.Size() : kReadChunk;
        const qint64 n = m_link->Read(m_in.Reserve(room), room);
        if (n <= 0 || !alive)
            return;  // nothing more now, or the link is gone
        m_in.Commit(n);
        turn += n;
        const bool whole = m_wanted > 0 && m_in.Size() >= m_wanted;
        Pump();
        if (!alive || whole)
            return;
    }
}

void Session::Deliver(const QByteArray& reply)
{
    // A processor that has stopped answering does not answer late either.
    if (!m_faults.Silent() && !reply.isEmpty())
        m_link->Send(reply);
}

bool Session::CutNext(SimRequest* request)
{
    const bool datagrams = m_link->IsDatagram();
    for (;;) {
        if (m_in.IsEmpty()) {
            m_wanted = 0;
            if (m_datagrams.isEmpty())
                return false;
            const Datagram next = m_datagrams.takeFirst();
            m_in.Append(next.bytes.constData(), next.bytes.size());
            m_source = next.source;
            if (m_in.IsEmpty()) {
                m_faults.CountRejected();
                continue;
            }
        }
        const std::string_view unread = m_in.Unread();
        const QByteArray bytes = CutsInPlace() ? QByteArray::fromRawData(unread.data(), m_in.Size())
                                               : QByteArray(unread.data(), m_in.Size());
        CutResult cut = Cut(bytes);
        m_wanted = 0;
        switch (cut.kind) {
        case CutKind::NeedMore:
            // A datagram is all there will be: what is left of it is no request.
            if (datagrams || (MaxRequest() > 0 && m_in.Size() > MaxRequest())) {
                m_faults.CountRejected();
                m_in.Clear();
                continue;
            }
            m_wanted = cut.wanted;
            return false;
        case CutKind::Garbage:
            m_faults.CountRejected();
            if (m_link->IsConnection()) {
                m_in.Clear();
                m_link->Drop();
                return false;
            }
            // One count for a datagram, however much of it is unreadable (so for a reject).
            if (datagrams)
                m_in.Clear();
            else
                m_in.Consume(qMax<qsizetype>(1, cut.consumed));
            continue;
        case CutKind::Reject:
            m_faults.CountRejected();
            m_in.Consume(cut.consumed);
            if (datagrams)
                m_in.Clear();
            Deliver(cut.reply);
            continue;
        case CutKind::Request:
            // Taken from the front only: a body cut in place stays where it is until the next read.
            m_in.Consume(cut.consumed);
            *request = cut.request;
            request->source = m_source;
            return true;
        }
    }
}

void Session::Pump()
{
    while (!m_holding) {
        SimRequest request;
        if (!m_injected.isEmpty())
            request = m_injected.takeFirst();
        else if (!CutNext(&request))
            return;
        const FaultAction action = m_faults.Take(request.call, request.qualifier);
        if (m_faults.Silent())
            continue;
        if (action.kind == FaultKind::Flood || action.kind == FaultKind::Trickle) {
            StartStream(request, action.kind);
            return;
        }
        const AnswerMode mode = action.kind == FaultKind::Refuse  ? AnswerMode::Refuse
                                : action.kind == FaultKind::Short ? AnswerMode::Short
                                                                  : AnswerMode::Normal;
        QByteArray reply = Answer(request, mode);
        if (action.kind == FaultKind::Garble && !reply.isEmpty())
            reply[reply.size() - 1] = static_cast<char>(reply.at(reply.size() - 1) ^ 0xFF);
        if (action.kind == FaultKind::Truncate)
            reply.truncate(reply.size() / 2);
        if (action.delayMs > 0) {
            m_holding = true;
            const quint64 generation = m_generation;
            QTimer::singleShot(action.delayMs, this, [this, reply, generation] {
                if (generation != m_generation)
                    return;
                m_holding = false;
                Deliver(reply);
                Pump();
            });
            return;
        }
        Deliver(reply);
    }
}

void Session::StartStream(const SimRequest& request, FaultKind kind)
{
    m_holding = true;
    m_streamClears = m_faults.Clears();
    m_stream = new QTimer(this);
    if (kind == FaultKind::Flood) {
        // Answers carrying another sequence number: well-formed, so the client must read each
        // one before it can put it aside. Made as refusals, so the world stays as it is.
        SimRequest other = request;
        other.tag = request.tag ^ 0x40000000u;
        const QByteArray frame = Answer(other, AnswerMode::Refuse);
        // On a datagram link every frame is a datagram of its own.
        QByteArray block = frame;
        while (!frame.isEmpty() && !m_link->IsDatagram() && block.size() < kFloodBlock)
            block += frame;
        m_stream->setInterval(1);
        connect(m_stream, &QTimer::timeout, this, [this, block] {
            if (!StreamGoesOn())
                return;
            for (int i = 0; i < kFloodBlocksPerTick && m_link->Pending() < kFloodBacklog; ++i)
                Deliver(block);
        });
    } else {
        Deliver(AnnounceHeader(request, kTrickleAnnounced));
        m_stream->setInterval(kTrickleIntervalMs);
        connect(m_stream, &QTimer::timeout, this, [this] {
            if (StreamGoesOn())
                Deliver(QByteArray(1, ' '));
        });
    }
    m_stream->start();
}

bool Session::StreamGoesOn()
{
    if (m_faults.Clears() == m_streamClears)
        return true;
    EndStream();
    Pump();
    return false;
}

void Session::EndStream()
{
    // Called from the timer's own signal: it goes once the signal has returned.
    m_stream->stop();
    m_stream->deleteLater();
    m_stream = nullptr;
    m_holding = false;
}
