// Device initialisation and the quick mode page against the simulated processor: the base timing,
// the three presets on the processor and in the scene files, the failures that stop it, and the
// page's buttons calling the presets again.
#include "SceneDeviceFixture.h"

#include "app/DialogResult.h"
#include "scenes/InitMode.h"
#include "scenes/ModeDialog.h"
#include "scenes/SceneStore.h"
#include "platform/Paths.h"
#include "support/PromptRecorder.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// Runs the device initialisation dialog and the quick mode page against a simulated processor,
// then checks the commands the processor received, the scenes it saved and the scene files on
// disk. InitModeTest supplies the dialog's context and the helpers that read both sides back. A
// run sends the base timing, then handles the presets from eight windows down to one, saving each
// on the device and in a file. The quick mode test has to start with a successful run, because its
// buttons call the scenes that run saved.
const QByteArray kBuiltInTiming = "<sset,0,2250,4400,82,2160,384,3840,88,10,123,49152,0,0>";

tagSourceRecord Input(int slot, int type)
{
    tagSourceRecord r;
    r.nSlotId = slot;
    r.nCardType = type;
    return r;
}

class InitModeTest : public SceneDeviceTest {
protected:
    tagInitModeContext Context(std::vector<tagSourceRecord> inputs, int selected = 1)
    {
        tagInitModeContext c;
        c.lDeviceHandle = m_link->Handle();
        c.pStore = &m_context.store;
        c.strConfigPath = m_folder.File(QStringLiteral("xcode_config.ini"));
        c.vecInputs = std::move(inputs);
        // The callback captures the selection by value, since it is called after Context has
        // returned. It returns 1 with the source written to out, or 0 when nothing is selected.
        c.selectedSource = [selected](int* out) {
            *out = selected;
            return selected ? 1 : 0;
        };
        c.nOutputType = 2;
        c.nRefresh = 60;
        return c;
    }

    // OK pressed in the dialog: its result.
    int RunOk(tagInitModeContext context)
    {
        // The dialog's accept() is called directly, without exec(). A new QDialog's result is
        // Rejected, so a dialog that never reaches Accepted also gives IDCANCEL.
        CInitMode dialog(std::move(context));
        dialog.accept();
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    }

    // The stored windows of group 0 of the scene: the source and the rectangle of each.
    std::vector<std::vector<int>> StoredWindows(int sceneId) const
    {
        tagSceneGroup header;
        // The scene number goes in through the header; GetSceneGroup then fills in the rest of
        // that header and the windows.
        header.no = sceneId;
        std::vector<tagSceneWindow> windows;
        if (!m_context.store.GetSceneGroup(0, &header, &windows))
            return {};
        std::vector<std::vector<int>> out;
        // Right and bottom are inclusive: a cell 960 wide starting at 0 ends at 959.
        for (const tagSceneWindow& w : windows)
            out.push_back({w.nPos, w.signalsource, w.RealDataLeft, w.RealDataTop, w.RealDataRight, w.RealDataBottom});
        return out;
    }

    // Device scenes count from 0 and scene files from 1, so index 2 pairs with file 3. A scene
    // that is not there gives -1, which keeps it apart from one saved with 0 windows.
    int SavedWindowCount(int index) const
    {
        const QJsonObject scene = const_cast<testsupport::SimProcess&>(m_sim).Scene(index, 0);
        return scene.value(QStringLiteral("present")).toBool() ? scene.value(QStringLiteral("windows")).toArray().size()
                                                               : -1;
    }

    testsupport::PromptRecorder m_prompts;
};

class deviceInit : public InitModeTest {};
class quickModes : public InitModeTest {};

}  // namespace

TEST_F(deviceInit, TheThreePresetsAreOpenedSavedAndStoredInTurn)
{
    // The file's timing lacks its '>': the built-in one goes instead.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("xcode_config.ini"), "[resolution]\r\nsset=<sset,0,1125,2200,4,1080\r\n"));

    EXPECT_EQ(RunOk(Context({Input(1, 2), Input(3, 9), Input(5, 14)})), IDOK);

    ASSERT_FALSE(m_sim.RawData().isEmpty());
    // The simulator reports raw data as hexadecimal text, so it is decoded before the comparison.
    EXPECT_EQ(QByteArray::fromHex(m_sim.RawData().last().toLatin1()), kBuiltInTiming);
    std::vector<std::string> expected = {"HT_SendRawData"};
    // Each preset is a reset, its windows and a save: with the timing, 1 + 10 + 6 + 3 = 20 calls.
    // The one-window preset goes last, which is why the wall ends up showing it. Only the first
    // element spells out std::pair; the others take their type from it.
    for (const auto& [windows, index] : {std::pair{8, 2}, {4, 1}, {1, 0}}) {
        expected.push_back("HT_ResetAllWindows");
        expected.insert(expected.end(), windows, "HT_OpenWindow");
        expected.push_back("HT_SaveSceneByScrGroupID");
        EXPECT_EQ(SavedWindowCount(index), windows) << "device scene " << index;
    }
    EXPECT_EQ(Sent(), expected);

    // 3840 x 2160 in cells of 960 x 1080; three inputs fill four cells with the last one twice.
    const std::vector<std::vector<int>> eight = StoredWindows(3);
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight[0], (std::vector<int>{0, 1, 0, 0, 959, 1079}));
    // Window 7 is column 3 of the second row: left is 3 x 960 = 2880 and top is 1080. Its source
    // is 5 because the last input fills the windows left over.
    EXPECT_EQ(eight[7], (std::vector<int>{7, 5, 2880, 1080, 3839, 2159}));
    EXPECT_EQ(StoredWindows(2), (std::vector<std::vector<int>>{{0, 1, 0, 0, 1919, 1079},
                                                                 {1, 3, 1920, 0, 3839, 1079},
                                                                 {2, 5, 0, 1080, 1919, 2159},
                                                                 {3, 5, 1920, 1080, 3839, 2159}}));
    EXPECT_EQ(StoredWindows(1), (std::vector<std::vector<int>>{{0, 1, 0, 0, 3839, 2159}}));
    tagSceneGroup header;
    header.no = 2;
    std::vector<tagSceneWindow> windows;
    ASSERT_TRUE(m_context.store.GetSceneGroup(0, &header, &windows));
    EXPECT_EQ(header.name, QStringLiteral("2X2"));
    // The header holds the size of the whole wall, not of one 1920 x 1080 cell.
    EXPECT_EQ(header.HResolute, 3840);
    EXPECT_EQ(header.VResolute, 2160);
    // The fourth window repeats input 5, so it carries that input's card type.
    EXPECT_EQ(windows[3].mediatype, 14);
    // The wall shows the single window.
    EXPECT_EQ(SimWindows(0), (std::vector<std::vector<int>>{{0, 0, 0, 3839, 2159}}));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(deviceInit, TheBaseTimingIsTheFilesOnlyWhenItIsWellFormed)
{
    struct Case {
        const char* value;  // null: no file
        const char* sent;
    };
    // A well-formed text has thirteen plain numbers between its brackets and passes unchanged. The
    // rejected ones have, in turn, a space and a plus sign, a single number, twelve numbers, text
    // after the '>', and no brackets.
    const Case cases[] = {
        {nullptr, kBuiltInTiming.constData()},
        {"<sset,1,1125,2200,4,1080,88,1920,44,5,60,3,1,1>", "<sset,1,1125,2200,4,1080,88,1920,44,5,60,3,1,1>"},
        {"<sset, 1,+1125,2200,4,1080,88,1920,44,5,60,3,1,1>", kBuiltInTiming.constData()},
        {"<sset,0>", kBuiltInTiming.constData()},
        {"<sset,1,1125,2200,4,1080,88,1920,44,5,60,3,1>", kBuiltInTiming.constData()},
        {"<sset,1,1125,2200,4,1080,88,1920,44,5,60,3,1,1><reset>", kBuiltInTiming.constData()},
        {"sset,1,1125,2200,4,1080,88,1920,44,5,60,3,1,1", kBuiltInTiming.constData()},
    };
    for (const Case& c : cases) {
        const QString path = m_folder.File(QStringLiteral("timing.ini"));
        // The cases share one path, so the file and its cached contents are both dropped;
        // otherwise a case could read the value of the one before.
        QFile::remove(path);
        platform::DropProfileCache();
        if (c.value)
            ASSERT_TRUE(m_folder.Write(QStringLiteral("timing.ini"), QByteArray("[resolution]\r\nsset=") + c.value));
        EXPECT_EQ(CInitMode::BaseTimingText(path), QByteArray(c.sent)) << (c.value ? c.value : "(no file)");
    }
}

TEST_F(deviceInit, AWallThatCannotBeReadOrASaveRefusedEndsWithCancelAndAPrompt)
{
    struct Case {
        const char* refused;
        int saveCalls;       // the refused one included
        bool firstStored;    // the 2X4 preset's scene file
    };
    // An unreadable wall size stops the run before any preset. A refused save stops it at the
    // first preset, whose scene file is there all the same. The loop deletes no scene files, so
    // the case that stores one has to come second.
    const Case cases[] = {{"HT_GetScreenWallResolution", 0, false}, {"HT_SaveSceneByScrGroupID", 1, true}};
    for (const Case& c : cases) {
        // Prompts and call counts add up over a test; without the reset the second case would
        // count two timings.
        m_prompts.Forget();
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_TRUE(m_sim.ResetCalls());
        ASSERT_TRUE(m_sim.Refuse(QString::fromLatin1(c.refused)));

        EXPECT_EQ(RunOk(Context({Input(1, 2)})), IDCANCEL) << c.refused;

        EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("初始化设备失败!")}) << c.refused;
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SendRawData")), 1) << "the timing goes first";
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SaveSceneByScrGroupID")), c.saveCalls) << c.refused;
        EXPECT_EQ(QFile::exists(platform::NativePath(m_context.store.ScenePath(3))), c.firstStored) << c.refused;
        EXPECT_FALSE(QFile::exists(platform::NativePath(m_context.store.ScenePath(2)))) << "nothing after the failure";
    }
}

TEST_F(quickModes, EachButtonCallsItsPresetAndReloadsTheGroupOnSuccess)
{
    // This run saves the three device scenes and leaves the single window on the wall, so a change
    // made by the next click is visible.
    ASSERT_EQ(RunOk(Context({Input(1, 2), Input(3, 9), Input(5, 14)})), IDOK);
    int reloads = 0;
    bool i2c = false;
    tagModeDialogContext context;
    context.deviceHandle = [this] { return m_link->Handle(); };
    // The flag is captured by reference, so setting it later affects the page already built.
    context.decoderUseI2C = [&] { return i2c; };
    context.reloadGroupWindows = [&] { ++reloads; };
    CModeDialog page(context);
    EXPECT_EQ(page.Button(2058)->text(), QStringLiteral("1X1模式"));

    page.Button(2059)->click();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(SimWindows(0), (std::vector<std::vector<int>>{{0, 0, 0, 1919, 1079},
                                                            {1, 1920, 0, 3839, 1079},
                                                            {2, 0, 1080, 1919, 2159},
                                                            {3, 1920, 1080, 3839, 2159}}));
    page.Button(2060)->click();
    EXPECT_EQ(m_sim.Windows(0).size(), 8);
    EXPECT_EQ(reloads, 2);

    // A refused call and the decoder cards' own scenes reload nothing.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_CallSceneByScrGroupID")));
    page.Button(2058)->click();
    i2c = true;
    page.Button(2058)->click();
    EXPECT_EQ(reloads, 2);
    // The eight windows of the last successful call remain; a 1X1 call that took effect would
    // leave one.
    EXPECT_EQ(m_sim.Windows(0).size(), 8);

    // The buttons take the page's middle three quarters.
    page.show();
    page.resize(400, 300);
    // The resize has to reach the layout before the button's geometry is read.
    QCoreApplication::processEvents();
    // A 400 wide page leaves an eighth, 50, on each side and 300 for the button.
    EXPECT_EQ(page.Button(2059)->geometry().left(), 50);
    EXPECT_EQ(page.Button(2059)->geometry().width(), 300);
}
