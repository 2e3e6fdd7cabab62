// On the simulated matrix (processor type 2), whose windows cover whole screens, a window's edge
// dragged by the operator's hand: wherever the drag ends, on a screen border, inside a screen, on
// the wall's edge or past it, the processor then holds the window on the screens the wall draws it
// over, and the window's label lines read where it now is and how large. A window carried onto
// another screen likewise. The demo's wall of 3 x 2 screens as a simulated matrix of two groups,
// Wall 1 showing either (the second after a peer's scene call), and Wall 2; and the demo's
// splicing processor, whose edge let go past the wall is sent as it was.
#include "ProgramFixture.h"

#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "support/FrameDialogFakes.h"
#include "support/SharedScene.h"
#include "wall/view/WallLabelContext.h"
#include "wall/view/WallLabels.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <initializer_list>
#include <string>

namespace pointertest {
namespace {

// Window 0 (input 1) on screen 1, window 1 (input 3) on screen 4, window 2 (input 2) on screen 6.
// The second group: window 20 (input 3) on screen 6; its scene 10 (index 9) window 21 (input 2) on
// screen 6.
constexpr int kTop = 0;
constexpr int kBottom = 1;
constexpr int kLowerRight = 2;
constexpr int kSecondGroups = 20;
constexpr int kCalled = 21;
constexpr int kSceneIndex = 9;

// The splicing processor's test keeps the demo wall as it is.
bool SplicingTest()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info && QString::fromLatin1(info->name()).contains(QStringLiteral("Splicing"));
}

// Label lines measured as a fixed-width font would: only their texts are read here.
class FixedMetrics : public ILabelMetrics {
public:
    int TextWidth(const QString& text) const override { return 8 * static_cast<int>(text.size()); }
};

class matrixEdgeDragSends : public ProgramFixture {
protected:
    QString Scenario() override
    {
        if (SplicingTest())
            return ProgramFixture::Scenario();
        const QString path = WallScenarioWithWindows(QJsonArray{SimWindowJson(kTop, 1, {0, 0, 0, 0}),
                                                                SimWindowJson(kBottom, 3, {0, 1, 0, 1}),
                                                                SimWindowJson(kLowerRight, 2, {2, 1, 2, 1})},
                                                     QStringLiteral("sim_matrix"));
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return {};
        // The second group, of the same screens, and its scene.
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QJsonObject processor = root[QStringLiteral("processor")].toObject();
        QJsonArray groups = processor[QStringLiteral("groups")].toArray();
        QJsonObject second = groups[0].toObject();
        second[QStringLiteral("group")] = 1;
        second[QStringLiteral("windows")] = QJsonArray{SimWindowJson(kSecondGroups, 3, {2, 1, 2, 1})};
        groups.append(second);
        processor[QStringLiteral("groups")] = groups;
        processor[QStringLiteral("scenes")] = QJsonArray{
            QJsonObject{{QStringLiteral("index"), kSceneIndex},
                        {QStringLiteral("group"), 1},
                        {QStringLiteral("windows"), QJsonArray{SimWindowJson(kCalled, 2, {2, 1, 2, 1})}}}};
        root[QStringLiteral("processor")] = processor;
        return m_scenarios.Write(QStringLiteral("wall.json"), QJsonDocument(root).toJson()) ? path : QString();
    }

    // The demo's wall as the simulated matrix.
    void Configure() override
    {
        if (SplicingTest())
            return;
        const QString list = QStringLiteral("Controllers/Config/MultiDevice.xml");
        QByteArray text = m_home.Read(list);
        const QByteArray splicing = "name=\"Demo wall\" type=\"4\"";
        ASSERT_TRUE(text.contains(splicing));
        text.replace(splicing, "name=\"Demo wall\" type=\"2\"");
        ASSERT_TRUE(m_home.Write(list, text));
    }

    const tagWallWindow& Window(int pos) const
    {
        const tagWallWindow* w = Wall().m_wall.FindWindow(pos, g_nPanel);
        EXPECT_NE(w, nullptr) << "no window " << pos;
        static const tagWallWindow none;
        return w ? *w : none;
    }
    // The screens the processor holds the window on: first column, first row, last column, last row.
    std::vector<int> Held(int pos)
    {
        std::vector<int> held;
        for (const QJsonValue& v : m_sim.Window(pos)[QStringLiteral("rect")].toArray())
            held.push_back(v.toInt());
        return held;
    }
    // The screens the wall draws the window over, in the same order.
    std::vector<int> Drawn(int pos) const
    {
        tagCellSpan span;
        Wall().m_wall.ScreenSpanOfWindow(pos, span, g_nPanel);
        return {span.nLeftLine, span.nTopLine, span.nRightLine - 1, span.nBottomLine - 1};
    }
    // The window's label lines of position and size, as the wall writes them.
    std::string PlaceLabels(int pos) const
    {
        const FixedMetrics metrics;
        const CWallLabels labels(Wall().LabelContext(), metrics, Wall().LabelSettings());
        const tagLabelLines lines = labels.WindowLines(Window(pos), tagLabelPictures{});
        QStringList texts;
        for (size_t n = 0; n < 2 && n < lines.size(); ++n)
            texts << lines[n].text;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }
    // "Window position:[x,y]" and "Window size:[w,h]" (in the language shown) of those screens.
    std::string LabelsOf(std::initializer_list<int> screens) const
    {
        const std::vector<int> s(screens);
        const IWallLabelContext& texts = Wall().LabelContext();
        return QStringLiteral("%1:[%2,%3] | %4:[%5,%6]")
            .arg(texts.String(CWallLabels::kIdWindowPosition))
            .arg(s[0] * 1920)
            .arg(s[1] * 1080)
            .arg(texts.String(CWallLabels::kIdWindowSize))
            .arg((s[2] - s[0] + 1) * 1920)
            .arg((s[3] - s[1] + 1) * 1080)
            .toStdString();
    }

    const tagPanelGrid& Grid() const { return Wall().m_wall.geometry[g_nPanel].gridScreens; }
    int ScreenWidth() const { return Grid().vecVert[1].x1 - Grid().vecVert[0].x1; }
    CPoint Middle(const CRect& r) const { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // The window chosen by a click on its body (a click on a window of whole screens sends nothing).
    void Choose(int pos)
    {
        const int calls = Moves();
        m_pointer.Click(WallGlobal(Middle(Window(pos).rcWindow)));
        ASSERT_EQ(Window(pos).bSelected, 1);
        QTest::qWait(100);
        ASSERT_EQ(Moves(), calls) << "the click sent the window";
    }
    // The window's right edge pressed at its middle height and let go at x.
    void DragRightEdgeTo(int pos, int x)
    {
        const CRect rc = Window(pos).rcWindow;
        const CPoint from{rc.right, (rc.top + rc.bottom) / 2};
        m_pointer.Drag(WallGlobal(from), WallGlobal({x, from.y}), 8);
    }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }

    // The centre of screen s (from 1, row by row) of the wall chosen, on the screen.
    QPoint ScreenCentreOf(int s) const
    {
        const tagPanelGrid& grid = Grid();
        const std::size_t c = static_cast<std::size_t>((s - 1) % 3);
        const std::size_t r = static_cast<std::size_t>((s - 1) / 3);
        return WallGlobal({(grid.vecVert[c].x1 + grid.vecVert[c + 1].x1) / 2,
                           (grid.vecHorz[r].y1 + grid.vecHorz[r + 1].y1) / 2});
    }
    // The window carried by its body onto screen s (from 1), where the processor then holds it.
    void CarryTo(int pos, int s)
    {
        const std::vector<int> want{(s - 1) % 3, (s - 1) / 3, (s - 1) % 3, (s - 1) / 3};
        m_pointer.Drag(WallGlobal(Middle(Window(pos).rcWindow)), ScreenCentreOf(s), 8);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Held(pos) == want; }, kWaitMs)) << "not carried onto screen " << s;
        ASSERT_EQ(Drawn(pos), want);
    }

    enum class Side { Left, Right, Top, Bottom };
    // The window's edge on that side pressed at its middle and let go `past` pixels past the same
    // side of the wall's frame.
    void LetEdgeGoPast(int pos, Side side, int past)
    {
        const CRect rc = Window(pos).rcWindow;
        const CRect wall = Wall().m_wall.geometry[g_nPanel].rcWall;
        const CPoint middle = Middle(rc);
        CPoint from;
        CPoint to;
        switch (side) {
        case Side::Left:
            from = {rc.left, middle.y};
            to = {wall.left - past, middle.y};
            break;
        case Side::Right:
            from = {rc.right, middle.y};
            to = {wall.right + past, middle.y};
            break;
        case Side::Top:
            from = {middle.x, rc.top};
            to = {middle.x, wall.top - past};
            break;
        case Side::Bottom:
            from = {middle.x, rc.bottom};
            to = {middle.x, wall.bottom + past};
            break;
        }
        m_pointer.Drag(WallGlobal(from), WallGlobal(to), 8);
    }

    // On the wall chosen: for each distance, the window on screen 5 let go past the left, the
    // right and the top of the frame in turn, then on screen 2 past the bottom. After each the
    // processor holds the screens the wall draws, one move went, and the labels read them.
    void ExpectEdgesLetGoPastTheFrameSent(int pos)
    {
        struct Row {
            Side side;
            const char* name;
            std::vector<int> held;  // from the window as the row before left it
        };
        const Row fromFive[] = {
            {Side::Left, "left", {0, 1, 1, 1}},
            {Side::Right, "right", {0, 1, 2, 1}},
            {Side::Top, "top", {0, 0, 2, 1}},
        };
        const Row fromTwo{Side::Bottom, "bottom", {1, 0, 1, 1}};
        for (const int past : {1, 7, 14}) {
            const auto expect = [&](const Row& row) {
                SCOPED_TRACE(testing::Message() << past << " px past the " << row.name << " side");
                const int moves = Moves();
                LetEdgeGoPast(pos, row.side, past);
                EXPECT_EQ(Drawn(pos), row.held);
                EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "nothing sent";
                EXPECT_EQ(Held(pos), row.held);
                EXPECT_EQ(PlaceLabels(pos), LabelsOf({row.held[0], row.held[1], row.held[2], row.held[3]}));
                EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            };
            ASSERT_NO_FATAL_FAILURE(CarryTo(pos, 5));
            for (const Row& row : fromFive)
                expect(row);
            ASSERT_NO_FATAL_FAILURE(CarryTo(pos, 2));
            expect(fromTwo);
        }
    }

    // The operator's choice of a wall, as Basic's Wall 1 .. Wall 4 make it.
    void ChooseWall(int panel)
    {
        m_frame->OnSelectScreenGroup(panel);
        QCoreApplication::processEvents();
        ASSERT_EQ(g_nPanel, panel);
    }

    // The alarm and remote-control service started as the communication settings' OK leaves it,
    // on a free port of the loopback; then a peer's call of the second group's scene 10, which
    // the program keeps too, puts what the processor's group 2 then holds on Wall 1.
    void PeerCallsTheSecondGroupsScene()
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        const int port = probe.serverPort();
        probe.close();
        testsupport::FrameDialogFakes dialogs;
        dialogs.Fake(QStringLiteral("CCommunicateSetting"), IDOK, [port](tagFrameDialogIo*) {
            const QString ini = CMainFrame::SettingFilePath();
            platform::WritePrivateProfileString(QStringLiteral("CtlSet"), QStringLiteral("LocalListenPortFlag"),
                                                QStringLiteral("1"), ini);
            platform::WritePrivateProfileString(QStringLiteral("CtlSet"), QStringLiteral("LocalUDPort"),
                                                QString::number(port), ini);
            platform::WritePrivateProfileString(QStringLiteral("CtlSet"), QStringLiteral("AlarmLinkProtocal"),
                                                QStringLiteral("3"), ini);
            platform::WritePrivateProfileString(QStringLiteral("CtlSet"), QStringLiteral("AlarmBindAddress"),
                                                QStringLiteral("127.0.0.1"), ini);
            platform::DropProfileCache();
        });
        m_frame->OpenCommunicationSettings();

        const tagSceneGroup header = testsupport::WallSceneHeader(kSceneIndex + 1);
        tagSceneWindow stored;
        stored.nPos = kCalled;
        stored.signalsource = 2;
        stored.mediatype = 2;
        stored.x0 = stored.x1 = 2;
        stored.y0 = stored.y1 = 1;
        ASSERT_NE(CSceneStore::GetInstance()->SaveSceneGroup(2, 1, header, {stored}), 0);

        QTcpSocket peer;
        bool connected = false;
        for (int tries = 0; tries < 50 && !connected; ++tries) {
            peer.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
            connected = peer.waitForConnected(2000);
            if (!connected) {
                peer.abort();
                QTest::qWait(100);
            }
        }
        ASSERT_TRUE(connected) << "the service does not listen";
        peer.write(QStringLiteral("<CALL,%1,1>").arg(kSceneIndex).toLatin1());
        QByteArray reply;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                reply += peer.readAll();
                return reply.endsWith("\r\n");
            },
            kWaitMs));
        ASSERT_EQ(reply, QByteArray("<OK>\r\n"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto& shown = Wall().m_wall.windows[0];
                return Wall().m_wall.GroupShown(0).Index() == 1 && shown.size() == 1 && shown.front().nPos == kCalled;
            },
            kWaitMs))
            << "Wall 1 does not show group 2";
        peer.abort();
    }
};

TEST_F(matrixEdgeDragSends, TheProcessorHoldsTheScreensTheWallDrawsAndTheLabelReadsThem)
{
    ASSERT_EQ(g_nProcessorType, 2);
    ASSERT_EQ(Held(kTop), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(Drawn(kTop), Held(kTop));
    const CRect wall = Wall().m_wall.geometry[0].rcWall;
    const int width = ScreenWidth();
    struct Case {
        const char* what;
        int pos;
        std::function<int(const CRect&)> to;  // where the right edge is let go, from the window's rectangle
        std::vector<int> held;
    };
    const Case cases[] = {
        // Over two screens exactly: the drawn rectangle is whole screens already.
        {"one screen width, ending on a screen border", kTop, [&](const CRect& rc) { return rc.right + width; },
         {0, 0, 1, 0}},
        {"half a screen on, ending inside the third screen", kTop,
         [&](const CRect& rc) { return rc.right + width / 2; }, {0, 0, 2, 0}},
        {"two screen widths, ending on the wall's edge", kBottom, [&](const CRect&) { return wall.right; },
         {0, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Choose(c.pos));
        const int moves = Moves();
        DragRightEdgeTo(c.pos, c.to(Window(c.pos).rcWindow));
        EXPECT_EQ(Drawn(c.pos), c.held);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "nothing sent";
        EXPECT_EQ(Held(c.pos), c.held);
        EXPECT_EQ(PlaceLabels(c.pos), LabelsOf({c.held[0], c.held[1], c.held[2], c.held[3]}));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // The top window, now over the top row, carried by its body onto screen 5.
    const int moves = Moves();
    const CPoint grab = Middle(Window(kTop).rcWindow);
    m_pointer.Drag(WallGlobal(grab), ScreenCentre(5), 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "no move sent";
    EXPECT_EQ(Held(kTop), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Drawn(kTop), Held(kTop));
    EXPECT_EQ(PlaceLabels(kTop), LabelsOf({1, 1, 1, 1}));
}

// An edge let go 1, 7 and 14 pixels past each side of the wall's frame: on Wall 1 showing group 1,
// on Wall 2 (group 2), and on Wall 1 showing group 2 after a peer's call, it is sent as let go on
// the frame, fitted to the whole screens it then covers.
TEST_F(matrixEdgeDragSends, AnEdgeLetGoPastTheFrameIsSentAsLetGoOnIt)
{
    ASSERT_EQ(g_nProcessorType, 2);
    {
        SCOPED_TRACE("Wall 1 showing group 1");
        ASSERT_NO_FATAL_FAILURE(ExpectEdgesLetGoPastTheFrameSent(kLowerRight));
    }
    {
        SCOPED_TRACE("Wall 2");
        ASSERT_NO_FATAL_FAILURE(ChooseWall(1));
        ASSERT_EQ(Drawn(kSecondGroups), Held(kSecondGroups));
        ASSERT_NO_FATAL_FAILURE(ExpectEdgesLetGoPastTheFrameSent(kSecondGroups));
    }
    {
        SCOPED_TRACE("Wall 1 showing group 2");
        ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
        ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
        ASSERT_EQ(m_sim.Window(kCalled)[QStringLiteral("group")].toInt(), 1);
        ASSERT_NO_FATAL_FAILURE(ExpectEdgesLetGoPastTheFrameSent(kCalled));
        EXPECT_EQ(m_sim.Window(kCalled)[QStringLiteral("group")].toInt(), 1) << "sent to another group";
    }
}

// The splicing processor (the demo's own) places windows in wall pixels: the decoder card's window on
// screen 4, its right edge let go 7 pixels past the frame, is held where the wall draws it, its right
// edge on the frame.
TEST_F(matrixEdgeDragSends, SplicingProcessorsEdgeLetGoPastTheFrameIsSentAsBefore)
{
    ASSERT_EQ(g_nProcessorType, 4);
    const tagWallWindow* card = nullptr;
    for (const tagWallWindow& w : Wall().m_wall.windows[0]) {
        if (w.rcWall.left == 0 && w.rcWall.top == 1080)
            card = &w;
    }
    ASSERT_NE(card, nullptr);
    const int pos = card->nPos;
    ASSERT_NO_FATAL_FAILURE(Choose(pos));
    const int moves = Moves();
    LetEdgeGoPast(pos, Side::Right, 7);
    EXPECT_EQ(Window(pos).rcWindow.right, Wall().m_wall.geometry[0].rcWall.right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "nothing sent";
    const CRect& drawn = Window(pos).rcWall;
    EXPECT_EQ(drawn, CRect(0, 1080, 5759, 2159));
    EXPECT_EQ(Held(pos), (std::vector<int>{drawn.left, drawn.top, drawn.right, drawn.bottom}));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
}  // namespace pointertest
