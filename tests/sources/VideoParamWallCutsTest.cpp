// The input video page's way to the wall: the source tree hands the page a call that reaches the
// frame's wall view, which sends the processor the cut of every window of the input again for
// the input's new picture size.
#include "link/ConnectFixture.h"

#include "settings/NVPParaAdjust.h"
#include "sources/SignalSourceTree.h"
#include "support/ModalScript.h"
#include "wall/view/ExampleView.h"

#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <map>

namespace {

// Input 3 is a card of type 9 showing in two windows, the whole picture and its lower right
// quarter; input 1 in a third window.
const QByteArray kWall = R"({"processor": {"machine": "dual_mode", "models": {"ostrel": 1},
    "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1},
                   {"slot": 3, "name": "VGA-3", "type": 9, "valid": 1, "mask": 1}],
    "groups": [{"group": 0, "enabled": 1, "cols": 2, "rows": 2, "gapH": 0, "gapV": 0,
      "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                     "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                     "hPolarity": 1, "vPolarity": 1},
      "windows": [{"id": 1, "card": 3, "channel": 0, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
                  {"id": 2, "card": 3, "channel": 4, "cut": [960, 960, 540, 540], "rect": [1920, 0, 3839, 1079]},
                  {"id": 3, "card": 1, "channel": 0, "cut": [0, 1920, 0, 1080], "rect": [0, 1080, 1919, 2159]}]}]}})";

// x, width, y, height.
using Cut = std::array<int, 4>;

class videoParamWallCuts : public ConnectViewTest {
protected:
    // The frame connected with its wall view laid out and its source tree filled.
    void ConnectWithWall()
    {
        LoadScenario(kWall);
        UseSimController(4);
        m_frame->m_strControllerDir = CMainFrame::ControllerDir(1);
        // The tree lists named inputs only.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"),
                                   R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT><Controller id="1" name="Hall A"><SignalSourceListName>
<channel id="1"><main>Desk PC</main></channel><channel id="3"><main>Lectern</main></channel>
</SignalSourceListName></Controller></ROOT>
)"));
        ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
        // Every input's cut modes: its four quarters.
        m_frame->LoadSignalModes(1);
        ASSERT_TRUE(m_frame->m_wndNavigationBar.Create(QStringLiteral("Shortcuts"), m_frame.get(),
                                                       QRect(0, 0, 280, 600), 32975));
        ASSERT_EQ(ShowWallAndConnect(), 1);
        ASSERT_EQ(m_view->m_wall.windows[0].size(), 3u);
        // Window 2 shows the input as the operator dropped its fourth quarter.
        tagWallWindow* quarter = m_view->m_wall.FindWindow(2, 0);
        ASSERT_TRUE(quarter);
        quarter->nCutMode = 4;
    }

    CSignalSourceTree& Tree() { return m_frame->m_wndNavigationBar.m_wndSourceTree; }

    // The cut the simulated processor holds for each window of group 0.
    std::map<int, Cut> Cuts()
    {
        std::map<int, Cut> cuts;
        for (const QJsonValue& w : m_sim.Windows(0)) {
            const QJsonArray cut = w.toObject().value("cut").toArray();
            cuts[w.toObject().value("id").toInt()] = {cut[0].toInt(), cut[1].toInt(), cut[2].toInt(), cut[3].toInt()};
        }
        return cuts;
    }

    // The operator opens the input's video page; the page, as it does once the processor has
    // read back the input's new size, calls the door it was given, then is closed.
    int OpenPageThatReports(int height, int width)
    {
        testsupport::ModalScript script;
        script.Then<CNVPParaAdjust>([height, width](CNVPParaAdjust* page) {
            EXPECT_TRUE(page->ResendInputCuts);
            if (page->ResendInputCuts)
                page->ResendInputCuts(page->nChannel, height, width);
            page->reject();
        });
        Tree().OnCommand(CSignalSourceTree::ID_VIDEO_PARAMETERS);
        return script.Done();
    }
};

TEST_F(videoParamWallCuts, ANewSizeOfAnInputResendsTheCutOfEachOfItsWindows)
{
    ConnectWithWall();
    ASSERT_TRUE(Tree().SelectItemByData(0x0300));
    ASSERT_EQ(OpenPageThatReports(720, 1280), 1);
    std::map<int, Cut> cuts = Cuts();
    // Without a cut mode the whole picture; by the fourth quarter its lower right quarter.
    EXPECT_EQ(cuts[1], (Cut{0, 1280, 0, 720}));
    EXPECT_EQ(cuts[2], (Cut{640, 640, 360, 360}));
    // Another input's window is left alone.
    EXPECT_EQ(cuts[3], (Cut{0, 1920, 0, 1080}));
}

TEST_F(videoParamWallCuts, WithoutAWallViewTheDoorDoesNothing)
{
    ConnectWithWall();
    ASSERT_TRUE(Tree().SelectItemByData(0x0300));
    const std::map<int, Cut> before = Cuts();
    m_frame->SetActiveView(nullptr);
    ASSERT_EQ(m_frame->GetWallView(), nullptr);
    ASSERT_EQ(OpenPageThatReports(720, 1280), 1);
    EXPECT_EQ(Cuts(), before);
}

}  // namespace
