// The upper platform's camera tree: its items from the camera index of a platform login (or the
// frame's outside-platform groups), and what a drop, a double click, a click, the context menu
// and a locate do with its cameras on the wall of a processor of the simulated platform. The
// camera properties dialog beside it.
#include "cameras/TreeDump.h"
#include "app/CameraTreeIndex.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "cameras/CameraSceneLoopDlg.h"
#include "cameras/PTZDialog.h"
#include "cameras/RedaduzuCameraSourceTree.h"
#include "cameras/RedaduzuCameraUrl.h"
#include "devices/clientsdk/ClientSDK.h"
#include "frame/cameras/ViewCameraWall.h"
#include "support/ModalScript.h"
#include "support/PlatformMode.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/SendDropFixture.h"
#include "wall/commands/WindowDevice.h"
#include "wall/view/WallPaintContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace uppercameratree {

constexpr int kCard = 5;  // the platform processor's decoder card of four pictures

using cameratreetext::Dump;
using cameratreetext::ItemOf;

// The simulated platform (platform-basic.json) numbers its cameras Door 1, Lobby dome 2 (a dome),
// Gate 3 (a dome) and Yard 4; processor P-001 has decoder card 5 and windows 0 (card 1) and 7
// (card 5) on wall 0.
class upper_camera_tree : public walltest::SendDropFixture {
protected:
    void SetUp() override
    {
        SendDropFixture::SetUp();
        AddSource(kCard, 14);
        paint.splitCounts[kCard] = 4;
        view.SetPaintContext(&paint);
        view.SetCursorSource([this] { return m_cursor; });
        view.resize(1100, 600);
        view.show();
        ctx.pWall = &cameraWall;
        ctx.pPtzPad = &pad;
        ctx.nProcessorType = 4;
        tree.SetContext(&ctx);
        ASSERT_EQ(tree.Create(&host, CRedaduzuCameraSourceTree::kTreeId), 1);
        // The tree stands beside the wall, as on the screen: a release over its own rows drops nothing.
        host.setGeometry(1200, 0, 300, 400);
        tree.resize(300, 400);
    }
    void TearDown() override
    {
        if (m_bPlatform)
            testsupport::LeavePlatformMode();
        theApp.g_PlatformLogin = m_savedLogin;
        theApp.m_CurClientDevice = {};
        CCameraTreeIndex::GetInstance()->Clear();
        CCameraTreeIndex::GetInstance()->ClearChannelMap(0);
        view.SetPaintContext(nullptr);
        view.SetCursorSource(nullptr);
        SendDropFixture::TearDown();
    }
    // Logged in with P-001 current and its cameras numbered, as a platform sync leaves them.
    void JoinPlatform()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
        ASSERT_TRUE(testsupport::EnterPlatformMode(m_sim, "P-001"));
        m_bPlatform = true;
        theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
        ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
        commands.pDevice = &m_device;
        commands.bUpperPlatform = true;
        ctx.bUpperPlatform = true;
        tree.Refresh();
        tree.expandAll();
    }
    QString CardUrl(int picture) const
    {
        std::string url;
        ClientSDK::client_get_cardurl(g_nClientSdkHandle, "P-001", kCard, picture, url);
        return QString::fromStdString(url);
    }
    QJsonObject PlatformWindow(int id)
    {
        for (const QJsonValue& v : m_sim.PlatformWindows(QStringLiteral("P-001"), 0)) {
            if (v.toObject().value(QStringLiteral("id")).toInt() == id)
                return v.toObject();
        }
        return {};
    }
    QPoint Global(const CPoint& pt) { return view.viewport()->mapToGlobal(QPoint(pt.x, pt.y)); }
    // The camera of that text dragged and released at a screen point.
    void DragTo(const QString& text, const QPoint& global)
    {
        QTreeWidgetItem* item = ItemOf(tree, text);
        ASSERT_NE(item, nullptr);
        m_cursor = global;
        ASSERT_TRUE(tree.OnBeginDrag(item));
        tree.OnLButtonUp(global);
    }
    void DoubleClick(const QString& text)
    {
        QTreeWidgetItem* item = ItemOf(tree, text);
        ASSERT_NE(item, nullptr);
        tree.setCurrentItem(item);
        tree.OnLButtonDblClk(tree.visualItemRect(item).center());
    }
    bool PadActive() const { return pad.Buttons()[0]->IsActive() != 0; }
    // The drop reasons told since the last take, by number; a drop that reached the wall adds -1.
    std::vector<int> TakeDropsTold() { return std::exchange(m_dropsTold, {}); }

    CWallPaintContext paint;
    CLocalCameraTreeContext ctx{commands.localPlatform};
    CViewCameraWall cameraWall{&view};
    CPTZDialog pad;
    QWidget host;
    CRedaduzuCameraSourceTree tree;
    testsupport::PromptRecorder m_prompts;
    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
    QPoint m_cursor;
    bool m_bPlatform = false;
    tagPlatformLogin m_savedLogin = theApp.g_PlatformLogin;
    std::vector<int> m_dropsTold;
    // Every notice a drop gives, as the status bar would show it.
    struct NoticeCatcher {
        explicit NoticeCatcher(std::vector<int>& told)
            : previous(SetOperatorNoticeHandler([&told](const tagOperatorNotice& n, bool bSucceeded) {
                  if (n.failure == DeviceFailure::DropOpenedNothing)
                      told.push_back(bSucceeded ? -1 : n.args.value(0).toInt());
              }))
        {
        }
        ~NoticeCatcher() { SetOperatorNoticeHandler(previous); }
        OperatorNoticeHandler previous;
    } m_notices{m_dropsTold};
};

TEST_F(upper_camera_tree, ItemsOfThePlatformTreeAndOfTheOutsideGroups)
{
    JoinPlatform();
    // A camera the numbering has not seen gets no number.
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    tagClientDevList devices = index->m_DevList;
    devices.cameras.push_back({"cam-N@10.0.0.9", "New", "rtsp://10.0.0.9/main", 0});
    index->SetDeviceTree(devices);
    tree.Refresh();
    EXPECT_EQ(Dump(tree), QString::fromUtf8("平台 80000000 0\n"
                                            "  Lobby 80000000 0\n"
                                            "    Door 80000000 0\n"
                                            "      Door 1 2\n"
                                            "    Lobby dome 2 6\n"
                                            "  Gate 3 6\n"
                                            "  Yard 4 2\n"
                                            "  New 0 2\n"));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded()) << "a group with a numbered camera opens";

    // Without the upper platform: the frame's outside groups.
    ctx.bUpperPlatform = false;
    tagOutsideCameraGroup group;
    group.strName = "GA";
    group.nId = 3;
    group.listCameras = {{17, "r17", ""}, {18, "r18", ""}};
    ctx.outsideGroups = {group};
    tree.Refresh();
    EXPECT_EQ(Dump(tree), QStringLiteral("GA 30000 0\n  r17 30011 1\n  r18 30012 1\n"));

    // An empty index gives an empty tree.
    ctx.bUpperPlatform = true;
    index->Clear();
    tree.Refresh();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// A drop on a decoder window puts the camera on the picture under the point of the platform's
// card and records its number in the window and the channel map; a drop on a window of another
// input moves that window to the decoder input the map gives the camera.
TEST_F(upper_camera_tree, ADropSwitchesThePictureUnderThePointOrMovesTheWindowToTheMappedInput)
{
    JoinPlatform();
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    index->SetChannelCamera(0, kCard, 1, 4);  // Yard on picture 1
    const tagWallWindow& decoder = PutWindow(7, 2, kCard, 14);
    const CRect rc = decoder.rcWindow;
    DragTo(QStringLiteral("Gate"), Global({rc.right - 5, rc.bottom - 5}));
    EXPECT_EQ(CardUrl(3), QStringLiteral("rtsp://10.0.0.1/main"));
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[3], 3);
    EXPECT_EQ(view.m_wall.windows[0][0].nKind, 11);
    int camera = 0;
    EXPECT_EQ(index->GetChannelCamera(0, kCard, 3, &camera), 1);
    EXPECT_EQ(camera, 3);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    // Window 0 shows card 1: Gate's mapped input is card 5 (its picture 3 now).
    PutWindow(0, 1, 1, 2);
    DragTo(QStringLiteral("Gate"), Global(Centre(1)));
    EXPECT_EQ(PlatformWindow(0).value(QStringLiteral("card")).toInt(), kCard);
    EXPECT_EQ(view.m_wall.windows[0][1].nSource, kCard);
    for (const int told : TakeDropsTold())
        EXPECT_LT(told, 0) << "a drop that switched told why it opened nothing";
}

// The operator's right, the audio window, a new login during the drag and the processor type
// decide whether anything reaches the wall.
TEST_F(upper_camera_tree, WhatADropOrADoubleClickLeavesAlone)
{
    JoinPlatform();
    tagWallWindow& decoder = PutWindow(7, 2, kCard, 14);
    const QPoint onDecoder = Global({(decoder.rcWindow.left + decoder.rcWindow.right) / 2, (decoder.rcWindow.top + decoder.rcWindow.bottom) / 2});
    const QString before = CardUrl(0);

    const auto told = [](DropOutcome outcome) { return std::vector<int>{static_cast<int>(outcome)}; };
    // Let go on the wall where no window shows a card.
    DragTo(QStringLiteral("Gate"), Global(Centre(1)));
    EXPECT_EQ(TakeDropsTold(), told(DropOutcome::NoWindow));
    EXPECT_EQ(CardUrl(0), before);

    LogIn(1);
    DragTo(QStringLiteral("Gate"), onDecoder);
    EXPECT_EQ(CardUrl(0), before) << "an operator who may not act there";
    EXPECT_EQ(TakeDropsTold(), told(DropOutcome::ViewOnly));
    decoder.bSelected = 1;
    DoubleClick(QStringLiteral("Gate"));
    EXPECT_EQ(CardUrl(0), before);
    LogIn(0);

    ctx.bAudioDialogShown = true;
    DragTo(QStringLiteral("Gate"), onDecoder);
    EXPECT_EQ(ctx.audioCameras, std::vector<int>{3});
    EXPECT_EQ(CardUrl(0), before) << "the audio window took the camera";
    EXPECT_TRUE(TakeDropsTold().empty()) << "the audio window's camera told as a failed drop";
    ctx.bAudioDialogShown = false;

    // A new login took the number away while the camera was dragged.
    QTreeWidgetItem* gate = ItemOf(tree, QStringLiteral("Gate"));
    ASSERT_TRUE(tree.OnBeginDrag(gate));
    CCameraTreeIndex::GetInstance()->Clear();
    tree.OnLButtonUp(onDecoder);
    EXPECT_EQ(CardUrl(0), before);
    EXPECT_EQ(TakeDropsTold(), told(DropOutcome::NoCamera));
    DoubleClick(QStringLiteral("Gate"));
    EXPECT_EQ(CardUrl(0), before);
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);

    // Processor type 5, or no selected window, takes no double click.
    ctx.nProcessorType = 5;
    DoubleClick(QStringLiteral("Gate"));
    EXPECT_EQ(CardUrl(0), before);
    ctx.nProcessorType = 4;
    decoder.bSelected = 0;
    DoubleClick(QStringLiteral("Gate"));
    EXPECT_EQ(CardUrl(0), before);

    decoder.bSelected = 1;
    DoubleClick(QStringLiteral("Gate"));
    EXPECT_EQ(CardUrl(0), QStringLiteral("rtsp://10.0.0.1/main")) << "a double click takes picture 0";
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[0], 3);
}

// While the wall's camera polling list is shown, a released camera joins the list instead of
// reaching the wall; an outside group's camera only while a window of the wall is selected.
TEST_F(upper_camera_tree, AShownPollingListTakesTheDroppedCamera)
{
    JoinPlatform();
    CCameraSceneLoopDlg& list = view.m_dlgCameraSceneLoop;
    list.Create(&view);
    list.show();
    tagWallWindow& decoder = PutWindow(7, 2, kCard, 14);
    const QPoint onPicture0 = Global({decoder.rcWindow.left + 5, decoder.rcWindow.top + 5});
    const QString before = CardUrl(0);

    DragTo(QStringLiteral("Gate"), onPicture0);
    DragTo(QStringLiteral("Yard"), onPicture0);
    DragTo(QStringLiteral("Gate"), onPicture0);
    ASSERT_EQ(list.List()->topLevelItemCount(), 2) << "a listed camera is listed once";
    EXPECT_EQ(list.RowCameraId(0), 3);
    EXPECT_EQ(list.List()->topLevelItem(0)->text(CCameraSceneLoopDlg::kColumnName), QStringLiteral("Gate"));
    EXPECT_EQ(list.RowCameraId(1), 4);
    EXPECT_EQ(CardUrl(0), before) << "the list took the camera, not the card";

    list.hide();
    DragTo(QStringLiteral("Gate"), onPicture0);
    EXPECT_EQ(CardUrl(0), QStringLiteral("rtsp://10.0.0.1/main"));
    EXPECT_EQ(list.List()->topLevelItemCount(), 2);

    // The outside groups: released over the tree's own rows, so that only the list can take it.
    ctx.bUpperPlatform = false;
    tagOutsideCameraGroup group;
    group.strName = "GA";
    group.nId = 3;
    group.listCameras = {{17, "r17", ""}};
    ctx.outsideGroups = {group};
    tree.Refresh();
    const QPoint onTree = tree.viewport()->mapToGlobal(tree.visualItemRect(ItemOf(tree, QStringLiteral("r17"))).center());
    list.show();
    DragTo(QStringLiteral("r17"), onTree);
    EXPECT_EQ(list.List()->topLevelItemCount(), 2) << "no selected window";
    decoder.bSelected = 1;
    DragTo(QStringLiteral("r17"), onTree);
    ASSERT_EQ(list.List()->topLevelItemCount(), 3);
    EXPECT_EQ(list.RowCameraId(2), 0x30011);
    EXPECT_EQ(list.List()->topLevelItem(2)->text(CCameraSceneLoopDlg::kColumnName), QStringLiteral("r17"));
    list.hide();
}

TEST_F(upper_camera_tree, AClickTellsThePadTheCameraKindAndALocatedCameraBlinks)
{
    JoinPlatform();
    host.show();
    const auto click = [this](const QString& text) {
        QTreeWidgetItem* item = ItemOf(tree, text);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    };
    struct Case {
        const char* text;
        bool active;
    } const cases[] = {{"Gate", true}, {"Yard", false}, {"Lobby dome", true}, {"Lobby", false}, {"Door", false}};
    for (const Case& c : cases) {
        click(QString::fromUtf8(c.text));
        EXPECT_EQ(PadActive(), c.active) << c.text;
    }

    tree.LocateCamera("cam-R@10.0.0.3");
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Lobby dome"));
    EXPECT_TRUE(PadActive());
    QList<bool> bold;
    for (int step = 0; step < 5; ++step) {
        tree.OnTimer(COutsideCameraTree::kBlinkTimerId);
        bold << COutsideCameraTree::IsBold(tree.currentItem());
    }
    EXPECT_EQ(bold, (QList<bool>{true, false, true, false, false}));
    EXPECT_FALSE(tree.IsBlinking());
    EXPECT_EQ(ctx.nWallFocus, 1);
}

// Only an administrator gets the menu, and only on a camera; its one command shows the camera.
TEST_F(upper_camera_tree, TheCameraMenuIsForAnAdministratorOnACamera)
{
    JoinPlatform();
    QTreeWidgetItem* gate = ItemOf(tree, QStringLiteral("Gate"));
    QTreeWidgetItem* lobby = ItemOf(tree, QStringLiteral("Lobby"));
    using Commands = std::vector<uint>;
    EXPECT_EQ(CRedaduzuCameraSourceTree::ContextMenuCommands(0, gate), Commands{33114});
    for (int user : {1, 2, 3})
        EXPECT_TRUE(CRedaduzuCameraSourceTree::ContextMenuCommands(user, gate).empty()) << user;
    EXPECT_TRUE(CRedaduzuCameraSourceTree::ContextMenuCommands(0, lobby).empty());

    tree.setCurrentItem(gate);
    testsupport::ModalScript script;
    QStringList shown;
    script.Then<CRedaduzuCameraUrl>([&shown](CRedaduzuCameraUrl* d) {
        shown << d->NameEdit()->text() << d->IdEdit()->text() << d->UrlEdit()->text();
        d->OkButton()->click();
    });
    tree.OnCommand(CRedaduzuCameraSourceTree::kCmdCameraUrl);
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(shown, (QStringList{"Gate", "cam-P@10.0.0.1", "rtsp://10.0.0.1/main"}));

    // A number gone with a new login shows nothing.
    CCameraTreeIndex::GetInstance()->Clear();
    tree.OnCommand(CRedaduzuCameraSourceTree::kCmdCameraUrl);
    EXPECT_EQ(script.Done(), 1);
}

TEST(camera_url_dialog, ShowsTheCameraReadOnlyAndStoresNothing)
{
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    tagClientDevList devices;
    devices.cameras.push_back({"cam-E@h", "Empty", "", 0});
    index->SetDeviceTree(devices);

    CRedaduzuCameraUrl dialog;
    ASSERT_EQ(index->FindLeafByName("cam-E", &dialog.m_camera), 1);
    testsupport::ModalScript script;
    script.Then<CRedaduzuCameraUrl>([](CRedaduzuCameraUrl* d) {
        EXPECT_TRUE(d->NameEdit()->isReadOnly());
        EXPECT_TRUE(d->IdEdit()->isReadOnly());
        EXPECT_FALSE(d->UrlEdit()->isReadOnly());
        EXPECT_EQ(d->UrlEdit()->text(), QString());
        d->UrlEdit()->setText(QStringLiteral("rtsp://typed"));
        d->OkButton()->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(script.Done(), 1);
    tagCameraNodeInfo after;
    ASSERT_EQ(index->FindLeafByName("cam-E", &after), 1);
    EXPECT_EQ(after.strKey, "");
    index->Clear();
}

}  // namespace uppercameratree
