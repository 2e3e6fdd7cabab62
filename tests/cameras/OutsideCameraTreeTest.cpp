// The camera trees of the outside platforms: the MEbell tree built from the registry's dotted
// paths and the MingSoft tree from the platform's resource tree, their item data, the camera a
// click, a locate, a double click and a drop name, and what reaches the wall view (rights, the
// processor type, the card) for each.
#include "cameras/TreeDump.h"
#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/MebellSourceTree.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/MingSoftSourceTree.h"
#include "cameras/PTZDialog.h"
#include "cameras/WindowRegistry.h"
#include "frame/cameras/ViewCameraWall.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/SendDropFixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

tgaMEBellAddress Address(int id, const char* parent, const char* path, const char* name)
{
    tgaMEBellAddress a;
    a.nId = id;
    std::strcpy(a.szParentCode, parent);
    std::strcpy(a.szOrgPath, path);
    std::strcpy(a.szName, name);
    return a;
}

tgaViewCamera Camera(int id, const char* path, const char* code, const char* name, const QString& kind)
{
    tgaViewCamera c;
    c.nId = id;
    std::strcpy(c.szOrgPath, path);
    std::strcpy(c.szCode, code);
    std::strcpy(c.szName, name);
    std::strcpy(c.szKind, WideToAnsi(kind).c_str());
    return c;
}

const QString kDome = QStringLiteral("球机");
const QString kBullet = QStringLiteral("枪机");

using cameratreetext::Dump;
using cameratreetext::ItemOf;

// The registry's MEbell lists, put back after each test.
class RegistryLists {
public:
    RegistryLists()
        : m_addresses(Registry().vecMebellAddresses), m_cameras(Registry().vecMebellCameras),
          m_aebell(Registry().vecAebellList)
    {
    }
    ~RegistryLists()
    {
        Registry().vecMebellAddresses = m_addresses;
        Registry().vecMebellCameras = m_cameras;
        Registry().vecAebellList = m_aebell;
    }
    static CWindowRegistry& Registry() { return *CWindowRegistry::GetInstance(); }

private:
    std::vector<tgaMEBellAddress> m_addresses;
    std::vector<tgaViewCamera> m_cameras;
    std::vector<tagAebellEntry> m_aebell;
};

class mebell_tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx.pPtzPad = &pad;
        tree.SetContext(&ctx);
        ASSERT_EQ(tree.Create(&host, CMebellSourceTree::kTreeId), 1);
    }
    void Build(std::vector<tgaMEBellAddress> addresses, std::vector<tgaViewCamera> cameras)
    {
        RegistryLists::Registry().vecMebellAddresses = std::move(addresses);
        RegistryLists::Registry().vecMebellCameras = std::move(cameras);
        ASSERT_EQ(tree.BuildTree(), 1);
    }
    bool PadActive() const { return pad.Buttons()[0]->IsActive() != 0; }

    RegistryLists saved;
    CLocalPlatform platform;
    CLocalCameraTreeContext ctx{platform};
    CPTZDialog pad;
    QWidget host;
    CMebellSourceTree tree;
};

// Addresses nest by their dotted paths level by level; a missing parent leaves an address and
// all below it out; the first of two same-named siblings takes the children; cameras go under the
// address their path names, dome cameras with image 5, any other kind with image 1.
TEST_F(mebell_tree, BuildsAddressesAndCamerasFromTheirPaths)
{
    Build({Address(3, "A", "Top.Left.Deep", "Deep"), Address(1, "ROOT", "Top", "Top"),
           Address(2, "T", "Top.Left", "Left"), Address(4, "X", "Top.Gone.Lost", "Lost"),
           Address(5, "T", "Top.Twin", "Twin"), Address(6, "T", "Top.Twin", "Twin")},
          {Camera(7, "Top.Left.Deep", "c7", "Dome", kDome), Camera(8, "Top.Twin", "c8", "Bullet", kBullet),
           Camera(9, "Top", "c9", "Odd", QStringLiteral("其他")), Camera(10, "Top.Gone", "c10", "Stray", kBullet)});
    EXPECT_EQ(Dump(tree), QStringLiteral("Top 80000001 0\n"
                                         "  Left 80000002 0\n"
                                         "    Deep 80000003 0\n"
                                         "      Dome f007 5\n"
                                         "  Twin 80000005 0\n"
                                         "    Bullet f008 1\n"
                                         "  Twin 80000006 0\n"
                                         "  Odd f009 1\n"));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
}

TEST_F(mebell_tree, WithoutATopAddressOrAWindowNothingIsShown)
{
    // No "ROOT" address: no path can match, so the cameras are left out too.
    Build({Address(2, "T", "Top.Left", "Left")}, {Camera(7, "Top", "c7", "Cam", kDome)});
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    // No address at all: empty, whatever cameras there are.
    Build({}, {Camera(7, "Top", "c7", "Cam", kDome)});
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    // An address deeper than twenty levels is never shown.
    QByteArray path = "Top";
    for (int i = 0; i < 21; ++i)
        path += ".L";
    Build({Address(1, "ROOT", "Top", "Top"), Address(2, "T", path.constData(), "TooDeep")}, {});
    EXPECT_EQ(Dump(tree), QStringLiteral("Top 80000001 0\n"));

    CMebellSourceTree hidden;
    EXPECT_EQ(hidden.BuildTree(), 0);
    EXPECT_EQ(hidden.topLevelItemCount(), 0);
    EXPECT_EQ(hidden.GetSelectedCameraId(), 0);
}

// The camera id is kept whole: ids 5 and 261 stay apart (their item data differ only above the
// low byte).
TEST_F(mebell_tree, SelectedCameraIdIsTheWholeId)
{
    Build({Address(1, "ROOT", "Top", "Top")},
          {Camera(5, "Top", "c5", "Five", kBullet), Camera(261, "Top", "c261", "TwoSixOne", kBullet),
           Camera(4097, "Top", "c4097", "Big", kBullet)});
    for (const auto& [name, id] : {std::pair{"Five", 5}, std::pair{"TwoSixOne", 261}, std::pair{"Big", 4097}}) {
        QTreeWidgetItem* item = ItemOf(tree, QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        tree.setCurrentItem(item);
        EXPECT_EQ(tree.GetSelectedCameraId(), id) << name;
        EXPECT_EQ(CTreeOptionsCtrl::GetItemData(item), 0xF000u + id);
    }
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_EQ(tree.GetSelectedCameraId(), 0) << "an address is no camera";
}

// Locating by code selects the first item of the camera's name, tells the pad the kind and blinks
// the item bold twice before the wall view gets the focus; a click tells the pad too.
TEST_F(mebell_tree, LocateAndClickTellThePadTheCameraKind)
{
    Build({Address(1, "ROOT", "Top", "Top"), Address(2, "T", "Top.A", "A")},
          {Camera(7, "Top.A", "c7", "Gate", kDome), Camera(8, "Top", "c8", "Yard", kBullet),
           Camera(9, "Top", "c9", "Gate", kBullet)});
    tree.expandAll();
    host.resize(300, 400);
    tree.resize(300, 400);
    host.show();

    tree.LocateCamera("c9");
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->parent(), tree.topLevelItem(0)) << "siblings before children";
    EXPECT_FALSE(PadActive()) << "the located camera's kind is the code's, a bullet";
    EXPECT_TRUE(tree.IsBlinking());
    QList<bool> bold;
    for (int step = 0; step < 5; ++step) {
        tree.OnTimer(COutsideCameraTree::kBlinkTimerId);
        bold << COutsideCameraTree::IsBold(tree.currentItem());
    }
    EXPECT_EQ(bold, (QList<bool>{true, false, true, false, false}));
    EXPECT_FALSE(tree.IsBlinking());
    EXPECT_EQ(ctx.nWallFocus, 1);

    tree.LocateCamera("c7");
    EXPECT_TRUE(PadActive());
    tree.LocateCamera("unknown");
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Gate"));

    QTreeWidgetItem* yard = ItemOf(tree, QStringLiteral("Yard"));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(yard).center());
    EXPECT_EQ(tree.currentItem(), yard);
    EXPECT_EQ(tree.DropHighlight(), yard);
    EXPECT_FALSE(PadActive());
}

// ---- The wall ---------------------------------------------------------------------------------

constexpr int kCard = 3;  // the simulator's decoder card of four pictures (127.0.0.3)

class outside_camera_wall : public walltest::SendDropFixture {
protected:
    void SetUp() override
    {
        SendDropFixture::SetUp();
        std::erase_if(commands.sources[0], [](const tagSourceRecord& r) { return r.nSlotId == kCard; });
        AddSource(kCard, 14);
        paint.splitCounts[kCard] = 4;
        view.SetPaintContext(&paint);
        view.SetCursorSource([this] { return m_cursor; });
        view.resize(1100, 600);
        view.show();
        ctx.pWall = &cameraWall;
        mebell.SetContext(&ctx);
        mingsoft.SetContext(&ctx);
        ASSERT_EQ(mebell.Create(&host, CMebellSourceTree::kTreeId), 1);
        ASSERT_EQ(mingsoft.Create(&host, CMingSoftSourceTree::kTreeId), 1);
        m_savedLogin = theApp.g_PlatformLogin;
        m_savedTree = CMingSoftPlatform::GetInstance()->Resources.RootGroup;
    }
    void TearDown() override
    {
        view.SetPaintContext(nullptr);
        view.SetCursorSource(nullptr);
        CDecoderCardLink::SetTestPort(0);
        m_link.reset();
        theApp.g_PlatformLogin = m_savedLogin;
        CMingSoftPlatform::GetInstance()->Resources.RootGroup = m_savedTree;
        CMingSoftPlatform::GetInstance()->mapChannelCamera.clear();
        for (auto& list : CWindowRegistry::GetInstance()->vecWallChannels)
            list.clear();
        SendDropFixture::TearDown();
    }
    void StartProcessor()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
    }
    QPoint Global(const CRect& rc)
    {
        return view.viewport()->mapToGlobal(QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
    // The item dragged and released at a screen point.
    static void DragTo(COutsideCameraTree& tree, QTreeWidgetItem* item, const QPoint& global)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(tree.OnBeginDrag(item));
        tree.OnLButtonUp(global);
        EXPECT_FALSE(tree.IsDragging());
    }
    void BuildMebell()
    {
        RegistryLists::Registry().vecMebellAddresses = {Address(1, "ROOT", "Top", "Top")};
        RegistryLists::Registry().vecMebellCameras = {Camera(261, "Top", "c261", "Gate", kDome)};
        ASSERT_EQ(mebell.BuildTree(), 1);
    }
    // Group 300 holds camera 7 (a PTZ camera), group 44 another camera 7; the root group's own
    // camera is not listed.
    void BuildMingSoft()
    {
        tagMingSoftResGroup root;
        root.vecCameras.push_back(Platform(1, "rootcam", false));
        tagMingSoftResGroup north;
        north.strName = "North";
        north.nGroupId = 300;
        north.vecCameras = {Platform(7, "n7", true), Platform(8, "n8", false)};
        tagMingSoftResGroup sub;
        sub.strName = "Sub";
        sub.nGroupId = 301;
        sub.vecCameras = {Platform(9, "s9", false)};
        north.vecChildren = {sub};
        tagMingSoftResGroup other;
        other.strName = "Other";
        other.nGroupId = 44;
        other.vecCameras = {Platform(7, "o7", true)};
        root.vecChildren = {north, other};
        CMingSoftPlatform::GetInstance()->Resources.RootGroup = root;
        mingsoft.BuildTree();
    }
    static tagPlatformCamera Platform(int id, const char* name, bool online)
    {
        tagPlatformCamera c;
        c.nId = id;
        c.strName = name;
        c.strText3 = std::string("T") + name;
        c.nNumber = id;
        c.bOnline = online;
        c.bPtz = id == 7;
        return c;
    }

    RegistryLists saved;
    CWallPaintContext paint;
    CLocalCameraTreeContext ctx{commands.localPlatform};
    CViewCameraWall cameraWall{&view};
    QWidget host;
    CMebellSourceTree mebell;
    CMingSoftSourceTree mingsoft;
    testsupport::PromptRecorder m_prompts;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    QPoint m_cursor;
    tagPlatformLogin m_savedLogin;
    tagMingSoftResGroup m_savedTree;
};

// A MEbell camera reaches the decoder window under the drop (here told that its card has no
// address yet) only on processors 2 and 4, for a card among the inputs, and where the operator may
// act; its id is the whole id (261, not 261 AND 0xFF).
TEST_F(outside_camera_wall, MebellDropReachesTheWindowOnlyWhereAllowed)
{
    BuildMebell();
    const tagWallWindow& window = PutWindow(4, 2, kCard, 14);
    m_cursor = Global(window.rcWindow);
    const QStringList told{LoadResourceString(1004)};
    QTreeWidgetItem* gate = ItemOf(mebell, QStringLiteral("Gate"));

    struct Case {
        const char* what;
        int processorType;
        int userType;
        int aebellCard;  // 0: the camera is not in the AEBELL list (card 1)
        bool reached;
    };
    const Case cases[] = {
        {"an administrator on processor 4", 4, 0, kCard, true},
        {"processor 2", 2, 0, kCard, true},
        {"a card not in the list means card 1, an input too", 4, 0, 0, true},
        {"processor 3 opens no MEbell camera", 3, 0, kCard, false},
        {"a card that is no input", 4, 0, 9, false},
        {"a user who may not act", 4, 1, kCard, false},
    };
    for (const Case& c : cases) {
        context.nProcessorType = c.processorType;
        LogIn(c.userType);
        RegistryLists::Registry().vecAebellList.clear();
        if (c.aebellCard) {
            tagAebellEntry entry;
            std::strcpy(entry.szText, "c261");
            entry.nCard = c.aebellCard;
            RegistryLists::Registry().vecAebellList.push_back(entry);
        }
        m_prompts.Forget();
        DragTo(mebell, gate, m_cursor);
        EXPECT_EQ(m_prompts.Texts(), c.reached ? told : QStringList()) << c.what;
    }

    // A release outside the wall view drops nothing.
    context.nProcessorType = 4;
    LogIn(0);
    m_prompts.Forget();
    DragTo(mebell, gate, view.viewport()->mapToGlobal(QPoint(-50, -50)));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    EXPECT_FALSE(mebell.OnBeginDrag(mebell.topLevelItem(0))) << "an address is not dragged";
}

// A double click sends the camera once per selected decoder window.
TEST_F(outside_camera_wall, MebellDoubleClickGoesToEachSelectedDecoderWindow)
{
    BuildMebell();
    host.resize(300, 300);
    mebell.resize(300, 300);
    host.show();
    PutWindow(4, 2, kCard, 14).bSelected = 1;
    PutWindow(5, 3, kCard, 11).bSelected = 1;
    PutWindow(6, 4, 1, 2).bSelected = 1;
    QTreeWidgetItem* gate = ItemOf(mebell, QStringLiteral("Gate"));
    mebell.setCurrentItem(gate);
    const QPoint onRow = mebell.visualItemRect(gate).center();
    mebell.OnLButtonDblClk(onRow);
    EXPECT_EQ(m_prompts.Texts().size(), 2);

    m_prompts.Forget();
    LogIn(1);
    mebell.OnLButtonDblClk(onRow);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(outside_camera_wall, MingSoftTreeShowsTheGroupsBelowTheRoot)
{
    BuildMingSoft();
    EXPECT_EQ(Dump(mingsoft), QString::fromUtf8("摄像机列表 80000000 0\n"
                                                "  North 8000012c 0\n"
                                                "    Sub 8000012d 0\n"
                                                "      s9 12d0009 4\n"
                                                "    n7 12c0007 6\n"
                                                "    n8 12c0008 4\n"
                                                "  Other 8000002c 0\n"
                                                "    o7 2c0007 6\n"));
    // A second build replaces the root and everything under it.
    mingsoft.BuildTree();
    EXPECT_EQ(mingsoft.topLevelItemCount(), 1);

    // A root group with cameras but no groups gives the root alone.
    tagMingSoftResGroup bare;
    bare.vecCameras.push_back(Platform(1, "alone", true));
    CMingSoftPlatform::GetInstance()->Resources.RootGroup = bare;
    mingsoft.BuildTree();
    EXPECT_EQ(Dump(mingsoft), QString::fromUtf8("摄像机列表 80000000 0\n"));
}

// Group 300's camera 7 dropped on an ordinary window is looked up as group 300's: its mapping is
// found. Group 44's camera 7 has none and is told.
TEST_F(outside_camera_wall, MingSoftDropKeepsTheWholeGroupId)
{
    BuildMingSoft();
    CMingSoftPlatform::GetInstance()->mapChannelCamera[(kCard << 16) | 1] = (300 << 16) + 7;
    const tagWallWindow& plain = PutWindow(4, 1, 1, 2);
    DragTo(mingsoft, ItemOf(mingsoft, QStringLiteral("n7")), Global(plain.rcWindow));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    DragTo(mingsoft, ItemOf(mingsoft, QStringLiteral("o7")), Global(plain.rcWindow));
    EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromUtf8("该摄像机没有 映射到 解码卡, 重新连接处理器")});
    EXPECT_TRUE(device.calls.empty());
}

// A double click puts the camera's stream line on picture 0 of the selected decoder card window
// and records it there, only for an operator who may act on that window.
TEST_F(outside_camera_wall, MingSoftDoubleClickSendsTheStreamLine)
{
    StartProcessor();
    BuildMingSoft();
    tagPlatformLogin& login = theApp.g_PlatformLogin;
    SetFixedText(login.szIP, QStringLiteral("10.0.0.2"));
    login.nPort = 9000;
    SetFixedText(login.szUserName, QStringLiteral("u"));
    SetFixedText(login.szPassword, QStringLiteral("p"));
    tagWallWindow& window = PutWindow(4, 2, kCard, 11);
    window.bSelected = 1;
    mingsoft.setCurrentItem(ItemOf(mingsoft, QStringLiteral("n7")));

    const QString before = m_sim.Url(kCard, 0).value(QStringLiteral("url")).toString();
    LogIn(1);
    mingsoft.OnLButtonDblClk(QPoint());
    EXPECT_EQ(m_sim.Url(kCard, 0).value(QStringLiteral("url")).toString(), before);

    LogIn(0);
    mingsoft.OnLButtonDblClk(QPoint());
    EXPECT_EQ(m_sim.Url(kCard, 0).value(QStringLiteral("url")).toString(),
              QStringLiteral("rtp://mingsoft.tessaly\t10.0.0.2\t9000\tu\tp\tTn7\t7\tn7"));
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[0], 7);
}

}  // namespace
