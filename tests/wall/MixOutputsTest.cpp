// The mixed-matrix wall: the output menu's commands against the simulator's Korvath 500 outputs
// (the dialogs answered by a modal script, the stores read from and written to files), and the
// windows that follow a signal the source tree switched to an output.

#include "MouseFixture.h"
#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/ResolutionFileManger.h"
#include "app/SignalSourceStore.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "settings/CutImageBlackEdgeDlg.h"
#include "settings/OutputChannelLogPhyMap.h"
#include "settings/OutputChannelResoluteDlg.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "wall/editing/WallMenuCommands.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <tuple>

namespace walltest {
namespace {

using namespace wallmenu;

// The centre and the cell of screen k (from 1) of the fixture's 3 x 2 wall.
CPoint Centre(int k)
{
    return {240 + 400 * ((k - 1) % 3), 287 + 225 * ((k - 1) / 3)};
}
CRect Cell(int k)
{
    const CPoint c = Centre(k);
    return {c.x - 200, c.y - 112, c.x + 200, c.y + 113};
}

// ---- The output menu against the simulator ------------------------------------------------

// Outputs 2 and 3 have timings (1920 x 1080 and 1024 x 768), output 6 none; output 288 is the
// one a wall of 288 screens shows on its last screen, which no logical output maps.
const char kScenario[] = R"({"processor": {"machine": "mix_matrix",
  "inputCards": [{"slot": 1, "name": "HDMI-1", "type": 2, "valid": 1, "mask": 1, "picture": [1920, 1080]}],
  "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2}],
  "korvath": {"outputs": [
    {"output": 2, "input": 1, "mode": 2, "resolution": {"lineRate": 1125, "pixelRate": 2200, "refreshRate": 60,
      "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5}},
    {"output": 3, "input": 1, "mode": 1, "resolution": {"lineRate": 806, "pixelRate": 1344, "refreshRate": 60,
      "hFrontPorch": 24, "vFrontPorch": 3, "height": 768, "width": 1024, "hSyncWidth": 136, "vSyncWidth": 6}},
    {"output": 6, "input": 1},
    {"output": 288, "input": 1, "mode": 2, "resolution": {"lineRate": 1125, "pixelRate": 2200, "refreshRate": 60,
      "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5}}
  ]}}})";

const QString kResFolder = QStringLiteral("Controllers/Config/res/");

class mixOutputs : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        context.nProcessorType = 5;
        view.SetCommandContext(&commands);
        SetLogDir(m_folder.Path() + "Log");
        ASSERT_EQ(1, CDeviceList::GetInstance().GetCurrentIndex());

        // The timing tables the resolution dialog offers.
        const QDir fixtures(testsupport::Fixture("settings/fixtures/res"));
        for (const QString& name : fixtures.entryList(QDir::Files)) {
            QFile file(fixtures.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ASSERT_TRUE(m_folder.Write(kResFolder + name, file.readAll()));
        }
        LoadTables();

        ASSERT_TRUE(m_folder.Write("scenario.json", kScenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File("scenario.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());

        // Screen 1 shows output 3, screen 3 output 6; output 3 runs entry 4 of the normal table.
        ASSERT_TRUE(m_folder.Write("Controllers/Config/MixMatrixMap.xml",
                                   "<?xml version=\"1.0\" ?>\n<ROOT><mixmatrix_list><mix id=\"1\">"
                                   "<phy_output id=\"3\" phy_output_type=\"0\" phy_output_res_index=\"4\" />"
                                   "<phy_output id=\"288\" phy_output_type=\"0\" phy_output_res_index=\"0\" />"
                                   "</mix></mixmatrix_list></ROOT>\n"));
        ASSERT_TRUE(m_folder.Write("Controllers/1/Config/MixMatrixMap.map", "[mixmtrix_log_phy]\r\n1=3\r\n3=6\r\n"));
        ASSERT_TRUE(m_folder.Write("Controllers/Config/SpM_Name.xml", "<?xml version=\"1.0\" ?>\n<ROOT><MixMatrixList><MixMatrix id=\"1\">"
                                                   "<OutputChannelListName><channel id=\"2\">Lobby</channel>"
                                                   "</OutputChannelListName></MixMatrix></MixMatrixList></ROOT>\n"));
        Store().LoadMixMatrix(m_folder.File("Controllers/Config/MixMatrixMap.xml"));
        Store().LoadLogPhyMap(m_folder.File("Controllers/1/Config/MixMatrixMap.map"));
        ASSERT_EQ(1, Names().LoadSourceNames(m_folder.File("Controllers/Config/SpM_Name.xml")));
    }
    void TearDown() override
    {
        // The program's stores go back to what a folder without files gives.
        Store().LoadMixMatrix(m_folder.File("none.xml"));
        Store().LoadLogPhyMap(m_folder.File("none.map"));
        ASSERT_TRUE(m_folder.Write("Controllers/Config/SpM_Name.xml", "<ROOT />"));
        Names().LoadSourceNames(m_folder.File("Controllers/Config/SpM_Name.xml"));
        QDir(m_folder.Path() + kResFolder).removeRecursively();
        LoadTables();
        m_link.reset();
        MouseFixture::TearDown();
    }
    static void LoadTables()
    {
        CResolutionFileManger::GetInst()->LoadStandardTables();
        CResolutionFileManger::GetInst()->LoadCustomTables();
    }
    static CMixMatrixStore& Store() { return CMixMatrixStore::GetInstance(); }
    static CSignalSourceStore& Names() { return CSignalSourceStore::GetInstance(); }

    // A command of the output menu after a right press at the view point.
    void Command(unsigned id, const CPoint& at)
    {
        g_ptRButtonDown = at;
        view.ViewCommands().SendCommand(id);
    }
    std::pair<int, int> StoredOutput(int output)
    {
        int type = -1;
        int index = -1;
        Store().LookupWallOutput(1, output, &type, &index);
        return {type, index};
    }
    // The crop the processor keeps for an output, read back as the crop dialog reads it.
    static std::vector<int> Cut(int output)
    {
        KORVATHS_500_CVBS_CUT_IMAGE cut;
        cut.nChannel = output;
        EXPECT_NE(0, KORVATHS_500_CVBS_ReadCutBlackEdge(g_lDeviceHandle, &cut));
        return {cut.nHStart, cut.nHWidth, cut.nVStart, cut.nVHeight};
    }
    // The panel as a grid of cols x rows screens over the same wall rectangle.
    void MakeGrid(int cols, int rows)
    {
        context.panelConfig[0] = PlainConfig(cols, rows, 2);
        tagPanelGeometry& geo = view.m_wall.geometry[0];
        geo.nCols = cols;
        geo.nRows = rows;
        view.m_wall.RebuildGrid(0);
    }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
};

QLineEdit* Text(const QDialog& dialog, int id)
{
    return qobject_cast<QLineEdit*>(GetDescendantWindow(&dialog, id));
}

TEST_F(mixOutputs, SetResolutionAsksTheScreensOutputAndStoresTheDialogsTypeAndEntry)
{
    struct Case {
        const char* what;
        int cols, rows, screen;
        CPoint at;
        int output;
    };
    // Screen 288, the last of a 24 x 12 wall, has no logical output: its own number is asked.
    const Case cases[] = {
        {"screen 1 through its logical output", 3, 2, 1, Centre(1), 3},
        {"a screen without a record", 24, 12, 288, {1215, 605}, 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGrid(c.cols, c.rows);
        QString shown;
        testsupport::ModalScript script;
        script.Then<COutputChannelResoluteDlg>([&](COutputChannelResoluteDlg* d) {
            shown = Text(*d, 1196)->text();
            qobject_cast<QSlider*>(d->GetDlgItem(1185))->setValue(2);
            qobject_cast<QPushButton*>(d->GetDlgItem(1))->click();
        });
        Command(kSetOutputResolution, c.at);
        ASSERT_EQ(1, script.Done());
        EXPECT_EQ(QStringLiteral("ID:%1").arg(c.output), shown);
        EXPECT_EQ(StoredOutput(c.output), std::make_pair(0, 2));
        EXPECT_TRUE(m_folder.Read("Controllers/Config/MixMatrixMap.xml")
                        .contains(QStringLiteral("<phy_output id=\"%1\" phy_output_type=\"0\" phy_output_res_index=\"2\"")
                                      .arg(c.output)
                                      .toUtf8()));
    }

    // A read the processor refuses, and an output it has no timing for, open no dialog.
    MakeGrid(3, 2);
    testsupport::ModalScript script;
    script.Then<QDialog>([](QDialog* d) { d->reject(); });
    ASSERT_TRUE(m_sim.Refuse("KORVATHS_500_GetScreenWallResolution"));
    Command(kSetOutputResolution, Centre(1));
    Command(kSetOutputResolution, Centre(3));
    EXPECT_EQ(0, script.Done());
    EXPECT_EQ(StoredOutput(3), std::make_pair(0, 2));
}

TEST_F(mixOutputs, SetPhysicalChannelWritesTheMapKeyAndTheOutputName)
{
    QStringList shown;
    testsupport::ModalScript script;
    script.Then<COutputChannelLogPhyMap>([&](COutputChannelLogPhyMap* d) {
        shown = {Text(*d, 1640)->text(), Text(*d, 1641)->text(), Text(*d, 1642)->text()};
        Text(*d, 1641)->setText("5");
        Text(*d, 1642)->setText("North");
        d->accept();
    });
    Command(kSetPhysicalChannel, Centre(2));
    ASSERT_EQ(1, script.Done());
    EXPECT_EQ((QStringList{"2", "2", "Lobby"}), shown);

    EXPECT_EQ(5, platform::GetPrivateProfileInt("mixmtrix_log_phy", "2", 0, m_folder.File("Controllers/1/Config/MixMatrixMap.map")));
    tagMixOutput record;
    ASSERT_EQ(1, Store().FindLogicalOutput(1, 2, &record));
    EXPECT_EQ(5, record.nPhysical);
    QString name;
    ASSERT_EQ(1, Names().GetMixOutputText(1, 2, &name, 0));
    EXPECT_EQ("North", name);
    EXPECT_TRUE(m_folder.Read("Controllers/Config/SpM_Name.xml").contains("<channel id=\"2\">North</channel>"));
}

// The double-click on a window acts on the screen clicked, not where the right button was last
// pressed, and only where the operator may act.
TEST_F(mixOutputs, ADoubleClickSetsThePhysicalChannelOfTheScreenClicked)
{
    PutWindow(Cell(3)).nPos = 3;
    g_ptRButtonDown = Centre(1);
    QString id;
    testsupport::ModalScript script;
    script.Then<COutputChannelLogPhyMap>([&](COutputChannelLogPhyMap* d) {
        id = Text(*d, 1640)->text();
        d->reject();
    });
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, {Centre(3).x, Centre(3).y});
    ASSERT_EQ(1, script.Done());
    EXPECT_EQ("3", id);

    LogIn(1);
    testsupport::ModalScript refused;
    refused.Then<QDialog>([](QDialog* d) { d->reject(); });
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, {Centre(3).x, Centre(3).y});
    EXPECT_EQ(0, refused.Done());
}

TEST_F(mixOutputs, TheCropDialogTakesTheOutputAndItsWidthAndHeight)
{
    testsupport::ModalScript script;
    QStringList shown;
    script.Then<CCutImageBlackEdgeDlg>([&](CCutImageBlackEdgeDlg* d) {
        // The crop the processor reports for output 3: its whole 1024 x 768 frame.
        shown = {Text(*d, 1200)->text(), Text(*d, 1201)->text(), Text(*d, 1203)->text(), Text(*d, 1202)->text()};
        const auto apply = [&](int hStart, int hWidth, int vStart, int vHeight) {
            Text(*d, 1200)->setText(QString::number(hStart));
            Text(*d, 1201)->setText(QString::number(hWidth));
            Text(*d, 1203)->setText(QString::number(vStart));
            Text(*d, 1202)->setText(QString::number(vHeight));
            return d->OnApply();
        };
        // Past the width or the height is refused by the dialog itself.
        EXPECT_FALSE(apply(24, 1001, 0, 768));
        EXPECT_FALSE(apply(0, 1024, 1, 768));
        EXPECT_TRUE(apply(24, 1000, 0, 768));
        d->reject();
    });
    Command(kCropBlackEdge, Centre(1));
    ASSERT_EQ(1, script.Done());
    EXPECT_EQ((QStringList{"0", "1024", "0", "768"}), shown);
    EXPECT_EQ(Cut(3), (std::vector<int>{24, 1000, 0, 768}));
    EXPECT_EQ(2, m_prompts.Texts().size());
}

TEST_F(mixOutputs, OutputAudioFollowsTheSelectedWindowsSignal)
{
    using Audio = CWallCommandContext::OutputAudio;
    struct Case {
        const char* what;
        unsigned command;
        int selectedSignal;  // -1: no window selected
        std::vector<Audio> calls;
    };
    const Case cases[] = {
        {"close without a selection closes signal 0", kCloseOutputAudio, -1, {{0, 0, 0, 3}}},
        {"open without a selection does nothing", kOpenOutputAudio, -1, {}},
        {"open", kOpenOutputAudio, 7, {{1, 7, 0, 3}}},
        {"close", kCloseOutputAudio, 7, {{0, 7, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Windows().clear();
        if (c.selectedSignal >= 0)
            PutWindow(Cell(5), 1).nSignalId = c.selectedSignal;
        commands.outputAudio.clear();
        Command(c.command, Centre(1));
        EXPECT_EQ(commands.outputAudio, c.calls);
    }
}

// A right press off the screens leaves every command of the menu without effect.
TEST_F(mixOutputs, WithNoScreenUnderTheRightPressNothingHappens)
{
    PutWindow(Cell(1), 1).nSignalId = 7;
    testsupport::ModalScript script;
    for (int k = 0; k < 3; ++k)
        script.Then<QDialog>([](QDialog* d) { d->reject(); });
    for (const unsigned id : {kSetOutputResolution, kSetPhysicalChannel, kCropBlackEdge, kOpenOutputAudio,
                              kCloseOutputAudio})
        Command(id, {kWall.left - 20, kWall.top + 10});
    EXPECT_EQ(0, script.Done());
    EXPECT_TRUE(commands.outputAudio.empty());
    EXPECT_EQ(0, m_sim.CallCount("KORVATHS_500_GetScreenWallResolution"));
    EXPECT_EQ(StoredOutput(3), std::make_pair(0, 4));
}

// ---- Signals the source tree switched ------------------------------------------------------

class mixSignals : public MouseFixture {
protected:
    static constexpr int kDecoderInput = 5;
    static constexpr int kDecoderSignal = 7;  // shows decoder card input 5
    static constexpr int kPlainSignal = 8;    // shows input 2
    static constexpr int kUnknownSignal = 9;  // not in the processor's map

    void SetUp() override
    {
        MouseFixture::SetUp();
        context.nProcessorType = 5;
        view.SetCommandContext(&commands);
        view.SetPaintContext(&paint);
        tagSourceRecord decoder;
        decoder.nSlotId = kDecoderInput;
        decoder.nCardType = 14;
        commands.sources[0].push_back(decoder);
        paint.outputRecords2[kDecoderSignal] = Mix(kDecoderSignal, kDecoderInput);
        paint.outputRecords2[kPlainSignal] = Mix(kPlainSignal, kInput);
        // Screens 1 and 2 (and the windows numbered so) show physical output 4; screen 3 output 3.
        for (int screen = 1; screen <= 6; ++screen)
            paint.logicalOutputs[screen] = Mix(screen, screen <= 2 ? 4 : screen);
        // Pictures 0 and 2 of the decoder card show cameras 41 and 43; the channel map also
        // holds a camera under the signal id's own number, which no card input has.
        for (const auto& [input, picture, camera] : {std::tuple{kDecoderInput, 0, 41}, std::tuple{kDecoderInput, 2, 43},
                                                     std::tuple{kDecoderSignal, 1, 77}}) {
            tagCameraInfo info;
            info.nCameraId = camera;
            commands.localPlatform.UpdateCamera(camera, info, 0);
            commands.localPlatform.SetChannelCamera(input, picture, camera);
        }
        for (int k = 1; k <= 3; ++k) {
            tagWallWindow& w = PutWindow(Cell(k));
            w.nPos = k;
            w.nKind = 2;
        }
    }
    void TearDown() override
    {
        view.SetPaintContext(nullptr);
        MouseFixture::TearDown();
    }
    static tagMixOutput Mix(int id, int second)
    {
        tagMixOutput m;
        m.nLogical = id;
        m.nPhysical = second;
        return m;
    }
    QPoint Global(const CPoint& pt) const { return view.viewport()->mapToGlobal(QPoint(pt.x, pt.y)); }
    void DropAt(int signal, const CPoint& pt)
    {
        const QPoint g = Global(pt);
        view.ShowMixSignalAtPoint(0, signal, QString(), 0, 0, g.x(), g.y());
    }
    void DoubleClicked(int signal) { view.ShowMixSignalAtPoint(0, signal, QString(), 0, 1, 0, 0); }

    using State = std::tuple<int, int, int, int, int, std::vector<int>>;
    // Of each window: number, signal, source, kind, selection and picture cameras.
    std::vector<State> Snapshot()
    {
        std::vector<State> out;
        for (const tagWallWindow& w : Windows())
            out.emplace_back(w.nPos, w.nSignalId, w.nSource, w.nKind, w.bSelected,
                             std::vector<int>(std::begin(w.nCellCamera), std::end(w.nCellCamera)));
        return out;
    }
    std::vector<int> Cameras(int k) const
    {
        const tagWallWindow& w = view.m_wall.windows[0][k - 1];
        return {w.nCellCamera[0], w.nCellCamera[1], w.nCellCamera[2], w.nCellCamera[3]};
    }
    const tagWallWindow& Window(int k) const { return view.m_wall.windows[0][k - 1]; }

    CWallPaintContext paint;
};

TEST_F(mixSignals, ADroppedSignalReachesEveryWindowOfThePhysicalOutput)
{
    Windows()[2].bSelected = 1;
    DropAt(kDecoderSignal, Centre(1));
    for (int k : {1, 2}) {
        EXPECT_EQ(Window(k).nSignalId, kDecoderSignal) << k;
        EXPECT_EQ(Window(k).nKind, 14) << k;
    }
    EXPECT_EQ(Window(3).nSignalId, 0);
    EXPECT_EQ(Window(3).nKind, 2);
    EXPECT_EQ(Window(3).bSelected, 0) << "the drop clears the selection";
    // The window dropped on shows the card's cameras.
    EXPECT_EQ(Cameras(1), (std::vector<int>{41, -1, 43, -1}));
    EXPECT_EQ(Cameras(2), (std::vector<int>{-1, -1, -1, -1}));

    // Another signal takes the kind of its own input; an unknown one leaves the kind.
    DropAt(kPlainSignal, Centre(2));
    EXPECT_EQ(Window(1).nSignalId, kPlainSignal);
    EXPECT_EQ(Window(1).nKind, 2);
    DropAt(kUnknownSignal, Centre(1));
    EXPECT_EQ(Window(2).nSignalId, kUnknownSignal);
    EXPECT_EQ(Window(2).nKind, 2);
}

// The selected window finds the cameras of the card input behind the signal, not of the
// channel that shares the signal's number.
TEST_F(mixSignals, TheSelectedDecoderWindowGetsItsCardsCameras)
{
    Windows()[2].bSelected = 1;
    Windows()[2].nKind = 14;
    DoubleClicked(kDecoderSignal);
    EXPECT_EQ(Window(3).nSignalId, kDecoderSignal);
    EXPECT_EQ(Window(3).nSource, kDecoderInput);
    EXPECT_EQ(Cameras(3), (std::vector<int>{41, -1, 43, -1}));
    EXPECT_EQ(Window(1).nSignalId, 0) << "another physical output";
}

TEST_F(mixSignals, NoSelectionOrAPointOffTheWallChangesNothing)
{
    const std::vector<State> before = Snapshot();
    DoubleClicked(kDecoderSignal);
    EXPECT_EQ(Snapshot(), before);

    Windows()[1].bSelected = 1;
    const std::vector<State> selected = Snapshot();
    DropAt(kDecoderSignal, {kWall.left - 10, kWall.top + 10});
    DropAt(kDecoderSignal, {kWall.right + 5, kWall.bottom - 10});
    EXPECT_EQ(Snapshot(), selected);
}

TEST_F(mixSignals, OneWindowTakesTheSignalItsInputAndItsFirstCamera)
{
    struct Case {
        int signal;
        int source;
        int camera;
    };
    // A signal whose input is no decoder card shows no camera.
    const Case cases[] = {{kDecoderSignal, kDecoderInput, 41}, {kPlainSignal, kInput, -1}};
    for (const Case& c : cases) {
        Windows()[0].nCellCamera[0] = 55;
        view.ShowMixSignalOnWindow(0, c.signal, QString(), 1);
        EXPECT_EQ(Window(1).nSignalId, c.signal);
        EXPECT_EQ(Window(1).nSource, c.source);
        EXPECT_EQ(Window(1).nCellCamera[0], c.camera) << c.signal;
        EXPECT_EQ(Window(2).nSignalId, 0);
    }
    // A signal the store does not hold keeps the source; a number no window has changes nothing.
    view.ShowMixSignalOnWindow(0, kUnknownSignal, QString(), 1);
    EXPECT_EQ(Window(1).nSource, kInput);
    const std::vector<State> before = Snapshot();
    view.ShowMixSignalOnWindow(0, kDecoderSignal, QString(), 40);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace walltest
