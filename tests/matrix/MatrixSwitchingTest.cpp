// Switching matrices through their drivers, the routes this records, and choosing the wired
// output a matrix input put on the wall goes through.
#include "MixDevice.h"
#include "SimMatrixRecord.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "matrix/MatrixManager.h"
#include "support/MatrixDriverFake.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

using Call = testsupport::MatrixDriverFake::Call;

namespace {

// Matrices 1 to 6 of one factory: 1 plug-in, 2 plug-in on the loop-out, 3 templates, 4 the SDI
// matrix processor, 5 the MIX one, 6 not in use. Each has 16 outputs and protocol 7.
class MatrixSwitchingFixture : public ::testing::Test {
protected:
    // Reload comes before the records are filled in by hand, because it reads them from the
    // controller's folder, as StartSim relies on.
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        manager.SetControllerPaths(folder.Path(), 1);
        manager.Reload();  // no route file yet: the first edit starts one
        manager.SetDriver(&driver);
        manager.vecFactories.assign(1, tagMatrixFactoryRes());
        const int types[] = {1, 2, 3, 7, 8, 1};
        for (int id = 1; id <= 6; ++id) {
            tagMatrixInfo m;
            m.nMatrixId = id;
            // Matrix 6 has the same type as matrix 1 and stays disabled, so it stands for a matrix
            // that has a record but must not be driven.
            m.bEnable = id != 6;
            m.nMatrixType = types[id - 1];
            m.nProtocol = 7;
            m.nOutputCount = 16;
            manager.vecFactories[0].vecMatrix.push_back(m);
        }
        // Only the first three matrices get link flags. The two processors are told by their
        // types, 7 and 8.
        manager.mapLinkFlags[1] = {0, 1};
        manager.mapLinkFlags[2] = {1, 1};
        manager.mapLinkFlags[3] = {1, 0};
    }
    void TearDown() override
    {
        // The driver library and its timeouts belong to the whole process, so they are put back
        // for the tests that follow, and only when StartSim changed them.
        if (m_simStarted) {
            HT_Uninitialize();
            contrl::SetTimeouts(contrl::Timeouts());
        }
    }

    // The simulator's matrices for the program's own drivers: the switcher's address 1 over TCP
    // as plug-in matrix 1, its address 2 over a pty (COM 3) as template matrix 2, and the MIX
    // matrix processor as matrix 3.
    void StartSim()
    {
        // Set before anything can fail: an ASSERT below leaves this method early, and TearDown
        // must still undo the part that was done.
        m_simStarted = true;
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("matrix-switching.json")), {.pty = true}));
        // The simulator has to be running with a pty before its matrix switcher can be mapped to a
        // COM port.
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("matrixSwitcher")));
        ASSERT_TRUE(folder.Write("Controllers/Config/setting.ini",
                                 "[VGA_Matrix]\r\nCostomeredSwitchCommand=%inV%out.\r\n"));
        // The command template is loaded from the file just written, so the write has to come
        // first.
        CAsciiMatrixProtocol::GetInstance().Load(folder.File("Controllers/Config/setting.ini"));
        ASSERT_TRUE(folder.Write("Controllers/1/Config/setting.ini", "[Matrix-2]\r\nHexProType=0\r\n"));

        DeviceExSetDevPath(1);
        ASSERT_EQ(MATRIX_Modify(SimRecord(1, 1, 2, m_sim.TcpPort(QStringLiteral("matrixSwitcher")))), 1);
        // Link type 1 with port 0 is the serial record, which is reached by the COM port and baud
        // rate set below. The two TCP records use link type 2 and a port of the simulator.
        tagMatrixInfo templates = SimRecord(2, 2, 1, 0);
        templates.nMatrixType = 2;
        templates.nComPort = 3;
        templates.nBaudRate = 9600;
        ASSERT_EQ(MATRIX_Modify(templates), 1);
        tagMatrixInfo mix = SimRecord(3, 0, 2, m_sim.TcpPort(QStringLiteral("processor:mix")));
        mix.nMatrixType = 8;
        ASSERT_EQ(MATRIX_Modify(mix), 1);
        // Takes the recording driver away, so that switches go out to the simulator. The Reload
        // after it replaces the six records made in SetUp with the three written here.
        manager.SetDriver(nullptr);
        manager.Reload();  // the records and flags just written; no route file yet
    }
    static tagMatrixInfo SimRecord(int id, int address, int linkType, int port)
    {
        return matrixtest::SimMatrixRecord(id, address, linkType, port);
    }
    int MixInput(int output)
    {
        return matrixtest::MixDeviceInput(m_sim.TcpPort(QStringLiteral("processor:mix")), output);
    }

    QString Logs() const { return testsupport::DailyLogs(folder.Path() + "Log"); }
    // The route records of the document, by matrix: output -> input.
    std::map<int, std::map<int, int>> Records()
    {
        // A fresh manager reads the folder again, so the result is what was written to disk and
        // not what the tested manager holds in memory.
        CMatrixManager reader;
        reader.SetControllerPaths(folder.Path(), 1);
        reader.Reload();
        std::map<int, std::map<int, int>> out;
        const TiXmlElement* map =
            reader.docRoutes.FirstChildElement("matrixs") ? reader.docRoutes.FirstChildElement("matrixs")
                                                                ->FirstChildElement("RouteMap")
                                                                ->FirstChildElement("MatrixMap")
                                                          : nullptr;
        // Without a route document the result is empty. A matrix element with no channels adds no
        // entry either, since a key is made only when a channel is read.
        for (const TiXmlElement* m = map ? map->FirstChildElement("matrix") : nullptr; m;
             m = m->NextSiblingElement("matrix"))
            for (const TiXmlElement* c = m->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel"))
                out[std::atoi(m->Attribute("id"))][std::atoi(c->Attribute("output_id"))] =
                    std::atoi(c->Attribute("input_id"));
        return out;
    }

    testsupport::TempFolder folder;
    // Built from the folder's path, so the folder must be declared first.
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::MatrixDriverFake driver;
    CMatrixManager manager;
    testsupport::SimProcess m_sim;
    bool m_simStarted = false;
};

// The three empty classes share the fixture and only divide the tests into suites by subject.
class switchDrivers : public MatrixSwitchingFixture {};
class routeRecords : public MatrixSwitchingFixture {};
class outputChoice : public MatrixSwitchingFixture {};

}  // namespace

TEST_F(switchDrivers, EachMatrixIsSwitchedThroughItsDriverWithItsLogLine)
{
    // Maps logical input 3 of matrix 1 to physical channel 11. The driver and the log line must
    // get 11, while the route must keep 3. Input 4, used for the other matrices, has no mapping
    // and is sent as it is.
    manager.SetChannelInfo(1, 3, 11, QStringLiteral("mapped"));
    struct Case {
        const char* name;
        int matrix, input;
        std::vector<Call> calls;
        const char* log;  // nullptr: none
    };
    // Plug-in calls carry protocol, matrix id, input and output, so {7, 1, 11, 5} is protocol 7,
    // matrix 1, physical input 11 to output 5. Processor calls carry no protocol, and the connect
    // must come before the switch.
    const Case cases[] = {
        {"plug-in, the physical channel sent", 1, 3, {{"PluginSwitch", {7, 1, 11, 5}}},
         "矩阵通道切换 LibDivice:  MatrixId =1 [11 ==> 5]"},
        {"plug-in on the loop-out", 2, 4, {{"PluginSwitch", {7, 2, 4, 5}}},
         "矩阵通道切换 LibDivice: 串口环通 MatrixId=2 [4 ==> 5]"},
        {"templates", 3, 4, {{"AsciiSwitch", {3, 1, 0, 4, 5}}},
         "矩阵通道切换 AsciiSwitchChannel ASCII 码 :  MatrixId =3 [4 ==> 5]"},
        {"SDI processor: connected first", 4, 4, {{"ProcessorConnect", {4}}, {"ProcessorSwitch", {4, 4, 5}}}, nullptr},
        {"MIX processor", 5, 4, {{"ProcessorConnect", {5}}, {"ProcessorSwitch", {5, 4, 5}}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Forget();
        const QString before = Logs();
        EXPECT_EQ(manager.SwitchChannel(c.matrix, c.input, 5), 1);
        EXPECT_EQ(driver.Calls(), c.calls);
        // Cuts off the text that was there before the switch, so a line logged by an earlier case
        // cannot satisfy this one.
        const QString added = Logs().mid(before.size());
        if (c.log)
            EXPECT_TRUE(added.contains(QString::fromUtf8(c.log))) << added.toStdString();
        else
            EXPECT_TRUE(added.isEmpty()) << added.toStdString();
        EXPECT_EQ(manager.mapRoutes[c.matrix][5], c.input) << "the route keeps the logical input";
    }
}

TEST_F(switchDrivers, ASwitchOutsideTheMatrixIsRefusedWithoutALogLineOrADeviceCall)
{
    // Takes out the third element, matrix 3. Its link flags stay, so the missing record alone must
    // be enough for a refusal.
    manager.vecFactories[0].vecMatrix.erase(manager.vecFactories[0].vecMatrix.begin() + 2);  // no record of 3
    const QString before = Logs();
    struct Case {
        const char* name;
        int matrix, output;
    };
    const Case cases[] = {
        {"id 0", 0, 5}, {"id 7", 7, 5}, {"no record", 3, 5}, {"not in use", 6, 5}, {"output 17 of 16", 1, 17},
    };
    // The results are checked one by one, and the driver, the routes and the log once for all
    // five, since none of the refusals may leave a trace.
    for (const Case& c : cases)
        EXPECT_EQ(manager.SwitchChannel(c.matrix, 2, c.output), 0) << c.name;
    EXPECT_TRUE(driver.Calls().empty());
    EXPECT_TRUE(manager.mapRoutes.empty());
    EXPECT_EQ(Logs(), before);
    // The limit is inclusive: output 16 of 16 is switched where 17 was refused.
    EXPECT_EQ(manager.SwitchChannel(1, 2, 16), 1) << "the last output is switched";
}

TEST_F(switchDrivers, AMatrixProcessorThatDoesNotTakeTheSwitchRecordsNoRoute)
{
    // Output 5 of matrix 4 is wired, so a successful switch would also be written to the document.
    // That makes the empty document below a real check.
    manager.SetWiring(9, 0, 4, 5);
    // The first pair fails to connect, the second connects but has the switch refused. Matrix 4
    // goes through the plain switch and matrix 5 through the recording one, so both ways of
    // writing a route are covered.
    for (const auto& [connect, take] : {std::pair{0, 1}, {1, 0}}) {
        driver.connectResult = connect;
        driver.switchResult = take;
        EXPECT_EQ(manager.SwitchChannel(4, 3, 5), 0);
        EXPECT_EQ(manager.SwitchChannelAndRecord(5, 3, 5), 0);
    }
    EXPECT_TRUE(manager.mapRoutes.empty());
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Logs().contains(QStringLiteral("矩阵处理器切换失败 MatrixId =4 [3 ==> 5]"))) << Logs().toStdString();
}

TEST_F(switchDrivers, ClosingGoesToTheDriverOfTheMatrixAndKeepsTheRoutes)
{
    // Gives matrix 1 a route from input 2 to output 3, which the closes below must leave in
    // memory.
    manager.SwitchChannel(1, 2, 3);
    struct Case {
        const char* name;
        int matrix;
        std::vector<Call> one, all;
        const char* log;
    };
    // A close is passed on for the plug-in and template matrices only. The loop-out and the SDI
    // processor get no call, and the MIX processor is connected without a close after it. The
    // disabled matrix 6 and the unknown id 9 are ignored.
    const Case cases[] = {
        {"plug-in, told its own id", 1, {{"PluginClose", {7, 1, 3}}}, {{"PluginCloseAll", {7, 1}}},
         "CloseChannel MatrixId= 1 "},
        {"plug-in on the loop-out: nothing", 2, {}, {}, nullptr},
        {"templates", 3, {{"AsciiClose", {3, 1, 0, 3}}}, {{"AsciiCloseAll", {3, 1, 0}}}, nullptr},
        {"SDI processor: nothing", 4, {}, {}, nullptr},
        {"MIX processor: only connected", 5, {{"ProcessorConnect", {5}}}, {{"ProcessorConnect", {5}}}, nullptr},
        {"not in use", 6, {}, {}, nullptr},
        {"no such id", 9, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Forget();
        manager.CloseChannel(c.matrix, 3);
        EXPECT_EQ(driver.Calls(), c.one);
        // Forgotten between the two closes, so each list of calls is compared by itself.
        driver.Forget();
        manager.CloseAllChannels(c.matrix);
        EXPECT_EQ(driver.Calls(), c.all);
        if (c.log) {
            EXPECT_TRUE(Logs().contains(QString::fromUtf8(c.log)));
            EXPECT_TRUE(Logs().contains(QStringLiteral("CloseAllChannel MatrixId= %1 ").arg(c.matrix)));
        }
    }
    // Matrix 1 has by now had output 3 closed and then all its outputs, and input 2 is still
    // recorded there.
    EXPECT_EQ(manager.mapRoutes[1][3], 2);
}

TEST_F(switchDrivers, SwitchesFromTwoThreadsReachTheDriversOneAtATime)
{
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // Counts the threads that are inside a driver call. A second one raises the count to 2 and
    // sets the flag, and the yield gives the other thread a chance to get in if nothing holds it
    // back.
    driver.during = [&] {
        if (++inside > 1)
            overlapped = true;
        std::this_thread::yield();
        --inside;
    };
    manager.SetWiring(1, 0, 1, 4);
    // The worker drives plug-in matrix 1 while the main thread drives template matrix 3, so the
    // switches have to be serialized across matrices and kinds of driver, not just within one
    // matrix.
    std::thread worker([&] {
        for (int i = 1; i <= 200; ++i)
            manager.SwitchChannelAndRecord(1, i, 4);
    });
    for (int i = 1; i <= 200; ++i)
        manager.SwitchChannel(3, i, 4);
    worker.join();
    EXPECT_FALSE(overlapped);
    // Read after the join. The worker's switches run in order, so the last input, 200, must be the
    // one on record. Inputs are not held to a count here, as the fixture sets only the number of
    // outputs.
    EXPECT_EQ(Records()[1][4], 200);
}

TEST_F(switchDrivers, AgainstTheSimulatorEachKindOfMatrixTakesItsSwitchAndTheDocumentKeepsTheWiredRoutes)
{
    // A failed ASSERT in StartSim returns only from StartSim, so the test has to be stopped here
    // as well.
    ASSERT_NO_FATAL_FAILURE(StartSim());
    // Each output switched below is wired to a processor input, because a plain switch writes only
    // wired routes to the document and the restarted manager has nothing else to read.
    manager.SetWiring(5, 0, 1, 4);
    manager.SetWiring(6, 0, 2, 7);
    manager.SetWiring(7, 0, 3, 2);

    EXPECT_EQ(manager.SwitchChannel(1, 9, 4), 1);
    EXPECT_EQ(m_sim.Crosspoint(1, 4), 9) << "the plug-in matrix over TCP";
    EXPECT_EQ(manager.SwitchChannel(2, 3, 7), 1);
    // The serial matrix is polled, since the switch may return before the simulator has taken the
    // command from the pty. The TCP matrices are checked at once.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m_sim.Crosspoint(2, 7) == 3; }))
        << "the template matrix over its pty";
    EXPECT_EQ(manager.SwitchChannel(3, 6, 2), 1);
    EXPECT_EQ(MixInput(2), 6) << "the MIX matrix processor";

    CMatrixManager restarted;
    restarted.SetControllerPaths(folder.Path(), 1);
    ASSERT_EQ(restarted.Reload(), 1);
    // Reload puts the document's routes back into memory, keyed by matrix and then output: {1,
    // {{4, 9}}} is input 9 on output 4 of matrix 1.
    EXPECT_EQ(restarted.mapRoutes, (std::map<int, std::map<int, int>>{{1, {{4, 9}}}, {2, {{7, 3}}}, {3, {{2, 6}}}}));
}

TEST_F(routeRecords, OnlyAWiredOutputsRouteIsWrittenUnlessTheSwitchRecordsIt)
{
    // The arguments are processor input, sub-input, matrix and output, so output 7 of matrix 1 is
    // the only wired one.
    manager.SetWiring(2, 0, 1, 7);
    EXPECT_EQ(manager.SwitchChannel(1, 3, 6), 1);  // output 6 reaches no processor input
    EXPECT_EQ(manager.mapRoutes[1][6], 3);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(manager.SwitchChannel(1, 4, 7), 1);
    EXPECT_EQ(Records(), (std::map<int, std::map<int, int>>{{1, {{7, 4}}}}));
    // Output 6 is still unwired, but this call writes its route all the same.
    EXPECT_EQ(manager.SwitchChannelAndRecord(1, 3, 6), 1);
    EXPECT_EQ(manager.SwitchChannel(1, 5, 7), 1);
    EXPECT_EQ(Records(), (std::map<int, std::map<int, int>>{{1, {{6, 3}, {7, 5}}}}));

    // An existing record is changed where it stands, a new one appended.
    EXPECT_EQ(manager.WriteRouteRecord(1, 9, 7), 1);
    EXPECT_EQ(manager.WriteRouteRecord(3, 9, 7), 0);
    EXPECT_EQ(Records(), (std::map<int, std::map<int, int>>{{1, {{6, 3}, {7, 9}}}, {3, {{7, 9}}}}));
    EXPECT_EQ(manager.mapRoutes[1][7], 5) << "the document's record does not change the memory's route";
}

TEST_F(routeRecords, RemovingARecordLeavesTheRoutesInMemory)
{
    manager.SwitchChannelAndRecord(1, 3, 6);
    manager.SwitchChannelAndRecord(1, 4, 8);
    // Input and output must both match: output 6 is fed by input 3, so asking for 99 removes
    // nothing and gives 1. The result is 0 for the record removed next and also for matrix 2,
    // which has no records.
    EXPECT_EQ(manager.RemoveRouteRecord(1, 99, 6), 1);
    EXPECT_EQ(manager.RemoveRouteRecord(1, 3, 6), 0);
    EXPECT_EQ(manager.RemoveRouteRecord(2, 4, 8), 0);
    EXPECT_EQ(Records(), (std::map<int, std::map<int, int>>{{1, {{8, 4}}}}));
    EXPECT_EQ(manager.mapRoutes[1], (std::map<int, int>{{6, 3}, {8, 4}}));
}

TEST_F(routeRecords, OneToOneRoutesEveryOutputOfEveryMatrixInUse)
{
    // Each matrix gets as many outputs as its id, so a count taken from the wrong matrix would
    // show. Matrices 1 to 5 make 1 + 2 + 3 + 4 + 5 = 15 routes.
    for (tagMatrixInfo& m : manager.vecFactories[0].vecMatrix)
        m.nOutputCount = m.nMatrixId;
    // Leaves input 5 on output 2 of matrix 2, which the reset must replace with input 2. It is
    // also the one driver call counted at the end.
    manager.SwitchChannelAndRecord(2, 5, 2);
    manager.ResetRoutesOneToOne();
    std::map<int, std::map<int, int>> expected;
    for (int id = 1; id <= 5; ++id)
        for (int n = 1; n <= id; ++n)
            expected[id][n] = n;
    EXPECT_EQ(manager.mapRoutes, expected);
    EXPECT_EQ(Records(), expected) << "matrix 6 is not in use";
    EXPECT_TRUE(driver.Calls().size() == 1) << "nothing is sent to the devices";
}

TEST_F(outputChoice, WiredOutputsComeInTurnOneCounterForAllMatrices)
{
    manager.SetWiring(1, 0, 1, 5);
    manager.SetWiring(2, 0, 1, 6);
    manager.SetWiring(3, 0, 2, 9);
    // The turn runs through matrix 1's outputs 5 and 6 and wraps. The third call leaves the
    // counter at 1, matrix 2 with its single output wraps it and leaves it at 1 again, and so
    // matrix 1 goes on with its second output, 6.
    EXPECT_EQ(manager.NextBoundOutput(1), 5);
    EXPECT_EQ(manager.NextBoundOutput(1), 6);
    EXPECT_EQ(manager.NextBoundOutput(1), 5);
    EXPECT_EQ(manager.NextBoundOutput(2), 9);
    EXPECT_EQ(manager.NextBoundOutput(1), 6) << "matrix 2 left the counter at 1";
    EXPECT_EQ(manager.NextBoundOutput(4), 0);
}

TEST_F(outputChoice, TheThreeChoicesFollowTheWindowsOnTheProcessorInputs)
{
    // Processor inputs 1 and 2 are wired to outputs 7 and 8; input 3's sub-input 1 to output 9.
    manager.SetWiring(1, 0, 1, 7);
    manager.SetWiring(2, 0, 1, 8);
    manager.SetWiring(3, 1, 1, 9);
    struct Case {
        const char* name;
        std::vector<int> shown;  // processor inputs windows show
        int routedOutput;        // output the matrix input 12 feeds; 0 none
        int forInput[4], forProcessor[4], forWindow[4];  // result, output, processor input, sub-input
    };
    // The result codes differ between the choices. For a free output the processor choice gives 2
    // and the other two give 1. For an input already routed to a wired output, the processor
    // choice gives 1 and the new window choice 2, while the choice for an input ignores the route
    // and gives 0.
    const Case cases[] = {
        {"nothing shown", {}, 0, {1, 7, 1, 0}, {2, 7, 1, 0}, {1, 7, 1, 0}},
        {"input 1 shown", {1}, 0, {1, 8, 2, 0}, {2, 8, 2, 0}, {1, 8, 2, 0}},
        {"inputs 1 and 2 shown", {1, 2}, 0, {1, 9, 3, 1}, {2, 9, 3, 0}, {1, 9, 3, 1}},
        {"all shown", {1, 2, 3}, 0, {0, 7, 1, 0}, {0, 7, 1, 0}, {1, 9, 3, 1}},
        {"the input already on output 8", {1, 2, 3}, 8, {0, 7, 1, 0}, {1, 8, 2, 0}, {2, 8, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one manager, so windows and routes of the case before must go. The
        // window ids used here, 0 to 2, belong to group 0.
        manager.ClearGroupWindows(0);
        manager.mapRoutes.clear();
        // The window comes first and the processor input second, so {1, 2} puts window 0 on input
        // 1 and window 1 on input 2.
        for (size_t i = 0; i < c.shown.size(); ++i)
            manager.SetWindowSource(static_cast<int>(i), c.shown[i]);
        if (c.routedOutput)
            manager.mapRoutes[1][c.routedOutput] = 12;
        int got[4] = {};
        got[0] = manager.ChooseOutputForInput(1, 12, &got[1], &got[2], &got[3]);
        EXPECT_EQ(std::vector<int>(got, got + 4), std::vector<int>(c.forInput, c.forInput + 4)) << "for input";
        got[0] = manager.ChooseProcessorInputForInput(1, 12, &got[1], &got[2], &got[3]);
        EXPECT_EQ(std::vector<int>(got, got + 4), std::vector<int>(c.forProcessor, c.forProcessor + 4))
            << "processor input";
        got[0] = manager.ChooseOutputForNewWindow(1, 12, &got[1], &got[2], &got[3]);
        EXPECT_EQ(std::vector<int>(got, got + 4), std::vector<int>(c.forWindow, c.forWindow + 4)) << "new window";
    }

    // A matrix with nothing wired: -1 from each, the outputs of the first untouched.
    int out[3] = {-9, -9, -9};
    EXPECT_EQ(manager.ChooseOutputForInput(2, 12, &out[0], &out[1], &out[2]), -1);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{-9, -9, -9}));
    EXPECT_EQ(manager.ChooseProcessorInputForInput(2, 12, &out[0], &out[1], &out[2]), -1)
        << "no processor input 256 to open a window on";
    EXPECT_EQ(manager.ChooseOutputForNewWindow(2, 12, &out[0], &out[1], &out[2]), -1);
}

TEST_F(outputChoice, ARoutedInputIsFoundThroughItsWiredOutput)
{
    manager.SetWiring(4, 2, 1, 8);
    // Routes are output to input: input 12 feeds outputs 3 and 8, of which only 8 is wired, and
    // input 5 feeds the unwired output 9.
    manager.mapRoutes[1] = {{3, 12}, {8, 12}, {9, 5}};
    int output = 0, input = 0, sub = 0;
    // This search takes the first output the input feeds, wired or not, and so finds 3.
    // FindInputRoute below needs a wired output, passes over 3 and answers output 8 with processor
    // input 4, sub-input 2.
    EXPECT_EQ(manager.FindRoutedOutput(1, 12, &output), 1);
    EXPECT_EQ(output, 3);
    EXPECT_EQ(manager.FindRoutedOutput(1, 6, &output), 0);
    ASSERT_EQ(manager.FindInputRoute(1, 12, &output, &input, &sub), 1);
    EXPECT_EQ((std::vector<int>{output, input, sub}), (std::vector<int>{8, 4, 2}));
    EXPECT_EQ(manager.FindInputRoute(1, 5, &output, &input, &sub), 0) << "output 9 is not wired";
    // Looks up the output wired to input 4, sub-input 2, which is 8, and switches input 7 to it.
    // Matrix and sub-input must both match the wiring, so the two calls below switch nothing.
    EXPECT_EQ(manager.SwitchToWiredOutput(1, 7, 4, 2), 1);
    EXPECT_EQ(manager.mapRoutes[1][8], 7);
    EXPECT_EQ(manager.SwitchToWiredOutput(2, 7, 4, 2), 0) << "wired to matrix 1, not 2";
    EXPECT_EQ(manager.SwitchToWiredOutput(1, 7, 4, 0), 0);
}

TEST_F(outputChoice, TheOperatorIsAskedOnlyBeforeAnOutputOtherWindowsShowIsTaken)
{
    manager.SetWiring(1, 0, 1, 7);
    int input = 0, sub = 0;
    {
        // This recorder answers no to every question. Here -1 means the input was routed and -2
        // that it was not.
        testsupport::PromptRecorder prompts(false);
        EXPECT_EQ(manager.RouteInputWithPrompt(2, 12, &input, &sub), -2) << "matrix 2 is wired to nothing";
        EXPECT_EQ(manager.RouteInputWithPrompt(1, 12, &input, &sub), -1);
        EXPECT_TRUE(prompts.Texts().isEmpty());
        EXPECT_EQ(input, 1);
        // Window 201 now shows processor input 1, the only one wired to matrix 1, so routing input
        // 13 would change that window's picture and the question is asked.
        manager.SetWindowSource(201, 1);
        EXPECT_EQ(manager.RouteInputWithPrompt(1, 13, &input, &sub), -2);
        EXPECT_EQ(prompts.Texts(), QStringList{CMatrixManager::BusyOutputsQuestion(GetLanguageIndex())});
        EXPECT_EQ(prompts.Kinds(), QList<PromptKind>{PromptKind::Confirm});
    }
    // The refused route sent nothing: the switch of input 12 is still the only one.
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{1, 12, 7}}));
    testsupport::PromptRecorder yes(true);
    EXPECT_EQ(manager.RouteInputWithPrompt(1, 13, &input, &sub), -1);
    EXPECT_EQ(manager.mapRoutes[1][7], 13);
    EXPECT_EQ(CMatrixManager::BusyOutputsQuestion(2),
              QStringLiteral("The operation effect the signal of the other window, are you go on ?"));
}

TEST_F(outputChoice, WindowsAreForgottenByGroup)
{
    // The processor input comes first and the window second. The ids lie on both sides of group
    // 1's bounds, and id % 7 gives each an input of its own: 199 gets 3, 200 gets 4, 300 gets 6,
    // 399 gets 0 and 400 gets 1.
    for (int id : {199, 200, 300, 399, 400})
        EXPECT_EQ(manager.UpdateWindowSource(id % 7, id), 0);
    // The result is 1 for a window already known and 0 for a new one, as in the loop above.
    EXPECT_EQ(manager.UpdateWindowSource(5, 300), 1);
    // Group 1 covers windows 200 to 399, so 200, 300 and 399 go while 199 and 400 stay with their
    // inputs.
    EXPECT_EQ(manager.ClearGroupWindows(1), 1);
    EXPECT_EQ(manager.mapWindowSources, (std::map<int, int>{{199, 3}, {400, 1}}));
    EXPECT_EQ(manager.RemoveWindowSource(199), 1);
    EXPECT_EQ(manager.RemoveWindowSource(199), 0);
    // SetWindowSource takes the window first, the reverse of UpdateWindowSource: window 7 now
    // shows input 3.
    EXPECT_EQ(manager.SetWindowSource(7, 3), 1);
    EXPECT_EQ(manager.WindowSource(7), 3);
}
