/*
 * Gives the wall view its panel, screen, source and user data out of globals, the application
 * object and the main frame. Screen states live in the frame's per-panel lists: ScreenStatus
 * unpacks an entry into a named record, and the two setters write single slots of that same entry,
 * so a later read sees the change. Panel numbers run from 0 to 3 and are checked before the
 * per-panel arrays are indexed. The frame is looked up on each call, and nothing is cached here.
 */
#include "frame/wall/FrameWallContext.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"

int CFrameWallContext::ProcessorType() const
{
    return g_nProcessorType;
}

int CFrameWallContext::CurrentPanel() const
{
    return g_nPanel;
}

tagPanelConfig CFrameWallContext::PanelConfig(int panel) const
{
    const CMainFrame* frame = GetMainFrame();
    // A missing frame or a panel outside 0 to 3 gives a default record, so the caller always gets
    // an object it can read.
    if (!frame || panel < 0 || panel >= 4)
        return {};
    return frame->m_PanelConfig[panel];
}

void CFrameWallContext::SetCurrentPanel(int panel)
{
    g_nPanel = panel;
}

std::vector<tagUserRegion> CFrameWallContext::UserAreas() const
{
    const CMainFrame* frame = GetMainFrame();
    // The list is returned by value; changing it doesn't alter the frame's areas.
    return frame ? frame->m_vecUserAreas : std::vector<tagUserRegion>{};
}

bool CFrameWallContext::ScreenStatus(int panel, int index, tagScreenStatus& out) const
{
    const CMainFrame* frame = GetMainFrame();
    if (!frame || panel < 0 || panel >= 4 || index < 0)
        return false;
    const std::vector<tagScreenColorEntry>& list = frame->m_vecScreenColors[panel];
    // The list may be shorter than the number of screens asked about, for example empty. In that
    // case out is left untouched and false is returned.
    if (index >= static_cast<int>(list.size()))
        return false;
    // The frame keeps the screen's line of ScreenColor.ini: number, fill colour, input code,
    // four pass-through routes, power.
    const tagScreenColorEntry& entry = list[index];
    out.nScreen = entry.nScreen;
    out.clrFill = static_cast<std::uint32_t>(entry.nReserved);
    out.nInput = entry.nValues[0];
    for (int k = 0; k < 4; ++k)
        out.nRoute[k] = entry.nValues[k + 1];
    out.nPower = entry.nValues[5];
    return true;
}

void CFrameWallContext::SetScreenPower(int panel, int index, int power)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || panel < 0 || panel >= 4 || index < 0)
        return;
    std::vector<tagScreenColorEntry>& list = frame->m_vecScreenColors[panel];
    // Changes only the frame's record in memory; no command is sent and no file is written here.
    // Slot 5 must stay the one ScreenStatus reads as power. An index past the end is ignored, and
    // the list doesn't grow.
    if (index < static_cast<int>(list.size()))
        list[index].nValues[5] = power;
}

void CFrameWallContext::SetScreenInput(int panel, int index, int input)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || panel < 0 || panel >= 4 || index < 0)
        return;
    std::vector<tagScreenColorEntry>& list = frame->m_vecScreenColors[panel];
    // Slot 0 is the input that ScreenStatus reports. As with the power, an entry that doesn't
    // exist isn't created.
    if (index < static_cast<int>(list.size()))
        list[index].nValues[0] = input;
}

bool CFrameWallContext::FindSourceType(int channel, int& sourceType) const
{
    const CMainFrame* frame = GetMainFrame();
    // The input list the frame read at the connect (the platform device's in upper-platform mode).
    const int list = frame ? frame->SourceListIndex() : -1;
    // A negative index covers both a missing frame and a frame that reports no list. Unlike the
    // output-channel context, this lookup doesn't fall back to list 0.
    if (list < 0)
        return false;
    for (const tagSourceRecord& source : frame->m_vecSources[list]) {
        if (source.nSlotId == channel) {
            sourceType = source.nCardType;
            return true;
        }
    }
    return false;
}

QString CFrameWallContext::SourceName(int channel) const
{
    // The frame's own lookup: the platform device's list in upper-platform mode, else the
    // controller's.
    QString name;
    // Without a frame the name stays empty.
    if (const CMainFrame* frame = GetMainFrame())
        frame->FillSourceName(channel, 0, &name, nullptr);
    return name;
}

bool CFrameWallContext::FindLoginUserRights(tagUserScreenRights& out) const
{
    // The login name is kept as a wide fixed-size text, while the user lookup takes a narrow
    // string, so it is converted on each call.
    return CUserRights::GetInstance().FindUser(WideToAnsi(FixedText(theApp.g_szLoginUserName)), &out) != 0;
}

int CFrameWallContext::PanelMode(int panel) const
{
    return panel >= 0 && panel < 4 ? g_nPanelMode[panel] : 0;
}

int CFrameWallContext::LoginUserType() const
{
    return theApp.g_nLoginUserType;
}

int CFrameWallContext::LoginUserWall() const
{
    return theApp.g_nLoginUserWall;
}

int CFrameWallContext::CanControl(int panel, int screen, int type) const
{
    return CUserRights::GetInstance().CanControl(panel, screen, WideToAnsi(FixedText(theApp.g_szLoginUserName)), type);
}

QString CFrameWallContext::MatrixPreviewPath() const
{
    return CMainFrame::ControllerDir(CDeviceList::GetInstance().GetCurrentIndex()) +
           QStringLiteral("Config\\Matrix.ini");
}
