// Fuzz target: control-keyboard frames, as one datagram to the decoder and as serial reads to the
// reassembler, and the records they give through the three matrix encoders.

#include "app/Log.h"
#include "matrix/keyboard/KeyboardFrame.h"
#include "matrix/keyboard/KeyboardFrameReassembler.h"
#include "matrix/keyboard/MatrixTranscode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A keyboard read never brings more.
constexpr std::size_t kMaxRead = 1024;

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "keyboard frames: %s\n", what);
        std::abort();
    }
}

void CheckDecoded(const tagKeyboardFrame& frame)
{
    const tagPtzCommand& r = frame.record;
    switch (frame.kind) {
    case KeyboardFrameKind::Camera:
        Check(r.nCommand >= 0 && r.nCommand <= 17, "camera command out of range");
        Check(r.nCamera >= 0 && r.nStop >= 0 && r.nStop <= 1 && r.nSpeed >= 0 && r.nSpeed <= 25, "camera record out of range");
        break;
    case KeyboardFrameKind::Switch:
        Check(r.nCommand >= 101 && r.nCommand <= 112, "switch command out of range");
        Check(r.nCamera >= 0 && r.nReserved1 >= 0 && r.nReserved2 == 1, "switch record out of range");
        break;
    default:
        break;
    }
    if (frame.kind != KeyboardFrameKind::Camera && frame.kind != KeyboardFrameKind::Switch)
        return;
    tagTranscodeSettings settings;
    settings.strPassword = QStringLiteral("123456");
    tagTranscodeState state;
    for (int protocol = 1; protocol <= 3; ++protocol) {
        for (const tagMatrixFrame& out : EncodeMatrixCommand(protocol, r, settings, state)) {
            Check(!out.bytes.isEmpty() && out.bytes.size() <= 64, "matrix frame of a strange size");
            if (protocol == 2) {
                Check(static_cast<std::uint8_t>(out.bytes.at(2)) == out.bytes.size(), "protocol 2 length byte wrong");
                Check(out.bytes.startsWith("\xFA\xFA") && out.bytes.endsWith("\xFD\xFD"), "protocol 2 frame not framed");
            } else {
                Check(out.bytes.endsWith('\r'), "ASCII frame without CR");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused frames are logged; a log file per input would only fill the disk.
    *GetLogDir() = QStringLiteral("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int count = static_cast<int>(std::min(size, kMaxRead));

    tagKeyboardDecodeState datagrams;
    CheckDecoded(DecodeKeyboardFrame(data, count, datagrams));

    // The same bytes as serial reads: all at once, and split after the first byte's value (mod
    // the size), must give the same frames, each as long as its byte 0 says, together a prefix of
    // the input.
    CKeyboardFrameReassembler whole;
    const std::vector<QByteArray> frames = whole.Feed(data, count);
    CKeyboardFrameReassembler split;
    const int cut = count > 0 ? data[0] % (count + 1) : 0;
    std::vector<QByteArray> again = split.Feed(data, cut);
    for (QByteArray& frame : split.Feed(data + cut, count - cut))
        again.push_back(std::move(frame));
    Check(frames == again, "a split read gives other frames");

    tagKeyboardDecodeState serial;
    int offset = 0;
    for (const QByteArray& frame : frames) {
        Check(frame.size() == (static_cast<std::uint8_t>(frame.at(0)) & 0x0F) + 1, "frame length differs from its byte 0");
        Check(QByteArray::fromRawData(reinterpret_cast<const char*>(data) + offset, frame.size()) == frame,
              "frames are not the input in order");
        offset += frame.size();
        CheckDecoded(DecodeKeyboardFrame(reinterpret_cast<const std::uint8_t*>(frame.constData()), frame.size(), serial));
    }
    return 0;
}
