/*
 * Takes the client's byte stream apart into requests and packs the role's results into reply
 * frames. Cut judges the bytes at the front of the buffer: wait for more, skip to a possible frame
 * start, refuse, or hand on a request. The request carries the frame's call number and sequence
 * number as its id and tag, and Answer and AnnounceHeader put both back into the reply, which ties
 * an answer to its request. What a call means is left to the ProcessorRole.
 */
#include "processor/ProcessorSession.h"

#include "processor/ProcessorRole.h"

namespace contrlwire = contrl::wire;

namespace {

QByteArray Reply(quint16 call, quint32 seq, bool success, const std::string& payload = {})
{
    contrlwire::Frame frame;
    frame.kind = contrlwire::Kind::Reply;
    frame.call = call;
    frame.seq = seq;
    frame.result = success ? 1 : 0;
    frame.payload = payload;
    const std::string bytes = contrlwire::EncodeFrame(frame);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

ProcessorSession::ProcessorSession(ProcessorRole& role, Link* link, FaultBoard& faults, QObject* parent)
    : Session(link, faults, parent), m_role(role)
{
}

Session::CutResult ProcessorSession::Cut(const QByteArray& bytes)
{
    // The frame is read where it lies: its payload becomes the request's body without a copy.
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    // CutFrame fills only the outputs here; the payload stays a view into the given bytes, apart
    // from the frame's own payload string.
    contrlwire::Frame frame;
    std::string_view payload;
    size_t consumed = 0;
    CutResult result;
    switch (contrlwire::CutFrame(view, &frame, &payload, &consumed)) {
    case contrlwire::Cut::Incomplete:
        // Nothing is consumed yet; the wanted length is worked out from the bytes at hand.
        result.wanted = static_cast<qsizetype>(contrlwire::FrameLength(view));
        return result;
    case contrlwire::Cut::Garbage:
        result.kind = CutKind::Garbage;
        // The search starts at offset 1, since offset 0 has just been judged garbage and finding
        // it again would make no progress.
        result.consumed = static_cast<qsizetype>(contrlwire::FindFrameStart(view, 1));
        return result;
    case contrlwire::Cut::BadCheck:
        // The frame is whole, so the stream is still in step: refuse it at once rather than
        // leave the caller waiting for its time-out.
        result.kind = CutKind::Reject;
        result.consumed = static_cast<qsizetype>(consumed);
        result.reply = Reply(frame.call, frame.seq, false);
        return result;
    case contrlwire::Cut::Ok:
        break;
    }
    result.consumed = static_cast<qsizetype>(consumed);
    const char* name = contrlwire::CallName(frame.call);
    // A request with an unknown call gets a refusal, while a frame of another kind is consumed
    // with an empty reply.
    if (frame.kind != contrlwire::Kind::Request || !name || !m_role.Knows(frame.call)) {
        result.kind = CutKind::Reject;
        if (frame.kind == contrlwire::Kind::Request)
            result.reply = Reply(frame.call, frame.seq, false);
        return result;
    }
    result.kind = CutKind::Request;
    result.request.call = QString::fromLatin1(name);
    result.request.id = frame.call;
    result.request.tag = frame.seq;
    // The body only points into the bytes passed to Cut, so it is valid no longer than they are.
    result.request.body = QByteArray::fromRawData(payload.data(), static_cast<qsizetype>(payload.size()));
    // A test may aim a fault at one group's window list: "HT_QueryWindowList/1".
    if (frame.call == static_cast<uint16_t>(contrlwire::Call::QueryWindowList)) {
        // This reader is separate from the one Answer makes, so looking at the group takes nothing
        // from the body.
        contrlwire::Reader in(payload);
        int32_t group = 0;
        if (in.Int(group))
            result.request.qualifier = QString::number(group);
    }
    return result;
}

QByteArray ProcessorSession::Answer(const SimRequest& request, AnswerMode mode)
{
    if (mode == AnswerMode::Refuse)
        return Reply(request.id, request.tag, false);
    contrlwire::Reader in(std::string_view(request.body.constData(), static_cast<size_t>(request.body.size())));
    contrlwire::Writer out;
    // The role's Unanswered and RefusalCode are asked after Handle because they concern this call.
    // Unanswered comes first, so silence wins over success and refusal alike.
    const bool done = m_role.Handle(request.id, in, out);
    if (m_role.Unanswered())
        return {};
    if (!done) {
        // A refusal may say why (docs/processor-protocol.md, "Frames").
        const quint32 code = m_role.RefusalCode();
        return Reply(request.id, request.tag, false, code ? contrlwire::Writer().Int(static_cast<int32_t>(code)).Bytes() : "");
    }
    std::string payload = out.Bytes();
    // The payload is halved before encoding, rounding down: 9 bytes become 4.
    if (mode == AnswerMode::Short)
        payload.resize(payload.size() / 2);
    return Reply(request.id, request.tag, true, payload);
}

QByteArray ProcessorSession::AnnounceHeader(const SimRequest& request, qsizetype payloadBytes)
{
    // Encoding a zero-filled payload of the announced size gives the header a full reply of that
    // size would have; the payload itself is then cut off.
    const QByteArray whole = Reply(request.id, request.tag, true, std::string(static_cast<size_t>(payloadBytes), '\0'));
    return whole.left(static_cast<qsizetype>(contrlwire::kHeaderSize));
}
