#pragma once
// The device plug-in library: drivers of outside makers' matrix switchers (MATRIX_) and
// display-panel walls (SCREENWALL_). The plug-ins keep their records per controller, so the
// program tells the library which controller is current before anything else is asked of it.
//
// The records live in the controller's folder (Controllers/<n>/Config/DeviceEx.dat, written
// atomically). Matrices and screen groups are reached over their own links (a serial port, TCP,
// UDP) in the protocol of docs/device-plugin-protocol.md, or, for a record hung on the
// processor's serial loop-out, through the screen callback, whose owner relays the bytes with
// HT_Passthough. Any thread may call; sends on one link go one after another.

#include "devices/deviceex/DeviceExTypes.h"

#include <vector>

// Binds the plug-ins to controller n (its folder Controllers\<n>\ below the program folder).
// Always 1; callers do not look at it.
int DeviceExSetDevPath(int nController);

// The controller the plug-ins are bound to; 0 before the first DeviceExSetDevPath.
int DeviceExGetDevPath();

// Ends the library's use at the program's exit: no screen callback is called any more and the
// plug-ins are bound to no controller (until the next DeviceExSetDevPath). Always 1.
int DeviceExLibClearup();

// What a display wall sends back through a plug-in (the serial loop-out of its screens): the
// plug-in's type, its id, and the bytes (valid during the call only).
typedef void (*SCREENWALL_SCREEN_CALLBACK)(int nType, int nId, int nLength, const unsigned char* pData);

// The owner and the function that receive what the display walls send; a null function stops
// the delivery. The function is called on the thread of the plug-in that received the bytes,
// never on the caller's: it must hand them to its own thread.
void SCREENWALL_SetScreenCallBack(void* pOwner, SCREENWALL_SCREEN_CALLBACK pfnCallback);
// The owner given last (null when none).
void* SCREENWALL_GetScreenCallBackOwner();

// For the plug-ins of this library: hands bytes a display wall sent to the callback, on the
// calling (plug-in) thread. False when no callback is set.
bool DeviceExDeliverScreenData(int nType, int nId, const unsigned char* pData, int nLength);

// The callback's type of what a matrix record hung on the loop-out sends, and of a screen
// group's bytes; the id is the matrix id or the group 1..4.
constexpr int kDeviceExMatrixData = 1;
constexpr int kDeviceExScreenData = 2;

// ---- Matrix switchers ----

// Replaces the list with one factory holding the records of matrix ids 1 to 6 (a record not
// yet modified is not in use). 1; 0 with an empty list when the records file is damaged.
int MATRIX_GetFactoryRes(std::vector<tagMatrixFactoryRes>& vecFactories);
// Stores the record under its nMatrixId (1..6). 1; 0 for another id or a damaged records file
// (which is then left as it is).
int MATRIX_Modify(tagMatrixInfo info);

// Switch the input to the output, close one output or all of the matrix of that id (the second
// argument of the close calls is the matrix id too). 1 when the matrix took the command; 0 for
// an id without a record, a record not in use, a protocol outside 1..50, an unreachable link or
// a refusal, within the link's time-outs.
int MATRIX_SwitchChannel(int nProtocol, int nMatrixId, int nInput, int nOutput);
int MATRIX_CloseChannel(int nProtocol, int nMatrixId, int nOutput);
int MATRIX_CloseAllChannel(int nProtocol, int nMatrixId);

// The command bytes that call or save scene nScene on matrix nMatrixId (the second id repeats
// the first), written to pBuffer with their count in *pLength, which holds the buffer's size on
// entry (1..1024). Nothing is sent. 1; 0 with nothing written for an id without a record or a
// size outside 1..1024 or too small.
int MATRIX_CallSceneCallbackData(int nMatrixId, int nMatrixId2, int nScene, unsigned char* pBuffer, int* pLength);
int MATRIX_SaveSceneCallbackData(int nMatrixId, int nMatrixId2, int nScene, unsigned char* pBuffer, int* pLength);

// ---- Display walls ----

// The link record of screen group 1..4; the bytes the library does not use are kept as the
// caller gave them. 1; 0 for another group or a damaged records file.
int SCREENWALL_GetScreenDeviceConfig(int nGroup, tagScreenDeviceConfig* pConfig);
int SCREENWALL_Modify(int nGroup, tagScreenDeviceConfig config);
// Delivers the bytes unchanged to the screens of wall 1..4 over the group's link (kind 1 serial
// port, kind 2 TCP) or, with its loop-through flag, through the screen callback. 1 when they
// went out; 0 for another wall, no bytes or an unreachable link.
int SCREENWALL_SendRawData(int nWall, int nProtocol, const unsigned char* pData, int nCount);

// Switches every screen of group 1..4 on (nOn 1) or off (0), or to input nInput (1 or more), in
// screen protocol 1..50, with the caller's data block (0..256 bytes; the frame gives the
// group's rows and columns). The call goes in the plug-in's envelope over the group's link and
// the display wall answers it; with the loop-through flag it goes through the screen callback,
// which answers nothing. 1 when the wall took it (or the callback the bytes); 0 for another
// group or protocol, a bad data block, an unreachable link, a refusal or no answer within the
// link's time-outs.
int SCREENWALL_ControlPowerAll(int nGroup, int nProtocol, int nOn, const unsigned char* pData, int nLength);
int SCREENWALL_SelectInput(int nGroup, int nProtocol, int nInput);

// The screens of a range of wall 1..4 (the screen-range record: address mode, columns, rows,
// first and last row, first and last column, rows and columns from 1): a control (input code
// 0..21, 24 power on, 25 power off), or the screens' states saved as, or called from, display
// memory 1..256. Each call goes in the plug-in's envelope over the wall's link, which the wall
// answers, or through the screen callback with the loop-through flag, as the power calls do. 1
// when the wall took it; 0 for another wall, protocol, control or scene, a null record or a range
// outside its grid (nothing is then sent), an unreachable link, a refusal or no answer.
int SCREENWALL_GeneralControls(int nWall, int nProtocol, const int* pRange, int nCommand);
int SCREENWALL_SaveScene(int nWall, int nProtocol, const int* pRange, int nScene);
int SCREENWALL_CallScene(int nWall, int nProtocol, const int* pRange, int nScene);
