#pragma once
// What the display walls send back through the device plug-ins (the serial loop-out of their
// screens) reaches the main frame here.

// Given to the device plug-in library (SCREENWALL_SetScreenCallBack). Runs on the plug-in's
// thread: copies the bytes and hands them to the user-interface thread, where the application's
// main frame takes them (CMainFrame::OnScreenWallPassthrough); without a main frame then, they
// are dropped.
void ScreenWallPassthroughCallback(int nType, int nId, int nLength, const unsigned char* pData);
