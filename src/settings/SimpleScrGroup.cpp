/*
 * Lets the operator assign output channels to the screens of up to four walls and sends the result
 * to the processor. The constructor builds one view per wall, then LoadOutputMaps puts the
 * processor's map on the views and FillChannelTree offers the channels left over. From then on the
 * views hold the working assignment: drags and OnReset change it there, and accept reads it back
 * from them. Screens count from 1 in the views but from 0 in the processor's map, so each crossing
 * shifts by one. Reading and sending both choose between the client SDK and the device calls by
 * PlatformMode.
 */
#include "settings/SimpleScrGroup.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "controls/DragTree.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "display/walls/SimpleScrWnd.h"
#include "settings/ChannelMapNumbering.h"

#include "ui_SimpleScrGroup.h"

#include <list>

namespace {

bool PlatformMode()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

// A wall with a zero or negative dimension counts as having no screens, so two negative values
// cannot multiply to a positive count.
int ScreensOf(const tagPanelConfig& panel)
{
    return panel.nCols > 0 && panel.nRows > 0 ? panel.nCols * panel.nRows : 0;
}

}  // namespace

CSimpleScrGroup::CSimpleScrGroup(ISimpleScrGroupContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CSimpleScrGroup>()), m_context(context)
{
    ui->setupUi(this);
    resize(690, 474);

    m_pTree = new CDragTree(this);
    SetDlgCtrlID(m_pTree, kTreeId);
    m_pTree->setGeometry(10, 10, 150, 398);

    for (int wall = 0; wall < kWalls; ++wall) {
        QPushButton* button = GroupButton(wall);
        button->setEnabled(IsWallEnabled(wall));
        if (g_nProcessorType == 2 && wall >= g_nWallCount)
            button->hide();
        connect(button, &QPushButton::clicked, this, [this, wall] { ShowWall(wall); });

        const tagPanelConfig panel = m_context.PanelConfig(wall);
        auto* view = new CSimpleScrWnd(ui->frameViews);
        m_pViews[wall] = view;
        SetDlgCtrlID(view, kFirstViewId + wall);
        view->setGeometry(ui->frameViews->contentsRect());
        view->SetGroupFile(m_context.ControllerDir() + QStringLiteral("Config\\SimpScrGroup.ini"));
        // Each screen takes 100 by 80 pixels plus 2 in all: 4 columns and 3 rows give 402 by 242.
        // Negative dimensions count as 0.
        view->SetDrawingSize(qMax(0, panel.nCols) * 100 + 2, qMax(0, panel.nRows) * 80 + 2);
        view->SetDragSource(m_pTree, wall);
        view->BuildScreens(panel.nRows, panel.nCols);
        // What the processor holds counts, not what was saved last.
        for (int screen = 1; screen <= view->GetScreenCount(); ++screen)
            view->SetScreenGroup(screen, 0);
        view->hide();
    }

    connect(ui->buttonReset, &QPushButton::clicked, this, &CSimpleScrGroup::OnReset);
    connect(ui->buttonOk, &QPushButton::clicked, this, &CSimpleScrGroup::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CSimpleScrGroup::reject);

    // The order matters: the maps are written onto the views made above, and the tree leaves out
    // the channels it finds on those views.
    LoadOutputMaps();
    FillChannelTree();
    ShowWall(0);
}

CSimpleScrGroup::~CSimpleScrGroup() = default;

CSimpleScrWnd* CSimpleScrGroup::View(int wall) const
{
    return wall >= 0 && wall < kWalls ? m_pViews[wall] : nullptr;
}

QPushButton* CSimpleScrGroup::GroupButton(int wall) const
{
    QPushButton* const buttons[kWalls] = {ui->buttonGroup1, ui->buttonGroup2, ui->buttonGroup3, ui->buttonGroup4};
    return wall >= 0 && wall < kWalls ? buttons[wall] : nullptr;
}

QWidget* CSimpleScrGroup::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

bool CSimpleScrGroup::IsWallEnabled(int wall) const
{
    // The index is tested first, so the context is not asked about a wall outside the range.
    return wall >= 0 && wall < g_nWallCount && m_context.PanelConfig(wall).bEnabled != 0;
}

void CSimpleScrGroup::LoadOutputMaps()
{
    for (int wall = 0; wall < kWalls; ++wall) {
        std::map<int, int>& map = m_mapOutputs[wall];
        map.clear();
        if (PlatformMode()) {
            std::list<ClientSDK::_output_map_> list;
            // The SDK call reports success with 0, the device call below with a nonzero value.
            // When either fails the map stays empty and no screen of the wall is assigned from it.
            if (ClientSDK::client_get_outputmap(g_nClientSdkHandle, theApp.g_strControlIID, wall, list) == 0) {
                for (const ClientSDK::_output_map_& entry : list)
                    map[entry.nScreen] = entry.nChannel;
            }
        } else {
            tagOUTPUT_CHANNEL_MAP_LIST* list = nullptr;
            if (HT_GetOutputChannelMapList(g_lDeviceHandle, wall, &list) && list) {
                for (int i = 0; i < list->nCount; ++i)
                    map[list->pItems[i].nScreen] = list->pItems[i].nChannel;
            }
            // Called whether or not the read succeeded, so the list is released on both paths.
            HT_DestroyOutputChannelMapList(&list);
        }
        // An entry for a screen the wall does not have, or without a channel, is no assignment.
        CSimpleScrWnd* view = m_pViews[wall];
        for (const auto& [screen, channel] : map) {
            // An entry with screen 0 and channel 5 becomes group 5 of view screen 1. Screens
            // without a valid entry keep what the view held, which is why the constructor zeroes
            // them beforehand.
            if (screen >= 0 && screen < view->GetScreenCount() && channel > 0)
                view->SetScreenGroup(screen + 1, channel);
        }
    }
}

void CSimpleScrGroup::FillChannelTree()
{
    // The tree starts from the full list each time and then loses the assigned channels, so a
    // channel freed by a reset shows up again.
    m_pTree->FillOutputChannels();
    for (int wall = 0; wall < g_nWallCount && wall < kWalls; ++wall) {
        CSimpleScrWnd* view = m_pViews[wall];
        if (!IsWallEnabled(wall)) {
            view->ClearScreens();
            continue;
        }
        view->FillNames();
        for (int screen = 1; screen <= view->GetScreenCount(); ++screen) {
            const int channel = view->GetScreenGroup(screen);
            if (channel > 0)
                m_pTree->DeleteChildByData(channel);
        }
    }
    m_pTree->ExpandRoot();
}

void CSimpleScrGroup::ShowWall(int wall)
{
    if (wall < 0 || wall >= kWalls)
        return;
    m_nShownWall = wall;
    for (int w = 0; w < kWalls; ++w)
        m_pViews[w]->setVisible(w == wall);
    // Drops follow the visible view; without this a drag would still go to the wall shown before.
    m_pTree->SetDropTarget(wall, m_pViews[wall]);
    update();
}

void CSimpleScrGroup::OnReset()
{
    // The walls are numbered together in one call, and a disabled wall keeps its place in the list
    // so that result index and wall index agree.
    std::vector<tagWallNumbering> walls;
    for (int wall = 0; wall < g_nWallCount && wall < kWalls; ++wall)
        walls.push_back({ScreensOf(m_context.PanelConfig(wall)), IsWallEnabled(wall)});
    const std::vector<std::vector<int>> channels = NumberOutputChannels(walls, g_nProcessorType);
    for (size_t wall = 0; wall < channels.size(); ++wall) {
        CSimpleScrWnd* view = m_pViews[wall];
        for (size_t k = 0; k < channels[wall].size(); ++k)
            view->SetScreenGroup(static_cast<int>(k) + 1, channels[wall][k]);
    }
    FillChannelTree();
}

// Takes wall and screen from 0, as the processor does. ShowRefusal wants the screen from 1 but the
// wall still from 0, and adds the one for the wall itself.
bool CSimpleScrGroup::SendScreen(int wall, int screen, int channel)
{
    bool sent = false;
    if (PlatformMode()) {
        const int result = ClientSDK::client_set_outputmap(g_nClientSdkHandle, theApp.g_strControlIID, wall,
                                                           ClientSDK::_output_map_{screen, channel});
        sent = theApp.CheckClientSdkResult(result) && result == 0;
    } else {
        const tagOUTPUT_CHANNEL_MAP map{wall, screen, channel};
        sent = HT_SetOutputChannelMap(g_lDeviceHandle, &map) != 0;
    }
    if (!sent)
        ShowRefusal(wall, screen + 1);
    return sent;
}

void CSimpleScrGroup::ShowRefusal(int wall, int screen)
{
    WriteLog(GetLogDir(), 0, "output channel map refused: wall %d, screen %d", wall + 1, screen);
    const int language = GetLanguageIndex();
    const QString text = language == 0   ? QStringLiteral("第%1组第%2屏的输出通道没有设置成功，发送已停止。")
                         : language == 1 ? QStringLiteral("第%1組第%2屏的輸出通道沒有設置成功，發送已停止。")
                                         : QStringLiteral("The output channel of wall %1, screen %2 was refused; "
                                                          "nothing more was sent.");
    ShowPrompt(text.arg(wall + 1).arg(screen));
}

void CSimpleScrGroup::accept()
{
    // Cancel stays off while the map is being sent, and both ways out of the loop turn it on
    // again.
    ui->buttonCancel->setEnabled(false);
    int total = 0;
    for (int wall = 0; wall < g_nWallCount && wall < kWalls; ++wall)
        total += m_pViews[wall]->GetScreenCount();
    ui->progress->setRange(0, total);
    ui->progress->setValue(0);
    int done = 0;
    for (int wall = 0; wall < g_nWallCount && wall < kWalls; ++wall) {
        CSimpleScrWnd* view = m_pViews[wall];
        for (int screen = 1; screen <= view->GetScreenCount(); ++screen) {
            // A screen without a channel is not sent, so the processor is not told to clear it,
            // yet it counts as a progress step so that the bar reaches its total.
            const int channel = view->GetScreenGroup(screen);
            // The walls sent before stay saved; this one and those after it keep their old file.
            if (channel > 0 && !SendScreen(wall, screen - 1, channel)) {
                ui->buttonCancel->setEnabled(true);
                return;
            }
            ui->progress->setValue(++done);
            // The loop does not return to the event loop between screens, so the bar is painted at
            // once instead of waiting for a paint event.
            ui->progress->repaint();
        }
        // A wall its file does not take is held in the program for the next good write, as told.
        view->SaveGroup();
    }
    ui->buttonCancel->setEnabled(true);
    QDialog::accept();
}
