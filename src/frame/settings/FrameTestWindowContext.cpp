/*
 * Gives the test-window dialog the current processor type, panel and input channels, read from
 * globals and the frame at each call.
 */
#include "frame/settings/FrameTestWindowContext.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "frame/MainFrame.h"

int CFrameTestWindowContext::ProcessorType() const
{
    return g_nProcessorType;
}

int CFrameTestWindowContext::Panel() const
{
    return g_nPanel;
}

tagPanelConfig CFrameTestWindowContext::PanelConfig() const
{
    return g_nPanel >= 0 && g_nPanel < 4 ? m_frame.m_PanelConfig[g_nPanel] : tagPanelConfig();
}

// Channels keep the source list's order, duplicates included. A list index outside 0 to 3 gives an
// empty result.
std::vector<int> CFrameTestWindowContext::InputChannels() const
{
    std::vector<int> channels;
    const int list = m_frame.SourceListIndex();
    if (list < 0 || list > 3)
        return channels;
    for (const tagSourceRecord& source : m_frame.m_vecSources[list])
        channels.push_back(source.nSlotId);
    return channels;
}
