#pragma once
// Records of the processor library that the rest of the program builds or reads.

#include <cstddef>
#include <cstdint>

// The wall (screen group) output timing as the processor library reports and takes it.
struct tagSCREEN_RESOLUTIONEX {
    int nGroup = 0;        // screen group (wall) index
    int nLineRate = 0;     // vertical total
    int nPixelRate = 0;    // horizontal total
    int nRefreshRate = 0;  // frame rate; kept by callers as the group's resolution parameter
    int nHFrontPorch = 0;
    int nVFrontPorch = 0;
    int nDeHeight = 0;     // active lines
    int nDeLength = 0;     // active pixels per line
    int nHSyncWidth = 0;
    int nVSyncWidth = 0;
    int nHPolarity = 0;
    int nVPolarity = 0;
};
static_assert(sizeof(tagSCREEN_RESOLUTIONEX) == 12 * 4);

// A screen group's wall timing as the processor keeps it, the form a scene file stores it in
// ("<sset,group,v1,...,v12>"): the group goes in, twelve values come back.
struct tagSCREEN_RESOLUTION_PASSBY {
    int nGroup = 0;
    int nValues[12] = {};
};
static_assert(sizeof(tagSCREEN_RESOLUTION_PASSBY) == 13 * 4);

// One output channel's timing on the output-channel processors.
struct tagOUTPUT_CHANNL_RESOLUTION {
    int nChannel = 0;  // output number, 1-based
    int nLineRate = 0;
    int nPixelRate = 0;
    int nRefreshRate = 0;
    int nHFrontPorch = 0;
    int nVFrontPorch = 0;
    int nDeHeight = 0;
    int nDeLength = 0;
    int nHSyncWidth = 0;
    int nVSyncWidth = 0;
    int nHPolarity = 0;
    int nVPolarity = 0;
    int nInterlaceV = 0;
    int nInterlaceH = 0;
};
static_assert(sizeof(tagOUTPUT_CHANNL_RESOLUTION) == 14 * 4);

// ---- Connecting ---------------------------------------------------------------------------

// A processor reached over the network: IPv4 text (ANSI, zero-terminated), then the TCP port.
struct tagIPPort {
    char szIP[32] = {};
    int nPort = 0;
};
static_assert(sizeof(tagIPPort) == 36);

// A processor reached over a serial line: COM number, then the baud rate.
struct tagCOMPort {
    int nCom = 0;
    int nBaudRate = 0;
};
static_assert(sizeof(tagCOMPort) == 8);

// ---- Slot cards -----------------------------------------------------------------------------

// One input slot card of the processor's list.
struct tagINPUTSOURCE {
    int nSlotId = 0;          // slot number, 1-based
    char szName[16] = {};     // ANSI, zero-terminated
    int nCardType = 0;        // 9 quad card, 11 and 14 cards with an IP address, 13 never placed
    int nValid = 0;           // the card's state value
    uint8_t bySubChannelMask = 0;  // bits 0..3: the card's channels
    uint8_t byReserved[3] = {};
};
static_assert(sizeof(tagINPUTSOURCE) == 32);

// A library-owned list of input slot cards; handed back to HT_DestroySlotCardList.
struct tagINPUTSOURCE_LIST {
    int nCount = 0;
    tagINPUTSOURCE* pItems = nullptr;
};

// One output slot card of the processor's list.
struct tagOUTPUTSOURCE {
    int nSlotId = 0;       // output number, 1-based
    char szName[16] = {};  // ANSI, zero-terminated
    int nCardType = 0;     // 7: ask HT_GetOutputCardType for the signal kind
};
static_assert(sizeof(tagOUTPUTSOURCE) == 24);

// A library-owned list of output slot cards; handed back to HT_DestroyOutputSlotCardList.
struct tagOUTPUTSOURCE_LIST {
    int nCount = 0;
    tagOUTPUTSOURCE* pItems = nullptr;
};

// ---- Screen groups --------------------------------------------------------------------------

// The splicing grid of a screen group; negative gaps are overlaps.
struct tagSCREEN_COMB_MODE {
    int nGroup = 0;
    int nCols = 0;
    int nRows = 0;
    int nGapH = 0;
    int nGapV = 0;
};
static_assert(sizeof(tagSCREEN_COMB_MODE) == 5 * 4);

// One window open on a screen group, as the processor lists it.
struct tagWINDOWITEM {
    int nSourceCard = 0;     // input slot id
    int nSourceChannel = 0;
    int nWindowId = 0;
    int nSrcX = 0;           // region of the input picture the window shows
    int nSrcWidth = 0;
    int nSrcY = 0;
    int nSrcHeight = 0;
    int nLeft = 0;           // rectangle in device pixels, right and bottom inclusive
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
};
static_assert(sizeof(tagWINDOWITEM) == 44);

// A library-owned list of windows; handed back to HT_DestroyWindowList.
struct tagWINCONTEXTLIST {
    int nCount = 0;
    tagWINDOWITEM* pItems = nullptr;
};

// ---- Card pictures and addresses ------------------------------------------------------------

// The picture of an input card: the card in, the picture size out.
struct tagNonVGAVisualRect {
    int nChannel = 0;  // card (slot) id
    int nReserved[6] = {};
    int nWidth = 0;
    int nHeight = 0;
};
static_assert(sizeof(tagNonVGAVisualRect) == 9 * 4);

// The sampling of a VGA channel: contrast, brightness, sampling frequency, phase in eighths of
// the step the operator sees, and the sampled area as first and last pixel and line (inclusive).
struct tagVGAChannelConfig {
    int nChannel = 0;
    int nContrast = 0;
    int nBrightness = 0;
    int nFrequency = 0;
    int nPhase = 0;
    int nHStart = 0;
    int nHEnd = 0;
    int nVStart = 0;
    int nVEnd = 0;
    int nReserved = 0;  // sent as 0
};
static_assert(sizeof(tagVGAChannelConfig) == 10 * 4);

// The video parameters of one input: its picture size (the processor measures it; a set's size
// is not taken), contrast, brightness, saturation and grey level, a value sent as 0, and the
// pixels cut off each edge (even numbers).
struct tagNVPParamConfig {
    int nChannel = 0;
    int nHeight = 0;
    int nWidth = 0;
    int nContrast = 0;
    int nBrightness = 0;
    int nSaturation = 0;
    int nGrey = 0;
    int nReserved = 0;
    int nCropLeft = 0;
    int nCropRight = 0;
    int nCropTop = 0;
    int nCropBottom = 0;
};
static_assert(sizeof(tagNVPParamConfig) == 12 * 4);

// The part of a Korvath 500 channel's picture that is kept, cutting off black edges: the channel,
// then horizontal start and width, vertical start and height.
struct KORVATHS_500_CVBS_CUT_IMAGE {
    int nChannel = 0;
    int nHStart = 0;
    int nHWidth = 0;
    int nVStart = 0;
    int nVHeight = 0;
};
static_assert(sizeof(KORVATHS_500_CVBS_CUT_IMAGE) == 5 * 4);

// A line of text laid over a channel, or over one quarter of a four-picture channel. Texts are
// UTF-8, zero-terminated and zero-padded; every byte not named is 0. Colours are R, G, B bytes.
struct tagOVERLAPCONTEXT {
    int nWholeChannel = 0;  // 1: the whole channel; 0: a quarter of a four-picture channel
    char szFaceName[48] = {};
    int bBold = 0;
    int bItalic = 0;
    int nFontHeight = 0;  // points, 5 or more
    char szText[128] = {};
    int nChannel = 0;
    int nStartX = 0;  // where the text starts, in pixels of the channel
    int nStartY = 0;
    int nMode = 0;  // 0 no overlay, 1 transparent background, 3 opaque background
    uint8_t byFront[3] = {};
    uint8_t byBack[3] = {};
    uint8_t byReserved[2] = {};
    int nAreaX = 0;  // the part of the channel the overlay may cover
    int nAreaY = 0;
    int nAreaWidth = 0;
    int nAreaHeight = 0;
    uint8_t byReserved2[12] = {};
};
static_assert(sizeof(tagOVERLAPCONTEXT) == 244);
static_assert(offsetof(tagOVERLAPCONTEXT, nChannel) == 192 && offsetof(tagOVERLAPCONTEXT, byFront) == 208 &&
              offsetof(tagOVERLAPCONTEXT, nAreaX) == 216 && offsetof(tagOVERLAPCONTEXT, byReserved2) == 232);

// Addresses of a card with its own network port. Each address is a little-endian word whose
// most significant byte is the first number of the dotted text; the MAC is held sixth byte first.
struct tagIPSLOTCARD_IP {
    int nChannel = 0;  // card id
    uint32_t dwIP = 0;
    uint32_t dwMask = 0;
    uint32_t dwGateway = 0;
    uint8_t byMAC[6] = {};
    uint8_t byReserved[2] = {};
};
static_assert(sizeof(tagIPSLOTCARD_IP) == 24);

// ---- Test patterns ----------------------------------------------------------------------------

// What the test-pattern generator of a screen group shows: mode 0 the group's background colour
// (sub-mode 4), 1 grid pattern number sub-mode (0..7) drawn in the colour, 2 the whole group in
// the colour (sub-mode 0).
struct tagTGRID_RGB_MODE {
    int nGroup = 0;
    int nMode = 0;
    int nSubMode = 0;
    uint8_t byR = 0;
    uint8_t byG = 0;
    uint8_t byB = 0;
    uint8_t byReserved = 0;
};
static_assert(sizeof(tagTGRID_RGB_MODE) == 16 && offsetof(tagTGRID_RGB_MODE, byR) == 12);

// ---- Windows ----------------------------------------------------------------------------------

// One window as the window calls take and give it. The cut is the region of the input picture
// the window shows (all 0: the whole picture). The rectangle's right and bottom are inclusive;
// its unit depends on the processor: wall pixels in which the gaps between screens count on the
// splicing processors, whole screens (first column, first row, last column, last row) on the
// simulated matrix.
struct tagWINCONTEXT {
    int nInput = 0;      // input channel (slot id of the source card)
    int nGroup = 0;      // screen group 0..3
    int nWindowId = 0;   // window number
    int nSrcX = 0;       // cut: horizontal start
    int nSrcWidth = 0;   //      horizontal width
    int nSrcY = 0;       //      vertical start
    int nSrcHeight = 0;  //      vertical height
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
};
static_assert(sizeof(tagWINCONTEXT) == 11 * 4);

// A new input and cut for an existing window.
struct tagSIGNAL_INNER_DEPA {
    int nWindowId = 0;
    int nInput = 0;
    int nSrcX = 0;  // cut in the order of tagWINCONTEXT
    int nSrcWidth = 0;
    int nSrcY = 0;
    int nSrcHeight = 0;
};
static_assert(sizeof(tagSIGNAL_INNER_DEPA) == 6 * 4);

// Where HT_TorbWindow puts a window in its group's stacking order.
enum tgaWINDOWPOS_LEVEL : int {
    WINDOWPOS_TOP = 0,
    WINDOWPOS_BOTTOM = 1,
};

// The stream line of one picture of an IP decoder card. Zero the whole record before use; the
// line is ANSI and must end within szUrl, so it holds at most 1023 bytes.
struct tagIPSLOTCARD_URL {
    int nSlot = 0;      // input channel (slot id) of the decoder card
    int nReserved = 0;  // always 0
    int nChannel = 0;   // picture index on the card
    char szUrl[1024] = {};
};
static_assert(sizeof(tagIPSLOTCARD_URL) == 1036);

// ---- Korvath 500 mixed matrix -------------------------------------------------------------------

// An output and the input that feeds it.
struct tagSWITCH_CHANNEL {
    int nOutput = 0;  // physical output, 1-based
    int nInput = 0;   // logical input
};
static_assert(sizeof(tagSWITCH_CHANNEL) == 8);

// One entry of the processor's logical/physical input map.
struct tagLOGPHY_MAP_CHANNEL {
    int nLogical = 0;
    int nPhysical = 0;  // slot id of the input card
    int nValue = 0;     // the processor's own value, kept as it comes
};
static_assert(sizeof(tagLOGPHY_MAP_CHANNEL) == 12);

// A library-owned map; handed back to KORVATHS_500_DestroyLogPhiMapChanList.
struct tagLOGPHY_MAP_CHANNEL_LIST {
    int nCount = 0;
    tagLOGPHY_MAP_CHANNEL* pItems = nullptr;
};

// The record KORVATHS_500_SetLogPhyChanMap sends: logical id, physical input channel, mode.
using tagLOG_PHY_MAP = tagLOGPHY_MAP_CHANNEL;

// ---- Output channel maps -------------------------------------------------------------------------

// The output channel that drives one screen of a screen group.
struct tagOUTPUT_CHANNEL_MAP {
    int nWall = 0;     // screen group 0..3
    int nScreen = 0;   // 0-based, row by row
    int nChannel = 0;  // output channel, 1-based
};
static_assert(sizeof(tagOUTPUT_CHANNEL_MAP) == 12);

// A library-owned map; handed back to HT_DestroyOutputChannelMapList.
struct tagOUTPUT_CHANNEL_MAP_LIST {
    int nCount = 0;
    tagOUTPUT_CHANNEL_MAP* pItems = nullptr;
};

// ---- SDI matrix -----------------------------------------------------------------------------------

// One route of the SDI matrix: the input an output shows.
struct _SDI_MATRIX_ITEM {
    int nInput = 0;   // 1-based
    int nOutput = 0;  // 1-based
};
static_assert(sizeof(_SDI_MATRIX_ITEM) == 8);

// ---- Preview encoders -----------------------------------------------------------------------------

// The ids of the processor's JPEG preview encoders, filled by HT_GetJPGEncoderList.
struct tagJPEGDecoderList {
    static constexpr int kMaxEncoders = 32;
    int nCount = 0;
    int nEncoderIds[kMaxEncoders] = {};
};
static_assert(sizeof(tagJPEGDecoderList) == 4 + 32 * 4);

// ---- Input EDID -----------------------------------------------------------------------------------

// EDID bytes for one input. The bytes stay the caller's; at most 256 are taken.
struct tagCHANEL_EDID {
    static constexpr int kMaxBytes = 256;
    int nChannel = 0;  // input (slot id)
    int nCount = 0;    // number of bytes at pData
    const uint8_t* pData = nullptr;
};

// ---- The processor's own network address ----------------------------------------------------------

// Held as the processor keeps it: each address a little-endian word whose most significant byte
// is the first number of the dotted text (so the fourth number comes first in memory), and the
// MAC sixth byte first.
struct tagIPMACConfig {
    uint32_t dwIP = 0;
    uint32_t dwMask = 0;
    uint32_t dwGateway = 0;
    int nPort1 = 0;  // the control port
    int nPort2 = 0;  // the client always sends the control port + 1
    uint8_t byMAC[6] = {};
    uint8_t byReserved[2] = {};
};
static_assert(sizeof(tagIPMACConfig) == 28);

// ---- Audio cards ------------------------------------------------------------------------------------

// What HT_GetAudioCardInfor reports of the processor's audio cards. Callers zero it first and
// only look at the call's result.
struct tagAudioInfor {
    int32_t nCardCount = 0;  // audio cards the processor holds
    int32_t nChannels = 0;   // physical channels of each card
};
static_assert(sizeof(tagAudioInfor) == 8);

// One logical output of an audio card and the logical inputs on its two physical channels: the
// even channel of output o is physical 2o, the odd one 2o - 1, and likewise for inputs.
struct tagAudioChannelMapST {
    int nOutput = 0;     // logical output 1..16
    int nEvenInput = 0;  // logical input whose even channel feeds the output's even channel; 0 none
    int bEvenOn = 0;     // nonzero when that route is on
    int nOddInput = 0;   // the same for the odd channels
    int bOddOn = 0;
};
static_assert(sizeof(tagAudioChannelMapST) == 20);

// ---- Background pictures ----------------------------------------------------------------------

// Why the processor refused an upload, as HT_GetLastError gives it.
constexpr uint32_t HT_ERROR_NOT_24BIT_BITMAP = 8;  // a file is not a 24-bit bitmap
constexpr uint32_t HT_ERROR_MEMORY_FULL = 9;       // the files would not fit the picture memory

// The background of a screen group: which stored picture it shows, stretched over a rectangle of
// its screens. The caller sets the group; the read fills the rest.
struct tagENABLE_BACKGROUND_PIC_OPT {
    int nWall = 0;       // screen group 0..3
    int nPicture = 0;    // stored picture, 0-based; -1: none
    int bEnable = 0;     // 1 shows the background
    int nStartCol = 0;   // first screen column covered, 0-based
    int nStartRow = 0;   // first screen row covered, 0-based
    int nWidth = 0;      // screens covered across
    int nHeight = 0;     // screens covered down
    int nExtra[2] = {};  // the processor's own; sent as 0
};
static_assert(sizeof(tagENABLE_BACKGROUND_PIC_OPT) == 9 * 4);

// Paths of bitmaps to upload, or the names of the pictures the processor holds. Narrow text,
// each ending within its 260 bytes.
struct tagTRANS_BACK_GROUND_PIC {
    static constexpr int kMaxFiles = 128;
    static constexpr int kPathSize = 260;
    int nCount = 0;
    char szPath[kMaxFiles][kPathSize] = {};
};
static_assert(sizeof(tagTRANS_BACK_GROUND_PIC) == 4 + 128 * 260);

// One picture of the processor's memory, as HT_GetBackgroundPictureList gives it.
struct _tgaFileInfo {
    int nNumber = 0;       // 1-based, in upload order
    int nBytes = 0;        // size of the stored file
    int nBitCount = 0;     // bits per pixel
    int nWidth = 0;        // pixels
    int nHeight = 0;
    char szName[260] = {};  // narrow text, zero-terminated
    int nReserved[4] = {};
};
static_assert(sizeof(_tgaFileInfo) == 296);

// The size of the picture a screen group's background shows: the group in, the size out.
struct tagBACK_GROUND_FLASH {
    int nWall = 0;
    int nPicture = 0;  // the picture's number, 1-based
    int nReserved = 0;
    int nWidth = 0;    // pixels
    int nHeight = 0;
};
static_assert(sizeof(tagBACK_GROUND_FLASH) == 5 * 4);
