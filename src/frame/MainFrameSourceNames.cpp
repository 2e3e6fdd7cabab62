#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "wall/commands/DeviceCalls.h"

#include <iterator>

int CMainFrame::SourceListIndex() const
{
    if (!wallcmd::PlatformMode())
        return 0;
    const int device = theApp.GetClientDeviceIndex();
    return device >= 0 && device < static_cast<int>(std::size(m_vecSources)) ? device : -1;
}

void CMainFrame::FillSourceName(int channel, int mode, QString* source, QString* modeName) const
{
    const int index = SourceListIndex();
    // The store numbers its lists from 1: the controllers', or the platform's devices'.
    const int list = wallcmd::PlatformMode() ? index + 1 : CDeviceList::GetInstance().GetCurrentIndex();
    if (source && !CSignalSourceStore::GetInstance().GetSourceName(list, GetLanguageIndex(), channel, source))
        source->clear();
    if (!modeName)
        return;
    modeName->clear();
    if (mode < 1 || mode > 255 || index < 0)
        return;
    const auto entry = m_mapInputCards[index].find(channel);
    if (entry == m_mapInputCards[index].end())
        return;
    if (const tagSignalMode* found = entry->second.FindMode(mode))
        *modeName = FixedText(found->name);
}
