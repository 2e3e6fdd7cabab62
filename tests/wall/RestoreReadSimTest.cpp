// Windows the connect read from the processor, restored: after a Full Screen, after a maximise
// and by the Restore command alone, through the window menu and the caption buttons, on the
// splicing processor (wall pixels) and on the simulated matrix (whole screens). The processor
// keeps each window where the connect found it and the wall shows what it lists; a Restore with
// no place to go back to sends nothing; a scene saved right after the connect holds the places
// read, not zeros.

#include "link/ConnectFixture.h"
#include "scenes/SceneStore.h"
#include "wall/view/DeviceWindowRect.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <vector>

namespace restorereadsimtest {

// Two windows on a 3 x 2 wall of 1920 x 1080 screens without gaps, neither on the first screen
// (where a restore to nothing would put them on the simulated matrix) nor on the top-right one
// (where the caption buttons of a window made full screen lie).
const QByteArray kSplicingScenario =
    R"({"processor": {"machine": "dual_mode", "models": {"ostrel": 1},
        "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1},
                       {"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
        "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0,
          "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "height": 1080,
                         "width": 1920},
          "windows": [{"id": 0, "card": 1, "channel": 1, "rect": [1920, 0, 3839, 1079]},
                      {"id": 1, "card": 3, "channel": 1, "rect": [700, 1180, 2599, 2059]}]}]}})";
const QByteArray kMatrixScenario =
    R"({"processor": {"machine": "sim_matrix",
        "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1},
                       {"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
        "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2,
          "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "height": 1080,
                         "width": 1920},
          "windows": [{"id": 0, "card": 1, "channel": 1, "rect": [1, 0, 1, 0]},
                      {"id": 1, "card": 3, "channel": 1, "rect": [0, 1, 1, 1]}]}]}})";

// One window as the processor lists it and as the wall keeps it: number, input, the rectangle
// the processor places it by (whole screens on the simulated matrix, wall pixels otherwise) and
// its wall-pixel rectangle.
struct Placed {
    int nId = 0;
    int nInput = 0;
    CRect rc;
    CRect wall;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << "window " << p.nId << " input " << p.nInput << " (" << p.rc.left << "," << p.rc.top << ","
               << p.rc.right << "," << p.rc.bottom << ") wall (" << p.wall.left << "," << p.wall.top << ","
               << p.wall.right << "," << p.wall.bottom << ")";
}

class restoreReadWindows : public ConnectViewTest {
protected:
    // Connects a frame of its own to the processor of `type` with the two windows, as the
    // scenario has them; the wall as it stands right after is kept in m_read.
    void ConnectTo(int type)
    {
        if (m_bConnected) {
            // The frames keep the notice handler of the one before them: the old one goes first.
            m_frame->SetActiveView(nullptr);
            m_view.reset();
            SetMainWindow(nullptr);
            m_frame.reset();
            m_frame = std::make_unique<CMainFrame>();
            SetMainWindow(m_frame.get());
            m_view = std::make_unique<CFrameWallView>();
            m_frame->SetActiveView(m_view.get());
            for (tagPanelConfig& record : m_frame->m_PanelConfig)
                record.nLogSub = 2;
        }
        m_bConnected = true;
        LoadScenario(type == 2 ? kMatrixScenario : kSplicingScenario);
        UseSimController(type);
        ASSERT_EQ(ShowWallAndConnect(), 1);
        ASSERT_EQ(g_nProcessorType, type);
        m_read = Wall();
        ASSERT_EQ(m_read.size(), 2u);
        ASSERT_EQ(Listed(), m_read);
        m_readView.clear();
        for (const tagWallWindow& w : Windows())
            m_readView[w.nPos] = w.rcWindow;
    }

    std::vector<tagWallWindow>& Windows() { return m_view->m_wall.windows[0]; }

    // What the processor lists for group 0, bottom first.
    std::vector<Placed> Listed()
    {
        const tagPanelConfig& cfg = m_frame->m_PanelConfig[0];
        std::vector<Placed> out;
        for (const QJsonValue& v : m_sim.Windows(0)) {
            const QJsonObject w = v.toObject();
            const QJsonArray r = w.value(QStringLiteral("rect")).toArray();
            const CRect rc(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
            const CRect wall = g_nProcessorType == 2 ? ScreensToWallRect(cfg, rc) : rc;
            out.push_back({w.value(QStringLiteral("id")).toInt(), w.value(QStringLiteral("card")).toInt(), rc, wall});
        }
        return out;
    }
    // The same of the wall's panel 0.
    std::vector<Placed> Wall()
    {
        std::vector<Placed> out;
        for (const tagWallWindow& w : Windows()) {
            const CRect rc = g_nProcessorType == 2 ? CRect(w.unitSpan[0], w.unitSpan[1], w.unitSpan[2], w.unitSpan[3])
                                                   : w.rcWall;
            out.push_back({w.nPos, w.nSource, rc, w.rcWall});
        }
        return out;
    }

    tagWallWindow& Select(int nPos)
    {
        tagWallWindow* found = nullptr;
        for (tagWallWindow& w : Windows()) {
            w.bSelected = w.nPos == nPos ? 1 : 0;
            if (w.nPos == nPos)
                found = &w;
        }
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // A click on the middle of a caption button of window nPos (a rectangle of the view).
    void ClickButton(int nPos, CRect tagWallWindow::*button)
    {
        const CRect rc = Select(nPos).*button;
        const CPoint scroll = m_view->GetScrollPosition();
        const QPoint at((rc.left + rc.right) / 2 - scroll.x, (rc.top + rc.bottom) / 2 - scroll.y);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }

    // Each road on each window, right after a connect: afterwards the processor still has every
    // window where the connect found it, the wall equals its list and the view draws the window
    // where the connect drew it; `sends` moves went to the processor on the way.
    void RestoreOnEveryRoad(int type)
    {
        struct Road {
            const char* name;
            std::function<void(int)> run;
            int sends;
        };
        std::vector<Road> roads = {
            {"Full Screen, then Restore, from the window menu",
             [this](int n) {
                 Select(n);
                 m_view->OnFullScreen();
                 m_view->OnRestoreWindow();
             },
             2},
            {"Full Screen, then Restore, by the caption buttons",
             [this](int n) {
                 ClickButton(n, &tagWallWindow::rcBtnFull);
                 ClickButton(n, &tagWallWindow::rcBtnRestore);
             },
             2},
            // Only the simulated matrix restores a window that is neither filled nor full screen.
            {"Restore alone, from the window menu",
             [this](int n) {
                 Select(n);
                 m_view->OnRestoreWindow();
             },
             type == 2 ? 1 : 0},
            {"Restore alone, by the caption button", [this](int n) { ClickButton(n, &tagWallWindow::rcBtnRestore); },
             type == 2 ? 1 : 0},
        };
        if (type == 4) {
            roads.push_back({"maximise, then Restore, from the window menu",
                             [this](int n) {
                                 Select(n);
                                 m_view->OnMaximizeInUnit();
                                 m_view->OnRestoreWindow();
                             },
                             2});
        }
        for (const Road& road : roads) {
            for (const int nPos : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << road.name << ", window " << nPos);
                ASSERT_NO_FATAL_FAILURE(ConnectTo(type));
                ASSERT_TRUE(m_sim.ResetCalls());
                road.run(nPos);
                EXPECT_EQ(Moves(), road.sends);
                EXPECT_EQ(Listed(), m_read);
                EXPECT_EQ(Wall(), Listed());
                for (const tagWallWindow& w : Windows()) {
                    EXPECT_EQ(w.bMaximumFlag, 0) << w.nPos;
                    EXPECT_EQ(w.rcWindow, m_readView[w.nPos]) << w.nPos;
                }
            }
        }
    }

    bool m_bConnected = false;
    std::vector<Placed> m_read;
    std::map<int, CRect> m_readView;
};

TEST_F(restoreReadWindows, TheSplicingProcessorKeepsEachWindowWhereTheConnectFoundIt)
{
    RestoreOnEveryRoad(4);
}

TEST_F(restoreReadWindows, TheSimulatedMatrixKeepsEachWindowOnTheScreensTheConnectFound)
{
    RestoreOnEveryRoad(2);
}

// A saved place that is no window on the wall, as a window never given one would have:
// restoring it changes nothing on the wall or the processor, and the daily log says why.
TEST_F(restoreReadWindows, ARestoreWithNoPlaceToGoBackToChangesNothing)
{
    struct Case {
        const char* name;
        int type;
        std::function<void(tagWallWindow&)> damage;
    };
    const Case cases[] = {
        {"never saved", 4, [](tagWallWindow& w) { w.rcWallSaved = CRect{}; }},
        {"inverted", 4, [](tagWallWindow& w) { w.rcWallSaved = {3839, 0, 1920, 1079}; }},
        {"no device block", 2, [](tagWallWindow& w) { w.bDevSaved = 0; }},
        {"screens off the grid", 2, [](tagWallWindow& w) { w.devSaved[6] = 3; }},
    };
    int connected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (connected != c.type) {
            connected = c.type;
            ASSERT_NO_FATAL_FAILURE(ConnectTo(c.type));
        }
        tagWallWindow& w = Select(0);
        // On the splicing processor only a filled or full-screen window has a place to restore.
        w.bMaximumFlag = c.type == 4 ? 1 : 0;
        c.damage(w);
        const tagWallWindow before = w;
        ASSERT_TRUE(m_sim.ResetCalls());
        const int logged = LogText().count(QStringLiteral("没有可还原的位置"));

        ClickButton(0, &tagWallWindow::rcBtnRestore);
        m_view->OnRestoreWindow();

        EXPECT_EQ(Moves(), 0);
        EXPECT_EQ(Listed(), m_read);
        const tagWallWindow& after = Windows()[0];
        EXPECT_EQ(after.rcWindow, before.rcWindow);
        EXPECT_EQ(after.rcWall, before.rcWall);
        EXPECT_EQ(std::vector<int>(std::begin(after.unitSpan), std::end(after.unitSpan)),
                  std::vector<int>(std::begin(before.unitSpan), std::end(before.unitSpan)));
        EXPECT_EQ(LogText().count(QStringLiteral("没有可还原的位置")), logged + 2);
        Windows()[0].bMaximumFlag = 0;
    }
}

// Scene files keep a window's wall rectangle, and as its second rectangle the screens it covers:
// saved right after the connect, both are the places the processor listed.
TEST_F(restoreReadWindows, ASceneSavedRightAfterTheConnectHoldsThePlacesRead)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo(2));
    ASSERT_EQ(m_frame->SaveGroupScene(0, 5, QStringLiteral("five"), 2), 1);

    tagSceneGroup header;
    header.no = 5;
    std::vector<tagSceneWindow> stored;
    ASSERT_NE(CSceneStore::GetInstance()->GetSceneGroup(0, &header, &stored), 0);
    std::vector<Placed> kept;
    for (const tagSceneWindow& s : stored) {
        kept.push_back({s.nPos, s.signalsource, CRect(s.x0, s.y0, s.x1, s.y1),
                        CRect(s.RealDataLeft, s.RealDataTop, s.RealDataRight, s.RealDataBottom)});
    }
    EXPECT_EQ(kept, m_read);
}

}  // namespace restorereadsimtest
