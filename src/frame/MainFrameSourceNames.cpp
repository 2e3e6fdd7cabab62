#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/PlatformSources.h"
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

int CMainFrame::FillSourceName(int channel, int mode, QString* source, QString* modeName) const
{
    const int index = SourceListIndex();
    // The store numbers its lists from 1: the controllers', or the platform's devices'.
    const int list = wallcmd::PlatformMode() ? index + 1 : CDeviceList::GetInstance().GetCurrentIndex();
    QString name;
    // The platform's own name of the card comes first: the store's list of that number may be a
    // controller's of direct mode.
    if (!(wallcmd::PlatformMode() && GetClientCardName(channel, &name)) &&
        !CSignalSourceStore::GetInstance().GetSourceName(list, GetLanguageIndex(), channel, &name))
        return 0;
    if (source)
        *source = name;
    if (!modeName)
        return 1;
    modeName->clear();
    if (mode < 1 || mode > 255 || index < 0)
        return 1;
    const auto entry = m_mapInputCards[index].find(channel);
    if (entry == m_mapInputCards[index].end())
        return 1;
    if (const tagSignalMode* found = entry->second.FindMode(mode))
        *modeName = FixedText(found->name);
    return 1;
}
