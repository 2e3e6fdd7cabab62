// The Korvath 500 mixed matrix's wall against tessaly-sim (sim/scenarios/processor-korvath.json):
// the output query of a type-5 connect on its own worker and its second half, the synchronous
// refresh of the output map and the logical/physical input map. The scenario's outputs 1..5 have
// a resolution (output 3 a smaller one), output 6 has none; outputs 1, 2, 3, 4 and 6 show inputs
// 1, 2, 3, 1 and 4, output 5 shows nothing, so its map query fails; the processor maps logical
// inputs 1..4 to the cards in slots 1, 2, 3 and 5, and logical 5 to slot 9, where there is no card.
#include "ConnectFixture.h"

#include "app/MixMatrixStore.h"
#include "app/ResolutionFileManger.h"
#include "link/KorvathsQuery.h"
#include "ui/RibbonProgressBar.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>

using testsupport::SimScenario;

namespace {

// A window record reduced to what the output map sets: number, card, card type and its cell.
struct CellWindow {
    int id, card, type;
    int left, top, right, bottom;
    bool operator==(const CellWindow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const CellWindow& w)
{
    return os << "{" << w.id << ", card " << w.card << " type " << w.type << ", " << w.left << "," << w.top << ","
              << w.right << "," << w.bottom << "}";
}

class KorvathTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        ASSERT_TRUE(m_sim.Start(SimScenario("processor-korvath.json")));
        UseSimController(5);
        UseCombination(3, 2);
        // Custom timings of the normal output type: 1280 x 720 as entry 0, 1920 x 1080 as 1.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/res/resolution.ini"),
                                   "[Setting]\r\ncount=2\r\n"
                                   "[0]\r\nDE_LENGTH=1280\r\nDE_HEIGHT=720\r\nPIXELREATE=1650\r\nLINERATE=750\r\n"
                                   "[1]\r\nDE_LENGTH=1920\r\nDE_HEIGHT=1080\r\nPIXELREATE=2200\r\nLINERATE=1125\r\n"));
        CResolutionFileManger::GetInst()->LoadCustomTables();
        m_frame->m_pProgressBar = &m_progress;
    }

    void TearDown() override
    {
        if (m_frame)
            m_frame->m_pProgressBar = nullptr;
        ConnectTest::TearDown();
        CResolutionFileManger::GetInst()->LoadCustomTables();
        g_CurOutputTiming[0] = tagRESOLUTION_TIMING();
    }

    // The mixed matrix of controller 1 has a combination of cols x rows.
    void UseCombination(int cols, int rows)
    {
        const QString xml = QStringLiteral("<?xml version=\"1.0\" ?>\r\n<ROOT>\r\n<mixmatrix_list>\r\n"
                                           "<mix id=\"1\" comb_h=\"%1\" comb_v=\"%2\" resolution=\"0\" />\r\n"
                                           "</mixmatrix_list>\r\n</ROOT>\r\n")
                                .arg(cols)
                                .arg(rows);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/MixMatrixMap.xml"), xml.toUtf8()));
        CMixMatrixStore::GetInstance().LoadMixMatrix(m_folder.File(QStringLiteral("Controllers/Config/MixMatrixMap.xml")));
        CMixMatrixStore::GetInstance().LoadLogPhyMap(m_folder.File(QStringLiteral("Controllers/1/Config/MixMatrixMap.map")));
    }

    std::vector<CellWindow> Windows() const
    {
        std::vector<CellWindow> windows;
        for (const tagDeviceWindow& w : m_frame->m_vecGroupWindows[0])
            windows.push_back({w.nWindowId, w.nSourceCard, w.nCardType, w.nCellLeft, w.nCellTop, w.nCellRight,
                               w.nCellBottom});
        return windows;
    }

    // The output numbers of the store's physical outputs, in order.
    static std::vector<int> PhyOutputs()
    {
        std::vector<tagPhyOutput> outputs;
        CMixMatrixStore::GetInstance().GetPhyOutputs(1, &outputs);
        std::vector<int> numbers;
        for (const tagPhyOutput& o : outputs)
            numbers.push_back(o.res.nChannel);
        return numbers;
    }

    // A record the tables hold before a connect, to see whether the connect replaced it.
    static void SeedPhyOutput(int output)
    {
        CMixMatrixStore& store = CMixMatrixStore::GetInstance();
        store.ClearPhyOutputs(1);
        tagPhyOutput seed;
        seed.res.nChannel = output;
        store.AddPhyOutput(1, &seed);
    }

    // Runs the event loop until the query's worker runs, or the sequence ended.
    bool WaitForQuery(QSignalSpy& finished) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_frame->IsWaitingForKorvathsQuery() && finished.isEmpty() && clock.elapsed() < kHangGuardMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return m_frame->IsWaitingForKorvathsQuery() && g_hKorvathsQueryThread;
    }

    // The expected windows for W x H cells: outputs 1..4 and 6 with the cards of their inputs.
    static std::vector<CellWindow> ScenarioWindows(int w, int h)
    {
        return {{1, 1, 2, 0, 0, w - 1, h - 1},
                {2, 2, 2, w, 0, 2 * w - 1, h - 1},
                {3, 3, 2, 2 * w, 0, 3 * w - 1, h - 1},
                {4, 1, 2, 0, h, w - 1, 2 * h - 1},
                {6, 5, 14, 2 * w, h, 3 * w - 1, 2 * h - 1}};
    }

    // Group 1 as the connect read it: the combination's grid and the processor's 1920 x 1080 at
    // 60 Hz, with the timing entry that size matched.
    void ExpectTheGroupAsRead() const
    {
        const tagPanelConfig& group = m_frame->m_PanelConfig[0];
        EXPECT_EQ(group.nCols, 3);
        EXPECT_EQ(group.nRows, 2);
        EXPECT_EQ(group.nUnitWidth, 1920);
        EXPECT_EQ(group.nUnitHeight, 1080);
        EXPECT_EQ(group.nResolutionParam, 60);
        EXPECT_EQ(group.nResolutionId, 1) << "the 1920 x 1080 entry, looked up with the size read";
    }

    CRibbonProgressBar m_progress{59393};
};

class korvathConnect : public KorvathTest {
};

class korvathQuery : public KorvathTest {
};

}  // namespace

TEST_F(korvathConnect, ATypeFiveConnectFillsTheWallFromTheOutputQuery)
{
    SeedPhyOutput(99);
    ASSERT_EQ(Connect(), 1);

    ExpectTheGroupAsRead();
    int id = -1;
    ASSERT_NE(CMixMatrixStore::GetInstance().GetCombinationResolution(1, &id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(g_CurOutputTiming[0].nDeLength, 1920);
    EXPECT_EQ(g_CurOutputTiming[0].nDeHeight, 1080);
    EXPECT_EQ(g_CurOutputTiming[0].nRefreshRate, 60);

    EXPECT_EQ(Windows(), ScenarioWindows(1920, 1080)) << "none for output 5, whose map query fails";
    EXPECT_EQ(PhyOutputs(), (std::vector<int>{1, 2, 3, 4, 5})) << "output 6 has no resolution";
    EXPECT_EQ(m_progress.GetRangeMax(), 6);
    EXPECT_EQ(g_nKorvathsQueryPos.load(), 6);
    EXPECT_FALSE(g_hKorvathsQueryThread);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KORVATHS_500_QueryInputOutputMap")), 6);

    // The processor's map, without the entry of a slot that holds no card.
    std::vector<std::pair<int, int>> map;
    for (const tagMixOutput& o : CMixMatrixStore::GetInstance().m_vecDeviceLogPhy)
        map.emplace_back(o.nLogical, o.nPhysical);
    EXPECT_EQ(map, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 5}}));
}

// A reload of the settings file (the communication settings' OK, a restore) keeps the screen size
// the processor gave, over the file's, which holds none here.
TEST_F(korvathConnect, AReloadOfTheSettingsKeepsTheScreenSizeRead)
{
    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(m_frame->LoadSettings(1), 1);
    ExpectTheGroupAsRead();
}

TEST_F(korvathConnect, TheTablesChangeOnlyOnceTheTimerSeesTheQueryDone)
{
    SeedPhyOutput(99);
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("KORVATHS_500_QueryInputOutputMap"), 150, 0));
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    int shown = 0;
    QTimer sampler;
    // What the element shows while the query runs (the link's own progress comes before).
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (m_frame->IsWaitingForKorvathsQuery())
            shown = std::max(shown, m_progress.GetPos());
    });
    sampler.start(20);

    m_frame->OnConnectRequest();
    ASSERT_TRUE(WaitForQuery(finished));
    // The worker has read every resolution and waits on the map: nothing of it is in the tables.
    QElapsedTimer clock;
    clock.start();
    while (m_sim.CallCount(QStringLiteral("KORVATHS_500_QueryInputOutputMap")) < 2 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(PhyOutputs(), std::vector<int>{99});
    EXPECT_TRUE(m_frame->m_vecGroupWindows[0].empty());
    EXPECT_EQ(m_frame->m_bOnline, 0);

    ASSERT_TRUE(WaitForEnd(finished));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_EQ(PhyOutputs(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Windows().size(), 5u);
    EXPECT_EQ(shown, 6) << "the progress element rises to the outputs' count";
}

TEST_F(korvathConnect, ADisconnectDuringTheQueryLeavesNoResultBehind)
{
    SeedPhyOutput(99);
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("KORVATHS_500_QueryInputOutputMap"), 200, 0));
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    m_frame->OnConnectRequest();
    ASSERT_TRUE(WaitForQuery(finished));

    m_frame->Disconnect();
    ASSERT_EQ(finished.size(), 1) << "the sequence ends with the disconnect";
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(m_frame->IsConnecting());
    EXPECT_FALSE(m_frame->IsTimerSet(2032));
    EXPECT_FALSE(g_hKorvathsQueryThread);
    EXPECT_EQ(m_frame->m_bOnline, 0);
    QTest::qWait(300);
    EXPECT_EQ(PhyOutputs(), std::vector<int>{99});
    EXPECT_TRUE(m_frame->m_vecGroupWindows[0].empty());
    EXPECT_EQ(g_bKorvathsQueryDone.load(), 0);

    // The next connect reads and takes its own.
    ASSERT_TRUE(m_sim.Clear());
    finished.clear();
    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(Windows(), ScenarioWindows(1920, 1080));
}

TEST_F(korvathConnect, TheFramesEndDuringTheQueryStopsItsWorker)
{
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("KORVATHS_500_QueryInputOutputMap"), 200, 0));
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    m_frame->OnConnectRequest();
    ASSERT_TRUE(WaitForQuery(finished));
    m_frame.reset();
    EXPECT_FALSE(g_hKorvathsQueryThread);
    EXPECT_EQ(g_bKorvathsQueryDone.load(), 0);
}

TEST_F(korvathConnect, AZeroByZeroCombinationEndsTheQueryAtOnce)
{
    UseCombination(0, 0);
    g_nProcessorType = 5;
    g_bKorvathsQueryDone = 0;
    m_frame->StartKorvaths500Query(1);
    EXPECT_EQ(g_bKorvathsQueryDone.load(), 1);
    EXPECT_FALSE(g_hKorvathsQueryThread);

    ASSERT_EQ(Connect(), 1);
    EXPECT_TRUE(m_frame->m_vecGroupWindows[0].empty());
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KORVATHS_500_QueryInputOutputMap")), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KORVATHS_500_GetScreenWallResolution")), 1) << "group 0's read only";
}

TEST_F(korvathQuery, EachCellAsksItsOutputAndFailedReadsLeaveGaps)
{
    const long h = ConnectLibrary();
    ASSERT_NE(h, -1);

    tagKorvathsQueryPlan plan;
    plan.bMixedMatrix = true;
    plan.lHandle = h;
    plan.nCols = 3;
    plan.nRows = 2;
    plan.vecCellOutputs = {1, 4, 3, 2, 5, 6};  // the configured map shows output 4 in cell 2
    tagKorvathsOutputs read;
    std::vector<int> progress;
    ASSERT_EQ(QueryKorvaths500Outputs(plan, {}, &read, [&](int i) { progress.push_back(i); }), 1);
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::vector<int> outputs;
    for (const tagPhyOutput& o : read.vecOutputs)
        outputs.push_back(o.res.nChannel);
    EXPECT_EQ(outputs, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(read.vecOutputs[2].res.nDeLength, 1024);
    EXPECT_EQ(read.vecOutputs[0].lMode, 2);
    std::vector<std::vector<int>> cells;
    for (const tagKorvathsOutputs::Cell& c : read.vecCells)
        cells.push_back({c.nRow, c.nCol, c.nOutput, c.nInput});
    EXPECT_EQ(cells, (std::vector<std::vector<int>>{{0, 0, 1, 1}, {0, 1, 4, 1}, {0, 2, 3, 3}, {1, 0, 2, 2}, {1, 2, 6, 4}}));

    // Stopped before it starts, or for another processor type, nothing is asked.
    m_sim.ResetCalls();
    std::stop_source stopped;
    stopped.request_stop();
    tagKorvathsOutputs none;
    EXPECT_EQ(QueryKorvaths500Outputs(plan, stopped.get_token(), &none), 1);
    plan.bMixedMatrix = false;
    EXPECT_EQ(QueryKorvaths500Outputs(plan, {}, &none), 0);
    EXPECT_TRUE(none.vecOutputs.empty());
    EXPECT_TRUE(none.vecCells.empty());
    EXPECT_TRUE(m_sim.CallOrder().isEmpty());
}

TEST_F(korvathQuery, TheRefreshShowsASwitchedInputsCardInTheConfiguredCells)
{
    ASSERT_EQ(Connect(), 1);
    // Another client switches output 2 to logical input 4, the card in slot 5.
    const long other = ConnectLibrary();
    ASSERT_NE(other, -1);
    tagSWITCH_CHANNEL channel;
    channel.nOutput = 2;
    channel.nInput = 4;
    ASSERT_NE(KORVATHS_500_SwithChannel(other, &channel), 0);

    tagPanelConfig& group = m_frame->m_PanelConfig[0];
    group.nUnitWidth = 100;
    group.nUnitHeight = 50;
    g_CurOutputTiming[0].nDeLength = 7;
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0, true);
    EXPECT_EQ(m_frame->QueryGroupWindows(0), 0);
    EXPECT_EQ(m_progress.GetRangeMax(), 6) << "the progress element runs over the outputs";
    EXPECT_EQ(m_progress.GetPos(), 6);

    std::vector<CellWindow> expected = ScenarioWindows(100, 50);
    expected[1].card = 5;
    expected[1].type = 14;
    EXPECT_EQ(Windows(), expected) << "the configured cell size, the new input's card";
    EXPECT_EQ(group.nUnitWidth, 100);
    EXPECT_EQ(g_CurOutputTiming[0].nDeLength, 7) << "the refresh leaves the timing";
    EXPECT_EQ(PhyOutputs(), (std::vector<int>{1, 2, 3, 4, 5}));

    // A map that cannot be read keeps the one the connect read.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("KORVATHS_500_GetLogPhyMapChanList")));
    EXPECT_EQ(m_frame->ReadKorvaths500LogPhyMap(), 1);
    EXPECT_EQ(CMixMatrixStore::GetInstance().m_vecDeviceLogPhy.size(), 4u);
}
