#pragma once
// The device plug-in library: drivers of outside makers' matrix switchers (MATRIX_) and
// display-panel walls (SCREENWALL_). The plug-ins keep their settings per controller, so the
// program tells the library which controller is current before anything else is asked of it.
//
// Any thread may call.

// Binds the plug-ins to controller n (its folder Controllers\<n>\ below the program folder).
// Always 1; callers do not look at it.
int DeviceExSetDevPath(int nController);

// The controller the plug-ins are bound to; 0 before the first DeviceExSetDevPath.
int DeviceExGetDevPath();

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
