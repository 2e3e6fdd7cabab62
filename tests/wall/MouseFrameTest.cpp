// The program's own path from the navigation bar to the processor: after a connect the frame's
// source tree lists the processor's inputs, and a band the operator draws on the wall opens a
// window of the input picked in that tree on the simulated processor.

#include "link/ConnectFixture.h"
#include "sources/SignalSourceTree.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

const QByteArray kScenario =
    R"({"processor": {"machine": "dual_mode", "models": {"ostrel": 1},
        "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1},
                       {"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1},
                       {"slot": 13, "name": "Spare", "type": 13, "valid": 1, "mask": 0}],
        "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0,
          "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                         "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                         "hPolarity": 1, "vPolarity": 1},
          "windows": []}]}})";

const QByteArray kNames = R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT>
    <Controller id="1" name="Hall A">
        <SignalSourceListName>
            <channel id="1"><main>Desk PC</main></channel>
            <channel id="2"><main>Lobby camera</main></channel>
            <channel id="13"><main>Spare</main></channel>
        </SignalSourceListName>
    </Controller>
</ROOT>
)";

constexpr uint kNavigationBarId = 32975;

class mouse_frame : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"), kNames));
        // The names as the frame loads them with the controller's configuration.
        ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
        ASSERT_TRUE(m_frame->m_wndNavigationBar.Create(QStringLiteral("Shortcuts"), m_frame.get(),
                                                       QRect(0, 0, 280, 280), kNavigationBarId));
        g_nLastSourceId = 0;
    }
    void TearDown() override
    {
        g_nLastSourceId = 0;
        ConnectViewTest::TearDown();
    }

    CSignalSourceTree& Tree() { return m_frame->m_wndNavigationBar.m_wndSourceTree; }

    // The wall's rectangle in the viewport's coordinates.
    CRect WallOnScreen() const
    {
        const CRect wall = m_view->m_wall.geometry[0].rcWall;
        const CPoint scroll = m_view->GetScrollPosition();
        return {wall.left - scroll.x, wall.top - scroll.y, wall.right - scroll.x, wall.bottom - scroll.y};
    }

    void Drag(const QPoint& from, const QPoint& to)
    {
        QWidget* vp = m_view->viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(vp, (from + to) / 2);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
    }
};

}  // namespace

TEST_F(mouse_frame, ABandOpensTheInputPickedInTheFramesSourceTree)
{
    LoadScenario(kScenario);
    UseSimController(4);
    // Input 2 can show its left half.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Config/SignalMode.ini"),
                               "[2]\r\n5=LeftHalf ,0,960,0,1080\r\n"));
    ASSERT_EQ(ShowWallAndConnect(), 1);

    // The tree lists the processor's named inputs under the controller's name.
    const QTreeWidgetItem* root = Tree().RootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("Hall A"));
    std::vector<std::pair<QString, uint32_t>> inputs;
    for (int i = 0; i < root->childCount(); ++i)
        inputs.emplace_back(root->child(i)->text(0), CSignalSourceTree::ItemData(root->child(i)));
    EXPECT_EQ(inputs, (std::vector<std::pair<QString, uint32_t>>{
                          {"Desk PC", 0x0100}, {"Lobby camera", 0x0200}, {"Spare", 0x0D00}}));
    ASSERT_EQ(root->child(1)->childCount(), 1);
    EXPECT_EQ(root->child(1)->child(0)->text(0), QStringLiteral("LeftHalf"));

    const CRect wall = WallOnScreen();
    ASSERT_GT(wall.Width(), 1000);
    ASSERT_GT(wall.Height(), 100);
    const QPoint start(wall.left + 20, wall.top + 20);

    struct Case {
        uint32_t picked;       // the tree node the operator picks
        int opened;            // windows on the processor afterwards
        int card;              // the input of the last one
        std::vector<int> cut;  // its cut (x, width, y, height); empty: not looked at
    };
    const Case cases[] = {
        {0x0200, 1, 2, {}},
        {0x0D00, 1, 2, {}},  // an input of type 13 is never put on the wall
        {0x0100, 2, 1, {}},
        {CSignalSourceTree::kRootBase + 1, 2, 1, {}},  // the root is no input
        {0x0205, 3, 2, {0, 960, 0, 1080}},             // a cut mode of input 2
    };
    int step = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(Tree().SelectItemByData(c.picked));
        const QPoint from = start + QPoint(200 * step, 0);
        Drag(from, from + QPoint(160, 50));
        const QJsonArray windows = m_sim.Windows(0);
        ASSERT_EQ(windows.size(), c.opened) << step;
        EXPECT_EQ(windows.last().toObject().value("card").toInt(), c.card) << step;
        if (!c.cut.empty()) {
            std::vector<int> cut;
            for (const QJsonValue& v : windows.last().toObject().value("cut").toArray())
                cut.push_back(v.toInt());
            EXPECT_EQ(cut, c.cut) << step;
        }
        ASSERT_EQ(m_view->m_wall.windows[0].size(), static_cast<size_t>(c.opened)) << step;
        EXPECT_EQ(m_view->m_wall.windows[0].back().nSource, c.card) << step;
        ++step;
    }
}
