#pragma once
// The wire protocol between the processor library and a processor (docs/processor-protocol.md):
// frames, the call numbers and names, and the payload writer and reader both ends share.
//
// A call is added by giving it a number and a name below, a function in the library that
// writes its request and reads its reply, and a handler in the simulator's processor role.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace contrl::wire {

static_assert(std::endian::native == std::endian::little,
              "records travel as their little-endian byte images");

constexpr uint8_t kMagic0 = 'H';
constexpr uint8_t kMagic1 = 'T';
constexpr uint8_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kTrailerSize = 4;  // CRC-32 of header and payload
constexpr uint32_t kMaxPayload = 1u << 20;

enum class Kind : uint8_t { Request = 1, Reply = 2 };

enum class Call : uint16_t {
    Connect = 1,
    GetHarewareVersion = 2,
    GetHarewareType = 3,
    QueryAllSlotCardList = 4,
    QueryAllOutputSlotCardList = 5,
    GetOutputCardType = 6,
    GetScreenWallEnableStatus = 7,
    GetCombMode = 8,
    GetScreenWallResolution = 9,
    QueryWindowList = 10,
    GetNonChannelConfig = 11,
    GetIPSlotCardIP = 12,
    OpenWindow = 13,
    MoveWindowEx = 14,
    ReadWindow = 15,
    ChangeWindowSignalSource = 16,
    ShutDownWindow = 17,
    TorbWindow = 18,
    ResetAllWindows = 19,
    CallScene = 20,
    CallSceneByScrGroupID = 21,
    SaveSceneByScrGroupID = 22,
    SetIPSlotCardURL = 23,
    Korvath500GetScreenWallResolution = 24,
    Korvath500QueryInputOutputMap = 25,
    Korvath500GetLogPhyMapChanList = 26,
    SdiMatrixGetInputOutputCount = 27,
    SdiMatrixGetInputOutputMap = 28,
    SdiMatrixSwitch = 29,
    SdiMatrixOne2One = 30,
    SplitOneHDMIStatus = 31,
    GetJPGEncoderList = 32,
    GetJPGEncoderIP = 33,
    FontOverlayDownloadHistryFile = 34,
    SetChanenlEdid = 35,
    Passthough = 36,
    GetIPConfig = 37,
    SetIPConfig = 38,
    // The output settings of the screen groups, numbered in a block of their own.
    SetScreenWallEnableStatus = 131,
    SetCombMode = 132,
    SetScreenWallResolution = 133,
    SetScreenWallResolution2 = 134,
    SetScreenWallResolution3Sdi = 135,
    Korvath500SetScreenWallResolution = 136,
    Korvath500SetScreenWallResolution2 = 137,
    SendRawData = 39,
    Korvath500SwithChannel = 40,
    GetAudioCardInfor = 41,
    GetAudioCardCount = 42,
    GetAudioChannelMap = 43,
    AudioSwitch = 44,
    GetScreenSynModeType = 45,
    SetScreenSynModeType = 46,
    SendRawDataCallback = 47,
    // The output channel maps of the screen groups and the Korvath 500's input map, in a block of
    // their own.
    GetOutputChannelMapList = 161,
    SetOutputChannelMap = 162,
    Korvath500SetLogPhyChanMap = 163,
    Korvath500ResetLogPhyChanMapList = 164,
    // The scene calls that came with the scene files, in a block of their own.
    GetScreenWallResolutionPassby = 171,
    SaveScene = 172,
    // The text laid over a channel and the VGA channel ranges, in a block of their own.
    FontOverlayContextFun = 221,
    GetVgaChannelConfig = 222,
    SetVgaChannelConfig = 223,
    ResetVgaChannelConfig = 224,
    GetVgaMode = 225,
    SetVgaMode = 226,
    // The black-edge crop of a Korvath 500 channel, and an output card's signal form.
    Korvath500CvbsReadCutBlackEdge = 227,
    Korvath500CvbsCutBlackEdge = 228,
    SetOutputCardType = 229,
    // The video parameters of an input, in a block of their own.
    GetNVPParam51 = 231,
    SetNVPParam51 = 232,
    GetNVPParam = 233,
    SetNVPParam = 234,
    ResetNVPParam = 235,
    // An IP decoder card's stream line read back, and its network address set, in a block of their
    // own.
    GetIPSlotCardURL = 251,
    SetIPSlotCardIP = 252,
    // The test-pattern generator of the screen groups, in a block of its own.
    TModeFun = 281,
    // A preview encoder's network address set, and its output mode read and set, in a block of
    // their own.
    SetJPGEncoderIP = 261,
    GetJPGEncoderMode = 262,
    SetJPGEncoderMode = 263,
    // The background pictures: the picture memory, the backgrounds of the screen groups and the
    // upload, in a block of their own. BackgroundData is no library function: it carries the
    // pieces of the files HT_SetBackgroundContext announced.
    GetBackgroundFileList = 301,
    GetBackgroundPicture = 302,
    SetBackgroundPicture = 303,
    GetBackgroundPictureList = 304,
    GetBackgroundPictureEx = 305,
    SetBackgroundContext = 306,
    BackgroundData = 307,
    ResetMemorySlot = 308,
    // The single splicing processor's output resolution.
    SplitOneGetScreenWallResolution = 311,
    SplitOneSetScreenWallResolution = 312,
};

// The library function's name of a call ("HT_GetCombMode"); null for an unknown number.
const char* CallName(uint16_t call);
// The number of a call named as CallName gives it; 0 when there is none.
uint16_t CallByName(std::string_view name);

struct Frame {
    Kind kind = Kind::Request;
    uint16_t call = 0;
    uint16_t result = 0;  // replies: 1 success, 0 failure (the payload then empty or a refusal code)
    uint32_t seq = 0;     // a reply carries the sequence number of its request
    std::string payload;
};

std::string EncodeFrame(const Frame& frame);
// The frame of header's kind, call, result and sequence number around payload, into *out (whose
// storage is reused).
void EncodeFrame(const Frame& header, std::string_view payload, std::string* out);

enum class Cut {
    Incomplete,  // more bytes are needed
    Ok,          // *frame holds the frame, *consumed its length
    BadCheck,    // a whole frame whose check sum fails: *consumed its length, *frame its header
    Garbage,     // the bytes do not start a frame (wrong magic, version, kind or length)
};
// Cuts the frame at the start of bytes.
Cut DecodeFrame(std::string_view bytes, Frame* frame, size_t* consumed);
// The same without copying: *header gets the frame's header (payload left empty) and *payload
// views the payload inside bytes.
Cut CutFrame(std::string_view bytes, Frame* header, std::string_view* payload, size_t* consumed);
// The whole length of the frame whose header starts bytes; 0 while the header is incomplete.
size_t FrameLength(std::string_view bytes);
// The kind, call, result and sequence number of the header that starts bytes (payload left
// empty); false while the header is incomplete.
bool ReadHeader(std::string_view bytes, Frame* header);
// Where a frame may start after garbage: the offset of the next magic, or bytes.size().
size_t FindFrameStart(std::string_view bytes, size_t from);

uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

// Payload writer: ints as 4 little-endian bytes, records as their byte images, texts as a
// length and the bytes.
class Writer {
public:
    Writer& Int(int32_t value);
    Writer& Bytes(const void* data, size_t size);
    template <class T>
    Writer& Record(const T& record)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return Bytes(&record, sizeof(T));
    }
    Writer& Text(std::string_view text);
    // A list: the count, then each item's byte image.
    template <class T>
    Writer& List(const T* items, int count)
    {
        Int(count);
        return Bytes(items, sizeof(T) * static_cast<size_t>(count > 0 ? count : 0));
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Payload reader; every read fails (and keeps failing) once the payload is short.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool Int(int32_t& value);
    bool Bytes(void* data, size_t size);
    // Passes over size bytes (a processor that only counts what it is sent).
    bool Skip(size_t size);
    template <class T>
    bool Record(T& record)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T copy;
        if (!Bytes(&copy, sizeof(T)))
            return false;
        record = copy;
        return true;
    }
    bool Text(std::string& text);
    // The count of a list whose items of itemSize bytes fill the rest of the payload exactly.
    bool ListCount(size_t itemSize, int32_t& count);
    // True when every read succeeded and the whole payload was read.
    bool Done() const { return m_ok && m_pos == m_bytes.size(); }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace contrl::wire
