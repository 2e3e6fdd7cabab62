// Cameras of the local platform, MingSoft and MEbell dropped on the wall: the picture each source
// picks, what a window of another input or of the mixed matrix keeps, the decoder window opened
// on an empty screen (against the simulated processor and its decoder card), the MEbell checks,
// and the decoder-window road's fallback from a refused open to a move.

#include "SendDropFixture.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/MixOutput.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"
#include "devices/mebell/carema/MEBellCarema.h"
#include "devices/mingsoft/MingSoftRes.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WindowDevice.h"
#include "wall/view/WallPaintContext.h"

#include <QJsonArray>

#include <cstring>
#include <functional>
#include <cwchar>
#include <memory>

namespace walltest {
namespace {

CPoint Middle(const CRect& rc)
{
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

constexpr int kCard4 = 3;   // a decoder card of four pictures (the simulator's 127.0.0.3)
constexpr int kCard9 = 6;   // a decoder card of nine pictures
constexpr int kCamera = 12;
const std::wstring kUrl = L"rtsp://10.0.0.12:554/main";

class platformCameras : public SendDropFixture {
protected:
    void SetUp() override
    {
        SendDropFixture::SetUp();
        // Slot 3 holds the simulator's decoder card here, not the fixture's ordinary input.
        std::erase_if(commands.sources[0], [](const tagSourceRecord& r) { return r.nSlotId == kCard4; });
        AddSource(kCard4, 14);
        AddSource(kCard9, 14);
        commands.sources[0].back().nPictureCount = 9;
        paint.splitCounts[kCard4] = 4;
        paint.splitCounts[kCard9] = 9;
        for (int i = 0; i < 4; ++i)
            paint.regions[kCard4].push_back({(i % 2) * 960, (i / 2) * 540, 960, 540});
        view.SetPaintContext(&paint);
        view.SetCursorSource([this] { return view.viewport()->mapToGlobal(QPoint(m_cursor.x, m_cursor.y)); });
        tagIpDecoderCard card;
        std::wcscpy(card.szCardIp, L"127.0.0.3");
        card.nPictureCount = 4;
        commands.localPlatform.SetCard(kCard4, card);
        m_camera.nCameraId = kCamera;
        m_camera.strUrl = m_camera.strSubUrl = kUrl;
        commands.localPlatform.UpdateCamera(kCamera, m_camera, 0);
    }
    void TearDown() override
    {
        view.SetPaintContext(nullptr);
        view.SetCursorSource(nullptr);
        CDecoderCardLink::SetTestPort(0);
        m_link.reset();
        CMingSoftPlatform::GetInstance()->mapChannelCamera.clear();
        theApp.g_PlatformLogin = m_savedLogin;
        for (auto& list : CWindowRegistry::GetInstance()->vecWallChannels)
            list.clear();
        SendDropFixture::TearDown();
    }

    // The simulated processor with its decoder cards (decoder-cards.json), the processor library
    // and the cards' own channel linked to it.
    void StartProcessor()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        commands.pDevice = &m_device;
    }
    // Panel 0 as a wall of 2 x 1 screens of 1920 x 1080 without gaps.
    void UseTwoScreens()
    {
        context.panelConfig[0] = PlainConfig(2, 1, 1);
        tagPanelGeometry& geo = view.m_wall.geometry[0];
        geo.nCols = 2;
        geo.nRows = 1;
        geo.rcWall = {kLeft, kTop, kLeft + 2 * kCell, kTop + kCell};
        view.m_wall.RebuildGrid(0);
    }
    QPoint Global(const CPoint& pt) { return view.viewport()->mapToGlobal(QPoint(pt.x, pt.y)); }
    static tagPlatformCamera MingSoftCamera()
    {
        tagPlatformCamera c;
        c.nId = 17;
        c.strName = "r17";
        c.nNumber = 17;
        return c;
    }
    // The picture the last local send went to.
    int SentPicture() const { return commands.slotCameras.empty() ? -1 : commands.slotCameras.back().nPicture; }

    CWallPaintContext paint;
    CPoint m_cursor;
    tagCameraInfo m_camera;
    testsupport::PromptRecorder m_prompts{false};
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CProcessorWindowDevice m_device;
    tagPlatformLogin m_savedLogin = theApp.g_PlatformLogin;
};

// A window showing one picture of its card takes the camera there; elsewhere the drop point's
// cell decides, by each source's own rule.
TEST_F(platformCameras, ThePictureEachSourcePicks)
{
    StartProcessor();
    tagWallWindow& one = PutWindow(4, 1, kCard4, 14);
    const int second[4] = {960, 960, 0, 540};
    std::copy(std::begin(second), std::end(second), std::begin(one.rcSourceCut));
    view.m_ptDrop = {one.rcWindow.left + 5, one.rcWindow.bottom - 5};  // the grid's bottom-left
    EXPECT_EQ(view.DropLocalPlatformCamera(14, m_camera, 0), 0);
    EXPECT_EQ(SentPicture(), 1) << "the region the cut shows";

    const tagWallWindow& nine = PutWindow(5, 2, kCard9, 14);
    view.m_ptDrop = {nine.rcWindow.right - 5, nine.rcWindow.bottom - 5};
    view.DropLocalPlatformCamera(14, m_camera, 0);
    EXPECT_EQ(SentPicture(), 8);
    view.m_wall.windows[0][1].bSelected = 1;
    view.DropLocalPlatformCamera(14, m_camera, 1);
    EXPECT_EQ(SentPicture(), 0) << "a double-click takes picture 0";
}

TEST_F(platformCameras, MingSoftTakesPictureZeroOfANinePictureWindow)
{
    const QByteArray scenario = R"({"processor": {"machine": "dual_mode", "inputCards": [
        {"slot": 6, "name": "IPC-6", "type": 14, "picture": [1920, 1080], "ip": "127.0.0.6", "mode": 9}],
      "groups": [{"group": 0, "cols": 4, "rows": 2, "windows": []}]}})";
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write(QStringLiteral("cards.json"), scenario));
    ASSERT_TRUE(m_sim.Start(folder.File(QStringLiteral("cards.json"))));
    m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
    tagPlatformLogin& login = theApp.g_PlatformLogin;
    SetFixedText(login.szIP, QStringLiteral("10.0.0.2"));
    login.nPort = 9000;
    SetFixedText(login.szUserName, QStringLiteral("u"));
    SetFixedText(login.szPassword, QStringLiteral("p"));

    const tagWallWindow& nine = PutWindow(5, 2, kCard9, 14);
    view.m_ptDrop = {nine.rcWindow.right - 5, nine.rcWindow.bottom - 5};
    EXPECT_EQ(view.DropMingSoftCamera(3, QStringLiteral("GA"), MingSoftCamera(), 0), 0);
    EXPECT_EQ(m_sim.Url(kCard9, 0).value(QStringLiteral("url")).toString(),
              QStringLiteral("rtp://mingsoft.tessaly\t10.0.0.2\t9000\tu\tp\tGA\t17\tr17"));
    EXPECT_FALSE(m_sim.Url(kCard9, 8).value(QStringLiteral("present")).toBool());
    const tagWallWindow& after = view.m_wall.windows[0][0];
    EXPECT_EQ(after.nCellCamera[0], 17);
    EXPECT_EQ(after.nKind, 11);
    EXPECT_EQ(after.nCameraId, 17) << "the propagation reaches the window itself";
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// A window of another input only looks the mapping up: the mapped card's picture count, nothing
// sent; an unmapped camera is told.
TEST_F(platformCameras, AnOrdinaryWindowOnlyLooksTheMappingUp)
{
    const tagWallWindow& plain = PutWindow(4, 1, 1, 2);
    view.m_ptDrop = Middle(plain.rcWindow);
    EXPECT_EQ(view.DropMingSoftCamera(3, QStringLiteral("GA"), MingSoftCamera(), 0), -1);
    EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromUtf8("该摄像机没有 映射到 解码卡, 重新连接处理器")});
    EXPECT_EQ(view.DropLocalPlatformCamera(14, m_camera, 0), -1);
    EXPECT_EQ(m_prompts.Texts().last(), LoadResourceString(1211));

    CMingSoftPlatform::GetInstance()->mapChannelCamera[(kCard9 << 16) | 2] = (3 << 16) + 17;
    commands.localPlatform.SetChannelCamera(kCard4, 1, kCamera);
    m_prompts.Forget();
    EXPECT_EQ(view.DropMingSoftCamera(3, QStringLiteral("GA"), MingSoftCamera(), 0), 9);
    EXPECT_EQ(view.DropLocalPlatformCamera(14, m_camera, 0), 4);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(commands.slotCameras.empty());
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    EXPECT_EQ(view.m_wall.windows[0][0].nSource, 1);
    EXPECT_EQ(view.m_wall.windows[0][0].nKind, 2);
}

// The mixed matrix: the card comes from the window's signal; the window keeps its own input 0.
TEST_F(platformCameras, MixedMatrixWindowKeepsItsInputZero)
{
    context.nProcessorType = 5;
    StartProcessor();
    tagMixOutput record;
    record.nLogical = 40;
    record.nPhysical = kCard4;
    paint.outputRecords2[40] = record;
    tagWallWindow& w = PutWindow(4, 1, 0, 14);
    w.nSignalId = 40;
    view.m_ptDrop = Middle(w.rcWindow);
    EXPECT_EQ(view.DropLocalPlatformCameraMix(14, m_camera, 0), 0);
    ASSERT_EQ(commands.slotCameras.size(), 1u);
    EXPECT_EQ(commands.slotCameras[0].nInput, kCard4);
    EXPECT_EQ(commands.slotCameras[0].nPicture, 0) << "one picture: the window's own input gives the count";
    EXPECT_EQ(view.m_wall.windows[0][0].nSource, 0);
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[0], kCamera) << "the card took the camera";
}

// A local camera dropped on an empty screen opens a window of the first decoder card on the
// screen, cut to the free channel's picture, and the card shows the camera.
TEST_F(platformCameras, LocalCameraOnAnEmptyScreenOpensADecoderWindow)
{
    StartProcessor();
    UseTwoScreens();
    const CRect screen2(kLeft + kCell, kTop, kLeft + 2 * kCell, kTop + kCell);
    const QPoint at = Global(Middle(screen2));
    EXPECT_EQ(view.OpenLocalCameraOnScreen(kCamera, CPoint{at.x(), at.y()}), 0);
    const QJsonArray opened = m_sim.Windows(0);
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject w = opened[0].toObject();
    EXPECT_EQ(w.value(QStringLiteral("card")).toInt(), kCard4);
    EXPECT_EQ(w.value(QStringLiteral("cut")).toArray(), (QJsonArray{0, 960, 0, 540}));
    EXPECT_EQ(w.value(QStringLiteral("rect")).toArray(), (QJsonArray{1920, 0, 3839, 1079}));
    EXPECT_EQ(m_sim.Url(kCard4, 0).value(QStringLiteral("url")).toString(), QString::fromStdWString(kUrl));
    ASSERT_EQ(view.m_wall.windows[0].size(), 1u);
    const tagWallWindow& item = view.m_wall.windows[0][0];
    EXPECT_EQ(item.nKind, 14);
    EXPECT_EQ(item.nSource, kCard4);
    EXPECT_EQ(item.rcWall, (CRect{1920, 0, 3839, 1079}));
    EXPECT_EQ(commands.audioSwitches.size(), 1u) << "the audio follows an opened window";
}

// Every channel of the card already shows a window's camera: the operator is asked (in English
// but for Simplified Chinese) and a declined question opens nothing.
TEST_F(platformCameras, AllChannelsInUseAsksAndADeclineOpensNothing)
{
    UseTwoScreens();
    CLocalPlatform& platform = commands.localPlatform;
    for (int i = 0; i < 4; ++i) {
        tagCameraInfo other;
        other.nCameraId = 20 + i;
        other.strUrl = L"rtsp://10.0.0.2" + std::to_wstring(i);
        platform.UpdateCamera(other.nCameraId, other, 0);
        platform.SetChannelUrlText(kCard4, i, QString::fromStdWString(other.strUrl));
        platform.SetChannelCamera(kCard4, i, other.nCameraId);
    }
    PutWindow(4, 1, kCard4, 14);
    const CRect screen2(kLeft + kCell, kTop, kLeft + 2 * kCell, kTop + kCell);
    const QPoint at = Global(Middle(screen2));
    for (const int language : {0, 2}) {
        commands.nLanguage = language;
        view.OpenLocalCameraOnScreen(kCamera, CPoint{at.x(), at.y()});
    }
    EXPECT_EQ(m_prompts.Texts(),
              (QStringList{QString::fromUtf8("IP 解码卡输入通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??"),
                           QStringLiteral("The operation effect the signal of the other window, are you go on ?")}));
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(commands.slotCameras.empty());
    EXPECT_EQ(view.m_wall.windows[0].size(), 1u);
}

// A MEbell drop on picture 6 releases the window's channels on the current panel's wall only; a
// card without a valid address is told.
TEST_F(platformCameras, MebellDropChecksTheCardAddressAndKeepsTheWallLists)
{
    CWindowRegistry* registry = CWindowRegistry::GetInstance();
    for (auto& list : registry->vecWallChannels)
        list = {{kCard9, 2}, {9, 1}};
    tagIpDecoderCard card;
    std::wcscpy(card.szCardIp, L"10.0.0.66");
    commands.localPlatform.SetCard(kCard9, card);
    const tagWallWindow& nine = PutWindow(5, 2, kCard9, 14);
    CRect seventh;
    nine.GetCaptionPartRect(seventh, 9, 6);
    m_cursor = Middle(seventh);
    tgaViewCamera camera;
    camera.nId = 77;
    EXPECT_EQ(view.DropMebellCamera(camera, 0), 0) << "the MEbell open sends nothing";
    for (int wall = 0; wall < 4; ++wall) {
        const auto& list = registry->vecWallChannels[wall];
        ASSERT_EQ(list.size(), 2u) << wall;
        EXPECT_EQ(list[0].nChannel, wall == 0 ? -1 : 2) << wall;
        EXPECT_EQ(list[1].nChannel, 1) << wall;
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    std::wcscpy(card.szCardIp, L"1.2.3.4");
    commands.localPlatform.SetCard(kCard9, card);
    EXPECT_EQ(view.DropMebellCamera(camera, 0), 0);
    EXPECT_EQ(m_prompts.Texts(), QStringList{LoadResourceString(1004)});
    EXPECT_FALSE(LoadResourceString(1004).isEmpty());
}

// After a MEbell drop the camera key goes into the registry's map and the picture under the drop of
// every plain decoder window of the input; a window of another kind records nothing.
TEST_F(platformCameras, MebellBindRecordsThePictureUnderTheDrop)
{
    CWindowRegistry* registry = CWindowRegistry::GetInstance();
    registry->mapChannelCamera.clear();
    const tagWallWindow& opened = PutWindow(5, 2, kCard4, 14);
    tgaViewCamera camera;
    camera.nId = 77;
    view.m_ptDrop = {opened.rcWindow.right - 5, opened.rcWindow.bottom - 5};
    EXPECT_EQ(view.BindMebellCameraToWindow(camera, 0), 1);
    EXPECT_TRUE(registry->mapChannelCamera.empty());

    view.m_wall.windows[0][0].nKind = 11;
    PutWindow(6, 3, kCard4, 11);
    EXPECT_EQ(view.BindMebellCameraToWindow(camera, 0), 1);
    int recorded = 0;
    EXPECT_EQ(registry->GetMebellChannelCamera(kCard4, 3, &recorded), 1);
    EXPECT_EQ(recorded, 77);
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[3], 77);
    EXPECT_EQ(view.m_wall.windows[0][1].nCellCamera[3], 77);
    registry->mapChannelCamera.clear();
}

// Processor type 4 with a gap of 10 between columns: a refused open becomes a move of the same
// context, the gaps added to the caller's rectangle; the view keeps the rectangle the road worked
// out.
TEST_F(platformCameras, RefusedDecoderOpenFallsBackToAMove)
{
    tagWallWindow item;
    item.nPos = -1;
    item.nGroup = 0;
    item.nSource = kCard4;
    item.nKind = 14;
    item.rcWall = {1920, 0, 3839, 1079};
    view.m_wall.PlaceFromWallRect(item, 0);
    item.rcWall = {1920, 0, 2879, 539};  // the caller's own rectangle, half the screen
    device.openResult = 0;
    EXPECT_EQ(view.SendDecoderWindowToDevice(item, 1), 1);
    ASSERT_EQ(device.calls, (std::vector<std::string>{"open", "move"}));
    const tagWINCONTEXT& open = device.contexts[0];
    const tagWINCONTEXT& move = device.contexts[1];
    EXPECT_EQ(std::memcmp(&open, &move, sizeof open), 0);
    EXPECT_EQ(open.nInput, kCard4);
    EXPECT_EQ((CRect{open.nLeft, open.nTop, open.nRight, open.nBottom}), (CRect{1930, 0, 2889, 539}));
    EXPECT_TRUE(commands.audioSwitches.empty()) << "no audio for a window only moved";
    ASSERT_EQ(view.m_wall.windows[0].size(), 1u);
    EXPECT_EQ(view.m_wall.windows[0][0].rcWall, (CRect{1920, 0, 3839, 1079}));
    EXPECT_EQ(open.nWindowId, view.m_wall.windows[0][0].nPos);
}

// A local camera dropped on an empty screen whose decoder window the processor does not open: the
// card keeps the picture it had, is sent no command, and nothing records the camera on it.
class refusedCameraOpen : public platformCameras {};

TEST_F(refusedCameraOpen, TheCardIsLeftAloneWhenTheWindowIsNotOpened)
{
    struct Case {
        const char* name;
        bool bNumberListed;  // the processor keeps a window of its own under the number the view gives
        std::function<bool(testsupport::SimProcess&)> fault;
    };
    const Case cases[] = {
        {"refused", false,
         [](testsupport::SimProcess& sim) {
             return sim.Refuse(QStringLiteral("HT_OpenWindow")) && sim.Refuse(QStringLiteral("HT_MoveWindowEx"));
         }},
        {"refused, the number listed", true,
         [](testsupport::SimProcess& sim) {
             return sim.Refuse(QStringLiteral("HT_OpenWindow")) && sim.Refuse(QStringLiteral("HT_MoveWindowEx"));
         }},
        {"unanswered", false, [](testsupport::SimProcess& sim) { return sim.Truncate(QStringLiteral("HT_OpenWindow")); }},
    };
    const CRect screen2(kLeft + kCell, kTop, kLeft + 2 * kCell, kTop + kCell);
    const QPoint at = Global(Middle(screen2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartProcessor();
        UseTwoScreens();
        view.m_wall.windows[0].clear();
        commands.slotCameras.clear();
        commands.localPlatform.ClearChannelCameras();
        commands.localPlatform.SetChannelUrlText(kCard4, 0, QString());
        if (c.bNumberListed) {
            tagWINCONTEXT own;
            own.nInput = 1;
            own.nGroup = 0;
            own.nWindowId = 0;
            own.nLeft = own.nTop = 0;
            own.nRight = 1919;
            own.nBottom = 1079;
            ASSERT_TRUE(m_device.OpenWindow(own));
        }
        const QString before = m_sim.Url(kCard4, 0).value(QStringLiteral("url")).toString();
        ASSERT_TRUE(c.fault(m_sim));

        EXPECT_EQ(view.OpenLocalCameraOnScreen(kCamera, CPoint{at.x(), at.y()}), 0);

        EXPECT_EQ(m_sim.Url(kCard4, 0).value(QStringLiteral("url")).toString(), before);
        EXPECT_TRUE(m_sim.Control(QStringLiteral("cardcommands %1").arg(kCard4))
                        .value(QStringLiteral("commands"))
                        .toArray()
                        .isEmpty());
        EXPECT_TRUE(commands.slotCameras.empty());
        tagCameraInfo recorded;
        EXPECT_FALSE(commands.localPlatform.GetChannelCamera(kCard4, 0, recorded));
        int card = 0, channel = 0;
        EXPECT_FALSE(commands.localPlatform.FindChannelByUrl(QString::fromStdWString(kUrl), &card, &channel));
        for (const tagWallWindow& w : view.m_wall.windows[0])
            EXPECT_NE(w.nSource, kCard4) << "no window of the card stays on the wall";
        EXPECT_EQ(view.m_wall.windows[0].size(), c.bNumberListed ? 1u : 0u);
        EXPECT_TRUE(commands.audioSwitches.empty());
        m_link.reset();  // before the next case's link, which the old one's end would take down
    }
}

}  // namespace
}  // namespace walltest
