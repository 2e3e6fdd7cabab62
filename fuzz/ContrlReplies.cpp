// Fuzz target: what a processor answers the processor library. The input is cut as a frame the
// way a link's receive does, and is given whole as the reply payload of every query through a
// fake processor: each decoder must take it or refuse it, and never write past what its caller
// gave it.

#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlWire.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void Check(bool condition, const char* what)
{
    // The fuzzer sees a broken rule as a crash, with the reason on stderr.
    if (!condition) {
        std::fprintf(stderr, "processor replies: %s\n", what);
        std::abort();
    }
}

// Answers every call on its one handle with the same payload.
class EchoProcessor : public contrl::FakeProcessor {
public:
    static constexpr long kHandle = 1;
    std::string payload;

    // The address is ignored: any open succeeds and gives the same handle.
    bool Open(const char*, const std::string&, long* plHandle) override
    {
        *plHandle = kHandle;
        return true;
    }
    // The checks use kHandle without opening it first; this answer is what marks it as the fake's.
    bool Owns(long lHandle) const override { return lHandle == kHandle; }
    // The exchange itself succeeds whatever the call or request, so each decoder gets the payload,
    // including payloads meant for quite another query.
    bool Call(long, const char*, const std::string&, std::string* reply) override
    {
        *reply = payload;
        return true;
    }
    void Close(long) override {}
    void EnableReconnect(long, bool) override {}
};

// Global because the library is given its address once and goes on using it from input to input.
EchoProcessor g_processor;

constexpr unsigned char kGuard = 0xA5;

// A caller's buffer with guard bytes after it.
template <class T>
struct Guarded {
    // The guard needs no alignment, so it starts right behind value, and an overrun of up to 64
    // bytes lands in it instead of in unrelated memory.
    T value;
    unsigned char guard[64];
    Guarded() { std::memset(guard, kGuard, sizeof(guard)); }
    bool Intact() const
    {
        for (unsigned char b : guard)
            if (b != kGuard)
                return false;
        return true;
    }
};

// One cut at the start of bytes, and what must hold of it.
contrl::wire::Cut CutOne(std::string_view bytes, size_t* consumed)
{
    namespace wire = contrl::wire;
    wire::Frame frame;
    *consumed = 0;
    const wire::Cut cut = wire::DecodeFrame(bytes, &frame, consumed);
    // Both verdicts mean a frame whose length is known, so its length and header must hold even
    // when its check does not.
    if (cut == wire::Cut::Ok || cut == wire::Cut::BadCheck) {
        Check(*consumed <= bytes.size(), "a frame longer than the bytes");
        Check(*consumed == wire::FrameLength(bytes), "a frame's length read two ways");
        wire::Frame header;
        Check(wire::ReadHeader(bytes, &header) && header.kind == frame.kind && header.call == frame.call &&
                  header.result == frame.result && header.seq == frame.seq,
              "the header read alone differs from the frame's");
    }
    // For a good frame, header, payload and trailer add up to the consumed bytes, and encoding
    // gives those same bytes back. A frame with a bad check is not held to this.
    if (cut == wire::Cut::Ok) {
        Check(frame.payload.size() + wire::kHeaderSize + wire::kTrailerSize == *consumed, "payload size");
        Check(wire::EncodeFrame(frame) == bytes.substr(0, *consumed), "a frame does not encode back to its bytes");
    }
    return cut;
}

void CheckFrameCut(std::string_view bytes)
{
    namespace wire = contrl::wire;
    // The verdict on all the bytes is the yardstick for the prefixes below.
    size_t wholeLength = 0;
    const wire::Cut whole = CutOne(bytes, &wholeLength);

    // The bytes as they come in: the first verdict on a prefix is the verdict on them all, so a
    // receive loop that judges early (garbage at once, a frame as soon as it is whole) judges right.
    for (size_t n = 0; n < bytes.size(); ++n) {
        size_t length = 0;
        const wire::Cut part = CutOne(bytes.substr(0, n), &length);
        // Incomplete is no verdict yet. With a good 20-byte frame at the start of 50 bytes,
        // prefixes of 0 to 19 bytes must end here, and the one of 20 must give Ok and length 20,
        // as the whole input does.
        if (part == wire::Cut::Incomplete)
            continue;
        Check(part == whole, "more bytes changed the verdict on a frame");
        // Garbage has no frame length to compare; for the other verdicts the length must agree as
        // well.
        Check(part == wire::Cut::Garbage || length == wholeLength, "more bytes changed a frame's length");
        break;
    }

    // A serial line's receive loop: frames cut one after the other, line noise skipped to the next
    // magic; every pass takes something until only an incomplete frame is left.
    std::string_view rest = bytes;
    while (!rest.empty()) {
        size_t consumed = 0;
        const wire::Cut cut = CutOne(rest, &consumed);
        if (cut == wire::Cut::Incomplete)
            break;
        // The search starts at 1 because position 0 was just judged garbage; from 0 it could find
        // the same magic again and the loop would stand still. A frame with a bad check is stepped
        // over by its full length.
        const size_t skip = cut == wire::Cut::Garbage ? wire::FindFrameStart(rest, 1) : consumed;
        // A skip of 0 would loop forever, and one beyond rest would be undefined in remove_prefix.
        // Skipping all of rest is fine and ends the loop.
        Check(skip > 0 && skip <= rest.size(), "a pass of the receive loop took nothing");
        rest.remove_prefix(skip);
    }
}

void CheckLists(long h)
{
    // The library makes the list and hands it over through the pointer. A query that reports
    // success must have set it, and the list goes back through the matching destroy call, or each
    // input would leak one.
    tagINPUTSOURCE_LIST* inputs = nullptr;
    if (HT_QueryAllSlotCardList(h, &inputs)) {
        Check(inputs && inputs->nCount >= 0, "input card list");
        Check(HT_DestroySlotCardList(&inputs) == 1, "input card list given back");
    }
    tagWINCONTEXTLIST* windows = nullptr;
    if (HT_QueryWindowList(h, 0, &windows)) {
        Check(windows && windows->nCount >= 0, "window list");
        HT_DestroyWindowList(&windows);
    }
    tagLOGPHY_MAP_CHANNEL_LIST* map = nullptr;
    if (KORVATHS_500_GetLogPhyMapChanList(h, &map)) {
        Check(map && map->nCount >= 0, "logical/physical map");
        KORVATHS_500_DestroyLogPhiMapChanList(&map);
    }
    tagOUTPUT_CHANNEL_MAP_LIST* outputs = nullptr;
    if (HT_GetOutputChannelMapList(h, 0, &outputs)) {
        Check(outputs && outputs->nCount >= 0, "output channel map");
        HT_DestroyOutputChannelMapList(&outputs);
        // Destroying takes the pointer's address so that it can clear it, which leaves the caller
        // no dangling list.
        Check(outputs == nullptr, "output channel map given back");
    }
    // No result is checked here: the call just has to get through the payload.
    std::vector<_SDI_MATRIX_ITEM> routes;
    SDI_MATRIX_GetInputOutputMap(h, routes);
    auto names = std::make_unique<Guarded<tagTRANS_BACK_GROUND_PIC>>();
    if (HT_GetBackgroundFileList(h, &names->value)) {
        const tagTRANS_BACK_GROUND_PIC& list = names->value;
        // The count is checked before the loop, which uses it as an index limit into szPath.
        Check(list.nCount >= 0 && list.nCount <= tagTRANS_BACK_GROUND_PIC::kMaxFiles, "picture name count");
        for (int i = 0; i < list.nCount; ++i)
            Check(std::memchr(list.szPath[i], '\0', sizeof(list.szPath[i])) != nullptr, "picture name not terminated");
    }
    // Checked outside the branch, since a decoder that refuses a reply may have written part of it
    // first.
    Check(names->Intact(), "picture names written past");
    std::vector<_tgaFileInfo> pictures;
    if (HT_GetBackgroundPictureList(h, pictures))
        for (const _tgaFileInfo& p : pictures)
            Check(std::memchr(p.szName, '\0', sizeof(p.szName)) != nullptr, "picture list name not terminated");
    Guarded<tagJPEGDecoderList> encoders;
    if (HT_GetJPGEncoderList(h, &encoders.value))
        Check(encoders.value.nCount >= 0 && encoders.value.nCount <= tagJPEGDecoderList::kMaxEncoders, "encoder count");
    Check(encoders.Intact(), "encoder list written past");
}

void CheckRecords(long h)
{
    // The array decays to a pointer in the call, so the library is not told that there is room for
    // 16 records; the guard shows whether it keeps to that.
    Guarded<tagAudioChannelMapST[16]> audio;
    // Results are ignored throughout this function: taken or refused, a reply must leave the guard
    // whole.
    HT_GetAudioChannelMap(h, 9, audio.value);
    Check(audio.Intact(), "audio channel map written past its 16 records");
    Guarded<tagAudioInfor> info;
    HT_GetAudioCardInfor(h, &info.value);
    Check(info.Intact(), "audio card information written past");
    long inputs = 0, outputs = 0;
    HT_GetAudioCardCount(h, 9, inputs, outputs);
    int value = 0;
    HT_GetScreenSynModeType(h, 0, &value);
    Guarded<tagSWITCH_CHANNEL> channel;
    KORVATHS_500_QueryInputOutputMap(h, &channel.value);
    Check(channel.Intact(), "output map written past");
    Guarded<tagOUTPUT_CHANNL_RESOLUTION> resolution;
    long mode = 0;
    KORVATHS_500_GetScreenWallResolution(h, &mode, &resolution.value);
    Check(resolution.Intact(), "output resolution written past");
    Guarded<tagVGAChannelConfig> vga;
    HT_GetVgaChannelConfig(h, &vga.value);
    Check(vga.Intact(), "VGA channel sampling written past");
    // Both queries fill this one record, so the single guard check after them covers the two.
    Guarded<tagNVPParamConfig> nvp;
    HT_GetNVPParam51(h, &nvp.value);
    HT_GetNVPParam(h, &nvp.value);
    Check(nvp.Intact(), "input video parameters written past");
    HT_GetVgaMode(h, 5, &value);
    Guarded<KORVATHS_500_CVBS_CUT_IMAGE> cut;
    KORVATHS_500_CVBS_ReadCutBlackEdge(h, &cut.value);
    Check(cut.Intact(), "black-edge crop written past");
    Guarded<tagIPMACConfig> address;
    HT_GetIPConfig(h, &address.value);
    Check(address.Intact(), "address written past");
    Guarded<tagENABLE_BACKGROUND_PIC_OPT> background;
    HT_GetBackgroundPicture(h, &background.value);
    Check(background.Intact(), "background written past");
    Guarded<tagBACK_GROUND_FLASH> picture;
    HT_GetBackgroundPictureEx(h, &picture.value);
    Check(picture.Intact(), "background picture size written past");
    Guarded<tagSCREEN_RESOLUTIONEX> splitter;
    SplitOne_GetScreenWallResolution(h, &splitter.value);
    Check(splitter.Intact(), "single splicer resolution written past");
}

void CheckTexts(long h)
{
    // The call is given no buffer size, so a long reply has to be cut or refused by the library's
    // own limit.
    Guarded<char[1024]> version;
    if (HT_GetHarewareVersion(h, 0, 0, version.value))
        Check(std::memchr(version.value, '\0', sizeof(version.value)) != nullptr, "version text not terminated");
    Check(version.Intact(), "version text written past");
    // Here the size is passed. Eight bytes are few on purpose: a longer text must be cut or
    // refused, with room kept for its terminator.
    Guarded<char[8]> type;
    // The search is bounded by the buffer, so a text without a terminator is reported instead of
    // being read past.
    if (HT_GetHarewareType(h, type.value, sizeof(type.value)))
        Check(std::memchr(type.value, '\0', sizeof(type.value)) != nullptr, "type text not terminated");
    Check(type.Intact(), "type text written past its buffer");
    Guarded<tagIPSLOTCARD_URL> url;
    // The slot is the caller's part of the record and is set before the call; szUrl is what the
    // reply fills.
    url.value.nSlot = 5;
    if (HT_GetIPSlotCardURL(h, &url.value))
        Check(std::memchr(url.value.szUrl, '\0', sizeof(url.value.szUrl)) != nullptr, "URL reply not terminated");
    Check(url.Intact(), "URL reply written past its record");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    HT_Initialize();
    // Done once, before the first input; the fake then stays in place for the whole run.
    contrl::SetFakeProcessor(&g_processor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view borrows the fuzzer's bytes and has no terminator, so reads must go by its size.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckFrameCut(bytes);
    // The payload is a copy with any NUL bytes kept. It must be set before the three checks below,
    // or they would be answered with the previous input.
    g_processor.payload.assign(bytes);
    CheckLists(EchoProcessor::kHandle);
    CheckRecords(EchoProcessor::kHandle);
    CheckTexts(EchoProcessor::kHandle);
    return 0;
}
