/*
 * Turns calls into framed bytes for the link and back, and packs and unpacks the payloads inside
 * those frames. A frame is a header, the payload and a check sum over both, with numbers low byte
 * first. EncodeFrame builds one in a single buffer; on the receiving side CutFrame judges the
 * front of a buffer and says whether to wait, resynchronise, drop a damaged frame or use it, and
 * FindFrameStart looks for the next place to try. Writer and Reader handle the fields within a
 * payload and must be called in the same field order at both ends. The check sum runs by
 * carry-less multiplication where the processor can, and by tables elsewhere and for the leftover
 * bytes, with the same result.
 */
#include "devices/contrl/ContrlWire.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace contrl::wire {
namespace {

struct CallNameEntry {
    Call call;
    const char* name;
};

// Searched from the top in both directions, by number in CallName and by exact, case-sensitive
// spelling in CallByName, so an entry's text must stay as callers write it. A call without an
// entry still travels in a frame; it only has no name here.
constexpr CallNameEntry kCallNames[] = {
    {Call::Connect, "HT_Connect"},
    {Call::GetHarewareVersion, "HT_GetHarewareVersion"},
    {Call::GetHarewareType, "HT_GetHarewareType"},
    {Call::QueryAllSlotCardList, "HT_QueryAllSlotCardList"},
    {Call::QueryAllOutputSlotCardList, "HT_QueryAllOutputSlotCardList"},
    {Call::GetOutputCardType, "HT_GetOutputCardType"},
    {Call::GetScreenWallEnableStatus, "HT_GetScreenWallEnableStatus"},
    {Call::GetCombMode, "HT_GetCombMode"},
    {Call::GetScreenWallResolution, "HT_GetScreenWallResolution"},
    {Call::QueryWindowList, "HT_QueryWindowList"},
    {Call::GetNonChannelConfig, "HT_GetNonChannelConfig"},
    {Call::GetIPSlotCardIP, "HT_GetIPSlotCardIP"},
    {Call::OpenWindow, "HT_OpenWindow"},
    {Call::MoveWindowEx, "HT_MoveWindowEx"},
    {Call::ReadWindow, "HT_ReadWindow"},
    {Call::ChangeWindowSignalSource, "HT_ChangeWindowSignalSource"},
    {Call::ShutDownWindow, "HT_ShutDownWindow"},
    {Call::TorbWindow, "HT_TorbWindow"},
    {Call::ResetAllWindows, "HT_ResetAllWindows"},
    {Call::CallScene, "HT_CallScene"},
    {Call::CallSceneByScrGroupID, "HT_CallSceneByScrGroupID"},
    {Call::SaveSceneByScrGroupID, "HT_SaveSceneByScrGroupID"},
    {Call::SetIPSlotCardURL, "HT_SetIPSlotCardURL"},
    {Call::GetIPSlotCardURL, "HT_GetIPSlotCardURL"},
    {Call::SetIPSlotCardIP, "HT_SetIPSlotCardIP"},
    {Call::SetJPGEncoderIP, "HT_SetJPGEncoderIP"},
    {Call::GetJPGEncoderMode, "HT_GetJPGEncoderMode"},
    {Call::SetJPGEncoderMode, "HT_SetJPGEncoderMode"},
    {Call::Korvath500GetScreenWallResolution, "KORVATHS_500_GetScreenWallResolution"},
    {Call::Korvath500QueryInputOutputMap, "KORVATHS_500_QueryInputOutputMap"},
    {Call::Korvath500GetLogPhyMapChanList, "KORVATHS_500_GetLogPhyMapChanList"},
    {Call::SdiMatrixGetInputOutputCount, "SDI_MATRIX_GetInputOutputCount"},
    {Call::SdiMatrixGetInputOutputMap, "SDI_MATRIX_GetInputOutputMap"},
    {Call::SdiMatrixSwitch, "SDI_MATRIX_Switch"},
    {Call::SdiMatrixOne2One, "SDI_MATRIX_One2One"},
    {Call::SplitOneHDMIStatus, "SplitOne_HDMIStatus"},
    {Call::GetJPGEncoderList, "HT_GetJPGEncoderList"},
    {Call::GetJPGEncoderIP, "HT_GetJPGEncoderIP"},
    {Call::FontOverlayDownloadHistryFile, "HT_FontOverlayDownloadHistryFile"},
    {Call::SetChanenlEdid, "HT_SetChanenlEdid"},
    {Call::Passthough, "HT_Passthough"},
    {Call::GetIPConfig, "HT_GetIPConfig"},
    {Call::SetIPConfig, "HT_SetIPConfig"},
    {Call::SetScreenWallEnableStatus, "HT_SetScreenWallEnableStatus"},
    {Call::SetCombMode, "HT_SetCombMode"},
    {Call::SetScreenWallResolution2, "HT_SetScreenWallResolution2"},
    {Call::SetScreenWallResolution3Sdi, "HT_SetScreenWallResolution3_sdi"},
    {Call::SetScreenWallResolution, "HT_SetScreenWallResolution"},
    {Call::Korvath500SetScreenWallResolution, "KORVATHS_500_SetScreenWallResolution"},
    {Call::Korvath500SetScreenWallResolution2, "KORVATHS_500_SetScreenWallResolution2"},
    {Call::SendRawData, "HT_SendRawData"},
    {Call::Korvath500SwithChannel, "KORVATHS_500_SwithChannel"},
    {Call::GetAudioCardInfor, "HT_GetAudioCardInfor"},
    {Call::GetAudioCardCount, "HT_GetAudioCardCount"},
    {Call::GetAudioChannelMap, "HT_GetAudioChannelMap"},
    {Call::AudioSwitch, "HT_AudioSwitch"},
    {Call::GetScreenSynModeType, "HT_GetScreenSynModeType"},
    {Call::SetScreenSynModeType, "HT_SetScreenSynModeType"},
    {Call::SendRawDataCallback, "HT_SendRawDataCallback"},
    {Call::GetOutputChannelMapList, "HT_GetOutputChannelMapList"},
    {Call::SetOutputChannelMap, "HT_SetOutputChannelMap"},
    {Call::Korvath500SetLogPhyChanMap, "KORVATHS_500_SetLogPhyChanMap"},
    {Call::Korvath500ResetLogPhyChanMapList, "KORVATHS_500_ResetLogPhyChanMapList"},
    {Call::GetScreenWallResolutionPassby, "HT_GetScreenWallResolutionPassby"},
    {Call::SaveScene, "HT_SaveScene"},
    {Call::FontOverlayContextFun, "HT_FontOverlayContextFun"},
    {Call::GetVgaChannelConfig, "HT_GetVgaChannelConfig"},
    {Call::SetVgaChannelConfig, "HT_SetVgaChannelConfig"},
    {Call::ResetVgaChannelConfig, "HT_ResetVgaChannelConfig"},
    {Call::GetVgaMode, "HT_GetVgaMode"},
    {Call::SetVgaMode, "HT_SetVgaMode"},
    {Call::GetNVPParam51, "HT_GetNVPParam51"},
    {Call::SetNVPParam51, "HT_SetNVPParam51"},
    {Call::GetNVPParam, "HT_GetNVPParam"},
    {Call::SetNVPParam, "HT_SetNVPParam"},
    {Call::ResetNVPParam, "HT_ResetNVPParam"},
    {Call::Korvath500CvbsReadCutBlackEdge, "KORVATHS_500_CVBS_ReadCutBlackEdge"},
    {Call::Korvath500CvbsCutBlackEdge, "KORVATHS_500_CVBS_CutBlackEdge"},
    {Call::SetOutputCardType, "HT_SetOutputCardType"},
    {Call::TModeFun, "HT_TModeFun"},
    {Call::GetBackgroundFileList, "HT_GetBackgroundFileList"},
    {Call::GetBackgroundPicture, "HT_GetBackgroundPicture"},
    {Call::SetBackgroundPicture, "HT_SetBackgroundPicture"},
    {Call::GetBackgroundPictureList, "HT_GetBackgroundPictureList"},
    {Call::GetBackgroundPictureEx, "HT_GetBackgroundPictureEx"},
    {Call::SetBackgroundContext, "HT_SetBackgroundContext"},
    {Call::BackgroundData, "HT_BackgroundData"},
    {Call::ResetMemorySlot, "HT_ResetMemorySlot"},
    {Call::SplitOneGetScreenWallResolution, "SplitOne_GetScreenWallResolution"},
    {Call::SplitOneSetScreenWallResolution, "SplitOne_SetScreenWallResolution"},
};

void PutU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// The bytes are picked by shifts, so the host's byte order does not matter: 0x00000102 goes out as
// 02 01 00 00.
void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Does not check the range: the caller makes sure that at + 1 lies inside b. The casts to uint8_t
// matter where char is signed, since a byte FF would otherwise widen to -1 and overwrite the other
// half.
uint16_t GetU16(std::string_view b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

uint32_t GetU32(std::string_view b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// Eight tables, so that the check sum takes eight bytes a step: a picture upload puts megabytes
// through it on both ends of the link.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Table 0 gives the effect of one byte on the register, worked out bit by bit with the reflected
// CRC-32 polynomial. Table k gives the effect of the same byte with k zero bytes after it, which
// is what lets eight bytes be looked up independently and combined by exclusive or.
CrcTables MakeCrcTables()
{
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
        for (size_t k = 1; k < t.size(); ++k)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

}  // namespace

// Gives nullptr for a number that is not in the table, so the result needs a test before it is
// printed. A name found is a literal and stays valid for the whole run.
const char* CallName(uint16_t call)
{
    for (const CallNameEntry& e : kCallNames)
        if (static_cast<uint16_t>(e.call) == call)
            return e.name;
    return nullptr;
}

// Gives 0 for a name that is not in the table.
uint16_t CallByName(std::string_view name)
{
    for (const CallNameEntry& e : kCallNames)
        if (name == e.name)
            return static_cast<uint16_t>(e.call);
    return 0;
}

namespace {

// The check sum of the inverted register over bytes, eight bytes a step.
uint32_t Crc32Tables(const uint8_t* p, size_t n, uint32_t crc)
{
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even when several threads arrive together.
    static const CrcTables t = MakeCrcTables();
    for (; n >= 8; n -= 8, p += 8) {
        // The register only overlaps the first four bytes, so it is mixed into those before the
        // lookups. They are joined low byte first by hand, which keeps the result the same on any
        // host and needs no alignment of p.
        const uint32_t lo = crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                   static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        // The first byte has seven more behind it in this step and so takes table 7; the last has
        // none and takes table 0.
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// a folded over 128 bits by the constants k and added to b.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i a, __m128i k, __m128i b)
{
    // 0x11 multiplies the two high halves and 0x00 the two low ones. The constants set the
    // distance: k1k2 carries a over the 64 bytes of a full step, k3k4 over 16.
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x11), _mm_clmulepi64_si128(a, k, 0x00)), b);
}

// The same by carry-less multiplication, folding 64 bytes a step (Intel's "Fast CRC computation
// for generic polynomials using PCLMULQDQ"): a picture upload puts megabytes through the check
// sum on both ends of the link. n is at least 64 and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) uint32_t Crc32Folded(const uint8_t* p, size_t n, uint32_t crc)
{
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    // Unaligned loads, because the bytes may start at any address; the aligned loads below are for
    // the constants, which are declared alignas(16).
    const auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };

    // The running register enters through the first four bytes, as in the table version, so a
    // check sum begun earlier can be continued here.
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    n -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    // Four lanes advance side by side, each over its own 16 bytes of the block. For n = 992, 64
    // bytes are loaded first, 14 rounds take 896, and the remaining 32 go through the 16-byte loop
    // below.
    for (; n >= 64; p += 64, n -= 64) {
        x1 = Fold(x1, k, load(p));
        x2 = Fold(x2, k, load(p + 16));
        x3 = Fold(x3, k, load(p + 32));
        x4 = Fold(x4, k, load(p + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    // The lanes are merged from the earliest bytes to the latest; x1 holds the earliest, so the
    // order of these three folds cannot change.
    x1 = Fold(x1, k, x2);
    x1 = Fold(x1, k, x3);
    x1 = Fold(x1, k, x4);
    for (; n >= 16; p += 16, n -= 16)
        x1 = Fold(x1, k, load(p));

    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    // k still holds k3k4 here: 0x10 multiplies the low half of x1 by the second constant, so this
    // has to come before k is loaded again.
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), x2);
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), k, 0x00);
    // The remainder ends up in the second 32-bit lane. It is still the inverted register, which
    // Crc32 passes on to the tables and inverts at the end.
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, x2), 1));
}

// Must be asked before Crc32Folded is called: that function is compiled for instructions the rest
// of the program does not assume, and a processor without them would fault. The answer is kept
// after the first call.
bool CanFold()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#endif

}  // namespace

// The register is inverted on entry and on exit, so the result for one part can be passed as crc
// for the next and gives the check sum of both joined. Empty bytes return crc unchanged. Starting
// from 0, "123456789" gives 0xCBF43926.
uint32_t Crc32(std::string_view bytes, uint32_t crc)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t n = bytes.size();
    crc = ~crc;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (n >= 64 && CanFold()) {
        // Folding takes whole blocks of 16 bytes and the tables finish the rest: of 1000 bytes,
        // 992 are folded and 8 are left.
        const size_t folded = n & ~size_t{15};
        crc = Crc32Folded(p, folded, crc);
        p += folded;
        n -= folded;
    }
#endif
    return ~Crc32Tables(p, n, crc);
}

std::string EncodeFrame(const Frame& frame)
{
    std::string out;
    EncodeFrame(frame, frame.payload, &out);
    return out;
}

// Takes the payload apart from the header, so large data need not be copied into a Frame first;
// header.payload is ignored. The payload must not be a view into *out, which is emptied before the
// payload is read. It should stay within kMaxPayload, as CutFrame answers Garbage to a longer one.
void EncodeFrame(const Frame& header, std::string_view payload, std::string* out)
{
    out->clear();
    out->reserve(kHeaderSize + payload.size() + kTrailerSize);
    out->push_back(static_cast<char>(kMagic0));
    out->push_back(static_cast<char>(kMagic1));
    out->push_back(static_cast<char>(kVersion));
    out->push_back(static_cast<char>(header.kind));
    PutU16(*out, header.call);
    PutU16(*out, header.result);
    PutU32(*out, header.seq);
    PutU32(*out, static_cast<uint32_t>(payload.size()));
    out->append(payload);
    // The sum is computed before its own four bytes are appended, so it covers the header and the
    // payload but not itself.
    PutU32(*out, Crc32(*out));
}

// On Ok and BadCheck, header and consumed are filled in; on Incomplete and Garbage, no output is
// touched. The payload is a view into bytes, not a copy, and is valid only until that buffer
// changes.
Cut CutFrame(std::string_view bytes, Frame* header, std::string_view* payload, size_t* consumed)
{
    // Judge each header byte as soon as it is there, so garbage is found without waiting for
    // a whole header that may never come.
    const size_t have = bytes.size();
    if (have >= 1 && static_cast<uint8_t>(bytes[0]) != kMagic0)
        return Cut::Garbage;
    if (have >= 2 && static_cast<uint8_t>(bytes[1]) != kMagic1)
        return Cut::Garbage;
    if (have >= 3 && static_cast<uint8_t>(bytes[2]) != kVersion)
        return Cut::Garbage;
    if (have >= 4) {
        const uint8_t kind = static_cast<uint8_t>(bytes[3]);
        if (kind != static_cast<uint8_t>(Kind::Request) && kind != static_cast<uint8_t>(Kind::Reply))
            return Cut::Garbage;
    }
    if (have < kHeaderSize)
        return Cut::Incomplete;
    // The length is judged before its bytes are awaited; otherwise a damaged length field could
    // keep the reader waiting for data that never comes.
    const uint32_t length = GetU32(bytes, 12);
    if (length > kMaxPayload)
        return Cut::Garbage;
    const size_t total = kHeaderSize + length + kTrailerSize;
    if (have < total)
        return Cut::Incomplete;

    ReadHeader(bytes, header);
    *consumed = total;
    // consumed is already set at this point, so a caller can step over a damaged frame as a whole.
    // The header then comes from bytes that failed the check, and its fields may be wrong.
    if (Crc32(bytes.substr(0, kHeaderSize + length)) != GetU32(bytes, kHeaderSize + length)) {
        *payload = {};
        return Cut::BadCheck;
    }
    *payload = bytes.substr(kHeaderSize, length);
    return Cut::Ok;
}

// As CutFrame, but the payload is copied, so the frame outlives bytes. After BadCheck the payload
// is empty.
Cut DecodeFrame(std::string_view bytes, Frame* frame, size_t* consumed)
{
    std::string_view payload;
    const Cut cut = CutFrame(bytes, frame, &payload, consumed);
    if (cut == Cut::Ok || cut == Cut::BadCheck)
        frame->payload.assign(payload);
    return cut;
}

// Gives 0 while the header is incomplete. Only the length field is read, without a look at the
// magic bytes or kMaxPayload, so the result has meaning only where a frame really begins.
size_t FrameLength(std::string_view bytes)
{
    if (bytes.size() < kHeaderSize)
        return 0;
    return kHeaderSize + GetU32(bytes, 12) + kTrailerSize;
}

// Copies the fields without judging them: kind is cast as it comes, and CutFrame does the checking
// before it calls this. The old payload is cleared so that a reused Frame does not pair a new
// header with earlier data.
bool ReadHeader(std::string_view bytes, Frame* header)
{
    if (bytes.size() < kHeaderSize)
        return false;
    header->kind = static_cast<Kind>(bytes[3]);
    header->call = GetU16(bytes, 4);
    header->result = GetU16(bytes, 6);
    header->seq = GetU32(bytes, 8);
    header->payload.clear();
    return true;
}

// Gives bytes.size() when no start is found, meaning that nothing from there on is worth keeping.
// A position is only a candidate, as version and kind are not looked at; to get past one that
// CutFrame refused, search from the byte after it.
size_t FindFrameStart(std::string_view bytes, size_t from)
{
    for (size_t i = from; i < bytes.size(); ++i) {
        if (static_cast<uint8_t>(bytes[i]) != kMagic0)
            continue;
        // A first magic byte at the very end counts as a start, since its partner may still be on
        // the way.
        if (i + 1 == bytes.size() || static_cast<uint8_t>(bytes[i + 1]) == kMagic1)
            return i;
    }
    return bytes.size();
}

Writer& Writer::Int(int32_t value)
{
    PutU32(m_bytes, static_cast<uint32_t>(value));
    return *this;
}

// Writes no length, so the reader has to know the size already; Text is the form that carries its
// own.
Writer& Writer::Bytes(const void* data, size_t size)
{
    m_bytes.append(static_cast<const char*>(data), size);
    return *this;
}

// "ab" becomes 02 00 00 00 61 62: the length, then the bytes without a terminator, so zeros inside
// the text survive.
Writer& Writer::Text(std::string_view text)
{
    Int(static_cast<int32_t>(text.size()));
    m_bytes.append(text);
    return *this;
}

// A failed read writes nothing to data and clears m_ok, after which the other reads fail too. A
// caller can therefore read several fields in a row and test once at the end.
bool Reader::Bytes(void* data, size_t size)
{
    // Compares with what is left rather than adding size to m_pos, a sum that could wrap for a
    // huge size; m_pos never passes the end, so the subtraction cannot.
    if (!m_ok || m_bytes.size() - m_pos < size) {
        m_ok = false;
        return false;
    }
    std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += size;
    return true;
}

bool Reader::Skip(size_t size)
{
    if (!m_ok || m_bytes.size() - m_pos < size) {
        m_ok = false;
        return false;
    }
    m_pos += size;
    return true;
}

bool Reader::Int(int32_t& value)
{
    uint8_t b[4];
    if (!Bytes(b, 4))
        return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                 (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    return true;
}

// text is left as it was on failure. The length comes from the other end, so it is held against
// the bytes that remain before anything is copied.
bool Reader::Text(std::string& text)
{
    int32_t length = 0;
    if (!Int(length) || length < 0 || m_bytes.size() - m_pos < static_cast<size_t>(length)) {
        m_ok = false;
        return false;
    }
    text.assign(m_bytes.substr(m_pos, static_cast<size_t>(length)));
    m_pos += static_cast<size_t>(length);
    return true;
}

// The items must fill the rest of the payload exactly, so a list can only come last. With itemSize
// 8, a count of 3 needs 24 bytes after it; 20 or 32 fail. A caller thus never sizes anything by a
// count the data does not back.
bool Reader::ListCount(size_t itemSize, int32_t& count)
{
    int32_t n = 0;
    if (!Int(n) || n < 0 || (m_bytes.size() - m_pos) != static_cast<size_t>(n) * itemSize) {
        m_ok = false;
        return false;
    }
    count = n;
    return true;
}

}  // namespace contrl::wire
