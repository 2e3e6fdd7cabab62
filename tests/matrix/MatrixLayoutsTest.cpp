// Matrix scenes, the client's saved matrix layouts, their names and the workers that switch a
// layout onto the matrices.
#include "SimMatrixRecord.h"
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixProcessorLink.h"
#include "matrix/MatrixSceneStore.h"
#include "support/MatrixDriverFake.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using Call = testsupport::MatrixDriverFake::Call;
using Routes = std::map<int, std::map<int, int>>;

namespace {

// The same number is spelled out in the path literals below and in the tests, so changing it here
// alone would leave them reading another controller's folder.
constexpr int kController = 2;
const char kRouteFile[] = "Controllers/2/Config/Matrix-Route.xml";
const char kNamesFile[] = "Controllers/2/matrixLayout/name/Layout_Name.xml";

// Matrices of controller 2, one factory, 16 outputs each: 1 plug-in over its own link, 2 plug-in
// on the processor's loop-out, 3 templates (on the loop-out), 4 not in use, 5 plug-in.
class MatrixLayoutFixture : public ::testing::Test {
protected:
    // The paths come before Reload, which reads from them, and the matrix list is put together
    // after it. The simulator tests store real records and call Reload again instead of using this
    // list.
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        manager.SetControllerPaths(folder.Path(), kController);
        manager.Reload();
        manager.SetDriver(&driver);
        manager.vecFactories.assign(1, tagMatrixFactoryRes());
        for (int id = 1; id <= 5; ++id) {
            tagMatrixInfo m;
            m.nMatrixId = id;
            // Matrix 4 is listed but not in use, so that tests can tell a refused matrix from one
            // that does not exist.
            m.bEnable = id != 4;
            m.nMatrixType = 2;
            m.nProtocol = 7;
            m.nOutputCount = 16;
            manager.vecFactories[0].vecMatrix.push_back(m);
        }
        // The first flag puts the matrix on the loop-out, the second makes it a plug-in. So {1, 1}
        // for matrix 2 ends in Passthrough, while {1, 0} for matrix 3 goes to the Ascii calls.
        manager.mapLinkFlags[1] = {0, 1};
        manager.mapLinkFlags[2] = {1, 1};
        manager.mapLinkFlags[3] = {1, 0};
        manager.mapLinkFlags[5] = {0, 1};
    }

    QString Logs() const { return testsupport::DailyLogs(folder.Path() + "Log"); }
    bool WaitForWorker()
    {
        // The result has to be asserted by the caller: reading the driver's calls or the route
        // file while the worker still runs would give a partial list.
        return testsupport::WaitUntil([this] { return !manager.IsLayoutThreadRunning(); });
    }
    // The route records of the document file, by matrix: output -> input.
    Routes Records() const
    {
        // A fresh manager reads the file from disk, so the result shows what was written and not
        // what the manager under test holds in memory.
        CMatrixManager reader;
        reader.SetControllerPaths(folder.Path(), kController);
        reader.Reload();
        // Stays empty when the document has no matrixs root or no MatrixMap, which the tests read
        // as nothing recorded.
        Routes out;
        const TiXmlElement* root = reader.docRoutes.FirstChildElement("matrixs");
        const TiXmlElement* map = root ? root->FirstChildElement("RouteMap")->FirstChildElement("MatrixMap") : nullptr;
        for (const TiXmlElement* m = map ? map->FirstChildElement("matrix") : nullptr; m;
             m = m->NextSiblingElement("matrix"))
            for (const TiXmlElement* c = m->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel"))
                out[std::atoi(m->Attribute("id"))][std::atoi(c->Attribute("output_id"))] =
                    std::atoi(c->Attribute("input_id"));
        return out;
    }

    // What a layout restores, as comparable values.
    struct Snapshot {
        Routes routes;
        // The wiring records are reduced to matrix and output numbers, since pairs compare by
        // value without an operator on the record type.
        std::map<int, std::pair<int, int>> wiring;
        std::map<int, std::map<int, int>> channelMap;
        QString matrixName, channelName;
        // The defaulted comparison takes in every field, so a field added here is compared without
        // further work, but Take() has to fill it.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const
    {
        // The initialisers follow the field order: routes, an empty wiring, the channel map, then
        // the two names filled in below. Reordering the fields would break this line.
        Snapshot s{manager.mapRoutes, {}, manager.mapLogToPhy, {}, {}};
        for (const auto& [key, w] : manager.mapWiring)
            s.wiring[key] = {w.nMatrixId, w.nMatrixOutput};
        // The names watched are those of matrix 1 and its channel 3. at() throws when an entry is
        // missing, where operator[] would insert an empty one and cannot be used on a const
        // manager.
        s.matrixName = FixedText(manager.mapMatrixNames.at(1).szName);
        s.channelName = manager.mapMatrixNames.at(1).mapChannelNames.at(3).Text(0);
        return s;
    }
    static std::string Printed(const TiXmlDocument& doc)
    {
        // Gives the document held in memory as text, so that a test can show it stayed the same
        // even when its file is out of reach.
        TiXmlPrinter printer;
        doc.Accept(&printer);
        return printer.CStr();
    }

    // Members are built in this order and destroyed in reverse: appDir needs the folder's path,
    // and manager keeps the address of driver, so driver has to outlive it.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::MatrixDriverFake driver;
    CMatrixManager manager;
};

class sceneCalls : public MatrixLayoutFixture {
protected:
    void TearDown() override
    {
        // The handle is a global of the whole process; a value left behind would reach the tests
        // that run afterwards.
        g_lDeviceHandle = 0;
    }
    // The simulator's matrices: address 1 over TCP as plug-in matrix 1, address 3 on the
    // processor's serial loop-out as plug-in matrix 2.
    void StartSim()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("matrix-scenes.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort(QStringLiteral("processor")));
        ASSERT_TRUE(m_link->Connected());
        // Puts matrix 2 on the loop-out. It has to be on disk before the Reload at the end, which
        // replaces the flags SetUp set by hand.
        ASSERT_TRUE(folder.Write("Controllers/2/Config/setting.ini", "[Matrix-2]\r\nCLS_LINK=1\r\n"));
        // Selects the controller whose records MATRIX_Modify writes, so it comes first; the
        // manager reloads the same controller.
        DeviceExSetDevPath(kController);
        const int port = m_sim.TcpPort(QStringLiteral("matrixSwitcher"));
        // Pairs of matrix id and address: id 2 sits at address 3. The manager is called with ids,
        // the simulator is asked by address.
        for (const auto& [id, address] : {std::pair{1, 1}, {2, 3}})
            ASSERT_EQ(MATRIX_Modify(matrixtest::SimMatrixRecord(id, address, 2, port)), 1);
        // Takes the fake out, so that calls now go through the real driver to the simulator.
        manager.SetDriver(nullptr);
        manager.Reload();
    }
    // The crosspoints (output -> input) of the simulated matrix's scene; empty when it has none.
    std::map<int, int> SimScene(int address, int scene)
    {
        std::map<int, int> out;
        const QJsonArray matrices = m_sim.RoleState(QStringLiteral("matrixSwitcher"))["matrices"].toArray();
        for (const QJsonValue& m : matrices) {
            // Compared with the address and not the matrix id, so the scenes of matrix 2 are asked
            // for with address 3.
            if (m["address"].toInt() != address)
                continue;
            for (const QJsonValue& s : m["scenes"].toArray())
                if (s["scene"].toInt() == scene)
                    for (const QJsonValue& c : s["crosspoints"].toArray())
                        out[c["output"].toInt()] = c["input"].toInt();
        }
        return out;
    }
    bool LoopOutCarried(const char* line)
    {
        // The line is turned into upper-case hex before the lookup, because the simulator keeps
        // the passed-through bytes in that form: "P7" is looked for as 5037.
        return m_sim.Passthrough().contains(QString::fromLatin1(QByteArray(line).toHex().toUpper()));
    }

    // Declared before m_link, so that the link is closed while the simulator is still running.
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
};
// These add nothing to the fixture; they give each group of tests its own suite name, which a test
// filter can select.
class layoutFiles : public MatrixLayoutFixture {};
class layoutNames : public MatrixLayoutFixture {};
class layoutWorkers : public MatrixLayoutFixture {};

}  // namespace

// ---- Matrix scenes ----

TEST_F(sceneCalls, EachMatrixTakesItsSceneThroughItsDriver)
{
    struct Case {
        const char* name;
        int matrix;
        bool save;
        std::vector<Call> calls;
    };
    // In PluginSceneData the first argument is 0 for a call and 1 for a save, followed by matrix
    // and scene 9. SendOverLink gets the matrix and the byte count, 5 for "scene". The Ascii calls
    // begin with the matrix and end with the scene.
    const Case cases[] = {
        {"plug-in: the bytes over the matrix's own link", 1, false,
         {{"PluginSceneData", {0, 1, 9, 1024, 1}}, {"SendOverLink", {1, 5}, "scene"}}},
        {"plug-in save: a zeroed buffer", 1, true,
         {{"PluginSceneData", {1, 1, 9, 1024, 1}}, {"SendOverLink", {1, 5}, "scene"}}},
        {"plug-in on the loop-out", 2, false, {{"PluginSceneData", {0, 2, 9, 1024, 1}}, {"Passthrough", {5}, "scene"}}},
        {"templates", 3, false, {{"AsciiCallScene", {3, 1, 0, 9}}}},
        {"templates save", 3, true, {{"AsciiSaveScene", {3, 1, 0, 9}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the calls of the case before, since the comparison below is with the full list.
        driver.Forget();
        EXPECT_EQ(c.save ? manager.SaveScene(c.matrix, 9) : manager.CallScene(c.matrix, 9), 1);
        EXPECT_EQ(driver.Calls(), c.calls);
    }

    // A plug-in that gives no bytes (or refuses) sends nothing; the call still counts as made.
    driver.Forget();
    // With no bytes to send, the plug-in is still asked but no SendOverLink may follow.
    driver.sceneBytes.clear();
    EXPECT_EQ(manager.CallScene(1, 9), 1);
    // The bytes are put back first, so that the refusal alone is what keeps matrix 2 from sending.
    driver.sceneBytes = "scene";
    driver.pluginResult = 0;
    EXPECT_EQ(manager.CallScene(2, 9), 1);
    EXPECT_EQ(driver.Calls(), (std::vector<Call>{{"PluginSceneData", {0, 1, 9, 1024, 1}},
                                                 {"PluginSceneData", {0, 2, 9, 1024, 1}}}));
}

TEST_F(sceneCalls, MinusOneMeansEveryMatrixInUseInListOrderAndOtherIdsAreRefused)
{
    // Matrix 5 listed before 1, and 1 a second time: each matrix in use once, in list order.
    auto& list = manager.vecFactories[0].vecMatrix;
    // Moves the fifth entry to the front: 1, 2, 3, 4, 5 becomes 5, 1, 2, 3, 4.
    std::rotate(list.begin(), list.begin() + 4, list.end());
    // Entry 1 is now matrix 1, so the list ends as 5, 1, 2, 3, 4, 1.
    list.push_back(list[1]);
    EXPECT_EQ(manager.CallScene(-1, 2), 1);
    std::vector<int> matrices;
    // One call per matrix is enough to see the order, so the sends that follow are left out. The
    // matrix is the second argument of the plug-in call but the first of the template call.
    for (const Call& c : driver.Calls())
        if (c.name == "PluginSceneData" || c.name == "AsciiCallScene")
            matrices.push_back(c.name == "PluginSceneData" ? c.args[1] : c.args[0]);
    // Matrix 4 is skipped as not in use, and the second record of matrix 1 does not give a second
    // call.
    EXPECT_EQ(matrices, (std::vector<int>{5, 1, 2, 3}));

    driver.Forget();
    // 0, 6 and 7 are not in the list, 4 is not in use, and -2 shows that -1 is a special value and
    // not negative numbers in general.
    for (int id : {0, 7, 4, 6, -2}) {
        EXPECT_EQ(manager.CallScene(id, 2), 0) << id;
        EXPECT_EQ(manager.SaveScene(id, 2), 0) << id;
    }
    for (tagMatrixInfo& m : list)
        m.bEnable = 0;
    EXPECT_EQ(manager.CallScene(-1, 2), 0) << "no record in use";
    EXPECT_EQ(manager.SaveScene(1, 2), 0);
    // Covers the refused ids as well as the last two calls, as nothing has been forgotten since
    // the loop.
    EXPECT_TRUE(driver.Calls().empty());
}

TEST_F(sceneCalls, AgainstTheSimulatorScenesReachTheMatrixOverItsLinkOrThroughTheLoopOut)
{
    // An ASSERT inside StartSim returns from StartSim alone; this macro is what ends the test when
    // the set-up fails.
    ASSERT_NO_FATAL_FAILURE(StartSim());

    // Over the matrix's own link: the saved crosspoints come back with the call.
    EXPECT_EQ(manager.SaveScene(1, 4), 1);
    // The scenario starts with input 2 on output 1 and input 3 on output 2. The simulator takes
    // the bytes in its own time, so its state is polled.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return SimScene(1, 4) == std::map<int, int>{{1, 2}, {2, 3}}; }));
    // Moves output 1 away from the saved input 2 to 7, so that a return to 2 can be credited to
    // the scene call. The arguments are matrix, input, output; Crosspoint takes the output and
    // gives the input.
    EXPECT_EQ(manager.SwitchChannel(1, 7, 1), 1);
    EXPECT_EQ(m_sim.Crosspoint(1, 1), 7);
    EXPECT_EQ(manager.CallScene(1, 4), 1);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m_sim.Crosspoint(1, 1) == 2; }));

    // Through the processor's serial loop-out.
    EXPECT_EQ(manager.SaveScene(2, 4), 1);
    // The line carries the matrix's address 3 and not its id 2; SS saves scene 4, and SC further
    // down calls it.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return LoopOutCarried("P7 A3 SS 4\r\n"); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return SimScene(3, 4) == std::map<int, int>{{1, 5}}; }));
    EXPECT_EQ(manager.CallScene(2, 4), 1);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return LoopOutCarried("P7 A3 SC 4\r\n"); }));

    // -1: both matrices.
    EXPECT_EQ(manager.SaveScene(-1, 6), 1);
    // Both saves have to be finished before output 2 is switched, or scene 6 could be stored with
    // the new input 9 in it.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !SimScene(1, 6).empty() && !SimScene(3, 6).empty(); }));
    EXPECT_EQ(manager.SwitchChannel(1, 9, 2), 1);
    EXPECT_EQ(manager.CallScene(-1, 6), 1);
    // Input 3 was on output 2 when scene 6 was saved, so its return shows that the call reached
    // matrix 1.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m_sim.Crosspoint(1, 2) == 3; }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return LoopOutCarried("P7 A3 SC 6\r\n"); }));
}

// ---- Layout files ----

TEST_F(layoutFiles, ALayoutIsACopyOfTheRouteDocumentAndLoadingItRestoresThatMoment)
{
    manager.SetMatrixNameAndOutputs(1, QStringLiteral("大厅"), 16);
    manager.SetChannelInfo(1, 3, 11, QStringLiteral("Camera 3"));
    // Wires output 7 of matrix 1 to processor input 4. LoadLayout drops routes of unwired outputs,
    // so without this the route made on the next line would not come back.
    manager.SetWiring(4, 0, 1, 7);
    manager.SwitchChannel(1, 3, 7);
    const QByteArray document = folder.Read(kRouteFile);
    ASSERT_FALSE(document.isEmpty());
    const Snapshot moment = Take();

    EXPECT_EQ(manager.SaveLayoutAs(12), 1);
    EXPECT_EQ(folder.Read("Controllers/2/matrixLayout/Layout_12.xml"), document);

    // Changes each part the snapshot holds. Input 4 loses its wiring and input 5 gains one, so the
    // load has to remove entries as well as restore them; merging the tables would fail.
    manager.SetMatrixNameAndOutputs(1, QStringLiteral("Other"), 16);
    manager.SetChannelInfo(1, 3, 12, QStringLiteral("x"));
    manager.RemoveWiring(4, 0);
    manager.SetWiring(5, 0, 1, 8);
    manager.SwitchChannel(1, 9, 8);
    // Guards the comparison after the load, which would prove nothing if the edits had left the
    // snapshot as it was.
    ASSERT_NE(Take(), moment);

    EXPECT_EQ(manager.LoadLayout(12), 1);
    EXPECT_EQ(Take(), moment);
    EXPECT_EQ(folder.Read(kRouteFile), document) << "the layout became the route document";

    // Saving again replaces the layout.
    manager.SwitchChannel(1, 5, 7);
    EXPECT_EQ(manager.SaveLayoutAs(12), 1);
    EXPECT_EQ(folder.Read("Controllers/2/matrixLayout/Layout_12.xml"), folder.Read(kRouteFile));
}

TEST_F(layoutFiles, LoadLayoutDropsUnwiredRoutesLoadLayoutRoutesKeepsThemAndTheReapplyKeepsTheLayout)
{
    // Output 7 of matrix 1 is the one wired output here, which decides what LoadLayout keeps.
    manager.SetWiring(4, 0, 1, 7);
    manager.SetMatrixNameAndOutputs(2, QStringLiteral("Layout time"), 16);
    manager.SwitchChannelAndRecord(1, 3, 7);
    manager.SwitchChannelAndRecord(1, 5, 9);  // output 9 reaches no processor input
    manager.SwitchChannelAndRecord(2, 4, 1);
    manager.SaveLayoutAs(3);
    // Puts input 6 on all three routed outputs and renames matrix 2, so that both ways of loading
    // start from the same altered state.
    const auto change = [this] {
        manager.SwitchChannelAndRecord(1, 6, 7);
        manager.SwitchChannelAndRecord(1, 6, 9);
        manager.SwitchChannelAndRecord(2, 6, 1);
        manager.SetMatrixNameAndOutputs(2, QStringLiteral("Later"), 16);
    };

    change();
    EXPECT_EQ(manager.LoadLayout(3), 1);
    EXPECT_EQ(manager.GetRoutes(), (Routes{{1, {{7, 3}}}})) << "only the wired output's route";

    change();
    EXPECT_EQ(manager.LoadLayoutRoutes(3), 1);
    // Output 9 and the whole of matrix 2 are back although nothing wires them.
    EXPECT_EQ(manager.GetRoutes(), (Routes{{1, {{7, 3}, {9, 5}}}, {2, {{1, 4}}}}));
    driver.Forget();
    // The return value says nothing about whether a worker started: a start refused because
    // another worker is running gives 0 too. The switches below are the evidence.
    EXPECT_EQ(manager.StartMatrixReapplyThread(1, 3), 0);
    ASSERT_TRUE(WaitForWorker());
    // Each entry is matrix, input, output, in ascending order of output. Matrix 2 also has a route
    // but is not switched, as the worker was started for matrix 1.
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{1, 3, 7}, {1, 5, 9}}));
    // The matrix and value remembered for the worker, 1 and 3, are cleared by the time it has
    // ended.
    EXPECT_EQ(manager.ReapplyMatrixId(), 0);
    EXPECT_EQ(manager.ReapplyValue(), 0);
    // Recording matrix 1's routes wrote the layout's document, not the one before it.
    EXPECT_EQ(Records(), (Routes{{1, {{7, 3}, {9, 5}}}, {2, {{1, 4}}}}));
    // Records() gives routes alone, so another reader fetches the matrix name: "Later" here would
    // mean the old document had been written back.
    CMatrixManager reader;
    reader.SetControllerPaths(folder.Path(), kController);
    reader.Reload();
    EXPECT_EQ(FixedText(reader.mapMatrixNames.at(2).szName), QStringLiteral("Layout time"));
}

TEST_F(layoutFiles, AMissingOrDamagedLayoutChangesNothingAndAFailedCopyKeepsTheDocument)
{
    manager.SetWiring(4, 0, 1, 7);
    manager.SwitchChannel(1, 3, 7);
    manager.SaveLayoutAs(1);
    // Layout 1 holds input 3; moving output 7 to input 8 lets the later successful load be
    // recognised by the return of 3.
    manager.SwitchChannel(1, 8, 7);
    const Snapshot before = Take();
    const QByteArray document = folder.Read(kRouteFile);
    // Cut off inside a tag, so the parser cannot read it as a document.
    const QByteArray damaged = "<matrixs><matrix id=\"1\" name=\"x\"><channel";
    ASSERT_TRUE(folder.Write("Controllers/2/matrixLayout/Layout_2.xml", damaged));
    // No layout either: a declaration alone, and a document of another root.
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
    const QByteArray other = declaration + "<OTHER>\r\n    <keep id=\"1\" />\r\n</OTHER>\r\n";
    ASSERT_TRUE(folder.Write("Controllers/2/matrixLayout/Layout_3.xml", declaration));
    ASSERT_TRUE(folder.Write("Controllers/2/matrixLayout/Layout_4.xml", other));
    // 2 is the damaged file, 3 the bare declaration, 4 the other root, and 9 has no file at all.
    for (int id : {2, 3, 4, 9}) {
        EXPECT_EQ(manager.LoadLayout(id), 0) << id;
        EXPECT_EQ(manager.LoadLayoutRoutes(id), 0) << id;
        EXPECT_EQ(Take(), before) << id;
        EXPECT_EQ(folder.Read(kRouteFile), document) << id;
    }
    EXPECT_EQ(folder.Read("Controllers/2/matrixLayout/Layout_2.xml"), damaged) << "kept as it is";
    EXPECT_EQ(folder.Read("Controllers/2/matrixLayout/Layout_4.xml"), other) << "kept as it is";
    // A Save does not replace the document of another root; the damaged file is put aside whole.
    XmlStoreValueFault fault = XmlStoreValueFault::None;
    EXPECT_EQ(manager.SaveLayoutAs(4, &fault), 0);
    EXPECT_EQ(fault, XmlStoreValueFault::OtherRoot);
    EXPECT_EQ(folder.Read("Controllers/2/matrixLayout/Layout_4.xml"), other);
    // fault still holds OtherRoot from the save before, so the check below also shows that a
    // successful save sets it back to None.
    EXPECT_EQ(manager.SaveLayoutAs(2, &fault), 1);
    EXPECT_EQ(fault, XmlStoreValueFault::None);
    EXPECT_EQ(folder.Read("Controllers/2/matrixLayout/Layout_2.xml.bad"), damaged);
    EXPECT_EQ(folder.Read("Controllers/2/matrixLayout/Layout_2.xml"), document);

    // A route document that cannot be replaced: the tables come from the layout, the document
    // and its file stay the old ones, and the failure is logged.
    const std::string printed = Printed(manager.docRoutes);
    // A plain file stands where the folder Config would have to be, so nothing can be created
    // beneath it and the copy to the path set next has to fail.
    ASSERT_TRUE(folder.Write("Controllers/3/Config", "a file where a folder should be"));
    manager.strRoutePath = folder.Path() + "Controllers/3/Config/Matrix-Route.xml";
    // The load still counts as done, since the tables were taken over; the failed copy shows in
    // the log and not in the result.
    EXPECT_EQ(manager.LoadLayout(1), 1);
    EXPECT_EQ(manager.GetRoutes(), (Routes{{1, {{7, 3}}}}));
    EXPECT_EQ(Printed(manager.docRoutes), printed);
    EXPECT_TRUE(Logs().contains("Matrix layout: copying")) << Logs().toStdString();
    // Saving a layout from a document that is not there is logged, writes nothing and is not done.
    EXPECT_EQ(manager.SaveLayoutAs(5), 0);
    EXPECT_FALSE(QFile::exists(folder.File("Controllers/2/matrixLayout/Layout_5.xml")));
}

// ---- Layout names ----

TEST_F(layoutNames, ANameIsReplacedInPlaceAndTheFileKeepsOneEntry)
{
    EXPECT_EQ(manager.SetLayoutName(3, 5, QStringLiteral("A")), 1);
    EXPECT_EQ(manager.SetLayoutName(3, 5, QStringLiteral("B")), 1);
    EXPECT_EQ(manager.SetLayoutName(1, 2, QStringLiteral("早班 & <夜>")), 1);
    EXPECT_EQ(manager.SetLayoutName(3, 1, QStringLiteral("C")), 1);
    // Layout 5 stays ahead of layout 1: entries keep the order in which they were first named and
    // are not sorted by number, and a new name does not move its entry.
    EXPECT_EQ(manager.GetLayoutNames(3), (std::vector<tagMatrixLayoutName>{{5, "B"}, {1, "C"}}));
    EXPECT_TRUE(manager.GetLayoutNames(6).empty());
    // The matrices are written in ascending id, although matrix 3 was named before matrix 1, while
    // the names within a matrix keep their entry order. The comparison is by bytes, so
    // indentation, CRLF and escapes count.
    EXPECT_EQ(folder.Read(kNamesFile),
              QByteArray("<matrixs>\r\n"
                         "    <matrix id=\"1\">\r\n"
                         "        <sceneName id=\"2\" name=\"早班 &amp; &lt;夜&gt;\" />\r\n"
                         "    </matrix>\r\n"
                         "    <matrix id=\"3\">\r\n"
                         "        <sceneName id=\"5\" name=\"B\" />\r\n"
                         "        <sceneName id=\"1\" name=\"C\" />\r\n"
                         "    </matrix>\r\n"
                         "</matrixs>\r\n"));

    CMatrixManager reader;
    reader.SetControllerPaths(folder.Path(), kController);
    // The names have their own file and loader, so this reader needs no Reload.
    EXPECT_EQ(reader.LoadLayoutNames(), 1);
    EXPECT_EQ(reader.GetLayoutNames(1), (std::vector<tagMatrixLayoutName>{{2, QStringLiteral("早班 & <夜>")}}));
    EXPECT_EQ(reader.GetLayoutNames(3), manager.GetLayoutNames(3));

    // For all: the matrices in use, in list order.
    EXPECT_EQ(manager.SetLayoutNameForAll(7, QStringLiteral("all")), 1);
    for (int id : {1, 2, 3, 5})
        EXPECT_EQ(manager.GetLayoutNames(id).back(), (tagMatrixLayoutName{7, "all"})) << id;
    EXPECT_TRUE(manager.GetLayoutNames(4).empty()) << "not in use";
}

TEST_F(layoutNames, ReadingSkipsEmptyNamesAndADamagedFileIsNeverWritten)
{
    // Reading starts at the first sceneName and then takes the siblings that follow whatever their
    // tag, so "label" counts and "other" before it does not. Entries without a number, without a
    // name or with an empty one are skipped, as is a matrix without an id.
    ASSERT_TRUE(folder.Write(kNamesFile, "<matrixs>"
                                         "<matrix id=\"3\" name=\"ignored\">"
                                         "<other id=\"9\" name=\"before the first\" />"
                                         "<sceneName id=\"1\" name=\"\" />"
                                         "<sceneName id=\"2\" name=\"two\" />"
                                         "<sceneName name=\"no number\" />"
                                         "<sceneName id=\"4\" />"
                                         "<label id=\"5\" name=\"a sibling\" />"
                                         "</matrix>"
                                         "<matrix name=\"no id\"><sceneName id=\"1\" name=\"x\" /></matrix>"
                                         "</matrixs>"));
    EXPECT_EQ(manager.LoadLayoutNames(), 1);
    EXPECT_EQ(manager.GetLayoutNames(3), (std::vector<tagMatrixLayoutName>{{2, "two"}, {5, "a sibling"}}));
    // Matrix 3 alone has an entry; the matrix without an id did not end up under some default
    // number.
    EXPECT_EQ(manager.mapLayoutNames.size(), 1u);

    const QByteArray damaged = "<matrixs><matrix id=\"3\"><sceneName id=\"2\" name=\"two\"";
    ASSERT_TRUE(folder.Write(kNamesFile, damaged));
    EXPECT_EQ(manager.LoadLayoutNames(), 0);
    // The names from the earlier successful load are gone: a failed load empties the table and
    // does not keep the old contents.
    EXPECT_TRUE(manager.GetLayoutNames(3).empty());
    manager.SetLayoutName(3, 2, QStringLiteral("new"));
    EXPECT_EQ(folder.Read(kNamesFile), damaged);

    // A manager that never read the file finds it damaged before it would save.
    CMatrixManager other;
    // No load is called here, so the damage has to be found by the save itself.
    other.SetControllerPaths(folder.Path(), kController);
    other.SetLayoutName(1, 1, QStringLiteral("x"));
    EXPECT_EQ(folder.Read(kNamesFile), damaged);
}

TEST_F(layoutNames, TheMatrixSceneStoreIsEmpty)
{
    CMatrixSceneStore& store = CMatrixSceneStore::GetInstance();
    // Filled beforehand, so that a lookup that cleared or overwrote the map would be noticed even
    // though it finds nothing.
    std::map<int, std::pair<int, int>> channels{{1, {2, 3}}};
    for (int layout : {0, 1, 40})
        EXPECT_EQ(store.FindLayout(3, layout, channels), 0);
    EXPECT_EQ(channels.size(), 1u) << "untouched";
    // Starts with an entry because GetLayouts, unlike FindLayout, is expected to empty the map it
    // is given.
    CMatrixSceneStore::LayoutMap layouts{{1, {}}};
    for (int matrix : {1, 4}) {
        EXPECT_EQ(store.GetLayouts(matrix, layouts), 1);
        EXPECT_TRUE(layouts.empty());
    }
    // Just beyond the accepted ids on either side: 0 and 5 give 0 where 1 and 4 give 1.
    for (int matrix : {0, 5})
        EXPECT_EQ(store.GetLayouts(matrix, layouts), 0);
}

// ---- Layout workers ----

TEST_F(layoutWorkers, OneWorkerAtATimeSwitchingEveryRouteInAscendingOrder)
{
    // Matrix, then output, then input. The initialisers are out of order on purpose of the check
    // below, but std::map sorts both levels: matrix 1 with outputs 1 and 5, then matrix 5 with
    // outputs 3 and 9.
    manager.mapRoutes = {{5, {{9, 1}, {3, 4}}}, {1, {{5, 2}, {1, 7}}}};
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    // Runs within the driver call, so it holds the worker in its first switch until release is
    // set. Both variables are atomic because worker and test thread share them.
    driver.during = [&] {
        ++calls;
        while (!release)
            std::this_thread::yield();
    };
    EXPECT_EQ(manager.StartLayoutThread(), 1);
    // Waits until the worker is inside a switch, so the second starts are certain to meet a
    // running one.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return calls > 0; }));
    EXPECT_TRUE(manager.IsLayoutThreadRunning());
    // Gives 1 again although no second worker starts: the list of switches below holds each route
    // once.
    EXPECT_EQ(manager.StartLayoutThread(), 1);
    EXPECT_EQ(manager.StartMatrixReapplyThread(5, 8), 0);
    EXPECT_EQ(manager.ReapplyMatrixId(), 0) << "the second start remembered nothing";
    release = true;
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(driver.Switches(),
              (std::vector<std::tuple<int, int, int>>{{1, 7, 1}, {1, 2, 5}, {5, 4, 3}, {5, 1, 9}}));
    EXPECT_TRUE(Records().empty()) << "no output is wired: nothing recorded";

    // Once it has ended, the next worker starts; the re-apply one records its matrix's routes.
    driver.Forget();
    // release is still true, so the driver no longer holds the worker. Unlike the layout worker,
    // this one records its routes although no output is wired.
    EXPECT_EQ(manager.StartMatrixReapplyThread(5, 8), 0);
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{5, 4, 3}, {5, 1, 9}}));
    EXPECT_EQ(Records(), (Routes{{5, {{3, 4}, {9, 1}}}}));
}

TEST_F(layoutWorkers, TheWorkerAndTheOperatorSwitchSideBySide)
{
    // The operator edits while a worker replays: every switch goes through the one lock.
    for (int output = 1; output <= 16; ++output)
        manager.mapRoutes[1][output] = output;
    manager.SetWiring(1, 0, 1, 4);
    manager.StartLayoutThread();
    for (int i = 1; i <= 50; ++i) {
        // The operator's edits go to output 2 of matrix 5 while the worker replays matrix 1, so
        // the two do not change each other's expected result.
        manager.SwitchChannelAndRecord(5, i % 16 + 1, 2);
        manager.SetLayoutName(1, i, QStringLiteral("n"));
        manager.GetRoutes();
    }
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(manager.GetRoutes().at(1).size(), 16u);
    // The last round has i = 50, and 50 % 16 + 1 is input 3; an older value would mean a lost or
    // reordered record.
    EXPECT_EQ(Records()[5][2], 50 % 16 + 1);
}

TEST_F(layoutWorkers, TheWorkerSwitchesForTheControllerCurrentWhenItStartedWhateverTheOperatorSavesMeanwhile)
{
    // The MIX processor of the matrix list at the address the program reaches its controller at:
    // each switch the re-apply worker makes is a change of the wall's outputs, counted as one.
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("processor-korvath.json"))));
    DeviceExSetDevPath(kController);
    tagMatrixInfo mix = matrixtest::SimMatrixRecord(4, 1, 2, sim.Port());
    mix.nMatrixType = 8;
    ASSERT_EQ(MATRIX_Modify(mix), 1);
    manager.SetDriver(nullptr);
    manager.Reload();
    // Serves as the table to switch, as the number of delays and changes to expect (6), and as the
    // expected outputs.
    const std::map<int, int> routes{{1, 3}, {2, 1}, {3, 2}, {4, 3}, {5, 1}, {6, 2}};
    manager.mapRoutes[4] = routes;
    CDeviceList& devices = CDeviceList::GetInstance();
    // A reference into the device list shared by the whole process, hence the copy on the next
    // line that puts the settings back.
    tagControllerInfo& controller = devices.EditDevice(devices.GetCurrentIndex());
    const tagControllerInfo saved = controller;
    controller.nNetMode = 1;
    controller.strIP = QStringLiteral("127.0.0.1");
    controller.nPort = sim.Port();
    // Slows down each of the six switches, so that the worker is still busy when the port changes
    // below.
    ASSERT_TRUE(sim.Delay(QStringLiteral("KORVATHS_500_SwithChannel"), 20, static_cast<int>(routes.size())));
    // The counter belongs to a process-wide store and may already have counted, so the test
    // compares the difference.
    const unsigned before = CMixMatrixStore::GetInstance().OutputChanges();

    EXPECT_EQ(manager.StartMatrixReapplyThread(4, 1), 0);
    // The operator saves the communication settings with another port while the worker switches.
    controller.nPort = sim.Port() + 1;
    // Kept and asserted later, because a failing ASSERT returns at once and would leave the
    // altered port and the open link to other tests.
    const bool ended = WaitForWorker();
    controller = saved;
    CKorvath500MatrixLink::GetInstance().Close();
    ASSERT_TRUE(ended);
    EXPECT_EQ(CMixMatrixStore::GetInstance().OutputChanges(), before + routes.size());
    const QJsonArray outputs = sim.Processor()[QStringLiteral("korvath")][QStringLiteral("outputs")].toArray();
    for (const QJsonValue& o : outputs)
        EXPECT_EQ(o[QStringLiteral("input")].toInt(), routes.at(o[QStringLiteral("output")].toInt()))
            << o[QStringLiteral("output")].toInt();
}

TEST_F(layoutWorkers, AgainstTheSimulatorTheWorkerSetsEveryCrosspoint)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("matrix-scenes.json"))));
    DeviceExSetDevPath(kController);
    ASSERT_EQ(MATRIX_Modify(matrixtest::SimMatrixRecord(1, 1, 2, sim.TcpPort(QStringLiteral("matrixSwitcher")))), 1);
    manager.SetDriver(nullptr);
    manager.Reload();
    const std::map<int, int> routes{{1, 9}, {2, 10}, {5, 11}, {16, 12}};
    // Set after Reload, which would otherwise replace the table with what is stored. Output 16 is
    // the last one of the matrix.
    manager.mapRoutes[1] = routes;

    manager.StartLayoutThread();
    ASSERT_TRUE(WaitForWorker());
    for (const auto& [output, input] : routes)
        EXPECT_EQ(sim.Crosspoint(1, output), input) << output;
}
