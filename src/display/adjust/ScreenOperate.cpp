/*
 * Joins a virtual wall, where screens are chosen, with tabs of adjust pages picked by the group's
 * protocol. The constructor builds the tabs, then the wall, and last makes itself the owner of the
 * pages. A command comes in through SendScreenCommand, which reads the choice from the wall at
 * that moment, builds the frames and posts them to the dialog's own sender. Its return value tells
 * whether frames were queued, not whether they arrived.
 */
#include "display/adjust/ScreenOperate.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "display/ScreenCtrlSettings.h"
#include "display/adjust/LedAdjustPages.h"
#include "display/adjust/RawScreenFrames.h"
#include "ui/BarFonts.h"

#include <QTabWidget>

namespace {

// The values index both m_pages and the arrays of TabLabels, so the three must keep the same
// order.
enum Page { kVideo, kVgaDvi, kCommon, kWhiteBalance, kRemoteKeys, kPower };

constexpr int kWallBottomMargin = 150;
// Equals the wall's lower edge, kHeight less kWallBottomMargin (530 - 150 = 380); change them
// together.
constexpr int kTabTop = 380;
constexpr int kTabBottom = 600;

}  // namespace

CScreenOperate::CScreenOperate(const tagPanelConfig& panel, QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, IDD);
    setWindowTitle(tr("选择屏幕输入"));
    resize(kWidth, kHeight);
    BuildTabs();

    m_pWall = new CVirWall(this);
    m_pWall->Create(QString(), QRect(0, 0, kWidth, kHeight - kWallBottomMargin), this, CVirWall::kControlId);
    m_pWall->bPopupMenu = true;
    m_pWall->setFont(GetBarsRegularFont());
    m_pWall->BuildScreens(panel.nRows, panel.nCols, true);
    // Pages without a tab get their owner as well.
    for (CLedAdjustPage* page : m_pages)
        page->SetOwner(this);
}

// m_sender goes with the dialog, so frames not yet started are dropped here, unlike those of the
// shared RawFrameSender.
CScreenOperate::~CScreenOperate() = default;

std::array<QString, CScreenOperate::kPageCount> CScreenOperate::TabLabels(int language)
{
    switch (language) {
    case 0:
        return {QStringLiteral("VIDEO/S-VIDEO/YPBPR/HDMI   .."), QStringLiteral("VGA/DVI    ...."),
                QStringLiteral("公共参数    .."),                 QStringLiteral("白平衡调整    .."),
                QStringLiteral("遥控指令/系统    .."),           QStringLiteral("开关机/场景    .")};
    case 1:
        return {QStringLiteral("VIDEO/S-VIDEO/YPBPR/HDMI   .."), QStringLiteral("VGA/DVI    ...."),
                QStringLiteral("公共參數    .."),                 QStringLiteral("白平衡調整    .."),
                QStringLiteral("遙控指令/系統    .."),           QStringLiteral("開關機/場景    .")};
    default:
        // Languages without labels of their own show the English ones rather than empty tabs.
        return {QStringLiteral("VIDEO/S-VIDEO/YPBPR/HDMI   .."), QStringLiteral("VGA/DVI    ...."),
                QStringLiteral("Command Param    .."),           QStringLiteral("White Balance    .."),
                QStringLiteral("Remote Command/System    .."),   QStringLiteral("Power On/Off    .")};
    }
}

std::vector<int> CScreenOperate::PagesOfProtocol(int protocol)
{
    // The lists are in ascending page order, which becomes the tab order. A protocol not named
    // here gets no tabs at all.
    switch (protocol) {
    case 1:
    case 7:
        return {kVideo, kVgaDvi, kCommon, kWhiteBalance, kPower};
    case 3:
    case 8:
        return {kVideo, kVgaDvi, kCommon, kWhiteBalance, kRemoteKeys, kPower};
    case 2:
    case 4:
    case 5:
    case 6:
        return {kPower};
    default:
        return {};
    }
}

void CScreenOperate::BuildTabs()
{
    m_pTabs = new QTabWidget(this);
    SetDlgCtrlID(m_pTabs, kTabId);
    m_pTabs->setGeometry(0, kTabTop, kWidth, kTabBottom - kTabTop);
    m_pTabs->setTabPosition(QTabWidget::North);
    m_pTabs->setUsesScrollButtons(true);
    // All six pages are created whatever the protocol, so Page never returns null for a valid
    // index.
    m_pages = {new CLedAdjustA(m_pTabs), new CLedAdjustB(m_pTabs), new CLedAdjustC(m_pTabs),
               new CLedAdjustD(m_pTabs), new CLedAdjustE(m_pTabs), new CLedPanelF(m_pTabs)};
    // A page that gets no tab stays a plain child of the tab widget and would otherwise appear on
    // top of it when the dialog is shown.
    for (CLedAdjustPage* page : m_pages)
        page->hide();
    // Labels and pages are looked up by page number, not by tab position: under protocol 1 the
    // power page is number 5 but sits at tab index 4.
    const std::array<QString, kPageCount> labels = TabLabels(GetLanguageIndex());
    // The group's protocol when the dialog opens decides the tabs for its whole run.
    for (const int page : PagesOfProtocol(CScreenCtrlSettings::GetInstance()->GetGroupProtocol(g_nPanel)))
        m_pTabs->addTab(m_pages[static_cast<size_t>(page)], labels[static_cast<size_t>(page)]);
}

bool CScreenOperate::GetSelectedRange(int& firstCol, int& lastCol, int& firstRow, int& lastRow) const
{
    return display::GetSelectedRange(m_pWall->GetScreens(), firstCol, lastCol, firstRow, lastRow);
}

int CScreenOperate::SendScreenCommand(int protocol, int a, int b, int value)
{
    std::vector<display::ScreenFrame> frames;
    std::vector<int> skipped;
    const display::ScreenFramesResult result =
        display::BuildCommandFrames(protocol, a, b, value, m_pWall->GetScreens(), &frames, &skipped);
    // Skipped screens do not fail the command; the other chosen screens still get their frames.
    for (const int screen : skipped)
        WriteLog(GetLogDir(), 0, "screen %d has no one-byte number: protocol %d sends it nothing", screen, protocol);
    if (result == display::ScreenFramesResult::BlockTooLarge) {
        display::PromptBlockTooLarge();
        return 0;
    }
    if (result != display::ScreenFramesResult::Built)
        return 0;
    // The wall number is fixed now, so a later change of g_nPanel does not redirect queued frames.
    // Only per-screen protocols need pauses, as they send a frame for each screen: five screens
    // take five pauses, 250 ms.
    m_sender.Post(g_nPanel + 1, protocol, std::move(frames), display::IsPerScreenProtocol(protocol));
    return 1;
}
