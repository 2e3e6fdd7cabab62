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
    QString name;
    // The platform names its processors' inputs itself; the store keeps the controllers' names.
    const int found = wallcmd::PlatformMode() ? GetClientCardName(channel, &name)
                                              : CSignalSourceStore::GetInstance().GetSourceName(
                                                    CDeviceList::GetInstance().GetCurrentIndex(), GetLanguageIndex(),
                                                    channel, &name);
    if (!found)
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
