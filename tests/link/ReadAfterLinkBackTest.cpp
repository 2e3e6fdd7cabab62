// What the connection watcher reads again when the link to the processor comes back, against the
// simulator: a group's window list the first read after the return did not get is read by the
// unread groups' retry, and meanwhile the group keeps its windows and the operator is told; the SDI
// matrix's routes that read did not get are read at the next good polls; a group the
// processor does not have is not asked for at every poll; a notice the read proves wrong goes; the
// mixed matrix's outputs are read again on the watcher's thread, not taken when an output was
// switched meanwhile, and a disconnect in the middle of that read ends it. One of the watcher's
// seconds lasts 10 ms here: PollTime 12 polls every 120 ms.
#include "ConnectFixture.h"

#include "app/MixMatrixStore.h"
#include "link/ConnectionWatcher.h"
#include "matrix/SDIMatrixRouting.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WindowDevice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace readafterlinkbacktest {

using testsupport::SimScenario;

// A scenario of sim/scenarios/ with its processor changed.
QByteArray ChangedScenario(const char* file, const std::function<void(QJsonObject& processor)>& change)
{
    QFile in(SimScenario(file));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    change(processor);
    root[QStringLiteral("processor")] = processor;
    return QJsonDocument(root).toJson();
}

// The Korvath 500 of processor-korvath.json with other inputs on its outputs: output -> input.
QByteArray KorvathShowing(const std::map<int, int>& inputs)
{
    return ChangedScenario("processor-korvath.json", [&](QJsonObject& processor) {
        QJsonObject korvath = processor.value(QStringLiteral("korvath")).toObject();
        QJsonArray outputs = korvath.value(QStringLiteral("outputs")).toArray();
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            QJsonObject output = outputs[i].toObject();
            const auto input = inputs.find(output.value(QStringLiteral("output")).toInt());
            if (input != inputs.end())
                output[QStringLiteral("input")] = input->second;
            outputs[i] = output;
        }
        korvath[QStringLiteral("outputs")] = outputs;
        processor[QStringLiteral("korvath")] = korvath;
    });
}

// The wall view in front of the frame, the watcher switched on.
class readAfterLinkBack : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        CConnectionWatcher::SetSecondForTests(10);
        // The retry's first read comes well after the take of the read after the return.
        CUnreadRetry::SetSecondForTests(100);
        m_frame->m_bAutoCheckSourceList = 1;
        m_frame->m_nPollTime = 12;
    }

    void TearDown() override
    {
        m_frame->StopConnectThread();
        CConnectionWatcher::SetSecondForTests(0);
        CUnreadRetry::SetSecondForTests(0);
        CSDIMatrixRouting::GetInstance() = m_savedRouting;
        ConnectViewTest::TearDown();
        g_CurOutputTiming[0] = tagRESOLUTION_TIMING();
    }

    // The simulator plays the scenario (replaced by `world` when given), the frame's controller
    // 1 of that type is connected to it, and its watcher runs.
    void ConnectTo(const char* scenario, int type, const QByteArray& world = {})
    {
        ASSERT_TRUE(m_sim.Load(SimScenario(scenario)));
        if (!world.isEmpty())
            ASSERT_NO_FATAL_FAILURE(LoadScenario(world));
        UseSimController(type);
        ASSERT_EQ(Connect(), 1);
        ASSERT_TRUE(m_frame->m_hConnectThread);
    }

    // A mixed matrix of a 3 x 2 combination.
    void ConnectToKorvath()
    {
        const QString xml = QStringLiteral("<?xml version=\"1.0\" ?>\r\n<ROOT>\r\n<mixmatrix_list>\r\n"
                                           "<mix id=\"1\" comb_h=\"3\" comb_v=\"2\" resolution=\"0\" />\r\n"
                                           "</mixmatrix_list>\r\n</ROOT>\r\n");
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/MixMatrixMap.xml"), xml.toUtf8()));
        CMixMatrixStore& store = CMixMatrixStore::GetInstance();
        store.LoadMixMatrix(m_folder.File(QStringLiteral("Controllers/Config/MixMatrixMap.xml")));
        store.LoadLogPhyMap(m_folder.File(QStringLiteral("Controllers/1/Config/MixMatrixMap.map")));
        ASSERT_NO_FATAL_FAILURE(ConnectTo("processor-korvath.json", 5));
    }

    // Lets the watcher poll a few more times.
    void LetPollsPass(int polls = 3)
    {
        const QString poll = QStringLiteral("HT_QueryAllSlotCardList");
        const int until = m_sim.CallCount(poll) + polls;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(poll) >= until; }, kLinkWaitMs));
        QCoreApplication::processEvents();
    }

    // The window numbers of a group on the wall and on the simulator's processor, in order.
    std::vector<int> WallWindows(int group) const
    {
        std::vector<int> ids;
        for (const tagWallWindow& w : m_view->m_wall.windows[group])
            ids.push_back(w.nPos);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> SimWindows(int group)
    {
        std::vector<int> ids;
        for (const QJsonValue& w : m_sim.Windows(group))
            ids.push_back(w.toObject().value(QStringLiteral("id")).toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The mixed matrix's wall: output -> the card it shows.
    std::map<int, int> WallOutputs() const
    {
        std::map<int, int> cards;
        for (const tagWallWindow& w : m_view->m_wall.windows[0])
            cards[w.nPos] = w.nSource;
        return cards;
    }

    CSDIMatrixRouting m_savedRouting = CSDIMatrixRouting::GetInstance();
};

TEST_F(readAfterLinkBack, AGroupWhoseListIsRefusedKeepsItsWindowsUntilTheRetryReadsIt)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo("processor-basic.json", 4));
    ASSERT_EQ(WallWindows(0), (std::vector<int>{0, 1, 7}));
    ASSERT_EQ(WallWindows(1), std::vector<int>{200});
    // Another station closes window 7: the wall shows it until the processor's list is read.
    const long other = ConnectLibrary();
    ASSERT_NE(other, -1);
    ASSERT_NE(HT_ShutDownWindow(other, 7), 0);
    HT_CloseConnection(other);

    // The read after the return is refused for groups 0 to 2; the retry's first read gets them.
    ASSERT_NO_FATAL_FAILURE(
        LoseTheLinkUntil([this] { ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList"), 3)); }));
    EXPECT_EQ(WallWindows(0), (std::vector<int>{0, 1, 7})) << "the groups keep their windows meanwhile";
    EXPECT_EQ(WallWindows(1), std::vector<int>{200});
    EXPECT_TRUE(m_frame->GetOperatorNotice().contains(
        DeviceFailureText({DeviceFailure::GroupWallNotRead, {QStringLiteral("1")}}, GetLanguageIndex())))
        << m_frame->GetOperatorNotice().toStdString();

    EXPECT_TRUE(QTest::qWaitFor([this] { return WallWindows(0) == std::vector<int>{0, 1}; }, kLinkWaitMs))
        << "the retry reads the group";
    EXPECT_EQ(WallWindows(0), SimWindows(0));
    EXPECT_EQ(WallWindows(1), SimWindows(1));
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_frame->GetOperatorNotice().isEmpty(); }, kLinkWaitMs))
        << m_frame->GetOperatorNotice().toStdString();
}

TEST_F(readAfterLinkBack, AProcessorWithOneGroupIsNotAskedForTheOthersAtLaterPolls)
{
    // Groups 1 and 2 of the basic processor taken away: every read of groups 1..3 is refused.
    const QByteArray oneGroup = ChangedScenario("processor-basic.json", [](QJsonObject& processor) {
        QJsonArray groups = processor.value(QStringLiteral("groups")).toArray();
        while (groups.size() > 1)
            groups.removeLast();
        processor[QStringLiteral("groups")] = groups;
    });
    ASSERT_NO_FATAL_FAILURE(ConnectTo("processor-basic.json", 4, oneGroup));
    ASSERT_EQ(WallWindows(0), (std::vector<int>{0, 1, 7}));

    ASSERT_NO_FATAL_FAILURE(LoseTheLinkUntil([] {}));
    // The read after the return has been taken: what comes now are the later polls.
    ASSERT_TRUE(m_sim.ResetCalls());
    ASSERT_NO_FATAL_FAILURE(LetPollsPass());
    for (const char* call : {"HT_QueryWindowList", "HT_GetCombMode", "HT_GetScreenWallEnableStatus"})
        EXPECT_EQ(m_sim.CallCount(QString::fromLatin1(call)), 0) << call;
    EXPECT_EQ(WallWindows(0), (std::vector<int>{0, 1, 7}));
}

TEST_F(readAfterLinkBack, ARefusedRouteReadIsReadAtTheNextPollAndClearsTheNoticeItProvesWrong)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo("processor-sdi.json", 6));
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    // The matrix carries the switch out but answers after the call's time-out: the operator is
    // told it failed.
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("SDI_MATRIX_Switch"), 1500));
    ASSERT_EQ(routing.SwitchOne(3, 5), 0);
    const QString notice = QStringLiteral("SDI矩阵未能切换: 输入3 → 输出5");
    ASSERT_TRUE(m_frame->GetOperatorNotice().contains(notice)) << m_frame->GetOperatorNotice().toStdString();

    const int reads = m_sim.CallCount(QStringLiteral("SDI_MATRIX_GetInputOutputMap"));
    ASSERT_NO_FATAL_FAILURE(
        LoseTheLinkUntil([this] { ASSERT_TRUE(m_sim.Refuse(QStringLiteral("SDI_MATRIX_GetInputOutputMap"))); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return routing.HasRoute(3, 5) == 1; }, kLinkWaitMs))
        << "the routes are read at the poll after the refused read";
    EXPECT_GE(m_sim.CallCount(QStringLiteral("SDI_MATRIX_GetInputOutputMap")), reads + 2);
    EXPECT_FALSE(m_frame->GetOperatorNotice().contains(notice)) << m_frame->GetOperatorNotice().toStdString();
}

TEST_F(readAfterLinkBack, AMixedMatrixSwitchedWhileItsLinkWasDownShowsOnceItIsBack)
{
    ASSERT_NO_FATAL_FAILURE(ConnectToKorvath());
    // Output 5 shows no input, so its window is missing; logical inputs 1..4 are the cards in
    // slots 1, 2, 3 and 5.
    ASSERT_EQ(WallOutputs(), (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}, {4, 1}, {6, 5}}));

    ASSERT_NO_FATAL_FAILURE(LoseTheLinkUntil([this] { LoadScenario(KorvathShowing({{1, 3}, {5, 2}, {6, 1}})); }));
    const std::map<int, int> switched{{1, 3}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 1}};
    EXPECT_TRUE(QTest::qWaitFor([&] { return WallOutputs() == switched; }, kLinkWaitMs))
        << "the outputs are read again once the link is back";
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KORVATHS_500_GetScreenWallResolution")), 2 * 6 + 1)
        << "the connect's reads, and one read of each output after the return";
}

TEST_F(readAfterLinkBack, AnOutputSwitchedDuringTheMixedMatrixReadHasTheOutputsReadAgain)
{
    ASSERT_NO_FATAL_FAILURE(ConnectToKorvath());
    ASSERT_TRUE(m_sim.Silence());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("KORVATHS_500_QueryInputOutputMap"), 200, 0));
    ASSERT_TRUE(m_sim.ResetCalls());
    ASSERT_TRUE(m_sim.Resume());
    // Output 1's input has been read; the operator then puts input 2 on it, as a drop on the
    // wall does.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return m_sim.CallCount(QStringLiteral("KORVATHS_500_QueryInputOutputMap")) >= 2; }, kLinkWaitMs));
    tagSIGNAL_INNER_DEPA change;
    change.nWindowId = 1;
    change.nInput = 2;
    ASSERT_NE(CProcessorWindowDevice().ChangeWindowSignalSource(change), 0);
    ASSERT_TRUE(m_sim.Clear());

    EXPECT_TRUE(QTest::qWaitFor([this] { return WallOutputs().count(1) && WallOutputs().at(1) == 2; }, kLinkWaitMs))
        << "the read begun before the switch is not taken; the next poll reads the outputs again";
    EXPECT_EQ(WallOutputs(), (std::map<int, int>{{1, 2}, {2, 2}, {3, 3}, {4, 1}, {6, 5}}));
    EXPECT_TRUE(LogText().contains(QStringLiteral("混合矩阵的输出在重新读取期间被切换")));
}

TEST_F(readAfterLinkBack, ADisconnectDuringTheMixedMatrixReadReturnsAndTakesNothing)
{
    enum class Stage { WaitingForItsPlan, HoldingACell };
    for (const Stage stage : {Stage::WaitingForItsPlan, Stage::HoldingACell}) {
        SCOPED_TRACE(stage == Stage::WaitingForItsPlan ? "waiting for its plan" : "holding a cell's answer");
        if (stage == Stage::HoldingACell)
            ASSERT_TRUE(m_sim.Clear());  // connected anew
        ASSERT_NO_FATAL_FAILURE(ConnectToKorvath());
        ASSERT_TRUE(m_sim.Silence());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
        ASSERT_NO_FATAL_FAILURE(LoadScenario(KorvathShowing({{1, 3}})));
        if (stage == Stage::HoldingACell)
            ASSERT_TRUE(m_sim.Delay(QStringLiteral("KORVATHS_500_QueryInputOutputMap"), 300, 0));
        ASSERT_TRUE(m_sim.ResetCalls());
        ASSERT_TRUE(m_sim.Resume());
        if (stage == Stage::WaitingForItsPlan) {
            // No event of this thread runs until the disconnect: the watcher's poll succeeds and
            // it asks this thread for its plan, which does not come.
            const auto polled = [this] { return m_sim.CallCount(QStringLiteral("HT_QueryAllSlotCardList")) > 0; };
            for (int tries = 0; tries < kLinkWaitMs / 10 && !polled(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_TRUE(polled());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } else {
            const QString cell = QStringLiteral("KORVATHS_500_QueryInputOutputMap");
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(cell) > 0; }, kLinkWaitMs));
        }
        m_frame->Disconnect();
        EXPECT_FALSE(m_frame->m_hConnectThread) << "the watcher has ended";
        EXPECT_LT(m_sim.CallCount(QStringLiteral("KORVATHS_500_QueryInputOutputMap")), 6)
            << "the read stopped with it";
        // What it had read, and its poll, are not taken.
        QTest::qWait(500);
        EXPECT_EQ(m_frame->m_bOnline, 0);
        EXPECT_TRUE(m_view->m_wall.windows[0].empty());
    }
}

}  // namespace readafterlinkbacktest
