// The frame's part in the input preview: the strips' channel lists after a connect and the
// encoder list behind their buttons.
#include "frame/MainFrame.h"

#include "app/Globals.h"

void CMainFrame::HandPreviewChannelsToStrips()
{
    if (!m_wndWorkspace.IsBuilt())
        return;
    const std::map<int, int>* lists[] = {&g_PreviewChannelsLow, &g_PreviewChannelsHigh};
    for (int second = 0; second < 2; ++second) {
        std::map<int, tagPreviewChannel> channels;
        for (const auto& [position, channel] : *lists[second])
            channels[position] = tagPreviewChannel{channel, 1};
        CInput64Image* strip = m_wndWorkspace.GetPage(second);
        if (channels.empty())
            strip->SetNoPictures();
        else
            strip->SetChannelList(channels);
        strip->RecalcLayout();
    }
}

