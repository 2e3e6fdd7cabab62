// Cameras put on IP decoder card windows from the camera trees: the stream line each outside
// platform gives the card, the upper platform's switch of a window or of one picture, the camera
// recorded across windows and in the channel map, and what a refused operator, an unmapped camera
// or an over-long line leave behind. The MingSoft line and the upper platform's window switch are
// checked against the simulated processor and platform; the rest against a recording device.

#include "SendDropFixture.h"
#include "app/CameraTreeIndex.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "app/UrlText.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlTransport.h"
#include "support/PlatformMode.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/DecoderPictures.h"
#include "wall/commands/WindowDevice.h"
#include "wall/view/WallPaintContext.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>

#include <cstring>
#include <memory>

namespace walltest {
namespace {

CPoint Middle(const CRect& rc)
{
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

constexpr int kDecoder = 5;  // an IP decoder card of four pictures
constexpr int kPlain = 1;    // an ordinary input
const char kUnmapped[] = "该摄像机没有 映射到 解码卡";

tagCameraNodeInfo Leaf(const std::string& id, const std::string& url)
{
    tagCameraNodeInfo c;
    c.strNodeName = id;
    c.strKey = url;
    return c;
}

class decoderCameras : public SendDropFixture {
protected:
    void SetUp() override
    {
        SendDropFixture::SetUp();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        AddSource(kDecoder, 14);
        paint.splitCounts[kDecoder] = 4;
        view.SetPaintContext(&paint);
        view.SetCursorSource([this] { return view.viewport()->mapToGlobal(QPoint(m_cursor.x, m_cursor.y)); });
        NumberCameras();
    }
    // Upper-platform cameras 1 "A" (a URL with a user part) and 2 "B".
    static void NumberCameras()
    {
        tagClientDevList tree;
        tree.cameras = {Leaf("A@p", "rtsp://a:b@h/x"), Leaf("B@p", "rtsp://10.0.0.9/b")};
        CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
        index->SetDeviceTree(tree);
        index->m_nLeafCounter = 1;
        index->Build(tree);
    }
    // The simulated processor with decoder card 5, linked through the processor library, and
    // the platform login's address and account set for MingSoft lines.
    void StartProcessor()
    {
        const QByteArray scenario = R"({"processor": {"machine": "dual_mode", "inputCards": [
            {"slot": 1, "name": "DVI-1", "type": 2},
            {"slot": 5, "name": "IPC-5", "type": 14, "picture": [1920, 1080], "ip": "127.0.0.5", "mode": 4}],
          "groups": [{"group": 0, "cols": 4, "rows": 2, "windows": []}]}})";
        ASSERT_TRUE(m_folder.Write(QStringLiteral("cards.json"), scenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("cards.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        commands.pDevice = &m_device;
        tagPlatformLogin& login = theApp.g_PlatformLogin;
        SetFixedText(login.szIP, QStringLiteral("10.0.0.2"));
        login.nPort = 9000;
        SetFixedText(login.szUserName, QStringLiteral("u"));
        SetFixedText(login.szPassword, QStringLiteral("p"));
    }
    // The simulated platform (platform-basic.json) logged in, processor P-001 current.
    void JoinPlatform()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("platform-basic.json")));
        m_bPlatform = true;
        ASSERT_TRUE(testsupport::EnterPlatformMode(m_sim, "P-001"));
        commands.pDevice = &m_device;
        commands.bUpperPlatform = true;
        NumberCameras();
    }
    QJsonObject PlatformWindow(int id)
    {
        for (const QJsonValue& v : m_sim.PlatformWindows(QStringLiteral("P-001"), 0)) {
            if (v.toObject().value(QStringLiteral("id")).toInt() == id)
                return v.toObject();
        }
        return {};
    }
    void TearDown() override
    {
        if (m_bPlatform)
            testsupport::LeavePlatformMode();
        m_link.reset();
        theApp.g_PlatformLogin = m_savedLogin;
        view.SetPaintContext(nullptr);
        view.SetCursorSource(nullptr);
        CCameraTreeIndex::GetInstance()->Clear();
        CCameraTreeIndex::GetInstance()->ClearChannelMap(0);
        SendDropFixture::TearDown();
    }

    // Group "GA" (id 3) with camera 17 whose resource is r17.
    static tagOutsideCameraGroup Group(const std::string& stream = "rtsp://10.0.0.17/main")
    {
        tagOutsideCameraGroup g;
        g.strName = "GA";
        g.nId = 3;
        g.listCameras.push_back({17, "r17", stream});
        return g;
    }
    void DropAt(const tagWallWindow& w, const tagOutsideCameraGroup& g)
    {
        m_cursor = Middle(w.rcWindow);
        EXPECT_EQ(view.DropIpCameraOnDecoderCard(g, g.listCameras.front(), 0), 0);
    }
    // Everything the daily logs hold.
    QString LogText() const
    {
        QString text;
        QDirIterator it(m_folder.Path() + "Log", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll());
        }
        return text;
    }
    static std::vector<int> Cells(const tagWallWindow& w) { return {std::begin(w.nCellCamera), std::end(w.nCellCamera)}; }

    CWallPaintContext paint;
    CPoint m_cursor;
    testsupport::TempFolder m_folder;
    testsupport::PromptRecorder m_prompts;
    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    bool m_bPlatform = false;
    tagPlatformLogin m_savedLogin = theApp.g_PlatformLogin;
};

TEST_F(decoderCameras, QuadrantsAndHalvesOfTheDropPoint)
{
    // w 200, h 100: the middle column is x 200, the middle row y 150.
    const CRect rc(100, 100, 300, 200);
    struct Case {
        int pictures;
        CPoint pt;
        int picture;
    };
    const Case cases[] = {
        {4, {150, 120}, 0}, {4, {250, 120}, 1}, {4, {150, 170}, 2}, {4, {250, 170}, 3},
        {4, {200, 120}, 0},  // the middle column lies in no quadrant
        {4, {201, 120}, 1}, {4, {250, 150}, 0},  // nor the middle row
        {4, {250, 151}, 3}, {2, {150, 149}, 0}, {2, {150, 150}, 0}, {2, {150, 190}, 1},
        {9, {290, 190}, 0}, {1, {290, 190}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuadrantPictureAt(rc, c.pictures, c.pt), c.picture) << c.pictures << " " << c.pt.x << "," << c.pt.y;
}

TEST_F(decoderCameras, ShownUrlsHaveTheirUserPartMasked)
{
    EXPECT_EQ(MaskUrlUserInfo("rtsp://a:b@h/x"), "rtsp://***@h/x");
    EXPECT_EQ(MaskUrlUserInfo("rtsp://a:p@ss@h:554/x@y"), "rtsp://***@h:554/x@y");
    EXPECT_EQ(MaskUrlUserInfo("see rtsp://u@h1 and http://v:w@h2/"), "see rtsp://***@h1 and http://***@h2/");
    EXPECT_EQ(MaskUrlUserInfo("rtsp://h/x"), "rtsp://h/x");
}

// Kinds 1 and 3 send "<stream>\ttcp"; other kinds, a refused line and one over 1023 bytes leave
// the window as it was.
TEST_F(decoderCameras, StreamLineByOutsidePlatformKind)
{
    struct Case {
        int kind;
        std::string stream;
        int deviceResult;
        bool sent;
        bool recorded;
    };
    const std::string longStream = "rtsp://h/" + std::string(1011, 'x');  // 1024 bytes with "\ttcp"
    const Case cases[] = {
        {1, "rtsp://10.0.0.17/main", 1, true, true}, {3, "rtsp://10.0.0.17/main", 1, true, true},
        {1, "rtsp://10.0.0.17/main", 0, true, false}, {0, "rtsp://10.0.0.17/main", 1, false, false},
        {4, "rtsp://10.0.0.17/main", 1, false, false}, {1, longStream, 1, false, false},
        {1, longStream.substr(1), 1, true, true},
    };
    for (const Case& c : cases) {
        view.m_wall.windows[0].clear();
        device.cardUrls.clear();
        commands.nOutsideKind = c.kind;
        device.cardUrlResult = c.deviceResult;
        const tagWallWindow& w = PutWindow(4, 2, kDecoder, 14);
        DropAt(w, Group(c.stream));
        ASSERT_EQ(device.cardUrls.size(), c.sent ? 1u : 0u) << c.kind << " " << c.stream.size();
        if (c.sent) {
            EXPECT_EQ(device.cardUrls[0].nSlot, kDecoder);
            EXPECT_EQ(device.cardUrls[0].nChannel, 0);
            EXPECT_EQ(std::string(device.cardUrls[0].szUrl), c.stream + "\ttcp");
        }
        const tagWallWindow& after = view.m_wall.windows[0].front();
        EXPECT_EQ(after.nCellCamera[0], c.recorded ? 17 : -1) << c.kind;
        EXPECT_EQ(after.nCameraParam, c.recorded ? 3 : 0);
        EXPECT_EQ(after.nCameraId, c.recorded ? 17 : 0);
    }
    EXPECT_TRUE(LogText().contains(QStringLiteral("1024"))) << "the refused long line is logged";
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// A window on another input first moves to the card the camera index maps the camera to; an
// unmapped camera is told and nothing is sent.
TEST_F(decoderCameras, OrdinaryWindowMovesToTheMappedCard)
{
    commands.nOutsideKind = 1;
    tagWallWindow& w = PutWindow(6, 3, kPlain);
    w.rcWall = {3840, 0, 5759, 1079};
    w.rcSourceCut[1] = 1920;
    w.rcSourceCut[3] = 1080;
    DropAt(w, Group());
    EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromUtf8(kUnmapped)});
    EXPECT_TRUE(device.calls.empty());

    CCameraTreeIndex::GetInstance()->SetChannelCamera(0, 7, 1, 17);
    DropAt(w, Group());
    ASSERT_EQ(device.calls, (std::vector<std::string>{"move", "cardurl"}));
    const tagWINCONTEXT& moved = device.contexts[0];
    EXPECT_EQ(moved.nInput, 7);
    EXPECT_EQ(moved.nWindowId, 6);
    EXPECT_EQ(moved.nSrcWidth, 1920);
    EXPECT_EQ((CRect{moved.nLeft, moved.nTop, moved.nRight, moved.nBottom}), (CRect{3840, 0, 5759, 1079}));
    EXPECT_EQ(device.cardUrls[0].nSlot, 7);
    EXPECT_EQ(device.cardUrls[0].nChannel, 0);
}

// An operator who may not act on the window: nothing is sent and nothing recorded, whichever
// operation the tree calls.
TEST_F(decoderCameras, RefusedOperatorChangesNothing)
{
    LogIn(1);
    commands.nOutsideKind = 1;
    commands.nOutsideEnabled = 1;
    commands.outsideGroups = {Group()};
    tagWallWindow& w = PutWindow(4, 2, kDecoder, 11);
    w.bSelected = 1;
    CCameraTreeIndex::GetInstance()->SetChannelCamera(0, kDecoder, 0, 2);
    DropAt(w, Group());
    EXPECT_EQ(view.DropIpCameraOnDecoderCard(Group(), Group().listCameras.front(), 1), 0);
    commands.bUpperPlatform = true;
    view.m_ptDrop = Middle(w.rcWindow);
    EXPECT_EQ(view.SwitchDecoderCardToCamera(2, 0), -1);
    view.BindCameraToDecoderWindow(0, 2, 0);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(Cells(view.m_wall.windows[0][0]), std::vector<int>(9, -1));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// Upper platform, a decoder window: the picture under the drop takes the camera; a refusal shows
// the resource with its user part masked and leaves the window as it was.
TEST_F(decoderCameras, PictureSwitchOnADecoderWindow)
{
    commands.bUpperPlatform = true;
    const tagWallWindow& w = PutWindow(4, 2, kDecoder, 14);
    view.m_ptDrop = {w.rcWindow.right - 5, w.rcWindow.bottom - 5};
    EXPECT_EQ(view.SwitchDecoderCardToCamera(2, 0), 1);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"setcardurl 5 3 rtsp://10.0.0.9/b"}));
    const tagWallWindow& after = view.m_wall.windows[0][0];
    EXPECT_EQ(after.nCellCamera[3], 2);
    EXPECT_EQ(after.nKind, 11);
    EXPECT_EQ(after.nSource, kDecoder);

    view.m_wall.windows[0][0] = w;
    view.m_wall.windows[0][0].nKind = 14;
    view.m_wall.windows[0][0].nCellCamera[3] = -1;
    device.setCardUrlResult = -5;
    view.m_ptDrop = Middle(w.rcWindow);  // the middle: picture 0
    EXPECT_EQ(view.SwitchDecoderCardToCamera(1, 0), -1);
    EXPECT_EQ(m_prompts.Texts(),
              QStringList{QString::fromUtf8("2切换摄像头[url_id = 0]\nrtsp://***@h/x\n失败,\n错误代码 -5 ,")});
    EXPECT_EQ(Cells(view.m_wall.windows[0][0]), std::vector<int>(9, -1));
    EXPECT_EQ(view.m_wall.windows[0][0].nKind, 14);
}

// After a bind the camera sits in the same picture of every plain decoder window of the input on
// every panel, and in the channel map.
TEST_F(decoderCameras, BindReachesEveryPanelAndTheChannelMap)
{
    commands.bUpperPlatform = true;
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    index->SetChannelCamera(0, kDecoder, 0, 1);
    const tagWallWindow& target = PutWindow(4, 2, kDecoder, 11);
    tagWallWindow& other = AddWindow(Cell(5), 2, 0);
    other.nSource = kDecoder;
    other.nKind = 11;
    tagWallWindow& opened = AddWindow(Cell(5), 1, 0);
    opened.nSource = kDecoder;
    opened.nKind = 14;
    view.m_ptDrop = {target.rcWindow.right - 5, target.rcWindow.bottom - 5};
    view.BindCameraToDecoderWindow(0, 2, 0);
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[3], 2);
    EXPECT_EQ(view.m_wall.windows[2][0].nCellCamera[3], 2);
    EXPECT_EQ(view.m_wall.windows[2][0].nCameraId, 2);
    EXPECT_EQ(view.m_wall.windows[1][0].nCellCamera[3], -1) << "a kind-14 window is no bind target";
    int camera = 0;
    EXPECT_EQ(index->GetChannelCamera(0, kDecoder, 3, &camera), 1);
    EXPECT_EQ(camera, 2);

    // Outside the upper platform the camera must be one of the outside platform's groups.
    commands.bUpperPlatform = false;
    commands.nOutsideEnabled = 1;
    commands.outsideGroups = {Group()};
    view.BindCameraToDecoderWindow(3, 18, 0);
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[3], 2) << "camera 18 is not in group 3";
    view.BindCameraToDecoderWindow(3, 17, 0);
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[3], 17);
    EXPECT_EQ(view.m_wall.windows[2][0].nCameraParam, 3);
}

TEST_F(decoderCameras, ClearingACellReachesEveryKindOfWindow)
{
    for (const int kind : {2, 11, 14}) {
        tagWallWindow& w = PutWindow(kind, 1, kDecoder, kind);
        w.nCellCamera[2] = 9;
    }
    view.SetDecoderCellCamera(0, kDecoder, 2, 1, 4);
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[2], 9);
    EXPECT_EQ(view.m_wall.windows[0][1].nCellCamera[2], 4);
    EXPECT_EQ(view.m_wall.windows[0][2].nCellCamera[2], 4);
    view.SetDecoderCellCamera(0, kDecoder, 2, 0, 4);
    for (const tagWallWindow& w : view.m_wall.windows[0])
        EXPECT_EQ(w.nCellCamera[2], -1) << w.nKind;
}

// A window showing one picture of its card lists that picture only; without regions every known
// picture of the card is listed.
TEST_F(decoderCameras, DecoderWindowsListTheirPictures)
{
    CLocalPlatform& platform = commands.localPlatform;
    tagIpDecoderCard card;
    card.nPictureCount = 4;
    platform.SetCard(kDecoder, card);
    for (const int picture : {1, 2}) {
        tagCameraInfo camera;
        camera.nCameraId = 30 + picture;
        camera.strUrl = L"rtsp://10.0.0.3" + std::to_wstring(picture);
        platform.UpdateCamera(camera.nCameraId, camera, 0);
        platform.SetChannelCamera(kDecoder, picture, camera.nCameraId);
    }
    tagWallWindow& whole = PutWindow(4, 2, kDecoder, 14);
    auto list = view.CollectDecoderWindows(0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].nChannel, 1);
    EXPECT_EQ(list[1].nChannel, 2);

    for (int i = 0; i < 4; ++i)
        paint.regions[kDecoder].push_back({(i % 2) * 960, (i / 2) * 540, 960, 540});
    const int cut[4] = {0, 960, 540, 540};  // picture 2
    std::copy(std::begin(cut), std::end(cut), std::begin(whole.rcSourceCut));
    list = view.CollectDecoderWindows(0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nChannel, 2);
    EXPECT_EQ(list[0].strUrl, QStringLiteral("rtsp://10.0.0.32"));
    int picture = -1;
    EXPECT_EQ(view.FindCameraCellOfRect(kDecoder, 960, 960, 540, 540, &picture), 1);
    EXPECT_EQ(picture, 3);
    EXPECT_EQ(view.FindCameraCellOfRect(kDecoder, 1, 960, 540, 540, &picture), 0);
    EXPECT_EQ(picture, 3);
}

// The MingSoft line reaches the simulated processor's card whole, and neither the log nor a
// prompt ever holds it.
TEST_F(decoderCameras, MingSoftLineReachesTheCard)
{
    StartProcessor();
    commands.nOutsideKind = 2;
    const tagWallWindow& w = PutWindow(4, 2, kDecoder, 14);
    DropAt(w, Group());
    const QString line = m_sim.Url(kDecoder, 0).value(QStringLiteral("url")).toString();
    EXPECT_EQ(line, QStringLiteral("rtp://mingsoft.tessaly\t10.0.0.2\t9000\tu\tp\tGA\t17\tr17"));
    const tagWallWindow& after = view.m_wall.windows[0][0];
    EXPECT_EQ(after.nCellCamera[0], 17);
    EXPECT_EQ(after.nCameraParam, 3);
    EXPECT_EQ(after.nCameraId, 17);

    // A camera text the card would misread is never sent; the log says so without the line.
    tagOutsideCameraGroup spaced = Group();
    spaced.listCameras.front().strResource = "r 18";
    spaced.listCameras.front().nId = 18;
    DropAt(w, spaced);
    EXPECT_EQ(m_sim.Url(kDecoder, 0).value(QStringLiteral("url")).toString(), line);
    EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[0], 17);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("18")));
    EXPECT_FALSE(log.contains(QStringLiteral("\tp\t")));
    EXPECT_FALSE(log.contains(QStringLiteral("rtp://")));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// The upper platform's switch of an ordinary window: it moves to the decoder card the channel map
// gives the camera, and every mapped picture of that card is set; the picture count comes back.
TEST_F(decoderCameras, SwitchMovesAnOrdinaryWindowToTheMappedCard)
{
    JoinPlatform();
    AddSource(3, 9);
    CCameraTreeIndex::GetInstance()->SetChannelCamera(0, kDecoder, 0, 1);
    CCameraTreeIndex::GetInstance()->SetChannelCamera(0, kDecoder, 2, 2);
    tagWallWindow& w = PutWindow(1, 3, 3, 9);
    w.bSelected = 1;
    w.rcWall = {1920, 0, 5759, 2159};
    const int cut[4] = {624, 624, 0, 496};
    std::copy(std::begin(cut), std::end(cut), std::begin(w.rcSourceCut));

    EXPECT_EQ(view.SwitchDecoderCardToCamera(2, 1), 4);
    const QJsonObject moved = PlatformWindow(1);
    EXPECT_EQ(moved.value(QStringLiteral("card")).toInt(), kDecoder);
    const tagWallWindow& after = view.m_wall.windows[0][0];
    EXPECT_EQ(after.nSource, kDecoder);
    EXPECT_EQ(after.nKind, 11);
    EXPECT_EQ(Cells(after), (std::vector<int>{1, -1, 2, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    // A camera the map does not hold is told, and the window stays where it is.
    tagWallWindow& plain = PutWindow(0, 1, kPlain, 2);
    plain.bSelected = 1;
    view.m_wall.windows[0][0].bSelected = 0;
    EXPECT_EQ(view.SwitchDecoderCardToCamera(9, 1), -1);
    EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromUtf8(kUnmapped)});
    EXPECT_EQ(PlatformWindow(0).value(QStringLiteral("card")).toInt(), kPlain);
}

class decoderCameraInput : public decoderCameras {};

// A window moved onto the camera's decoder card takes the card's input only where the processor
// accepted the move; the bind after the drop records the camera under the input the window shows.
TEST_F(decoderCameraInput, ADroppedWindowTakesTheCardsInputOnlyWhenMoved)
{
    struct Case {
        int panelMode;
        int moveResult;
        bool moveSent;
        bool moved;
    };
    const Case cases[] = {{0, 1, true, true}, {0, 0, true, false}, {1, 1, false, false}};
    commands.nOutsideKind = 1;
    commands.nOutsideEnabled = 1;
    commands.outsideGroups = {Group()};
    CCameraTreeIndex::GetInstance()->SetChannelCamera(0, 7, 1, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.panelMode << " move " << c.moveResult);
        for (auto& list : view.m_wall.windows)
            list.clear();
        device.calls.clear();
        device.moveResult = c.moveResult;
        context.panelMode[0] = c.panelMode;
        // Another panel's plain decoder window on input 7 shows what the bind records there.
        tagWallWindow& other = AddWindow(Cell(5), 2, 0);
        other.nSource = 7;
        other.nKind = 11;
        const tagWallWindow& w = PutWindow(6, 3, kPlain);
        DropAt(w, Group());
        view.m_ptDrop = Middle(w.rcWindow);
        view.BindCameraToDecoderWindow(3, 17, 0);
        EXPECT_EQ(device.calls, c.moveSent ? (std::vector<std::string>{"move", "cardurl"})
                                           : std::vector<std::string>{"cardurl"});
        EXPECT_EQ(view.m_wall.windows[0][0].nSource, c.moved ? 7 : kPlain);
        EXPECT_EQ(view.m_wall.windows[0][0].nCellCamera[0], 17);
        EXPECT_EQ(view.m_wall.windows[2][0].nCellCamera[0], c.moved ? 17 : -1);
    }
    context.panelMode[0] = 0;
    EXPECT_TRUE(LogText().contains(QString::fromUtf8("窗口 6 未能移到解码卡 7"))) << "the refusal is logged";
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// The upper platform moved the window but no picture of the card has a camera it can name: the
// window still shows the card.
TEST_F(decoderCameraInput, AMovedWindowShowsTheCardWithoutAPictureRecorded)
{
    commands.bUpperPlatform = true;
    CCameraTreeIndex::GetInstance()->SetChannelCamera(0, kDecoder, 0, 9);  // 9 has no name
    tagWallWindow& w = PutWindow(1, 3, kPlain);
    w.bSelected = 1;
    EXPECT_EQ(view.SwitchDecoderCardToCamera(9, 1), 4);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"modifywindow"}));
    EXPECT_EQ(view.m_wall.windows[0][0].nSource, kDecoder);
    EXPECT_EQ(Cells(view.m_wall.windows[0][0]), std::vector<int>(9, -1));

    // Refused, it stays where it was.
    view.m_wall.windows[0][0].nSource = kPlain;
    device.modifyResult = 3;
    EXPECT_EQ(view.SwitchDecoderCardToCamera(9, 1), -1);
    EXPECT_EQ(view.m_wall.windows[0][0].nSource, kPlain);
}

}  // namespace
}  // namespace walltest
