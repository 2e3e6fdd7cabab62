// The output-channel view of processor types 1 and 3: its grid laid out from the settings and the
// source list, its scene files read (and called on the simulated processor), and its drawing.
#include "PaintFixture.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/StringTable.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameOutputChannelContext.h"
#include "platform/Profile.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/view/OutputChannelContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace {

using walltest::PaintFixture;

// Checks the input-by-output grid of a wall view: which lines a layout makes, how a scene file
// changes the routes, and what is painted. A test fills the context object channels with names and
// counts, calls LayoutOutputChannels, LoadSceneFile or Paint, then reads view.m_outputChannels,
// the calls and prompts recorded in the context, or pixels. Row n and column n sit at 100 + 24 *
// (n - 1), so expected coordinates can be worked out by hand. Names and counts must be set before
// the layout that uses them, and routes after Start(), whose initial update sets routes of its
// own.
class OutputChannelFixture : public PaintFixture {
protected:
    void SetUp() override
    {
        // The base SetUp sets processor type 4, so type 3 is written after it; the other order
        // would leave the view on type 4.
        PaintFixture::SetUp();
        context.nProcessorType = 3;
        channels.nProcessorType = 3;
        view.SetOutputChannelContext(&channels);
    }

    // n sources on channels 1..n, every one named unless listed, and n outputs named.
    void Sources(int n, std::vector<int> unnamed = {})
    {
        // Only the channel list is emptied. mapSourceNames keeps what earlier calls put in, so a
        // channel listed as unnamed still has a name if it was given one before; a test that
        // shrinks its grid clears the maps itself.
        channels.vecSourceChannels.clear();
        for (int i = 1; i <= n; ++i) {
            channels.vecSourceChannels.push_back(i);
            if (std::find(unnamed.begin(), unnamed.end(), i) == unnamed.end())
                channels.mapSourceNames[i] = QStringLiteral("In %1").arg(i);
        }
    }
    void Outputs(int n)
    {
        channels.nOutputSetting = n;
        for (int o = 1; o <= n; ++o)
            channels.mapOutputNames[o] = QStringLiteral("Out %1").arg(o);
    }

    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (const tagChannelLine& row : view.m_outputChannels.inputRows)
            ids.push_back(row.nId);
        return ids;
    }

    COutputChannelContext channels;
};

class outputChannels : public OutputChannelFixture {
protected:
    // A scene file in the test's folder.
    QString SceneFile(const QString& relative, int controlType, std::initializer_list<std::pair<int, const char*>> info)
    {
        const QString path = m_folder.File(relative);
        // The relative path may hold several folders; they are made before the first write so that
        // the file has a place to go.
        QDir().mkpath(QFileInfo(path).path());
        platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("ControlType"),
                                            QString::number(controlType), path);
        // Each pair is an output number and the text "input,state": {1, "3,1"} writes 1=3,1, which
        // routes input 3 to output 1 with state 1.
        for (const auto& [key, value] : info)
            platform::WritePrivateProfileString(QStringLiteral("SceneInfo"), QString::number(key), QLatin1String(value), path);
        return path;
    }

    testsupport::TempFolder m_folder;
};

class outputChannelsPaint : public OutputChannelFixture {};

}  // namespace

TEST_F(outputChannels, TheOutputCountComesFromTheControllersSettingsAndIsCappedAt144)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    const QString settings =
        CMainFrame::ControllerDir(CDeviceList::GetInstance().GetCurrentIndex()) + QStringLiteral("Config\\setting.ini");
    CFrameOutputChannelContext program(nullptr);
    EXPECT_EQ(program.OutputChannelSetting(), 16) << "no setting.ini";
    ASSERT_TRUE(platform::WritePrivateProfileString(QStringLiteral("MixMatrix"), QStringLiteral("OutputChannal"),
                                                    QStringLiteral("200"), settings));
    // The setting comes back as it was written. The cap of 144 belongs to the layout, so a caller
    // of OutputChannelSetting must expect larger numbers.
    EXPECT_EQ(program.OutputChannelSetting(), 200);
    platform::DropProfileCache();

    Sources(3);
    const struct {
        int setting;
        size_t columns;
    } cases[] = {{16, 16}, {200, 144}, {144, 144}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        // At least 200 outputs are named, so the setting alone limits the columns: 200 gives 144
        // and -3 gives none. Outputs() also writes nOutputSetting, which is why the case's own
        // value is set after it.
        Outputs(std::max(c.setting, 200));
        channels.nOutputSetting = c.setting;
        view.LayoutOutputChannels(0);
        EXPECT_EQ(view.m_outputChannels.outputColumns.size(), c.columns) << c.setting;
        EXPECT_LE(view.m_outputChannels.nOutputs, COutputChannelModel::kCrosspoints);
    }
}

TEST_F(outputChannels, OnlyNamedSourcesAndOutputsGetLinesAndAnUpdateOnlyMovesThem)
{
    Sources(5, {3});
    Outputs(4);
    channels.mapOutputNames.erase(2);
    view.LayoutOutputChannels(0);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 4, 5}));
    for (const tagChannelLine& row : view.m_outputChannels.inputRows) {
        EXPECT_NE(row.y1, 148.0f) << "the unnamed source's place stays empty";
        // The place follows from the channel number, not from the index in the list: channel 4 is
        // the third row and sits at 100 + 24 * 3 = 172.
        EXPECT_EQ(row.y1, 100.0f + 24 * (row.nId - 1));
        // A line runs half a step past the last crosspoint: output 4 is at 172 and the line ends
        // at 184. Output 2 has no name but still counts.
        EXPECT_EQ(row.x2, 100.0f + 24 * 4 - 12);
    }
    ASSERT_EQ(view.m_outputChannels.outputColumns.size(), 3u);
    EXPECT_EQ(view.m_outputChannels.outputColumns[1].nId, 3);
    EXPECT_EQ(view.m_outputChannels.outputColumns[1].x1, 148.0f);
    EXPECT_EQ(view.m_outputChannels.outputColumns[1].y2, 100.0f + 24 * 5 - 12);

    // An update moves the lines to the new counts and adds no line for a name given since.
    channels.mapSourceNames[3] = QStringLiteral("late");
    channels.nOutputSetting = 6;
    view.LayoutOutputChannels(1);
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 4, 5}));
    // The end follows nOutputSetting and not the names: 6 outputs give 232, although only three of
    // them are named.
    EXPECT_EQ(view.m_outputChannels.inputRows[0].x2, 100.0f + 24 * 6 - 12);
}

TEST_F(outputChannels, ANameIsCutToItsFieldWithoutSplittingASurrogatePair)
{
    Sources(1);
    Outputs(1);
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    // The pair takes units 31 and 32. A cut between the two would leave half a character, so the
    // expected text stops after the 30 letters.
    channels.mapSourceNames[1] = QString(30, QLatin1Char('a')) + face + QStringLiteral("tail");
    view.LayoutOutputChannels(0);
    ASSERT_EQ(view.m_outputChannels.inputRows.size(), 1u);
    EXPECT_EQ(FixedText(view.m_outputChannels.inputRows[0].szName), QString(30, QLatin1Char('a')));
}

TEST_F(outputChannels, ASceneFileSetsOnlyTheRoutesItNames)
{
    // The folder name holds .scd as well, so a change of extension that replaced the text anywhere
    // in the path would show up in the checks for .ini files below.
    const QString path = SceneFile(QStringLiteral("a.scd.d/Layouts/12.Layouts.scd"), 3, {{1, "3,1"}, {3, "7"}, {5, "x,1"}});
    COutputChannelModel before = view.m_outputChannels;
    ASSERT_EQ(view.LoadSceneFile(path, 1, 0), 1);
    // The scene number is read from the front of the file name, 12.Layouts.scd giving 12, and the
    // call goes to group 0.
    EXPECT_EQ(channels.vecSceneCalls, (std::vector<std::pair<int, int>>{{0, 12}}));
    for (int k = 0; k < COutputChannelModel::kCrosspoints; ++k) {
        const tagCrosspoint& got = view.m_outputChannels.crosspoints[k];
        // The expected entry starts as a copy from before the load, and key n belongs to entry n -
        // 1. "7" without a state gives state 0, while "x,1" has no input number and leaves output
        // 5 as it was.
        tagCrosspoint want = before.crosspoints[k];
        if (k == 0)
            want = {3, 1, 1};
        if (k == 2)
            want = {7, 3, 0};
        EXPECT_EQ((std::vector<int>{got.nInput, got.nOutput, got.nState}),
                  (std::vector<int>{want.nInput, want.nOutput, want.nState}))
            << "output " << k + 1;
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(m_folder.File(QStringLiteral("a.scd.d/Layouts/12.Layouts.ini"))));
    EXPECT_FALSE(QFile::exists(m_folder.File(QStringLiteral("a.ini.d/Layouts/12.Layouts.scd"))));
    EXPECT_TRUE(channels.vecPrompts.empty());
}

TEST_F(outputChannels, AFileOfAnotherTypeOrAFailedCallIsRefused)
{
    const QString wrongType = SceneFile(QStringLiteral("Layouts/2.Layouts.scd"), 4, {{1, "9,1"}});
    const QString right = SceneFile(QStringLiteral("Layouts/3.Layouts.scd"), 3, {{1, "9,1"}});
    // The type is compared before the scene is called, so a wrong type makes no call, and its
    // prompt 1005 appears even with showErrors at 0. Only prompt 1006, for a call that failed,
    // depends on showErrors.
    const struct {
        const char* what;
        QString path;
        int callResult;
        int showErrors;
        std::vector<unsigned> prompts;
        size_t calls;
    } cases[] = {
        {"another processor type, errors not shown", wrongType, 1, 0, {1005}, 0},
        {"a missing file reads as type 0", m_folder.File(QStringLiteral("Layouts/9.Layouts.scd")), 1, 0, {1005}, 0},
        {"a refused call, quietly", right, 0, 0, {}, 1},
        {"a refused call, shown", right, 0, 1, {1006}, 1},
    };
    for (const auto& c : cases) {
        channels.vecPrompts.clear();
        channels.vecSceneCalls.clear();
        channels.nCallResult = c.callResult;
        EXPECT_EQ(view.LoadSceneFile(c.path, 1, c.showErrors), 0) << c.what;
        EXPECT_EQ(channels.vecPrompts, c.prompts) << c.what;
        EXPECT_EQ(channels.vecSceneCalls.size(), c.calls) << c.what;
        // The file that passes the type check routes input 9 to output 1. Finding input 1 here
        // means the routes are taken over only after the call succeeded.
        EXPECT_EQ(view.m_outputChannels.crosspoints[0].nInput, 1) << c.what;
    }
}

TEST_F(outputChannels, TheRefusalTextsExistInEveryLanguage)
{
    for (const char* file : {"English.txt", "ChineseTrad.txt"}) {
        CStringTable table;
        ASSERT_TRUE(table.Load(testsupport::TestsDir() + QStringLiteral("../res/home-template/Languages/strings/") +
                               QLatin1String(file)));
        EXPECT_TRUE(table.Find(1005) && table.Find(1006)) << file;
    }
    const auto program = CStringTable::Program();
    ASSERT_TRUE(program->Find(1005));
    // The quotation marks are part of the text itself.
    EXPECT_EQ(*program->Find(1005), QStringLiteral("\"无效的预案文件,预案文件与当前处理器(拼接方式)不一致\""));
    EXPECT_EQ(*program->Find(1006), QStringLiteral("调取预案，失败"));
}

TEST_F(outputChannels, ASceneFileCalledOnTheSimulatorBringsItsSceneBack)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
    testsupport::ProcessorLink link(sim.Port());
    ASSERT_TRUE(link.Connected());
    const QJsonArray kept = sim.Windows(0);
    // Scene 11 on the device is the one that file 12 calls below: the file's number is one higher
    // than the device's. The windows are reset after the save, so their return has to come from
    // the scene call.
    ASSERT_NE(HT_SaveScene(link.Handle(), 11), 0);
    ASSERT_NE(HT_ResetAllWindows(link.Handle(), 0), 0);

    // The frame's scene call, on the processor of type 3.
    class SimChannels : public COutputChannelContext {
    public:
        CSceneDeviceContext scenes;
        int CallScene(int group, int sceneId) override
        {
            // The base call keeps the record in vecSceneCalls; its result is dropped, and the
            // transfer's answer decides whether the load succeeds.
            COutputChannelContext::CallScene(group, sceneId);
            return CSceneTransfer(scenes).CallScene(group, sceneId);
        }
    } simChannels;
    simChannels.scenes.nProcessorType = 3;
    simChannels.scenes.lDeviceHandle = link.Handle();
    simChannels.scenes.store.SetFolder(m_folder.Path() + QStringLiteral("Layouts\\"));
    view.SetOutputChannelContext(&simChannels);

    const QString path = SceneFile(QStringLiteral("Layouts/12.Layouts.scd"), 3, {{1, "3,1"}});
    ASSERT_EQ(view.LoadSceneFile(path, 1, 0), 1);
    EXPECT_EQ(sim.Windows(0), kept);
    EXPECT_EQ(view.m_outputChannels.crosspoints[0].nInput, 3);

    // A scene the processor does not hold fails, and the routes stay.
    const QString missing = SceneFile(QStringLiteral("Layouts/30.Layouts.scd"), 3, {{1, "8,1"}});
    EXPECT_EQ(view.LoadSceneFile(missing, 1, 1), 0);
    EXPECT_EQ(simChannels.vecPrompts, std::vector<unsigned>{1006});
    EXPECT_EQ(view.m_outputChannels.crosspoints[0].nInput, 3);
    // simChannels is a local that ends before the view does, so the view is pointed back at the
    // fixture's context.
    view.SetOutputChannelContext(&channels);
}

TEST_F(outputChannelsPaint, RoutedCrosspointsShowBlueAboveAndRedBelowTheRowLine)
{
    Sources(6);
    Outputs(6);
    // Start() comes before the routes are written, because the initial update would replace them.
    Start();
    auto& routes = view.m_outputChannels.crosspoints;
    routes[0] = {1, 1, 0};  // output 1 from input 1: (100, 100)
    routes[1] = {3, 2, 1};  // output 2 from input 3: (124, 148)
    routes[2] = {2, 3, 2};  // not shown: (148, 124)
    Paint();
    const QColor blue(0, 0, 255), red(255, 0, 0);
    // The row line itself runs through y, so the probes lie two pixels to either side of it.
    // States 0 and 1 are both marked; state 2 is not.
    for (const CPoint& p : {CPoint{100, 100}, CPoint{124, 148}}) {
        EXPECT_EQ(At(p.x, p.y - 2), blue) << p.x << "," << p.y;
        EXPECT_EQ(At(p.x, p.y + 2), red) << p.x << "," << p.y;
    }
    EXPECT_NE(At(148, 122), blue);
    EXPECT_NE(At(148, 126), red);
    // Inputs 1..5 of OnInitialUpdate's routes show too; input 6 to output 6 does not.
    EXPECT_EQ(At(100 + 24 * 4, 100 + 24 * 4 - 2), blue);
    EXPECT_NE(At(100 + 24 * 5, 100 + 24 * 5 - 2), blue);
}

TEST_F(outputChannelsPaint, ScrolledRowsAboveTheHeaderBandAndSmallGridsShowNoMarks)
{
    // 40 rows reach down to 100 + 24 * 40 - 12 = 1048, more than the 700 pixels of the view, so
    // there is room to scroll by 24.
    Sources(40);
    Outputs(4);
    Start();
    view.m_outputChannels.crosspoints[1] = {2, 2, 0};  // (124, 124)
    view.ScrollToPosition({0, 24});
    ASSERT_EQ(view.GetScrollPosition().y, 24);
    Paint();
    const QColor blue(0, 0, 255), red(255, 0, 0);
    // The points are in view coordinates and At() takes off the scroll: row 1 at y 100 now appears
    // at 76, while row 2 at 124 appears at 100 and keeps its marks.
    EXPECT_NE(At(100, 98), blue) << "row 1 lies above the band";
    EXPECT_EQ(At(124, 122), blue);
    EXPECT_EQ(At(124, 126), red);

    const struct {
        int inputs, outputs;
    } small[] = {{1, 4}, {4, 1}};
    for (const auto& s : small) {
        // Sources() and Outputs() only add names, so those of the 40 x 4 grid have to go first. A
        // grid with a single input or a single output draws nothing at all.
        channels.mapSourceNames.clear();
        channels.mapOutputNames.clear();
        Sources(s.inputs);
        Outputs(s.outputs);
        view.LayoutOutputChannels(0);
        view.ScrollToPosition({0, 0});
        Paint();
        EXPECT_EQ(CountColour({0, 0, 400, 300}, blue) + CountColour({0, 0, 400, 300}, red), 0)
            << s.inputs << " x " << s.outputs;
        EXPECT_EQ(CountColour({0, 0, 400, 300}, QColor(0, 0, 0)), 0) << "no lines and no names";
    }
}
