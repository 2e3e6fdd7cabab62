// The processor's preview encoders as cards of their own: each one with a loopback ip streams
// JPEG pictures of its inputs to whoever connects (docs/preview-encoder-protocol.md).
#include "processor/PreviewEncoderSession.h"
#include "processor/ProcessorRole.h"

#include <QDateTime>
#include <QJsonArray>

#include <turbojpeg.h>

#include <memory>
#include <vector>

namespace {

// The pictures' size: a quadrant of a four-input picture is 32 x 24.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Each input its own solid colour (144 of them), so a test tells the inputs of a picture apart.
std::array<uint8_t, 3> EncoderColour(int channel)
{
    // The channel is split into digits of base 4, 4 and 9, one for each colour part. Channel 26
    // gives 2, 2 and 1, hence 160, 160 and 64; the largest values, 220 and 232, still fit a byte,
    // and channel 144 repeats the colour of 0.
    return {static_cast<uint8_t>(40 + (channel % 4) * 60), static_cast<uint8_t>(40 + (channel / 4 % 4) * 60),
            static_cast<uint8_t>(40 + (channel / 16 % 9) * 24)};
}

struct Compressor {
    void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

const ProcessorRole::JpegEncoder* ProcessorRole::FindEncoder(int id) const
{
    // The pointer leads into the world's own list, so it must not be kept across a change of that
    // list.
    for (const JpegEncoder& e : m_world.encoders)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool ProcessorRole::TakeEncoderConnection(int id)
{
    // The subscript creates the stream on first use, which also makes the encoder appear in
    // WriteEncoderStreams. A connection is counted even when it is then refused because downUntil
    // has not been reached.
    EncoderStream& stream = m_encoderStreams[id];
    ++stream.connections;
    return QDateTime::currentMSecsSinceEpoch() >= stream.downUntil;
}

QString ProcessorRole::NextEncoderFault(int id, int frame)
{
    EncoderStream& stream = m_encoderStreams[id];
    // A fault from the control interface goes before the scenario's fault for this frame and is
    // used up by one call; the scenario's fault for the same frame is then passed over.
    if (!stream.pending.isEmpty())
        return stream.pending.takeFirst();
    const JpegEncoder* e = FindEncoder(id);
    // decltype only names the iterator type and does not evaluate e, so a null e is not followed
    // here; the next line tests e before it compares.
    const auto it = e ? e->faults.find(frame) : decltype(e->faults.end()){};
    return e && it != e->faults.end() ? it->second : QString();
}

QByteArray ProcessorRole::EncoderPicture(const std::array<int, 4>& channels)
{
    // Pictures are held by their four channels in order, so each combination is compressed once
    // and the same channels in another order make another picture.
    const auto held = m_encoderPictures.find(channels);
    if (held != m_encoderPictures.end())
        return held->second;
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth * kHeight * 3));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Upper left, upper right, lower left, lower right.
            const int quadrant = (y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0);
            const std::array<uint8_t, 3> colour = EncoderColour(channels[static_cast<size_t>(quadrant)]);
            // Rows follow each other without padding: the pixel at x 33, y 1 starts at byte (64 +
            // 33) * 3 = 291.
            std::copy(colour.begin(), colour.end(), rgb.begin() + (y * kWidth + x) * 3);
        }
    }
    std::unique_ptr<void, Compressor> handle(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    QByteArray picture;
    // A pitch of 0 tells the library that the rows are packed. With jpeg null it allocates the
    // output itself; 4:4:4 sampling keeps colour at full resolution, so the quadrants do not bleed
    // into each other through subsampling.
    if (handle && tjCompress2(handle.get(), rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0) == 0)
        picture = QByteArray(reinterpret_cast<const char*>(jpeg), static_cast<qsizetype>(size));
    // The buffer belongs to the library and is released by its own function, after the bytes were
    // copied into picture.
    tjFree(jpeg);
    m_encoderPictures[channels] = picture;
    return picture;
}

bool ProcessorRole::ControlEncoders(const QStringList& words, QJsonObject* reply)
{
    // False means that the command is not one of these; a wrong encoderfault command still returns
    // true, with the error in the reply.
    if (words.value(0) != QLatin1String("encoderfault"))
        return false;
    bool ok = false;
    const int id = words.value(1).toInt(&ok);
    EncoderFault fault;
    // The fault is parsed only to check it. Testing the ID first also keeps an unknown encoder
    // from getting a stream through the subscript below.
    if (!ok || !FindEncoder(id) || !ParseEncoderFault(words.mid(2).join(QLatin1Char(' ')), &fault)) {
        *reply = QJsonObject{{QStringLiteral("ok"), false},
                             {QStringLiteral("error"),
                              QStringLiteral("usage: encoderfault ID split|pair|length|garbage|silence MS|close [MS]")}};
        return true;
    }
    // The text is queued and parsed again when a frame takes it. The queue belongs to the encoder,
    // so with several clients the session that asks next gets the fault.
    m_encoderStreams[id].pending.append(words.mid(2).join(QLatin1Char(' ')));
    *reply = QJsonObject{{QStringLiteral("ok"), true}};
    return true;
}

void ProcessorRole::WriteEncoderStreams(QJsonObject* state) const
{
    QJsonArray streams;
    for (const auto& [id, stream] : m_encoderStreams)
        streams.append(QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("connections"), stream.connections},
                                   {QStringLiteral("framesSent"), stream.framesSent}});
    state->insert(QStringLiteral("encoderStreams"), streams);
}
