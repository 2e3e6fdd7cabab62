#pragma once
// The processor library: every direct-mode operation on a video-wall processor goes through it.
//
// Conventions every caller relies on:
// - The connection handle (a long) comes first; HT_Connect and HT_Connect2 write it, nothing
//   else does. A failed connect leaves the caller's handle as it was.
// - Results are int: nonzero success, 0 failure. Out-values are written only on success.
// - List queries hand out a library-owned list that the caller gives back to the matching
//   destroy call; a list the library does not know (already destroyed, foreign) is refused.
// - Texts are narrow ANSI text in angle brackets, written into the caller's buffer and always
//   zero-terminated; a longer text is cut.
// - Any thread may call; calls on one handle are serialised inside the library, taking turns in
//   the order they came (a picture upload takes one turn per piece).
// - The library calls client code from its own threads in one case only: the transfer callback
//   of HT_SetProcessCallBack runs on the thread that sends a picture upload. The connect
//   progress callback runs on the thread that called HT_Connect or HT_Connect2.
//
// The wire protocol to the processor is described in docs/processor-protocol.md.

#include "devices/contrl/ContrlTypes.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

// Connect progress: position within range, and the user pointer given with the callback.
typedef void (*HT_PROCESS_CALLBACK)(int nPos, int nRange, void* pUser);

// ---- Life cycle ------------------------------------------------------------------------------
int HT_Initialize();
// Closes every link and ends every library thread; handles become unknown.
int HT_Uninitialize();
int HT_SetProcessCallBackEx(void* pUser, HT_PROCESS_CALLBACK pfnCallback);
// nFlag is handed to the processor in the greeting; the client always passes 1.
int HT_Connect(tagIPPort* pAddress, long* plHandle, int nFlag);
// COM n is the serial device the platform layer names for it.
int HT_Connect2(tagCOMPort* pPort, long* plHandle);
// Ends the link and the handle's reconnect worker; the handle stays known, so the reconnect
// worker can later reopen the link behind it.
int HT_CloseConnection(long lHandle);
// 1: a worker reopens the link whenever it is down, until switched off (0) or closed.
int HT_EnableReconnectThread(long lHandle, int bEnable);

// ---- Processor and cards ---------------------------------------------------------------------
// Version text of kind 0 slot 0 the control card, kind 3 slot 0 its second version, kind 1 an
// input card's slot, kind 2 an output card's slot; pszText holds 1024 bytes.
int HT_GetHarewareVersion(long lHandle, int nKind, int nSlot, char* pszText);
int HT_GetHarewareType(long lHandle, char* pszText, int nSize);
int HT_QueryAllSlotCardList(long lHandle, tagINPUTSOURCE_LIST** ppList);
int HT_DestroySlotCardList(tagINPUTSOURCE_LIST* pList);
int HT_DestroySlotCardList(tagINPUTSOURCE_LIST** ppList);  // also clears *ppList
int HT_QueryAllOutputSlotCardList(long lHandle, tagOUTPUTSOURCE_LIST** ppList);
int HT_DestroyOutputSlotCardList(tagOUTPUTSOURCE_LIST* pList);
int HT_DestroyOutputSlotCardList(tagOUTPUTSOURCE_LIST** ppList);  // also clears *ppList
int HT_GetOutputCardType(long lHandle, int nSlot, int* pnType);
// The signal form an output sends (the card's type, as HT_GetOutputCardType answers it).
int HT_SetOutputCardType(long lHandle, int nSlot, int nType);
// The card id in nChannel; the width and height of the card's picture come back.
int HT_GetNonChannelConfig(long lHandle, tagNonVGAVisualRect* pRect);
// The card id in nChannel; the card's addresses come back.
int HT_GetIPSlotCardIP(long lHandle, tagIPSLOTCARD_IP* pCard);
// The card id in nChannel and its new addresses (held as HT_GetIPSlotCardIP gives them), which
// the next HT_GetIPSlotCardIP answers.
int HT_SetIPSlotCardIP(long lHandle, const tagIPSLOTCARD_IP* pCard);

// ---- Screen groups (0..3) --------------------------------------------------------------------
int HT_GetScreenWallEnableStatus(long lHandle, int nGroup, int* pnEnable);
// The group in nGroup; the grid comes back.
int HT_GetCombMode(long lHandle, tagSCREEN_COMB_MODE* pMode);
// The group in nGroup; the timing comes back, and the group's resolution mode in *plMode.
int HT_GetScreenWallResolution(long lHandle, tagSCREEN_RESOLUTIONEX* pResolution, long* plMode);
inline int HT_GetScreenWallResolution(long lHandle, tagSCREEN_RESOLUTIONEX* pResolution, long& lMode)
{
    return HT_GetScreenWallResolution(lHandle, pResolution, &lMode);
}
int HT_QueryWindowList(long lHandle, int nGroup, tagWINCONTEXTLIST** ppList);
int HT_DestroyWindowList(tagWINCONTEXTLIST* pList);
int HT_DestroyWindowList(tagWINCONTEXTLIST** ppList);  // also clears *ppList

// ---- Output settings of the screen groups ----------------------------------------------------
// The text buffers of these calls hold 1024 bytes (kOutputTextSize); a null buffer gets nothing.
constexpr int kOutputTextSize = 1024;
// 1 switches the group on, 0 off.
int HT_SetScreenWallEnableStatus(long lHandle, int nGroup, int nEnable);
// The grid of the group in nGroup, and the number of windows the group may hold (-1 keeps the
// processor's number).
int HT_SetCombMode(long lHandle, const tagSCREEN_COMB_MODE* pMode, long lWindows);
// The output timing of the group in nGroup; the processor names the timing it took in pszText.
int HT_SetScreenWallResolution2(long lHandle, const tagSCREEN_RESOLUTIONEX* pResolution, char* pszText);
// The output timing of a group of SDI outputs.
int HT_SetScreenWallResolution3_sdi(long lHandle, const tagSCREEN_RESOLUTIONEX* pResolution);
// The output timing of the group in nGroup, without a text back.
int HT_SetScreenWallResolution(long lHandle, const tagSCREEN_RESOLUTIONEX* pResolution);
// The Korvath 500's output in nChannel (0: every output) takes the timing; the second form
// carries the interlace values and names the timing taken in pszText (kOutputTextSize bytes).
int KORVATHS_500_SetScreenWallResolution(long lHandle, const tagOUTPUT_CHANNL_RESOLUTION* pResolution);
int KORVATHS_500_SetScreenWallResolution2(long lHandle, const tagOUTPUT_CHANNL_RESOLUTION* pResolution,
                                          char* pszText);

// ---- Test patterns -------------------------------------------------------------------------------
// Shows a colour, a grid pattern or the background colour on the group in nGroup.
int HT_TModeFun(long lHandle, const tagTGRID_RGB_MODE* pMode);

// ---- Windows ------------------------------------------------------------------------------------
// Window numbers are the processor's: the calls that carry no group find the window by its
// number alone. Rectangles are in the processor's unit (see tagWINCONTEXT).
//
// Creates window nWindowId in nGroup; refused when the number is already open.
int HT_OpenWindow(long lHandle, const tagWINCONTEXT* pContext);
// The new rectangle, cut and input of an open window of nGroup.
int HT_MoveWindowEx(long lHandle, const tagWINCONTEXT* pContext);
// The group and number in pContext; the input, cut and rectangle come back.
int HT_ReadWindow(long lHandle, tagWINCONTEXT* pContext);
// The new input and cut of an open window.
int HT_ChangeWindowSignalSource(long lHandle, const tagSIGNAL_INNER_DEPA* pSource);
int HT_ShutDownWindow(long lHandle, int nWindowId);
// Puts the window on top of its group or below every other.
int HT_TorbWindow(long lHandle, int nWindowId, tgaWINDOWPOS_LEVEL level);
// Closes every window of the group.
int HT_ResetAllWindows(long lHandle, int nGroup);

// ---- Scenes --------------------------------------------------------------------------------------
// Scene indexes are the scene id less one. A scene call replaces the windows of every group the
// scene holds; the by-group forms save and call one group.
int HT_CallScene(long lHandle, int nScene);
int HT_CallSceneByScrGroupID(long lHandle, int nScene, int nGroup);
int HT_SaveSceneByScrGroupID(long lHandle, int nScene, int nGroup);
// Saves every group of the processor under the index, as HT_CallScene brings them back.
int HT_SaveScene(long lHandle, int nScene);
// The group in nGroup; its wall timing comes back as the twelve values a scene file keeps (the
// raw block "<sset,group,v1,...,v12>" sent with HT_SendRawData sets it again).
int HT_GetScreenWallResolutionPassby(long lHandle, tagSCREEN_RESOLUTION_PASSBY* pRecord);

// ---- IP decoder cards ------------------------------------------------------------------------------
// Sets the stream line of one picture; a line that does not end within szUrl is refused
// without being sent.
int HT_SetIPSlotCardURL(long lHandle, const tagIPSLOTCARD_URL* pUrl);
// The slot and picture in pUrl; szUrl comes back as the processor's reply text, "(url", the
// picture's digit, ':' and the picture's line (docs/processor-protocol.md), cut to the field
// and terminated.
int HT_GetIPSlotCardURL(long lHandle, tagIPSLOTCARD_URL* pUrl);

// ---- Korvath 500 mixed matrix ------------------------------------------------------------------
// The output in nChannel; its timing comes back, and the processor's mode value of the output
// in *plMode.
int KORVATHS_500_GetScreenWallResolution(long lHandle, long* plMode, tagOUTPUT_CHANNL_RESOLUTION* pResolution);
// The output in nOutput; the input feeding it comes back in nInput.
int KORVATHS_500_QueryInputOutputMap(long lHandle, tagSWITCH_CHANNEL* pChannel);
int KORVATHS_500_GetLogPhyMapChanList(long lHandle, tagLOGPHY_MAP_CHANNEL_LIST** ppList);
int KORVATHS_500_DestroyLogPhiMapChanList(tagLOGPHY_MAP_CHANNEL_LIST* pList);
int KORVATHS_500_DestroyLogPhiMapChanList(tagLOGPHY_MAP_CHANNEL_LIST** ppList);  // also clears *ppList
// Puts the input in nInput on the output in nOutput.
int KORVATHS_500_SwithChannel(long lHandle, tagSWITCH_CHANNEL* pChannel);
// Binds a logical id to a physical input channel and mode (replacing the id's entry); the reset
// puts the processor's own map back.
int KORVATHS_500_SetLogPhyChanMap(long lHandle, const tagLOG_PHY_MAP* pMap);
int KORVATHS_500_ResetLogPhyChanMapList(long lHandle);
// The black-edge crop of a channel: the channel in nChannel, the crop back; and a new crop.
int KORVATHS_500_CVBS_ReadCutBlackEdge(long lHandle, KORVATHS_500_CVBS_CUT_IMAGE* pCut);
int KORVATHS_500_CVBS_CutBlackEdge(long lHandle, const KORVATHS_500_CVBS_CUT_IMAGE* pCut);

// ---- Output channel maps --------------------------------------------------------------------------
// Which output channel drives each screen of a screen group (0..3); screens are 0-based. The
// list is the library's, handed back to HT_DestroyOutputChannelMapList (which clears *ppList).
int HT_GetOutputChannelMapList(long lHandle, int nWall, tagOUTPUT_CHANNEL_MAP_LIST** ppList);
int HT_DestroyOutputChannelMapList(tagOUTPUT_CHANNEL_MAP_LIST** ppList);
int HT_SetOutputChannelMap(long lHandle, const tagOUTPUT_CHANNEL_MAP* pMap);

// ---- SDI matrix -------------------------------------------------------------------------------------
// Inputs and outputs are numbered from 1 and laid out in rows of eight; a block is its first
// number and its width (columns) and height (rows) on that grid.
int SDI_MATRIX_GetInputOutputCount(long lHandle, long& lInputs, long& lOutputs);
int SDI_MATRIX_GetInputOutputCount(long lHandle, int* pnInputs, int* pnOutputs);
// Replaces items with the processor's routes, (input, output) in ascending output order.
int SDI_MATRIX_GetInputOutputMap(long lHandle, std::vector<_SDI_MATRIX_ITEM>& items);
// Switches the block of inputs starting at lInput to the block of the same shape starting at
// lOutput. Input 0 disconnects the output block; output 0 with a 1 x 1 block puts the input on
// every output.
int SDI_MATRIX_Switch(long lHandle, long lInput, long lOutput, long lColumns, long lRows);
// Input n to output n, for every output that has an input of its number.
int SDI_MATRIX_One2One(long lHandle);

// ---- Single splicing processor ----------------------------------------------------------------------
// Switches the HDMI output on (1) or off (0).
int SplitOne_HDMIStatus(long lHandle, int nOutput, int nState);
// The output resolution: active width (nDeLength), height (nDeHeight) and refresh rate come back;
// the other fields are the processor's.
int SplitOne_GetScreenWallResolution(long lHandle, tagSCREEN_RESOLUTIONEX* pResolution);
int SplitOne_SetScreenWallResolution(long lHandle, int nWidth, int nHeight, int nRefreshRate);

// ---- Background pictures ------------------------------------------------------------------------
// The processor keeps uploaded bitmaps in its picture memory, numbered from 1 in upload order,
// and shows one as the background of a screen group.
//
// The code of the handle's last failed call: a refusal's own code
// (HT_ERROR_NOT_24BIT_BITMAP, HT_ERROR_MEMORY_FULL), or 0 when the refusal carried none, the
// processor did not answer or the library refused the call itself.
uint32_t HT_GetLastError(long lHandle);
// The names of the stored pictures in upload order: at most 128, each cut to 259 bytes and
// terminated. The record is written only on success.
int HT_GetBackgroundFileList(long lHandle, tagTRANS_BACK_GROUND_PIC* pList);
// The group in nWall; its background comes back.
int HT_GetBackgroundPicture(long lHandle, tagENABLE_BACKGROUND_PIC_OPT* pOption);
int HT_SetBackgroundPicture(long lHandle, const tagENABLE_BACKGROUND_PIC_OPT* pOption);
// Every stored picture with its size in pixels (names terminated); replaces pictures on success.
int HT_GetBackgroundPictureList(long lHandle, std::vector<_tgaFileInfo>& pictures);
// The group in nWall; the size of the picture its background shows comes back.
int HT_GetBackgroundPictureEx(long lHandle, tagBACK_GROUND_FLASH* pPicture);
// Empties the picture memory; no group then shows a picture.
int HT_ResetMemorySlot(long lHandle);

// Progress of a picture upload: bytes sent so far and in all, and the seconds since it began.
// finished is 1 in the last report of an upload that succeeded; a failed upload ends with one
// report of current = total = (unsigned long)-1 and finished 0. Runs on the library's upload
// thread: hand the values to your own thread, and do not wait there for a thread that may be
// inside a library call on this handle; do not close, uninitialise or start an upload from
// inside it.
typedef void (*HT_TRANSFER_CALLBACK)(int nFinished, unsigned long ulCurrent, unsigned long ulTotal, float fSeconds,
                                     void* pUser);
// The handle's transfer callback (null: none). Once this returns, the callback it replaced is
// not called again; it waits for a report in progress on another thread.
int HT_SetProcessCallBack(long lHandle, void* pUser, HT_TRANSFER_CALLBACK pfnCallback);
// Uploads the files named in pFiles (1 to 128 paths in the file system's encoding, each ending
// within its 260 bytes): the processor first takes or refuses them all by their names, sizes and
// bitmap headers (HT_GetLastError: 8 or 9), then this returns 1 and a library thread sends their
// bytes, reporting to the transfer callback. Refused unsent: a bad record, a file that cannot be
// read, and a second upload on a handle whose first has not ended. HT_CloseConnection and
// HT_Uninitialize end an upload, which reports its failure; a file that vanishes or changes size
// meanwhile fails it too.
int HT_SetBackgroundContext(long lHandle, const tagTRANS_BACK_GROUND_PIC* pFiles);

// ---- Preview encoders -------------------------------------------------------------------------------
int HT_GetJPGEncoderList(long lHandle, tagJPEGDecoderList* pList);
// The encoder id in nChannel; its addresses come back as HT_GetIPSlotCardIP gives a card's.
int HT_GetJPGEncoderIP(long lHandle, tagIPSLOTCARD_IP* pEncoder);

// ---- Inputs and the serial loop-out -----------------------------------------------------------------
// Has the processor fetch the text-overlay history of one picture of an input (0: the whole input).
int HT_FontOverlayDownloadHistryFile(long lHandle, int nController, int nSlot, int nPicture);
// Lays the text of the record over its channel (mode 0 takes it off). The texts must end within
// their fields; a record whose texts do not is refused unsent.
int HT_FontOverlayContextFun(long lHandle, const tagOVERLAPCONTEXT* pContext);
// The channel in nChannel; its sampling and sampled area come back.
int HT_GetVgaChannelConfig(long lHandle, tagVGAChannelConfig* pConfig);
int HT_SetVgaChannelConfig(long lHandle, const tagVGAChannelConfig* pConfig);
// Back to the card's own sampling; the signal form stays.
int HT_ResetVgaChannelConfig(long lHandle, int nChannel);
// The video parameters of an input, the channel in nChannel. Firmware of 0x130501 or later
// answers the extended calls (the crops read back); the plain read leaves the crops 0.
int HT_GetNVPParam51(long lHandle, tagNVPParamConfig* pConfig);
int HT_SetNVPParam51(long lHandle, const tagNVPParamConfig* pConfig);
int HT_GetNVPParam(long lHandle, tagNVPParamConfig* pConfig);
int HT_SetNVPParam(long lHandle, const tagNVPParamConfig* pConfig);
// Back to the input's own video parameters.
int HT_ResetNVPParam(long lHandle, int nChannel);
// The signal form of an analogue input: 0 VGA, 2 YPbPr.
enum tagVGA_CHANNEL_MODE { VGA_CHANNEL_MODE_VGA = 0, VGA_CHANNEL_MODE_YPBPR = 2 };
int HT_GetVgaMode(long lHandle, int nChannel, int* pnMode);
int HT_SetVgaMode(long lHandle, int nChannel, int nMode);
// Writes EDID bytes to an input; more than 256 bytes, none, or no data are refused unsent.
int HT_SetChanenlEdid(long lHandle, const tagCHANEL_EDID* pEdid);
// The processor sends the bytes out of its serial loop-out unchanged.
int HT_Passthough(long lHandle, const char* pData, int nLength);
inline int HT_Passthough(long lHandle, const unsigned char* pData, int nLength)
{
    return HT_Passthough(lHandle, reinterpret_cast<const char*>(pData), nLength);
}
// Raw bytes for the processor itself (not its loop-out); an empty block is refused unsent.
int HT_SendRawData(long lHandle, const char* pData, int nLength);
// Raw bytes for the processor itself, and its answer: *pnAnswerLength holds the size of
// pAnswer on the way in and the count of answer bytes written on the way out (an answer longer
// than the buffer is cut to it). An empty block, no buffer or a negative size is refused unsent;
// *pnAnswerLength changes only on success.
int HT_SendRawDataCallback(long lHandle, const char* pData, int nLength, char* pAnswer, int* pnAnswerLength);

// ---- The processor's network address ----------------------------------------------------------------
int HT_GetIPConfig(long lHandle, tagIPMACConfig* pConfig);
// Takes effect on the processor; the link in use stays as it is.
int HT_SetIPConfig(long lHandle, const tagIPMACConfig* pConfig);

// ---- Audio cards -------------------------------------------------------------------------------------
// A card is named by its number, the channel of its input source of type 13. Each card has 32
// physical channels; logical channel n is the odd physical channel 2n - 1 and the even one 2n.
//
// Whether the processor has audio cards at all; pInfo is the caller's record, zeroed by it.
int HT_GetAudioCardInfor(long lHandle, tagAudioInfor* pInfo);
// Gives back what HT_GetAudioCardInfor filled (zeroes it; nothing is held for it).
int HT_DestroyAudioCardInfor(tagAudioInfor* pInfo);
// The card's logical inputs and outputs as the processor counts them (they may exceed 16).
int HT_GetAudioCardCount(long lHandle, long lCard, long& lInputs, long& lOutputs);
// The routes of logical outputs 1..16 into pRecords, which holds 16 records; the processor must
// answer exactly those 16, else nothing is written.
int HT_GetAudioChannelMap(long lHandle, int nCard, tagAudioChannelMapST* pRecords);
// Connects (bOn 1) or disconnects (0) one physical input (1..32) and one physical output.
int HT_AudioSwitch(long lHandle, int nCard, int nInput, int nOutput, int bOn);

// ---- Screen synchronisation ------------------------------------------------------------------
// A panel's (0..3) synchronisation value: base 0 (normal outputs) or 4 (4K outputs) plus the
// mode 0 (not synchronised), 1 (synchronised) or 2 (synchronised with delay).
int HT_GetScreenSynModeType(long lHandle, int nPanel, int* pnValue);
int HT_SetScreenSynModeType(long lHandle, int nPanel, int nValue);

// ---- Settings of our own -----------------------------------------------------------------------
// Not part of the processor library's interface: the time limits of the stand-in, which tests
// shorten so that a silent processor fails a call quickly.
namespace contrl {

struct Timeouts {
    int nConnectMs = 3000;    // opening a TCP link
    int nSendMs = 3000;       // handing one request to the transport
    int nReceiveMs = 5000;    // the whole reply (the greeting's too), from the end of the request;
                              // a serial line adds the time the reply's bytes take at its baud rate
    int nReconnectMs = 1000;  // pause between the reconnect worker's attempts
};

// Applies to every later call; values below 1 ms are raised to 1.
void SetTimeouts(const Timeouts& timeouts);
Timeouts GetTimeouts();
// Reconnect workers currently running (0 once HT_Uninitialize has returned).
int RunningWorkerCount();
// The calls the library has put on any link since ForgetSentCalls, by name (HT_Connect for a
// greeting), oldest first, the latest 1000: what reached the wire, for tests.
std::vector<std::string> SentCalls();
void ForgetSentCalls();
// Whether the calling thread's last failed call on the handle went unanswered (silent past the
// time-out, the link broken or already lost) rather than refused, with no call of that thread on
// the handle answered since: what follows such a call waits for the reconnect. Kept per calling
// thread, so that the calls other threads make on the handle meanwhile (a watcher's poll) do not
// change it; ask on the thread that made the call. A call on a handle the library does not know
// is neither. (HT_GetLastError stays the handle's, whichever thread failed last.)
bool LastCallUnanswered(long lHandle);
// The place of the calling thread's last answered call (a success) in the order the processors
// answered every link's calls: on one link, a call answered later has the higher number, whichever
// thread made it and whenever that thread goes on. 0 before any.
uint64_t LastAnsweredOrder();
// Whether the library has given up the handle's link: a call nobody answered dropped it and no
// reconnect has brought it back, so every call on it fails at once. False for a link closed on
// purpose (HT_CloseConnection), a handle the library does not know and the fake processor's.
bool LinkDown(long lHandle);
// Runs on the calling thread after a call on a handle went unanswered, with the handle; the link
// may then be down (ask LinkDown: a call refused for being made inside another's wait reports
// itself unanswered too). Returns the hook before; null removes it.
using UnansweredHook = std::function<void(long lHandle)>;
UnansweredHook SetUnansweredHook(UnansweredHook hook);
// From now on the calling thread's calls end on this stop (an empty token: on none), as a worker
// that is stopped must not wait out a reply: a call whose reply has not come ends within 50 ms of
// the request, and one made after it is not sent. Such a call fails as on a closed link, not as
// an unanswered one (LastCallUnanswered stays false), and leaves the link as it is: the late
// reply is put aside by the next call. A connect (HT_Connect, HT_Connect2) of the thread ends on
// it too: the wait for the link and for the greeting's answer end within 50 ms and the connect
// fails. HT_CloseConnection ends the call in flight on its link the same way, whichever thread
// made it. Returns the stop it replaces.
std::stop_token SetThreadCallStop(std::stop_token stop);

// A processor inside the process, for unit tests that must not need the simulator (the test
// support's ContrlFake is one). While one is set, HT_Connect and HT_Connect2 open handles of its
// own without a link, and each call on such a handle goes to it instead of over the wire: the
// library's argument checks and reply decoding stay as they are. Null removes it.
class FakeProcessor {
public:
    virtual ~FakeProcessor() = default;
    // A connect: call is "HT_Connect" or "HT_Connect2", request its arguments as they would
    // travel (the address or port record, then for HT_Connect the flag). True with a new handle.
    virtual bool Open(const char* call, const std::string& request, long* plHandle) = 0;
    virtual bool Owns(long lHandle) const = 0;
    // One call on an owned handle (call is the library function's name): true with the reply's
    // payload in *reply, false as a processor's refusal.
    virtual bool Call(long lHandle, const char* call, const std::string& request, std::string* reply) = 0;
    // HT_CloseConnection and HT_EnableReconnectThread on an owned handle.
    virtual void Close(long lHandle) = 0;
    virtual void EnableReconnect(long lHandle, bool bEnable) = 0;
};
void SetFakeProcessor(FakeProcessor* pFake);

}  // namespace contrl
