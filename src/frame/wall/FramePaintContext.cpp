/*
 * Supplies what the wall needs while painting, fetched from singletons, globals and the main frame
 * on each call, with nothing cached in the object. Output lookups are keyed by the controller
 * current at the moment of the call. Lookups that fill an out parameter report success as a bool,
 * and the others fall back to a neutral value such as 0, 1 or an empty list when their panel or
 * main frame doesn't fit.
 */
#include "frame/wall/FramePaintContext.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/ModuleConfig.h"
#include "cameras/JpegFrameCache.h"
#include "display/ScreenCtrlSettings.h"
#include "display/walls/MitsubishiWallControl.h"
#include "frame/MainFrame.h"
#include "matrix/audio/AudioVideoSyncMap.h"

tagDisplaySettings CFramePaintContext::DisplaySettings() const
{
    tagDisplaySettings out;
    CDisplaySettings::GetInstance().GetSettings(&out);
    return out;
}

void CFramePaintContext::SetZoomFactor(float factor)
{
    // The factor is stored in the shared display settings, not in this object, so it reaches other
    // users of those settings too.
    CDisplaySettings::GetInstance().SetZoomFactor(factor);
}

int CFramePaintContext::ScaleSize(int size) const
{
    return CDisplaySettings::GetInstance().ScaleSize(size);
}

QString CFramePaintContext::InterfaceFace() const
{
    return g_lfInterface.lfFaceName;
}

int CFramePaintContext::WindowEcho() const
{
    return g_bWindowEcho;
}

int CFramePaintContext::ShowScreenNames(int panel) const
{
    // The switches exist for panels 0 to 3; another panel number reads as 0 instead of indexing
    // outside the array.
    return panel >= 0 && panel < 4 ? g_bShowScreenName[panel] : 0;
}

int CFramePaintContext::MatrixControl() const
{
    return CModuleConfig::GetInstance().GetMatrixControl();
}

bool CFramePaintContext::FindSource(int channel, tagPaintSource& out) const
{
    const CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    // Only list 0 is searched, whichever controller is current. The first record with the channel
    // wins, and out stays untouched when there is none.
    for (const tagSourceRecord& record : frame->m_vecSources[0]) {
        if (record.nSlotId == channel) {
            out = {record.nSlotId, record.nCardType, record.nPictureCount};
            return true;
        }
    }
    return false;
}

int CFramePaintContext::SourceSplitCount(int channel) const
{
    const CMainFrame* frame = GetMainFrame();
    if (frame)
        return frame->GetSourceSplitCount(channel);
    // Without a main frame the local platform's channel count stands in. A count of 0 or less
    // becomes 1, so on this path an input has at least one picture.
    const int count = CLocalPlatform::GetInstance()->GetChannelCount(channel);
    return count > 0 ? count : 1;
}

std::vector<tagPictureRegion> CFramePaintContext::PictureRegions(int input) const
{
    return CLocalPlatform::GetInstance()->GetRegions(input);
}

bool CFramePaintContext::FindOutputRecord2(int signal, tagMixOutput& out) const
{
    // Any nonzero result from the store counts as found.
    return CMixMatrixStore::GetInstance().FindOutputRecord2(CDeviceList::GetInstance().GetCurrentIndex(), signal, &out) != 0;
}

bool CFramePaintContext::FindLogicalOutput(int logical, tagMixOutput& out) const
{
    return CMixMatrixStore::GetInstance().FindLogicalOutput(CDeviceList::GetInstance().GetCurrentIndex(), logical, &out) != 0;
}

bool CFramePaintContext::DeviceOutputOfWindow(int window, int& output) const
{
    return CAudioVideoSyncMap::GetInstance()->GetDeviceOutputOfWindow(window, &output) != 0;
}

QString CFramePaintContext::ResourceString(unsigned id) const
{
    QString text;
    LoadLanguageString(text, id);
    return text;
}

const CJpegFrameCache* CFramePaintContext::FrameCache() const
{
    // The address of a global: it is never null, and the caller doesn't own it and must not delete
    // it.
    return &g_JpegFrameCache;
}

std::vector<tagOutsideWallWindow> CFramePaintContext::OutsideWallWindows(int panel) const
{
    std::vector<tagOutsideWallWindow> out;
    // A panel under another screen protocol gets an empty list, and the outside controller isn't
    // asked for its windows.
    if (CScreenCtrlSettings::GetInstance()->GetGroupProtocol(panel) != CMitsubishiWallControl::kScreenProtocol)
        return out;
    for (const tagMitsubishiWindow& w : CMitsubishiWallControl::GetInstance()->GetWindowList())
        out.push_back({w.nWinId, w.nFirstCol, w.nFirstRow, w.nLastCol, w.nLastRow});
    return out;
}
