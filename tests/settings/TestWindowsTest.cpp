// The test-window module: which windows a run opens where, how the counters carry over, that a
// stop ends a run before its next window, and the dialog against a simulated processor.
#include "settings/ProcessModule.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

// A namespace of the file's own keeps its names out of the files compiled with it in one unit.
namespace testwindowstest {

using Windows = std::vector<std::vector<int>>;

// Windows as {input, wall, number, left, top, right, bottom}; resets by wall.
class RecordingDevice : public ITestWindowDevice {
public:
    int ResetAllWindows(int wall) override
    {
        resets.push_back(wall);
        return 1;
    }
    int OpenWindow(const tagWINCONTEXT& w) override
    {
        // The tests pick fields by position: 0 is the input, 2 the window number, and 3 to 6 the
        // rectangle.
        opened.push_back({w.nInput, w.nGroup, w.nWindowId, w.nLeft, w.nTop, w.nRight, w.nBottom});
        // Called after the window is recorded, so a callback that looks at opened.size() already
        // counts the current one.
        if (onOpen)
            onOpen();
        return 1;
    }
    std::vector<int> resets;
    Windows opened;
    std::function<void()> onOpen;
};

// A job on wall 1 with three inputs. The inputs differ from their list positions, so a window's
// input shows which position was taken. Counters and first output keep the struct's defaults
// unless a test sets them.
tagTestWindowJob Job(int cols, int rows, int layout, int type)
{
    tagTestWindowJob job;
    job.nCols = cols;
    job.nRows = rows;
    job.nUnitWidth = 1920;
    job.nUnitHeight = 1080;
    job.nLayout = layout;
    job.nProcessorType = type;
    job.nWall = 1;
    job.channels = {3, 7, 9};
    return job;
}

class test_windows : public ::testing::Test {
protected:
    // The stop flag is a global that the run polls; one left set by an earlier test would end the
    // next run early.
    void SetUp() override { g_bStopTestWindows = false; }
    void TearDown() override { g_bStopTestWindows = false; }

    // Returns the job as the run left it, with its counters moved on, while the job passed in
    // stays unchanged. No progress callback is given.
    tagTestWindowJob Run(const tagTestWindowJob& job, bool* complete = nullptr)
    {
        return CTestWindowRun::Run(job, m_device, g_bStopTestWindows, {}, complete);
    }

    RecordingDevice m_device;
};

TEST_F(test_windows, ARunStartsAtTheFirstOutputAndNumbersItsWindows)
{
    tagTestWindowJob job = Job(3, 2, kOneWindow, 4);
    // Outputs count from 1, row by row. In 3 columns, output 5 is the second screen of the second
    // row, so the run covers outputs 5 and 6.
    job.nFirstOutput = 5;
    bool complete = false;
    const tagTestWindowJob left = Run(job, &complete);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), m_device.resets) << "every wall is cleared first";
    // Right and bottom are inclusive: column 1 starts at 1 x 1920 and ends at 1920 + 1920 - 1 =
    // 3839, and row 1 runs from 1080 to 2159.
    EXPECT_EQ((Windows{{3, 1, 0, 1920, 1080, 3839, 2159}, {3, 1, 1, 3840, 1080, 5759, 2159}}), m_device.opened);
    EXPECT_TRUE(complete);
    EXPECT_EQ(0, left.nWindowNo) << "a whole run starts the numbers again";
    EXPECT_EQ(0, left.nSourceIndex);
}

TEST_F(test_windows, EachLayoutSplitsTheScreenInItsOrder)
{
    struct Case {
        int layout;
        int type;
        Windows rects;  // of screen (r 0, c 1), without input, wall and number
    };
    // Halves of a 1920 x 1080 screen are 960 wide or 540 high, so the screen at 1920 splits into
    // 1920 to 2879 and 2880 to 3839. Four windows go left to right, then down. The last row holds
    // column and row numbers, not pixels.
    const Case cases[] = {
        {kFourWindows, 5,
         {{1920, 0, 2879, 539}, {2880, 0, 3839, 539}, {1920, 540, 2879, 1079}, {2880, 540, 3839, 1079}}},
        {kSideBySide, 4, {{1920, 0, 2879, 1079}, {2880, 0, 3839, 1079}}},
        {kAboveBelow, 2, {{1920, 0, 3839, 539}, {1920, 540, 3839, 1079}}},
        {kOneWindow, 4, {{1920, 0, 3839, 1079}}},
        {kOneWindow, 2, {{1, 0, 1, 0}}},  // the matrix places windows on whole screens
    };
    for (const Case& c : cases) {
        // The device keeps recording from case to case, so the list has to start empty each time.
        m_device.opened.clear();
        tagTestWindowJob job = Job(2, 1, c.layout, c.type);
        job.nFirstOutput = 2;
        Run(job);
        Windows rects;
        for (const std::vector<int>& w : m_device.opened)
            rects.push_back({w[3], w[4], w[5], w[6]});
        EXPECT_EQ(c.rects, rects) << c.layout << " on type " << c.type;
    }
}

TEST_F(test_windows, OneWindowPerScreenOpensNothingOnOtherProcessorsButCounts)
{
    tagTestWindowJob job = Job(2, 1, kOneWindow, 5);
    job.bIncrement = true;
    std::vector<int> positions;
    bool complete = false;
    // Calls the run directly, because the fixture's helper passes no progress callback.
    CTestWindowRun::Run(job, m_device, g_bStopTestWindows, [&](int p) { positions.push_back(p); }, &complete);
    EXPECT_TRUE(m_device.opened.empty());
    EXPECT_TRUE(complete);
    // Two screens make two steps, but the position is held at 2 - 1 = 1, so the second step
    // reports 1 again.
    EXPECT_EQ((std::vector<int>{1, 1}), positions) << "the bar's end is one window short";
}

TEST_F(test_windows, IncrementModeTakesTheNextInputFromTheFirstOne)
{
    tagTestWindowJob job = Job(2, 2, kOneWindow, 4);
    job.bIncrement = true;
    // Starts at the last of the three inputs, so the very next window has to wrap round to
    // position 0.
    job.nSourceIndex = 2;
    Run(job);
    std::vector<int> inputs;
    for (const std::vector<int>& w : m_device.opened)
        inputs.push_back(w[0]);
    EXPECT_EQ((std::vector<int>{9, 3, 7, 9}), inputs) << "list positions 2, 0, 1, 2";

    // Without increment every window shows the first input.
    m_device.opened.clear();
    // The earlier run did not change job, so its source index is still 2 and every window shows
    // input 9.
    job.bIncrement = false;
    Run(job);
    for (const std::vector<int>& w : m_device.opened)
        EXPECT_EQ(9, w[0]);
}

TEST_F(test_windows, AStopEndsTheRunBeforeTheNextWindowAndKeepsTheCounters)
{
    // Four screens with two windows each would give eight windows; the stop comes while the third
    // is being opened.
    tagTestWindowJob job = Job(2, 2, kSideBySide, 4);
    job.bIncrement = true;
    job.nWindowNo = 10;
    m_device.onOpen = [this] {
        if (m_device.opened.size() == 3)
            g_bStopTestWindows = true;
    };
    // Starts as true, so the false below must have been written by the run.
    bool complete = true;
    const tagTestWindowJob left = Run(job, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(3u, m_device.opened.size());
    EXPECT_EQ(12, m_device.opened.back()[2]);
    // Windows 10, 11 and 12 were opened, so 13 is the next number. The source index is left at 3,
    // not wrapped to 0.
    EXPECT_EQ(13, left.nWindowNo);
    EXPECT_EQ(3, left.nSourceIndex);
    EXPECT_EQ(3, left.nProgress);

    // No input: nothing is closed and nothing opened.
    g_bStopTestWindows = false;
    // A new device drops the recorded calls and also the callback that would set the stop flag
    // again.
    m_device = RecordingDevice();
    job.channels.clear();
    Run(job, &complete);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(m_device.resets.empty());
}

// The fields are plain members, so a test changes them before it opens the dialog.
class TestContext : public ITestWindowContext {
public:
    int ProcessorType() const override { return type; }
    int Panel() const override { return panel; }
    tagPanelConfig PanelConfig() const override { return config; }
    std::vector<int> InputChannels() const override { return channels; }
    int type = 4;
    int panel = 0;
    tagPanelConfig config;
    std::vector<int> channels;
};

class test_windows_dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bStopTestWindows = false;
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
        // Openings are held back, never left unanswered: a limit a loaded machine keeps to.
        contrl::Timeouts timeouts = testsupport::ProcessorLink::ShortTimeouts();
        timeouts.nReceiveMs = 30000;
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port(), timeouts);
        ASSERT_TRUE(m_link->Connected());
        m_context.config.nCols = 3;
        m_context.config.nRows = 2;
        m_context.config.nUnitWidth = 1920;
        m_context.config.nUnitHeight = 1080;
        m_context.channels = {1, 3, 5};
    }
    // Uses the real window device, so openings travel over the link and can be read back from the
    // simulator.
    std::unique_ptr<CProcessModule> Open()
    {
        return std::make_unique<CProcessModule>(m_context, std::make_shared<CTestWindowDevice>());
    }
    // Looks a control up by number and type. If the number is missing or the type differs, the
    // failure names the control.
    template <class T = QComboBox>
    static T* Item(const CProcessModule& d, int id)
    {
        T* w = qobject_cast<T*>(d.GetDlgItem(id));
        EXPECT_NE(nullptr, w) << "control " << id;
        return w;
    }
    QJsonArray Rects(int group)
    {
        QJsonArray rects;
        for (const QJsonValue& w : m_sim.Windows(group))
            rects.append(w.toObject().value("rect"));
        return rects;
    }

    // Members are destroyed in reverse order, so the link goes down while the simulator is still
    // running.
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    TestContext m_context;
};

TEST_F(test_windows_dialog, ARunOpensTheWindowsOnTheProcessorAndOneRunsAtATime)
{
    auto dialog = Open();
    EXPECT_EQ("2X3", Item<QLineEdit>(*dialog, 1408)->text());
    EXPECT_EQ("1920X1080", Item<QLineEdit>(*dialog, 1410)->text());
    EXPECT_TRUE(Item(*dialog, 1402)->isEnabled());
    // One entry for each screen: 2 rows x 3 columns = 6.
    EXPECT_EQ(6, Item(*dialog, 1415)->count());
    Item(*dialog, 1402)->setCurrentIndex(1);   // two side by side
    Item(*dialog, 1411)->setCurrentIndex(1);   // input 3
    Item(*dialog, 1415)->setCurrentIndex(5);   // output 6

    // The first window waits at the processor, so the run is still going at the second press.
    ASSERT_TRUE(m_sim.Delay("HT_OpenWindow", 200));
    // Attached before the run starts, so the end signal cannot be missed; wait then keeps the
    // event loop going until it arrives.
    QSignalSpy ended(dialog.get(), &CProcessModule::RunEnded);
    ASSERT_TRUE(dialog->OnRun());
    EXPECT_FALSE(Item<QPushButton>(*dialog, 1404)->isEnabled());
    EXPECT_FALSE(dialog->OnRun()) << "a second run is refused while one is going";
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(ended.first().first().toBool());
    EXPECT_TRUE(Item<QPushButton>(*dialog, 1404)->isEnabled());
    EXPECT_EQ("Start", dialog->windowTitle());
    // Output 6 is row 1, column 2, so it starts at 2 x 1920 = 3840 and 1 x 1080. Its halves are
    // 960 wide: 3840 to 4799 and 4800 to 5759.
    EXPECT_EQ((QJsonArray{QJsonArray{3840, 1080, 4799, 2159}, QJsonArray{4800, 1080, 5759, 2159}}), Rects(0));
    for (const QJsonValue& w : m_sim.Windows(0))
        EXPECT_EQ(3, w.toObject().value("card").toInt());
    EXPECT_TRUE(m_sim.Windows(1).isEmpty()) << "every wall was cleared first";

    // "关闭处理器所有窗口" clears the current wall.
    Item<QPushButton>(*dialog, 1407)->click();
    EXPECT_TRUE(m_sim.Windows(0).isEmpty());
}

TEST_F(test_windows_dialog, LeavingStopsTheRunAndHandsBackTheChoices)
{
    m_context.type = 2;
    auto dialog = Open();
    EXPECT_FALSE(Item(*dialog, 1402)->isEnabled());
    // Slot 1 is the layout and slot 2 the input. The 7 and the 9s must come back untouched, so the
    // input changed below is the one difference.
    const int given[6] = {7, 3, 2, 9, 9, 9};
    dialog->SetParams(given);
    EXPECT_EQ(3, Item(*dialog, 1402)->currentIndex()) << "also when the box is disabled";
    EXPECT_EQ(2, Item(*dialog, 1411)->currentIndex());
    Item(*dialog, 1411)->setCurrentIndex(1);

    // Slows the openings down, so the dialog can be left while the run is still far from its end.
    ASSERT_TRUE(m_sim.Delay("HT_OpenWindow", 200, 100));
    ASSERT_TRUE(dialog->OnRun());
    // Leaves only after a window has arrived, so a run under way is what gets stopped.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !m_sim.Windows(0).isEmpty(); }));
    dialog->reject();
    // Checked straight after reject, so the run has to be over by the time reject returns.
    EXPECT_FALSE(dialog->IsRunning());
    const int opened = static_cast<int>(m_sim.Windows(0).size());
    // Six screens with four windows each, the finest split, would make 24.
    EXPECT_LT(opened, 24) << "stopped before the wall was full";
    int back[6] = {};
    dialog->GetParams(back);
    EXPECT_EQ((std::vector<int>{7, 3, 1, 9, 9, 9}), std::vector<int>(back, back + 6));
    // Counts again after the choices were read: a window still arriving after reject would make
    // the numbers differ.
    EXPECT_EQ(opened, static_cast<int>(m_sim.Windows(0).size())) << "the windows opened stay";
}

TEST_F(test_windows_dialog, WithoutInputsThereIsNoRun)
{
    // Cleared before the dialog opens, so the start button is already disabled, and calling OnRun
    // directly is refused as well.
    m_context.channels.clear();
    auto dialog = Open();
    EXPECT_FALSE(Item<QPushButton>(*dialog, 1404)->isEnabled());
    EXPECT_FALSE(dialog->OnRun());
}

}  // namespace testwindowstest
