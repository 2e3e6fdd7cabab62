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
// - Any thread may call; calls on one handle are serialised inside the library.
// - The library never calls client code from its own threads: the progress callback runs on
//   the thread that called HT_Connect or HT_Connect2.
//
// The wire protocol to the processor is described in docs/processor-protocol.md.

#include "devices/contrl/ContrlTypes.h"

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
// The card id in nChannel; the width and height of the card's picture come back.
int HT_GetNonChannelConfig(long lHandle, tagNonVGAVisualRect* pRect);
// The card id in nChannel; the card's addresses come back.
int HT_GetIPSlotCardIP(long lHandle, tagIPSLOTCARD_IP* pCard);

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

// ---- IP decoder cards ------------------------------------------------------------------------------
// Sets the stream line of one picture; a line that does not end within szUrl is refused
// without being sent.
int HT_SetIPSlotCardURL(long lHandle, const tagIPSLOTCARD_URL* pUrl);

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

}  // namespace contrl
