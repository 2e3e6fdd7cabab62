// Window commands on a processor held by the simulator: raising, lowering, closing, closing all,
// sending a moved window, the properties dialog, and which calls each panel mode lets through.
#include "CommandsFixture.h"

#include "app/DialogResult.h"
#include "support/ModalScript.h"
#include "wall/commands/WindowProp.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <tuple>

using namespace walltest;

namespace {

// A splicing processor: group 0 of 3 x 2 screens with a gap of 10 between columns holding
// windows 0, 1, 2 (bottom first), group 1 of 2 x 1 screens holding window 200.
class device : public CommandsFixture {
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        StartProcessor("dual_mode", {Group(0, 3, 2, 10, 0,
                                           {{0, 1, {0, 0, 1919, 1079}},
                                            {1, 1, {1930, 0, 3849, 1079}},
                                            {2, 3, {0, 1080, 1919, 2159}}}),
                                     Group(1, 2, 1, 0, 0, {{200, 1, {0, 0, 1919, 1079}}})});
        UsePanel(0, 3, 2, 10);
        UsePanel(1, 2, 1);
        AddWindow(0, {0, 0, 1919, 1079});
        AddWindow(1, {1920, 0, 3839, 1079});
        AddWindow(2, {0, 1080, 1919, 2159}, 0, 3);
        AddWindow(200, {0, 0, 1919, 1079}, 1);
        ASSERT_TRUE(m_sim.ResetCalls());
    }

    const tagWallWindow& Item(int index, int panel = 0) const { return view.m_wall.windows[panel][index]; }
};

}  // namespace

TEST_F(device, RaisingAndLoweringReorderTheGroupOnTheProcessor)
{
    EXPECT_EQ(view.BringWindowToTop(Item(0)), 1);
    EXPECT_EQ(DeviceWindows(0), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(view.SendWindowToBottom(Item(2)), 1);
    EXPECT_EQ(DeviceWindows(0), (std::vector<int>{2, 1, 0}));
    // The view's order is the caller's business.
    EXPECT_EQ(ViewWindows(0), (std::vector<int>{0, 1, 2}));
}

TEST_F(device, ClosingOneWindowLeavesTheItemToTheCallerAndClosingAllEmptiesTheGroup)
{
    EXPECT_EQ(view.CloseWindowOnDevice(1), 1);
    EXPECT_EQ(DeviceWindows(0), (std::vector<int>{0, 2}));
    EXPECT_EQ(ViewWindows(0), (std::vector<int>{0, 1, 2}));

    EXPECT_EQ(view.CloseAllWindowsOnDevice(), 1);
    EXPECT_TRUE(DeviceWindows(0).empty());
    EXPECT_EQ(DeviceWindows(1), (std::vector<int>{200}));
}

TEST_F(device, AMovedWindowIsSentWithTheGapsAndNoNegativeLeftEdge)
{
    // view rectangle, what the processor gets
    const std::vector<std::tuple<CRect, CRect>> rows = {
        {{1920, 1080, 5759, 2159}, {1930, 1080, 5779, 2159}},
        {{-5, 0, 1919, 1079}, {0, 0, 1919, 1079}},
        {{100, 200, 2000, 900}, {100, 200, 2010, 900}},
    };
    for (const auto& [wall, sent] : rows) {
        view.m_wall.windows[0][1].rcWall = wall;
        view.ModifyWindowOnDevice(1);
        EXPECT_EQ(DeviceRect(1), sent) << wall.left << "," << wall.top;
    }
}

// Which processor-library calls each command makes by processor type and panel mode: the
// commands on the current panel test its mode, raising and lowering the mode of the window's own
// panel, and only processor types 2 and 4 open windows.
TEST_F(device, ModesAndProcessorTypesDecideWhichCallsAreMade)
{
    struct Row {
        const char* name;
        int type;
        int currentMode;
        int ownMode;  // of panel 1, the panel of the window raised
        std::function<int(CExampleView&)> command;
        const char* call;
        int calls;
    };
    const auto raise = [this](CExampleView& v) { return v.BringWindowToTop(Item(0, 1)); };
    const auto lower = [this](CExampleView& v) { return v.SendWindowToBottom(Item(0, 1)); };
    const auto close = [](CExampleView& v) { return v.CloseWindowOnDevice(0); };
    const auto closeAll = [](CExampleView& v) { return v.CloseAllWindowsOnDevice(); };
    const auto modify = [](CExampleView& v) {
        v.ModifyWindowOnDevice(0);
        return 1;
    };
    const auto modifyOutside = [](CExampleView& v) {
        v.ModifyWindowOnDevice(3);
        return 1;
    };
    const auto closeOutside = [](CExampleView& v) { return v.CloseWindowOnDevice(-1); };
    const std::vector<Row> rows = {
        {"close, window mode", 4, 0, 0, close, "HT_ShutDownWindow", 1},
        {"close, design mode", 4, 4, 0, close, "HT_ShutDownWindow", 0},
        {"close, type 0", 0, 0, 0, close, "HT_ShutDownWindow", 0},
        {"close all, design mode", 4, 4, 0, closeAll, "HT_ResetAllWindows", 0},
        {"close all, type 3", 3, 0, 0, closeAll, "HT_ResetAllWindows", 0},
        {"modify, design mode", 4, 4, 0, modify, "HT_MoveWindowEx", 0},
        {"modify, type 0", 0, 0, 0, modify, "HT_MoveWindowEx", 0},
        {"raise, own panel in design mode", 4, 0, 4, raise, "HT_TorbWindow", 0},
        {"raise, own panel in window mode", 4, 4, 0, raise, "HT_TorbWindow", 1},
        {"lower, own panel in window mode", 4, 4, 0, lower, "HT_TorbWindow", 1},
        {"lower, type 0", 0, 0, 0, lower, "HT_TorbWindow", 0},
        {"modify, position outside the list", 4, 0, 0, modifyOutside, "HT_MoveWindowEx", 0},
        {"close, position outside the list", 4, 0, 0, closeOutside, "HT_ShutDownWindow", 0},
    };
    for (const Row& row : rows) {
        context.nProcessorType = row.type;
        context.panelMode[0] = row.currentMode;
        context.panelMode[1] = row.ownMode;
        ASSERT_TRUE(m_sim.ResetCalls());
        EXPECT_EQ(row.command(view), 1) << row.name;
        EXPECT_EQ(m_sim.CallCount(QString::fromLatin1(row.call)), row.calls) << row.name;
    }
    EXPECT_EQ(ViewWindows(0), (std::vector<int>{0, 1, 2}));
}

TEST_F(device, PropertiesInWindowModeShowTheProcessorsRectangleWithoutGaps)
{
    std::vector<QString> shown;
    testsupport::ModalScript script;
    script.Then<CWindowProp>([&](CWindowProp* d) {
        for (int id : {1200, 1201, 1202, 1204, 1203})
            shown.push_back(qobject_cast<QLineEdit*>(d->GetDlgItem(id))->text());
        d->reject();
    });
    EXPECT_EQ(view.ShowWindowProperties(1), 1);
    EXPECT_EQ(script.Done(), 1);
    // window number, left, top, width, height
    EXPECT_EQ(shown, (std::vector<QString>{"1", "1920", "0", "1920", "1080"}));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ReadWindow")), 1);
}

TEST_F(device, PropertiesInDesignModeEditTheFirstSelectedWindowWithoutACall)
{
    context.panelMode[0] = 4;
    view.m_wall.windows[0][2].bSelected = 1;
    const tagWallWindow asked = Item(0);
    testsupport::ModalScript script;
    script.Then<CWindowProp>([](CWindowProp* d) {
        // cut x, width, y, height; left, top, width, height
        const std::pair<int, const char*> entries[] = {{1206, "10"},   {1208, "900"},  {1207, "20"},
                                                       {1209, "500"},  {1201, "1920"}, {1202, "1080"},
                                                       {1204, "1920"}, {1203, "1080"}};
        for (const auto& [id, text] : entries)
            qobject_cast<QLineEdit*>(d->GetDlgItem(id))->setText(QString::fromLatin1(text));
        qobject_cast<QPushButton*>(d->GetDlgItem(1288))->click();
    });
    EXPECT_EQ(view.ShowWindowProperties(0), 1);
    EXPECT_EQ(script.Done(), 1);

    const tagWallWindow& edited = Item(2);
    // The view keeps the wall rectangle without the gaps; the span holds it as the processor
    // counts pixels (one 10-pixel gap left of the second column).
    EXPECT_EQ(edited.rcWall, (CRect{1920, 1080, 3839, 2159}));
    EXPECT_EQ((std::vector<int>(edited.unitSpan, edited.unitSpan + 4)), (std::vector<int>{1930, 1080, 3849, 2159}));
    EXPECT_EQ((std::vector<int>(edited.rcSourceCut, edited.rcSourceCut + 4)), (std::vector<int>{10, 900, 20, 500}));
    // Placed again: its view rectangle follows the new wall rectangle.
    EXPECT_EQ(edited.rcWindow.left, kLeft + kCell);
    EXPECT_EQ(Item(0).rcWall, asked.rcWall);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ReadWindow")), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);
    EXPECT_EQ(DeviceRect(2), (CRect{0, 1080, 1919, 2159}));
}
