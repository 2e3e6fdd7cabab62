/*
 * Copies a fixed set of global settings into members when constructed and writes them back when
 * destroyed, so it must be created before the code that changes them and outlive it.
 */
#pragma once
// The process-wide values a load of the frame's settings changes, put back when the test ends.

#include "app/Globals.h"
#include "app/TessalyApp.h"

#include <algorithm>
#include <iterator>

class SavedFrameGlobals {
public:
    SavedFrameGlobals() = default;
    // A copy would write the same values back a second time, at the end of its own life.
    SavedFrameGlobals(const SavedFrameGlobals&) = delete;
    SavedFrameGlobals& operator=(const SavedFrameGlobals&) = delete;
    ~SavedFrameGlobals()
    {
        g_nProcessorType = m_nProcessorType;
        g_nWallCount = m_nWallCount;
        g_nTransmitDelay = m_nTransmitDelay;
        g_nAlarmLinkProtocol = m_nAlarmLinkProtocol;
        g_nMixInputCount = m_nMixInputCount;
        g_nMixOutputCount = m_nMixOutputCount;
        theApp.m_nApplicationLook = m_nApplicationLook;
        std::copy(std::begin(m_nPanelMode), std::end(m_nPanelMode), g_nPanelMode);
        std::copy(std::begin(m_nScreenDelayTimer), std::end(m_nScreenDelayTimer), g_nScreenDelayTimer);
    }

private:
    // These initialisers do the saving; each value needs its matching line in the destructor.
    int m_nProcessorType = g_nProcessorType;
    int m_nWallCount = g_nWallCount;
    int m_nTransmitDelay = g_nTransmitDelay;
    int m_nAlarmLinkProtocol = g_nAlarmLinkProtocol;
    int m_nMixInputCount = g_nMixInputCount;
    int m_nMixOutputCount = g_nMixOutputCount;
    int m_nApplicationLook = theApp.m_nApplicationLook;
    // An array cannot be initialised from another, so the elements are listed one by one.
    int m_nPanelMode[4] = {g_nPanelMode[0], g_nPanelMode[1], g_nPanelMode[2], g_nPanelMode[3]};
    int m_nScreenDelayTimer[4] = {g_nScreenDelayTimer[0], g_nScreenDelayTimer[1], g_nScreenDelayTimer[2],
                                  g_nScreenDelayTimer[3]};
};
