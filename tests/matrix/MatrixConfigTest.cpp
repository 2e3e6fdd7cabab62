// The matrices of a controller as the matrix manager loads them from the plug-in library, the
// controller's setting.ini and its route document, and the edits written back to that document.
#include "app/FixedText.h"
#include "app/Log.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "devices/deviceex/DeviceExStore.h"
#include "matrix/MatrixManager.h"
#include "platform/Paths.h"
#include "support/DeviceExFake.h"
#include "support/TestSupport.h"


#include <QDir>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <array>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The tests put a controller's files into a temporary folder, point a CMatrixManager at controller
// 1 or 2 there, and compare the manager's tables with what the files say. Edits are checked in the
// manager that made them, in the file's text, and often in a second manager opened on the same
// folder, which has to find them again by loading. Matrix records come from a fake plug-in library
// that the base SetUp fills before any manager is opened. The configLoad tests start without a
// route document, while configEdits writes kDocument and loads it first.
const char kRouteFile1[] = "Controllers/1/Config/Matrix-Route.xml";
// No test writes this file itself: controller 2 stands for a controller that has no document until
// an edit creates one.
const char kRouteFile2[] = "Controllers/2/Config/Matrix-Route.xml";

// Matrix 2 named, with a channel map; processor inputs 3, 4 (sub-input 1) and 5 wired to its
// outputs 6, 7 and 8, which carry inputs 13, 12 and 14.
const char kDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<matrixs>
  <matrix id="2" name="演播室">
    <channel id="5" name="摄像机五"/>
  </matrix>
  <matrix_log_phy>
    <logch matrixId="2" matrixLogId="3" matrixPhyId="11"/>
  </matrix_log_phy>
  <RouteMap>
    <MatrixOutput2CTLInput>
      <ctrl>
        <channel ctl_input_id="3" matrix_id="2" matrix_output_id="6"/>
        <channel ctl_input_id="4" input_sub_id="1" matrix_id="2" matrix_output_id="7"/>
        <channel ctl_input_id="5" input_sub_id="0" matrix_id="2" matrix_output_id="8"/>
      </ctrl>
    </MatrixOutput2CTLInput>
    <MatrixMap>
      <matrix id="2">
        <channel output_id="6" input_id="13"/>
        <channel output_id="7" input_id="12"/>
        <channel output_id="8" input_id="14"/>
      </matrix>
    </MatrixMap>
  </RouteMap>
</matrixs>
)";

// gtest builds a new fixture object for each test, so the folder and the fake library are created
// afresh and no file or record carries over from one test to the next.
class MatrixConfigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        // Enabling 3 and 5 leaves gaps on purpose useful to the checks: a position among the
        // matrices in use differs from the id (position 0 is matrix 3), and matrix 2 can be named
        // and routed in the document without being in use.
        for (int id : {3, 5}) {
            tagMatrixInfo m;
            m.nMatrixId = id;
            m.bEnable = 1;
            m.nOutputCount = 16;
            plugIn.SetMatrix(m);
        }
    }

    // A manager of controller n, reloaded; the result of the reload in *read.
    void Open(CMatrixManager& m, int controller, int* read = nullptr)
    {
        // The paths come first because Reload reads the files of the controller they name. Calling
        // Open again on the same manager moves it to another controller or reloads the same one.
        m.SetControllerPaths(folder.Path(), controller);
        const int r = m.Reload();
        if (read)
            *read = r;
    }

    QString Channel(const CMatrixManager& m, int matrix, int channel, int language) const
    {
        tagMatrixKindInfo kind;
        if (!m.GetKindInfo(matrix, &kind) || !kind.mapChannelNames.count(channel))
            return QStringLiteral("<none>");
        return kind.mapChannelNames.at(channel).Text(language);
    }

    // Reduces each wiring to its matrix and output, because pairs can be compared as a whole map
    // in one EXPECT_EQ. The key is the processor input times 256 plus the sub-input, so input 4
    // with sub-input 1 is 4 * 256 + 1 = 1025.
    static std::map<int, std::pair<int, int>> Wiring(const CMatrixManager& m)
    {
        std::map<int, std::pair<int, int>> out;
        for (const auto& [key, w] : m.mapWiring)
            out[key] = {w.nMatrixId, w.nMatrixOutput};
        return out;
    }

    QString Logs() const { return testsupport::DailyLogs(folder.Path() + "Log"); }

    // Declared first, so it is destroyed after plugIn and after the manager of the derived
    // fixture, and the files outlast the objects that work on them.
    testsupport::TempFolder folder;
    testsupport::DeviceExFake plugIn;
};

class configLoad : public MatrixConfigFixture {};
// Starts each test with kDocument loaded for controller 1, so edits are made to a document that
// already holds names, a channel map, wiring and routes.
class configEdits : public MatrixConfigFixture {
protected:
    void SetUp() override
    {
        // gtest calls just this override, so the base has to be called here; without it the fake
        // library would hold no enabled matrices when Open reloads.
        MatrixConfigFixture::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // its document.
        ASSERT_TRUE(folder.Write(kRouteFile1, kDocument));
        Open(manager, 1);
    }

    CMatrixManager manager;
};

TEST_F(configLoad, AFreshManagerHasSixUnnamedMatricesWithDefaultChannelNames)
{
    // Neither SetControllerPaths nor Reload is called, so what is checked here comes from
    // construction alone.
    CMatrixManager m;
    EXPECT_EQ(m.mapMatrixNames.size(), 6u);
    for (int id = 1; id <= 6; ++id) {
        tagMatrixKindInfo kind;
        ASSERT_EQ(m.GetKindInfo(id, &kind), 1);
        EXPECT_EQ(kind.nMatrixId, id);
        EXPECT_TRUE(FixedText(kind.szName).isEmpty());
        EXPECT_EQ(kind.mapChannelNames.size(), 256u);
    }
    // An id without an entry gives 0, here asked without a record to fill.
    EXPECT_EQ(m.GetKindInfo(7, nullptr), 0);
    // The position in this list is the language number that Text() takes. Language 2 is English,
    // which the other tests use to recognise a default name.
    const char* expected[] = {"输入通道5", "輸入通道5", "Input 5", "de Entrada 5", "매트릭스입력 5", "входом матрицы 5"};
    for (int language = 0; language < 6; ++language)
        EXPECT_EQ(Channel(m, 1, 5, language), QString::fromUtf8(expected[language]));
    EXPECT_EQ(Channel(m, 6, 256, 2), QStringLiteral("Input 256"));
}

// Good entries are mixed with entries that lack an attribute or lie beyond a table. A bad entry is
// passed over by itself: the matrix without an id does not keep matrix 9 after it from being read.
TEST_F(configLoad, TheDocumentGivesNamesChannelMapWiringAndOnlyTheRoutesOfWiredOutputs)
{
    // Lists are walked from their first element of the kind over every following sibling.
    ASSERT_TRUE(folder.Write(kRouteFile1, R"(<?xml version="1.0" encoding="UTF-8"?>
<matrixs>
  <matrix id="2" name="演播室">
    <label id="1" name="before the list: not read"/>
    <channel id="5" name="摄像机五"/>
    <note id="6" name="六"/>
    <channel id="300" name="beyond the table"/>
    <channel name="no id"/>
  </matrix>
  <matrix name="no id"/>
  <matrix id="9" name="beyond"/>
  <matrix_log_phy>
    <logch matrixId="2" matrixLogId="3" matrixPhyId="11"/>
    <logch matrixId="2" matrixLogId="4"/>
  </matrix_log_phy>
  <RouteMap>
    <MatrixOutput2CTLInput>
      <ctrl>
        <channel ctl_input_id="3" matrix_id="2" matrix_output_id="6"/>
        <channel ctl_input_id="3" input_sub_id="0" matrix_id="2" matrix_output_id="7"/>
        <channel ctl_input_id="4" input_sub_id="1" matrix_id="2" matrix_output_id="8"/>
        <channel ctl_input_id="0" matrix_id="2" matrix_output_id="9"/>
        <channel ctl_input_id="5" matrix_id="2"/>
      </ctrl>
    </MatrixOutput2CTLInput>
    <MatrixMap>
      <matrix id="2">
        <channel output_id="7" input_id="12"/>
        <channel output_id="6" input_id="13"/>
        <channel output_id="8" input_id="0"/>
        <channel output_id="9" input_id="1"/>
      </matrix>
    </MatrixMap>
  </RouteMap>
</matrixs>
)"));
    // Matrix 3 gets both flags and matrix 5 no section at all, so the checks at the end see read
    // values for one and defaults for the other.
    ASSERT_TRUE(folder.Write("Controllers/1/Config/setting.ini", "[Matrix-3]\r\nCLS_LINK=1\r\nHexProType=0\r\n"));
    CMatrixManager m;
    int read = 0;
    Open(m, 1, &read);
    EXPECT_EQ(read, 1);

    tagMatrixKindInfo kind;
    ASSERT_EQ(m.GetKindInfo(2, &kind), 1);
    EXPECT_EQ(FixedText(kind.szName), QStringLiteral("演播室"));
    // The document holds one name per channel, and it replaces the default in all six languages.
    for (int language = 0; language < 6; ++language)
        EXPECT_EQ(Channel(m, 2, 5, language), QStringLiteral("摄像机五"));
    // The element name matters just for finding the start of the list: the note after the first
    // channel is read like a channel, while the label before it is not, so channel 1 keeps its
    // default.
    EXPECT_EQ(Channel(m, 2, 6, 2), QStringLiteral("六"));
    EXPECT_EQ(Channel(m, 2, 1, 2), QStringLiteral("Input 1"));
    EXPECT_EQ(Channel(m, 2, 300, 2), QStringLiteral("<none>"));
    ASSERT_EQ(m.GetKindInfo(9, &kind), 1) << "an id outside 1..6 is kept with its name";
    EXPECT_EQ(FixedText(kind.szName), QStringLiteral("beyond"));
    // Matrix 9 is not given the 256 default channel names that matrices 1 to 6 start with.
    EXPECT_TRUE(kind.mapChannelNames.empty());

    // A logical channel without an entry stands for itself. The map is kept per matrix, so matrix
    // 2 turns 3 into 11 while matrix 1 still gives 3.
    EXPECT_EQ(m.LogicalToPhysical(2, 3), 11);
    EXPECT_EQ(m.LogicalToPhysical(2, 4), 4) << "an entry without its physical channel is skipped";
    EXPECT_EQ(m.LogicalToPhysical(1, 3), 3);

    // Of two entries of processor input 3 the later wins; input 0 and an entry without its
    // output are no wiring.
    EXPECT_EQ(Wiring(m), (std::map<int, std::pair<int, int>>{{3 * 256, {2, 7}}, {4 * 256 + 1, {2, 8}}}));
    // Output 6 is no longer wired, output 8 carries input 0 and output 9 reaches no input.
    EXPECT_EQ(m.mapRoutes, (std::map<int, std::map<int, int>>{{2, {{7, 12}}}}));

    tagMatrixInfo record;
    // Starting from -1, which is neither 0 nor 1, shows that the call really set both flags.
    int usePlugin = -1, loopThrough = -1;
    // The answer joins two sources: the record comes from the plug-in library, and the flags come
    // from setting.ini, HexProType as usePlugin and CLS_LINK as loopThrough.
    ASSERT_EQ(m.GetMatrixSettings(3, &record, &usePlugin, &loopThrough), 1);
    EXPECT_EQ(record.nMatrixId, 3);
    EXPECT_EQ(usePlugin, 0);
    EXPECT_EQ(loopThrough, 1);
    ASSERT_EQ(m.GetMatrixSettings(5, &record, &usePlugin, &loopThrough), 1);
    EXPECT_EQ(usePlugin, 1) << "HexProType defaults to 1";
    EXPECT_EQ(loopThrough, 0);
    EXPECT_EQ(m.GetMatrixSettings(2, &record, &usePlugin, &loopThrough), 0) << "matrix 2 is not in use";
}

// The document has no MatrixOutput2CTLInput list, and its RouteMap stands before the matrix names,
// so the test also shows that the parts are found whatever their order.
TEST_F(configLoad, AMissingListLeavesItsTableEmptyAndTheRestIsStillRead)
{
    ASSERT_TRUE(folder.Write(kRouteFile1, R"(<matrixs>
  <RouteMap>
    <MatrixMap><matrix id="2"><channel output_id="6" input_id="13"/></matrix></MatrixMap>
  </RouteMap>
  <matrix id="2" name="North"/>
  <matrix_log_phy><logch matrixId="2" matrixLogId="1" matrixPhyId="2"/></matrix_log_phy>
</matrixs>)"));
    CMatrixManager m;
    int read = 0;
    Open(m, 1, &read);
    EXPECT_EQ(read, 1);
    EXPECT_TRUE(m.mapWiring.empty());
    // The document does route input 13 to output 6, but without wiring that output reaches no
    // processor input, so the route is not kept.
    EXPECT_TRUE(m.mapRoutes.empty());
    EXPECT_EQ(m.LogicalToPhysical(2, 1), 2);
    tagMatrixKindInfo kind;
    m.GetKindInfo(2, &kind);
    EXPECT_EQ(FixedText(kind.szName), QStringLiteral("North"));
}

TEST_F(configLoad, AnotherControllerWithoutADocumentKeepsNothingOfTheFirstOnesCabling)
{
    ASSERT_TRUE(folder.Write(kRouteFile1, kDocument));
    CMatrixManager m;
    Open(m, 1);
    ASSERT_FALSE(m.mapWiring.empty());
    ASSERT_FALSE(m.mapRoutes.empty());
    // Window 201 is given source 3 in memory. This is the one piece of state here that must
    // survive the change of controller.
    m.UpdateWindowSource(3, 201);

    // Set to 1 so that the 0 expected below has to come from the second reload.
    int read = 1;
    Open(m, 2, &read);
    EXPECT_EQ(read, 0);
    EXPECT_TRUE(m.mapWiring.empty());
    EXPECT_TRUE(m.mapRoutes.empty());
    EXPECT_TRUE(m.mapLogToPhy.empty());
    // The first controller's document had named this channel, so the default must have been put
    // back and not merely left alone.
    EXPECT_EQ(Channel(m, 2, 5, 2), QStringLiteral("Input 5"));
    int matrix = 0, input = 0, output = 0;
    // With the first controller's document, input 3 led through output 6 of matrix 2 to matrix
    // input 13. A leftover in either table could still answer here.
    EXPECT_EQ(m.GetRouteOfControllerInput(3, 0, &matrix, &input, &output), 0);
    EXPECT_EQ(m.WindowSource(201), 3) << "the wall's windows are not the controller's files";
}

TEST_F(configLoad, ADamagedDocumentGivesDefaultsAndIsNeverWrittenOver)
{
    // The text breaks off inside an element. The matrix name before the break is readable, yet it
    // must not be taken, because a document that does not parse counts as a whole as not read.
    const QByteArray damaged = "<matrixs><matrix id=\"2\" name=\"半\"><channel";
    ASSERT_TRUE(folder.Write(kRouteFile1, damaged));
    CMatrixManager m;
    int read = 1;
    Open(m, 1, &read);
    EXPECT_EQ(read, 0);
    EXPECT_TRUE(m.mapWiring.empty());
    tagMatrixKindInfo kind;
    m.GetKindInfo(2, &kind);
    EXPECT_TRUE(FixedText(kind.szName).isEmpty());

    // Edits still change what this run knows, but the file stays as it was.
    EXPECT_EQ(m.SetWiring(3, 0, 2, 6), 1);
    EXPECT_EQ(m.SetChannelInfo(2, 5, 9, QStringLiteral("x")), 1);
    EXPECT_EQ(m.SetMatrixNameAndOutputs(2, QStringLiteral("y"), 8), 1);
    // The temporary array lives until the end of the full expression, long enough for the call to
    // fill it; just the result matters here.
    EXPECT_EQ(m.GetWiring(3, 0, std::array<int, 2>{}.data()), 1);
    EXPECT_EQ(m.LogicalToPhysical(2, 5), 9);
    EXPECT_EQ(folder.Read(kRouteFile1), damaged);
    // The log is searched for the file's name, so a document that cannot be read does not go
    // unnoticed.
    EXPECT_TRUE(Logs().contains(QStringLiteral("Matrix-Route.xml"))) << Logs().toStdString();
}

TEST_F(configLoad, OnlyRecordsInUseAreCountedAndAnEmptyFactoryListMeansNoMatrices)
{
    CMatrixManager m;
    Open(m, 1);
    EXPECT_EQ(m.GetMatrixCount(), 2);
    // Positions count the matrices in use, from 0 to the count less one. With two in use, 2 and -1
    // both lie outside and give 0.
    tagMatrixInfo record;
    ASSERT_EQ(m.GetMatrixRecordAt(0, &record), 1);
    EXPECT_EQ(record.nMatrixId, 3) << "matrices 1 and 2 precede it, not in use";
    ASSERT_EQ(m.GetMatrixRecordAt(1, &record), 1);
    EXPECT_EQ(record.nMatrixId, 5);
    EXPECT_EQ(m.GetMatrixRecordAt(2, &record), 0);
    EXPECT_EQ(m.GetMatrixRecordAt(-1, &record), 0);
    int unused = -1;
    // The lowest id not in use is returned, which is 1 because just 3 and 5 are enabled.
    EXPECT_EQ(m.FindUnusedMatrixId(&unused), 1);
    EXPECT_EQ(unused, 1);

    for (int id = 1; id <= 6; ++id) {
        tagMatrixInfo on;
        on.nMatrixId = id;
        on.bEnable = 1;
        plugIn.SetMatrix(on);
    }
    Open(m, 1);
    EXPECT_EQ(m.FindUnusedMatrixId(&unused), 0);
    // With all six in use the output is set to 0; it does not keep the 1 from the earlier call.
    EXPECT_EQ(unused, 0);

    // The manager answers from this list of its own: the fake library still holds six enabled
    // matrices, but the manager now reports none. An empty list also means that there is no free
    // id to offer.
    m.vecFactories.clear();
    EXPECT_EQ(m.GetMatrixCount(), 0);
    EXPECT_EQ(m.GetMatrixRecordAt(0, &record), 0);
    EXPECT_EQ(m.GetMatrixById(3, &record, nullptr), 0);
    EXPECT_EQ(m.GetMatrixSettings(3, &record, nullptr, nullptr), 0);
    unused = -1;
    EXPECT_EQ(m.FindUnusedMatrixId(&unused), 0);
    EXPECT_EQ(unused, 0);
}

TEST_F(configEdits, AChannelMappedAndNamedIsWrittenAndReadBack)
{
    // Without an entry the channel maps to itself, which is the state the edit below changes.
    EXPECT_EQ(manager.LogicalToPhysical(2, 5), 5);
    EXPECT_EQ(manager.SetChannelInfo(2, 5, 9, QStringLiteral("北门")), 1);
    EXPECT_EQ(manager.LogicalToPhysical(2, 5), 9);
    EXPECT_EQ(Channel(manager, 2, 5, 4), QStringLiteral("北门"));
    // A second edit changes the same entry; a channel beyond the defaults is created.
    EXPECT_EQ(manager.SetChannelInfo(2, 5, 10, QStringLiteral("北门")), 1);
    EXPECT_EQ(manager.SetChannelInfo(2, 300, 301, QStringLiteral("far")), 1);

    const QByteArray file = folder.Read(kRouteFile1);
    EXPECT_TRUE(file.contains(R"(<logch matrixId="2" matrixLogId="5" matrixPhyId="10" />)")) << file.constData();
    // Two edits of channel 5 must leave one entry, holding the later 10. A second entry would
    // leave two physical channels for one logical channel.
    EXPECT_EQ(file.count("matrixLogId=\"5\""), 1);
    EXPECT_TRUE(file.contains(R"(<channel id="300" name="far" />)")) << file.constData();

    CMatrixManager restarted;
    Open(restarted, 1);
    EXPECT_EQ(restarted.LogicalToPhysical(2, 5), 10);
    // This mapping was in the document before the edits, so saving must keep the entries it does
    // not touch.
    EXPECT_EQ(restarted.LogicalToPhysical(2, 3), 11);
    EXPECT_EQ(Channel(restarted, 2, 5, 0), QStringLiteral("北门"));
    EXPECT_EQ(Channel(restarted, 2, 300, 0), QStringLiteral("<none>")) << "read only for channels 1..256";
}

TEST_F(configEdits, AnIdOutsideOneToSixChangesOnlyTheTablesInMemory)
{
    const QByteArray before = folder.Read(kRouteFile1);
    // The result is 0 for matrix 7, yet the channel map in memory has taken the entry, as the next
    // line shows. A 0 therefore does not mean that nothing changed.
    EXPECT_EQ(manager.SetChannelInfo(7, 5, 9, QStringLiteral("x")), 0);
    EXPECT_EQ(manager.LogicalToPhysical(7, 5), 9);
    EXPECT_EQ(manager.GetKindInfo(7, nullptr), 0);
    // The loaded document has no routes for matrix 0, so two are put in by hand. With 4 outputs
    // the route of output 3 stays and that of output 9 goes.
    manager.mapRoutes[0] = {{3, 1}, {9, 2}};
    EXPECT_EQ(manager.SetMatrixNameAndOutputs(0, QStringLiteral("x"), 4), 0);
    EXPECT_EQ(manager.mapRoutes[0], (std::map<int, int>{{3, 1}}));
    EXPECT_EQ(folder.Read(kRouteFile1), before);
}

TEST_F(configEdits, FewerOutputsDropTheRoutesAboveAndRewriteTheMatrixsRoutes)
{
    ASSERT_EQ(manager.mapRoutes[2], (std::map<int, int>{{6, 13}, {7, 12}, {8, 14}}));
    // Longer than the name field: 127 of the 200 characters are kept, in memory and after a reload
    // alike.
    const QString longName(200, QChar(u'名'));
    // Seven outputs keep 6 and 7 and drop the route of output 8. An output equal to the new count
    // still belongs to the matrix.
    EXPECT_EQ(manager.SetMatrixNameAndOutputs(2, longName, 7), 1);
    EXPECT_EQ(manager.mapRoutes[2], (std::map<int, int>{{6, 13}, {7, 12}}));
    tagMatrixKindInfo kind;
    manager.GetKindInfo(2, &kind);
    EXPECT_EQ(FixedText(kind.szName), longName.left(127));

    // The document is parsed here because channel elements also stand in other lists, so a search
    // of the text could not tell which list an entry belongs to.
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(folder.File(kRouteFile1).toUtf8().constData()));
    const TiXmlElement* matrix =
        doc.FirstChildElement("matrixs")->FirstChildElement("RouteMap")->FirstChildElement("MatrixMap")->FirstChildElement(
            "matrix");
    ASSERT_TRUE(matrix);
    // The routes must replace the matrix's old element; a second one beside it would bring the
    // dropped route back on loading.
    EXPECT_FALSE(matrix->NextSiblingElement("matrix"));
    std::vector<std::pair<int, int>> routes;
    for (const TiXmlElement* c = matrix->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel"))
        routes.emplace_back(std::atoi(c->Attribute("output_id")), std::atoi(c->Attribute("input_id")));
    EXPECT_EQ(routes, (std::vector<std::pair<int, int>>{{6, 13}, {7, 12}}));
    EXPECT_TRUE(folder.Read(kRouteFile1).contains(R"(<channel output_id="6" input_id="13" />)"));

    CMatrixManager restarted;
    Open(restarted, 1);
    restarted.GetKindInfo(2, &kind);
    EXPECT_EQ(FixedText(kind.szName), longName.left(127));
    EXPECT_EQ(restarted.mapRoutes[2], (std::map<int, int>{{6, 13}, {7, 12}}));
}

TEST_F(configEdits, WiringIsSetFoundRemovedAndClearedInMemoryAndInTheDocument)
{
    // A new processor input is appended with its four numbers in order; input 3 (written
    // without a sub-input) is changed where it stands.
    EXPECT_EQ(manager.SetWiring(9, 2, 2, 7), 1);
    EXPECT_EQ(manager.SetWiring(3, 0, 4, 1), 1);
    const QByteArray file = folder.Read(kRouteFile1);
    EXPECT_TRUE(file.contains(R"(<channel ctl_input_id="9" input_sub_id="2" matrix_id="2" matrix_output_id="7" />)"))
        << file.constData();
    // The sub-input stands last because the entry had none: TinyXML appends a new attribute after
    // the existing ones. The entry was still found as sub-input 0, so a missing sub-input and 0
    // mean the same.
    EXPECT_TRUE(file.contains(R"(<channel ctl_input_id="3" matrix_id="4" matrix_output_id="1" input_sub_id="0" />)"))
        << file.constData();

    // The first number returned is the matrix, the second its output.
    int out[2] = {};
    ASSERT_EQ(manager.GetWiring(9, 2, out), 1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 7);
    // Sub-inputs are wired separately: input 9 has wiring for sub-input 2 and none for 0.
    EXPECT_EQ(manager.GetWiring(9, 0, out), 0);

    struct Case {
        int input, sub, matrix, output;
        int found, otherInput, otherSub;
    };
    // At this point input 3 is wired to output 1 of matrix 4, input 4 sub-input 1 and input 9
    // sub-input 2 share output 7 of matrix 2, and input 5 has output 8. The last case asks for
    // input 6, which has no wiring of its own, and finds input 5 on that output.
    const Case cases[] = {
        {9, 2, 2, 7, 1, 4, 1},  // output 7 is also cabled to input 4's sub-input 1
        {4, 1, 2, 7, 1, 9, 2},
        {5, 0, 2, 8, 0, -1, -1},  // only its own wiring
        {6, 0, 2, 8, 1, 5, 0},
    };
    for (const Case& c : cases) {
        int input = -1, sub = -1;
        EXPECT_EQ(manager.FindOtherWiring(c.input, c.sub, c.matrix, c.output, &input, &sub), c.found) << c.input;
        if (c.found) {
            EXPECT_EQ(input, c.otherInput);
            EXPECT_EQ(sub, c.otherSub);
        }
    }

    EXPECT_EQ(manager.RemoveWiring(4, 1), 1);
    EXPECT_EQ(manager.RemoveWiring(4, 1), 1) << "nothing left to remove";
    CMatrixManager restarted;
    Open(restarted, 1);
    EXPECT_EQ(Wiring(restarted),
              (std::map<int, std::pair<int, int>>{{3 * 256, {4, 1}}, {5 * 256, {2, 8}}, {9 * 256 + 2, {2, 7}}}));

    manager.ClearWiring();
    EXPECT_TRUE(manager.mapWiring.empty());
    // The same manager is reloaded although it still holds three wirings, so loading has to
    // replace the table and not add to it.
    Open(restarted, 1);
    EXPECT_TRUE(restarted.mapWiring.empty());
    // Clearing empties the list but leaves its ctrl element in the document.
    EXPECT_TRUE(folder.Read(kRouteFile1).contains("<ctrl />"));
}

TEST_F(configEdits, ANewControllersFirstEditCreatesItsDocumentAndItIsReadAfterARestart)
{
    CMatrixManager m;
    Open(m, 2);
    // This edit has no document to change and must create one. The two edits after it add to that
    // same document, since all three are read back below.
    EXPECT_EQ(m.SetWiring(4, 0, 1, 3), 1);
    EXPECT_EQ(m.SetChannelInfo(1, 2, 7, QStringLiteral("二号")), 1);
    EXPECT_EQ(m.SetMatrixNameAndOutputs(3, QStringLiteral("Lobby"), 16), 1);

    CMatrixManager restarted;
    int read = 0;
    Open(restarted, 2, &read);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(Wiring(restarted), (std::map<int, std::pair<int, int>>{{4 * 256, {1, 3}}}));
    EXPECT_EQ(restarted.LogicalToPhysical(1, 2), 7);
    EXPECT_EQ(Channel(restarted, 1, 2, 2), QStringLiteral("二号"));
    tagMatrixKindInfo kind;
    restarted.GetKindInfo(3, &kind);
    EXPECT_EQ(FixedText(kind.szName), QStringLiteral("Lobby"));
    // No route was set, but the new document already has the element that holds the routes.
    EXPECT_TRUE(folder.Read(kRouteFile2).contains("<MatrixMap />"));
    EXPECT_EQ(folder.Read(kRouteFile1), QByteArray(kDocument)) << "the other controller's file is untouched";
}

TEST_F(configEdits, ModifyingAMatrixWritesItsFlagsAndHandsTheRecordToThePlugIn)
{
    tagMatrixInfo settings;
    settings.nMatrixId = 3;
    settings.bEnable = 1;
    settings.nMatrixType = 2;
    settings.nProtocol = 7;
    settings.nAddress = 4;
    settings.nLinkType = 2;
    SetFixedText(settings.szIP, QStringLiteral("127.0.0.1"));
    settings.nTcpPort = 5000;
    settings.nInputCount = 32;
    settings.nOutputCount = 24;
    settings.nParity = 2;
    settings.bLoopThrough = 1;
    // The last two arguments are the flags, in the order in which GetMatrixSettings returns them:
    // 0 is written as HexProType and 1 as CLS_LINK.
    EXPECT_TRUE(manager.ModifyMatrix(3, &settings, 0, 1)) << "the file took the flags";

    const QByteArray ini = folder.Read("Controllers/1/Config/setting.ini");
    EXPECT_TRUE(ini.contains("[Matrix-3]")) << ini.constData();
    EXPECT_TRUE(ini.contains("CLS_LINK=1"));
    EXPECT_TRUE(ini.contains("HexProType=0"));

    std::vector<tagMatrixFactoryRes> stored;
    plugIn.GetFactoryRes(stored);
    // The library's list also holds the matrices not in use, so matrix 3 stands at index 2, unlike
    // position 0 among the manager's matrices in use.
    const tagMatrixInfo& kept = stored[0].vecMatrix[2];
    EXPECT_EQ(kept.nMatrixId, 3);
    EXPECT_EQ(kept.nOutputCount, 24);
    EXPECT_EQ(kept.nParity, 2);
    EXPECT_EQ(kept.bLoopThrough, 1);
    EXPECT_EQ(FixedText(kept.szIP), QStringLiteral("127.0.0.1"));

    CMatrixManager restarted;
    Open(restarted, 1);
    tagMatrixInfo record;
    int usePlugin = -1, loopThrough = -1;
    ASSERT_EQ(restarted.GetMatrixSettings(3, &record, &usePlugin, &loopThrough), 1);
    EXPECT_EQ(record.nTcpPort, 5000);
    EXPECT_EQ(usePlugin, 0);
    EXPECT_EQ(loopThrough, 1);
}

// A matrix's settings reach the plug-in library's records and its flags setting.ini, or neither:
// what one of them does not take leaves the library, the file and the settings held as they were,
// and names the file that did not take them.
TEST_F(configEdits, ARecordOrFlagsNotTakenLeaveTheLibraryTheFileAndTheSettingsAsTheyWere)
{
    // With the program's folder moved here and the device path set to 1, the library's own records
    // file is the DeviceEx.dat under Controllers/1 that the first case damages.
    const testsupport::ScopedAppDir appDir(folder.Path());
    DeviceExSetDevPath(1);
    const QString flagsFile = folder.File("Controllers/1/Config/setting.ini");
    const struct {
        const char* what;
        bool ownLibrary;  // the program's own library, its records file damaged; else the fake
        QString notWritten;
    } cases[] = {
        {"the library's records file holds other content", true, deviceex::RecordsPath(1)},
        {"setting.ini cannot be written", false, flagsFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ownLibrary) {
            // The length 8 is passed because the literal contains zero bytes, at which a plain C
            // string would end.
            ASSERT_TRUE(folder.Write("Controllers/1/Config/DeviceEx.dat", QByteArray("OTHR\x01\0\0\0", 8) + QByteArray(32, 'Z')));
        } else {
            QFile::remove(flagsFile);
            // A folder in the file's place makes writing fail without depending on the user's
            // rights. A file of that name has to go first, or the folder could not be made.
            ASSERT_TRUE(QDir().mkpath(flagsFile));
        }
        // Taken before the edit for the comparison below. In the second case there is no such
        // file, and none may appear.
        const QByteArray records = folder.Read("Controllers/1/Config/DeviceEx.dat");
        tagMatrixInfo settings;
        settings.nMatrixId = 3;
        settings.bEnable = 1;
        settings.nTcpPort = 5000;
        settings.bLoopThrough = 1;
        // A null backend sends the calls to the program's own library. The fake is put back right
        // after the edit, so the following case works with it again.
        if (c.ownLibrary)
            deviceex::SetBackend(nullptr);
        QString notWritten;
        EXPECT_FALSE(manager.ModifyMatrix(3, &settings, 0, 1, &notWritten));
        if (c.ownLibrary)
            deviceex::SetBackend(&plugIn);
        // Both paths go through NativePath, so a difference in separators does not count as a
        // different file.
        EXPECT_EQ(platform::NativePath(notWritten), platform::NativePath(c.notWritten)) << "the file named";

        tagMatrixInfo held;
        int usePlugin = -1, loopThrough = -1;
        ASSERT_EQ(manager.GetMatrixSettings(3, &held, &usePlugin, &loopThrough), 1);
        // SetUp left the port at 0, so 5000 would show that a refused edit had still changed the
        // record.
        EXPECT_EQ(held.nTcpPort, 0) << "the record held is as it was";
        EXPECT_EQ(loopThrough, 0) << "the flags held are as they were";
        std::vector<tagMatrixFactoryRes> stored;
        plugIn.GetFactoryRes(stored);
        // This matters most in the setting.ini case, where the fake library can take the record:
        // it must still end up with the old one once the flags fail.
        EXPECT_EQ(stored[0].vecMatrix[2].nTcpPort, 0) << "the library's record is as it was";
        EXPECT_EQ(folder.Read("Controllers/1/Config/DeviceEx.dat"), records) << "the records file byte for byte";
        // Checked in the first case alone, because in the second the test's own folder stands at
        // that path.
        if (c.ownLibrary)
            EXPECT_FALSE(QFileInfo::exists(flagsFile)) << "no flags written";
        // Both obstacles are removed so that the next case fails for its own reason.
        QFile::remove(folder.File("Controllers/1/Config/DeviceEx.dat"));
        QDir().rmdir(flagsFile);
    }
    DeviceExLibClearup();
}

}  // namespace
