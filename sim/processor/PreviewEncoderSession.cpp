/*
 * Streams numbered JPEG frames to one client on a repeating timer, each sent whole or spoiled by
 * the fault that the role names for it. The constructor registers the connection with the role; a
 * refused one is dropped and its timer never starts. On each tick SendNext advances the frame
 * number first, because both the fault lookup and NextFrame work from it. While delayed pieces are
 * outstanding, m_waiting makes the ticks pass without a frame, so frames never overlap.
 */
#include "processor/PreviewEncoderSession.h"

#include "Link.h"
#include "processor/ProcessorRole.h"

#include <QDateTime>

namespace {

// Between the pieces of a frame split over writes.
constexpr int kSplitGapMs = 15;
// Bytes that hold no header, sent before a frame.
const QByteArray kGarbage = QByteArrayLiteral("<imag\x01\x02 garbage </image <imagx,, {{ /image");

}  // namespace

bool ParseEncoderFault(const QString& text, EncoderFault* fault)
{
    static const std::pair<const char*, EncoderFault::Kind> kinds[] = {
        {"split", EncoderFault::Kind::Split},     {"pair", EncoderFault::Kind::Pair},
        {"length", EncoderFault::Kind::Length},   {"garbage", EncoderFault::Kind::Garbage},
        {"silence", EncoderFault::Kind::Silence}, {"close", EncoderFault::Kind::Close}};
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EncoderFault f;
    // Without any words, value(0) is an empty string that matches no name, so the kind stays None
    // and the text is refused.
    for (const auto& [name, kind] : kinds)
        if (words.value(0) == QLatin1String(name))
            f.kind = kind;
    if (f.kind == EncoderFault::Kind::None)
        return false;
    const bool timed = f.kind == EncoderFault::Kind::Silence || f.kind == EncoderFault::Kind::Close;
    // A number is accepted only after silence or close, from 0 to 600000. "close" alone leaves ms
    // at 0, while "silence" alone and "split 5" are refused; *fault is written only on success.
    if (words.size() == 2 && timed) {
        bool ok = false;
        f.ms = words[1].toInt(&ok);
        if (!ok || f.ms < 0 || f.ms > 600000)
            return false;
    } else if (words.size() != 1 || f.kind == EncoderFault::Kind::Silence) {
        return false;
    }
    *fault = f;
    return true;
}

PreviewEncoderSession::PreviewEncoderSession(ProcessorRole& role, int encoder, Link* link, FaultBoard& faults,
                                             QObject* parent)
    : Session(link, faults, parent), m_role(role), m_encoder(encoder)
{
    if (!m_role.TakeEncoderConnection(encoder)) {
        // The drop waits for the event loop, so the link is not closed while this constructor
        // still runs. With the link as context, the call is cancelled if the link is destroyed
        // first.
        QTimer::singleShot(0, link, [link] { link->Drop(); });
        return;
    }
    const ProcessorRole::JpegEncoder* e = m_role.FindEncoder(encoder);
    m_pace.setInterval(e ? e->interval : 40);
    connect(&m_pace, &QTimer::timeout, this, &PreviewEncoderSession::SendNext);
    m_pace.start();
}

Session::CutResult PreviewEncoderSession::Cut(const QByteArray& bytes)
{
    CutResult result;
    result.kind = CutKind::Reject;
    result.consumed = bytes.size();
    return result;
}

QByteArray PreviewEncoderSession::Frame(int number, const std::array<int, 4>& channels, const QByteArray& jpeg,
                                        int lengthError)
{
    QByteArray frame = QByteArray("<image, ") + QByteArray::number(number);
    for (int c : channels)
        frame += ", " + QByteArray::number(c, 16);
    // The channels go out in hexadecimal but the length in decimal: channel 26 is written 1a, and
    // 1000 bytes with a lengthError of 1 are announced as 1001.
    frame += ", " + QByteArray::number(jpeg.size() + lengthError) + '{';
    return frame + jpeg + "}\r\n/image>";
}

QByteArray PreviewEncoderSession::NextFrame(int lengthError)
{
    const ProcessorRole::JpegEncoder* e = m_role.FindEncoder(m_encoder);
    // Frames count from 1 and pictures from 0, so with three pictures frame 4 shows the first
    // again. It needs m_frame to be at least 1 and the encoder to have a picture.
    const std::array<int, 4> channels = e ? e->pictures[(m_frame - 1) % e->pictures.size()] : std::array<int, 4>{};
    ++m_role.m_encoderStreams[m_encoder].framesSent;
    return Frame(m_frame, channels, m_role.EncoderPicture(channels), lengthError);
}

void PreviewEncoderSession::SendLater(QList<QByteArray> pieces, int ms)
{
    // Stays set until the last piece has gone. Each call waits ms, sends the first piece and
    // passes the rest on, so there is a wait before the first piece too and the list must not be
    // empty.
    m_waiting = true;
    QTimer::singleShot(ms, this, [this, pieces, ms]() mutable {
        GetLink()->Send(pieces.takeFirst());
        if (pieces.isEmpty())
            m_waiting = false;
        else
            SendLater(pieces, ms);
    });
}

void PreviewEncoderSession::SendNext()
{
    const ProcessorRole::JpegEncoder* e = m_role.FindEncoder(m_encoder);
    if (m_waiting || !e)
        return;
    // A frames value of 0 means no limit. At the limit only the timer stops; the connection stays
    // open.
    if (e->frames > 0 && m_frame >= e->frames) {
        m_pace.stop();
        return;
    }
    ++m_frame;
    EncoderFault fault;
    // The result is not needed: an empty or unknown text leaves the kind at None and the frame
    // goes out unspoiled.
    ParseEncoderFault(m_role.NextEncoderFault(m_encoder, m_frame), &fault);
    switch (fault.kind) {
    case EncoderFault::Kind::None:
        GetLink()->Send(NextFrame());
        break;
    case EncoderFault::Kind::Length:
        GetLink()->Send(NextFrame(1));
        break;
    case EncoderFault::Kind::Garbage:
        GetLink()->Send(kGarbage + NextFrame());
        break;
    case EncoderFault::Kind::Pair: {
        QByteArray both = NextFrame();
        // The second frame counts towards the limit, so the last permitted frame goes alone. It
        // asks for no fault of its own.
        if (e->frames == 0 || m_frame < e->frames) {
            ++m_frame;
            both += NextFrame();
        }
        GetLink()->Send(both);
        break;
    }
    case EncoderFault::Kind::Split: {
        const QByteArray frame = NextFrame();
        // The last piece takes the remainder: 100 bytes go as 33, 33 and 34.
        const qsizetype third = frame.size() / 3;
        GetLink()->Send(frame.left(third));
        SendLater({frame.mid(third, third), frame.mid(2 * third)}, kSplitGapMs);
        break;
    }
    case EncoderFault::Kind::Silence:
        // The frame is built and counted now, and only its sending is delayed.
        SendLater({NextFrame()}, fault.ms);
        break;
    case EncoderFault::Kind::Close:
        // Set before the drop, so a client that reconnects at once already finds the encoder down.
        // This frame uses up its number but is not built or counted as sent.
        m_role.m_encoderStreams[m_encoder].downUntil = QDateTime::currentMSecsSinceEpoch() + fault.ms;
        m_pace.stop();
        GetLink()->Drop();
        break;
    }
}
