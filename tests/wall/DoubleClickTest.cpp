// The double-click and the right button on the wall view, and the decoder-card cameras put back
// on a window (with the window registry they read).
#include "MouseFixture.h"

#include "app/DialogResult.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/ModifyName.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "cameras/WindowRegistry.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "matrix/ChangeMonitorProp.h"
#include "support/ModalScript.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/WindowDevice.h"
#include "wall/view/OutputChannelContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace walltest {
namespace {

// Calls the view's double-click handler directly with view points, so a test depends on what the
// handler finds under the point and not on event delivery.
class doubleClick : public MouseFixture {
protected:
    void DoubleClick(const CPoint& at) { view.OnLButtonDblClk(0, at); }

    // A bank of one monitor at the rectangle, left or right of panel 0.
    void Bank(bool left, const CRect& rc)
    {
        // The left bank is bank1 and the right one is bank2, matching the bBank1 and bBank2 flags
        // that the tests set in the panel configuration.
        tagMonitorBank& bank = left ? view.m_wall.bank1[0] : view.m_wall.bank2[0];
        tagMonitorProp m;
        m.nNumber = 1;
        m.SetLabel(left ? QStringLiteral("L.1-1") : QStringLiteral("R.1-1"));
        m.rc = rc;
        // Replaces the whole bank, so the monitor is at index 0 whatever the bank held before.
        bank.monitors = {m};
    }
};

class rightButton : public doubleClick {};

// The login settings and the registry are shared by the whole process, so TearDown puts back what
// these tests set there. It clears only the channel cameras; a test that fills vecWallChannels
// empties those lists itself.
class windowRegistry : public doubleClick {
protected:
    void TearDown() override
    {
        theApp.g_PlatformLogin.n3PartyPlatformEnable = 0;
        theApp.g_PlatformLogin.n3PartyPlatformKind = 0;
        CWindowRegistry::GetInstance()->mapChannelCamera.clear();
        doubleClick::TearDown();
    }

    // A window of kind 14, the kind whose cameras RestoreIpCardStreams fills in. The source is the
    // channel number under which the registry holds the cameras.
    tagWallWindow& DecoderWindow(int source)
    {
        tagWallWindow& w = PutWindow({100, 200, 300, 400});
        w.nKind = 14;
        w.nSource = source;
        w.nGroup = 0;
        return w;
    }
};

}  // namespace

TEST_F(doubleClick, AMonitorIsEditedOnlyWhereThePanelHasBothBanks)
{
    // The rectangle spans 0 to 30 across and 200 to 230 down, so the clicks at (10, 210) land on
    // the monitor.
    Bank(true, {0, 200, 30, 230});
    context.panelConfig[0].bBank1 = 1;
    context.panelConfig[0].bBank2 = 0;
    testsupport::ModalScript none;
    DoubleClick({10, 210});
    EXPECT_EQ(none.Done(), 0) << "one bank: no dialog";

    context.panelConfig[0].bBank2 = 1;
    const QString description(300, QLatin1Char('d'));
    testsupport::ModalScript script;
    script.Then<CChangeMonitorProp>([&](CChangeMonitorProp* d) {
        tagMonitorProp p;
        // The current properties are read first, so that the fields not set below go back as the
        // dialog gave them.
        d->GetProp(&p);
        p.nInput = 7;
        p.nOutput = 9;
        p.nMatrix = 2;
        p.SetDescription(description);
        d->SetProp(p);
        d->done(IDOK);
    });
    DoubleClick({10, 210});
    ASSERT_EQ(script.Done(), 1);
    // An accepted edit lands in two places: the store's record under the monitor's number, 1, and
    // the bank's own monitor. Both are checked.
    const auto& left = CSignalSourceStore::GetInstance().GetLeftArray(0);
    ASSERT_TRUE(left.count(1));
    const tagMatrixArrayChannel& rec = left.at(1);
    EXPECT_EQ((std::vector<int>{rec.nInput, rec.nOutput, rec.RelevantMatixIndex}), (std::vector<int>{7, 9, 2}));
    EXPECT_EQ(FixedText(rec.Description).size(), 259) << "cut to its field";
    EXPECT_EQ(view.m_wall.bank1[0].monitors[0].nInput, 7);

    // A cancelled dialog changes nothing.
    testsupport::ModalScript cancel;
    cancel.Then<CChangeMonitorProp>([](CChangeMonitorProp* d) { d->done(IDCANCEL); });
    // The bank now holds 3 while the store still holds 7, so a cancelled dialog that copied either
    // value over the other would be noticed.
    view.m_wall.bank1[0].monitors[0].nInput = 3;
    DoubleClick({10, 210});
    ASSERT_EQ(cancel.Done(), 1);
    EXPECT_EQ(view.m_wall.bank1[0].monitors[0].nInput, 3);
    EXPECT_EQ(CSignalSourceStore::GetInstance().GetLeftArray(0).at(1).nInput, 7);
}

TEST_F(doubleClick, ALockedOrUnselectedWindowIsLeftAloneAndAFullScreenOneOnlyTraced)
{
    const CRect rc{100, 200, 300, 400};
    // In order: a window not selected, one selected but locked, and one selected and unlocked with
    // its full-screen flag set.
    struct {
        int selected, locked, maximum;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    for (const auto& c : cases) {
        Windows().clear();
        tagWallWindow& w = PutWindow(rc, c.selected);
        w.bLocked = c.locked;
        w.bMaximumFlag = c.maximum;
        // A copy, not a reference, because the double-click works on the window itself and the old
        // rectangle is needed afterwards.
        const tagWallWindow before = w;
        DoubleClick({150, 300});
        EXPECT_EQ(Windows()[0].bFillGridFlag, 0);
        EXPECT_EQ(Windows()[0].rcWindow, before.rcWindow);
    }
}

TEST_F(doubleClick, OnTypeThreeOnlyANameInTheTopBandIsRenamed)
{
    context.nProcessorType = 3;
    COutputChannelContext channels;
    channels.nOutputSetting = 3;
    channels.vecSourceChannels = {1, 2};
    channels.mapSourceNames = {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}};
    channels.mapOutputNames = {{1, QStringLiteral("o1")}, {2, QStringLiteral("o2")}, {3, QStringLiteral("o3")}};
    view.SetOutputChannelContext(&channels);
    view.LayoutOutputChannels(0);
    // With the view at its origin, the point's height is also its distance from the visible top,
    // which is what bounds the band: 99 is inside, 100 is outside.
    view.ScrollToPosition({0, 0});

    testsupport::ModalScript none;
    DoubleClick({124, 100});  // column 2's box, 100 pixels below the visible top
    EXPECT_EQ(none.Done(), 0);

    testsupport::ModalScript script;
    script.Then<CModifyName>([](CModifyName* d) {
        d->findChild<QLineEdit*>(QStringLiteral("id1581"))->setText(QString(200, QLatin1Char('n')));
        d->accept();
    });
    DoubleClick({124, 99});
    ASSERT_EQ(script.Done(), 1);
    // The 200 characters typed are cut twice: the channel's name keeps 127, and the laid-out
    // column keeps 31. Output 2 is key 2 in the map but index 1 among the columns.
    EXPECT_EQ(channels.mapOutputNames[2], QString(127, QLatin1Char('n')));
    EXPECT_EQ(FixedText(view.m_outputChannels.outputColumns[1].szName), QString(31, QLatin1Char('n')));
    // The context is a local of this test, so the view is made to let go of it before it is
    // destroyed.
    view.SetOutputChannelContext(nullptr);
}

TEST_F(rightButton, ThePressPointIsKeptAndOnlyAReleaseBelowY80ReLaysTheChannels)
{
    view.OnRButtonDown(0, {30, 40});
    const CPoint scroll = view.GetScrollPosition();
    // The point is kept in scrolled coordinates: the view point plus the scroll position.
    EXPECT_EQ(g_ptRButtonDown, (CPoint{30 + scroll.x, 40 + scroll.y}));

    context.nProcessorType = 3;
    COutputChannelContext channels;
    channels.nOutputSetting = 2;
    channels.vecSourceChannels = {1, 2};
    channels.mapSourceNames = {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}};
    channels.mapOutputNames = {{1, QStringLiteral("o1")}, {2, QStringLiteral("o2")}};
    view.SetOutputChannelContext(&channels);
    view.LayoutOutputChannels(0);
    // Changing the setting alone moves nothing; x2 changes only when a release lays the channels
    // out again. That makes x2 the sign of a re-lay: with 5 it becomes 100 + 120 - 12 = 208.
    channels.nOutputSetting = 5;  // the lines grow on the next re-lay
    const float before = view.m_outputChannels.inputRows[0].x2;
    view.OnRButtonUp(0, {10, 80});
    EXPECT_EQ(view.m_outputChannels.inputRows[0].x2, before);
    view.OnRButtonUp(0, {10, 81});
    EXPECT_EQ(view.m_outputChannels.inputRows[0].x2, 100.0f + 24 * 5 - 12);
    view.SetOutputChannelContext(nullptr);
}

TEST_F(windowRegistry, AMebellWindowGetsItsFirstFourPicturesOnly)
{
    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    theApp.g_PlatformLogin.n3PartyPlatformKind = 3;
    CWindowRegistry& registry = *CWindowRegistry::GetInstance();
    // Nine pictures are registered, cameras 100 to 108, so the cells left at -1 are due to the
    // limit of four and not to missing cameras.
    for (int p = 0; p < 9; ++p)
        registry.SetChannelCamera(6, p, 100 + p);
    tagWallWindow& w = DecoderWindow(6);
    view.RestoreIpCardStreams(&w, nullptr);
    const tagWallWindow& got = Windows()[0];
    EXPECT_EQ(std::vector<int>(got.nCellCamera, got.nCellCamera + 9),
              (std::vector<int>{100, 101, 102, 103, -1, -1, -1, -1, -1}));

    // Another kind of window is not touched.
    tagWallWindow& plain = PutWindow({400, 200, 500, 300});
    // The same source as the decoder window, so cameras are registered for it and its kind is what
    // keeps them out.
    plain.nSource = 6;
    view.RestoreIpCardStreams(&plain, nullptr);
    EXPECT_EQ(Windows()[1].nCellCamera[0], -1);
}

TEST_F(windowRegistry, WithAFrameOnTypeFourTheWindowKeepsItsCells)
{
    CMainFrame frame;
    tagWallWindow& w = DecoderWindow(5);
    // The empty cell between two filled ones shows that cells keep their places and are not closed
    // up.
    w.nCellCamera[0] = 41;
    w.nCellCamera[1] = -1;
    w.nCellCamera[2] = 43;
    view.RestoreIpCardStreams(&w, &frame);
    const tagWallWindow& got = Windows()[0];
    EXPECT_EQ(std::vector<int>(got.nCellCamera, got.nCellCamera + 4), (std::vector<int>{41, -1, 43, -1}));
}

TEST_F(windowRegistry, AWallOutsideZeroToThreeChangesNoList)
{
    CWindowRegistry& registry = *CWindowRegistry::GetInstance();
    // Both entries of each list match the 7 passed below, and their channels add up to 3 + 4 = 7
    // as long as neither is released.
    for (auto& list : registry.vecWallChannels)
        list = {{7, 3}, {7, 4}};
    registry.ReleaseDecoderChannel(7, 6);
    registry.ReleaseDecoderChannel(7, -1);
    for (const auto& list : registry.vecWallChannels)
        EXPECT_EQ(list[0].nChannel + list[1].nChannel, 7);
    registry.ReleaseDecoderChannel(7, 2);
    // A sum of -2 means both matching entries were set to -1, not just the first, and that they
    // stay in the list.
    EXPECT_EQ(registry.vecWallChannels[2][0].nChannel + registry.vecWallChannels[2][1].nChannel, -2);
    for (auto& list : registry.vecWallChannels)
        list.clear();
}

// The simulated processor of a 3 x 2 wall, linked for the length of a test, windows sent to it.
class SimulatedWall {
public:
    // Any step that fails leaves the handle unset, so a test must check Linked() before it uses
    // the wall. The scenario has to be written before the simulator starts, and the port is known
    // only after that.
    explicit SimulatedWall(const testsupport::TempFolder& folder)
    {
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        if (!folder.Write(QStringLiteral("scenario.json"), R"({"processor": {"machine": "dual_mode",
            "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1}],
            "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": []}]}})") ||
            !sim.Start(folder.File(QStringLiteral("scenario.json"))))
            return;
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = sim.Port();
        long handle = 0;
        if (HT_Connect(&address, &handle, 1))
            g_lDeviceHandle = handle;
    }
    // The library is shut down while the simulator still runs, since the member sim is destroyed
    // only after this body.
    ~SimulatedWall()
    {
        HT_Uninitialize();
        g_lDeviceHandle = 0;
        contrl::SetTimeouts(contrl::Timeouts());
    }
    bool Linked() const { return g_lDeviceHandle != 0; }

    // The window's rectangle as the simulator holds it: left, top, right, bottom, with the last
    // two inclusive. It is empty if the reply has no such array.
    std::vector<int> DeviceRect(int id)
    {
        std::vector<int> rc;
        for (const QJsonValue& v : sim.Window(id).value(QStringLiteral("rect")).toArray())
            rc.push_back(v.toInt());
        return rc;
    }

    testsupport::SimProcess sim;
    CProcessorWindowDevice device;
};

TEST_F(doubleClick, ASelectedWindowIsMaximisedInItsUnitAndRestoredByASecondOneOnTheProcessor)
{
    testsupport::TempFolder folder;
    SimulatedWall wall(folder);
    ASSERT_TRUE(wall.Linked());
    UseDevice(&wall.device);
    Drag({200, 200}, {300, 300}, {{250, 250}});
    ASSERT_EQ(Windows().size(), 1u);
    // The window's number in the view is also its id on the processor, which is how both sides are
    // compared.
    const int id = Windows()[0].nPos;
    Windows()[0].bSelected = 1;
    const std::vector<int> drawn = wall.DeviceRect(id);
    // Without this check, two empty answers would pass as equal in the last comparison.
    ASSERT_EQ(drawn.size(), 4u);

    DoubleClick({250, 250});
    EXPECT_EQ(Windows()[0].bFillGridFlag, 1);
    EXPECT_EQ(wall.DeviceRect(id), (std::vector<int>{0, 0, 1919, 1079})) << "the screen the window lies in";

    // The restored rectangle is compared with the one read back before the first double-click, so
    // any rounding between view and processor coordinates is already in both.
    DoubleClick({250, 250});
    EXPECT_EQ(Windows()[0].bFillGridFlag, 0);
    EXPECT_EQ(wall.DeviceRect(id), drawn);
}

}  // namespace walltest
