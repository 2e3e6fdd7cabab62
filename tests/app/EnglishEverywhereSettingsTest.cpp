// The processor settings dialogs (splicing, output timings, background pictures, test patterns,
// text overlay, video properties, versions ...) built with English as the interface language:
// none of them may show a Chinese text an operator reads.
#include "app/Globals.h"
#include "settings/AllVersion.h"
#include "settings/ApplyResolution.h"
#include "settings/BKPicProcess.h"
#include "settings/BackgroundContext.h"
#include "settings/ColorTest.h"
#include "settings/CombGroupCtrl.h"
#include "settings/ControlSettingOutput.h"
#include "settings/CustomedTimeCtl.h"
#include "settings/CutImageBlackEdgeDlg.h"
#include "settings/FontOverlap.h"
#include "settings/FontOverlapSettings.h"
#include "settings/NVPParaAdjust.h"
#include "settings/NvpParamDevice.h"
#include "settings/OutputChannelLogPhyMap.h"
#include "settings/OutputChannelResoluteDlg.h"
#include "settings/PingJieSettings.h"
#include "settings/PinjieOne.h"
#include "settings/PixelRateSetting.h"
#include "settings/ProcessModule.h"
#include "settings/ScreenModeSetting.h"
#include "settings/SimpleScrGroup.h"
#include "settings/SplitOnePinjieSetting.h"
#include "settings/TimingClock.h"
#include "settings/VersionDlg.h"
#include "EnglishEverywhereCheck.h"
#include "support/InterfaceLanguage.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "support/VisibleText.h"
#include "settings/PageFixture.h"
#include "settings/SpliceScreenFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace englishsettings {

// Stands in for the splicing dialog's surroundings. Data requests are answered from two plain
// members that the test fills beforehand, and the actions are empty, so nothing beyond this object
// changes while a dialog is built and shown.
class EnglishSplicing : public ISplicingContext {
public:
    // Hands out the array itself, not a copy: the pointer is good only while this object lives,
    // and a write through it would change the test's records.
    tagPanelConfig* PanelConfigs() override { return records; }
    QString SettingFile() const override { return file; }
    int ControllerIndex() const override { return 2; }
    void ResetAllWindows() override {}
    void BuildGroupGeometry(int) override {}
    void CenterGroupInView(int) override {}
    void ReloadScenes(int) override {}

    tagPanelConfig records[4] = {};
    QString file;
};

// One object implements both grouping interfaces, so the two dialogs built on it read the same
// panel and folder. The user list is empty, which means no operator name can be found in it.
class EnglishScreenGroups : public ICombGroupContext, public ISimpleScrGroupContext {
public:
    tagPanelConfig FirstPanel() const override { return panel; }
    std::vector<tagUserInfo> Users() const override { return {}; }
    int LoginUserType() const override { return 0; }
    // Returns without writing to the colour pointer, so a caller's colour stays as it was.
    bool ChooseColor(COLORREF, COLORREF*) override { return false; }
    // The wall number is ignored: every wall is described by the same panel.
    tagPanelConfig PanelConfig(int) const override { return panel; }
    QString ControllerDir() const override { return dir; }

    tagPanelConfig panel;
    QString dir;
};

class EnglishBackgrounds : public IBackgroundContext {
public:
    const tagPanelConfig* PanelConfigs() const override { return records; }
    QString BkmapFile() const override { return file; }
    bool PlatformMode() const override { return false; }
    bool NetworkController() const override { return true; }
    void StoreWallBackground(int, const tagWallBackground&) override {}
    void MarkOffline() override {}

    tagPanelConfig records[4] = {};
    QString file;
};

// Describes one controller that is built afresh on each call, with only the network mode set here,
// and a folder the test chooses.
class EnglishOverlay : public IFontOverlapContext {
public:
    tagControllerInfo CurrentController() const override
    {
        tagControllerInfo controller;
        controller.nNetMode = 1;
        return controller;
    }
    QString ControllerDir() const override { return dir; }

    QString dir;
};

// Plays three roles at once, the window context and both output devices, so a dialog that asks for
// a context and a device can be given the same object twice. Sending or opening something has no
// effect beyond the fixed return value.
class EnglishTestWindows : public ITestWindowContext, public ITestWindowDevice, public ITestPatternDevice {
public:
    int ProcessorType() const override { return 4; }
    int Panel() const override { return 0; }
    tagPanelConfig PanelConfig() const override { return panel; }
    std::vector<int> InputChannels() const override { return {1, 2, 3}; }
    int ResetAllWindows(int) override { return 1; }
    int OpenWindow(const tagWINCONTEXT&) override { return 1; }
    int SendMode(const tagTGRID_RGB_MODE&) override { return 1; }
    int SendPlatformTest(int, const ClientSDK::_output_test_&) override { return 0; }

    tagPanelConfig panel;
};

// A processor that answers no video-property read: the dialog keeps its own texts.
class SilentNvpDevice : public INvpParamDevice {
public:
    bool PlatformMode() const override { return false; }
    bool ExtendedParams() const override { return true; }
    int GetParam51(tagNVPParamConfig*) override { return 0; }
    int SetParam51(const tagNVPParamConfig&) override { return 0; }
    int GetParam(tagNVPParamConfig*) override { return 0; }
    int SetParam(const tagNVPParamConfig&) override { return 0; }
    int ResetParam(int) override { return 0; }
    // The platform calls answer -1 where the direct calls above answer 0. In neither case is the
    // caller's record filled in.
    int QueryPlatform(int, ClientSDK::_nvp_channel_param_&) override { return -1; }
    int SetPlatform(int, const ClientSDK::_nvp_channel_param_&) override { return -1; }
    int ResetPlatform(int) override { return -1; }
};

// Pairs the name printed in a failure with a function that builds the dialog. Storing the function
// rather than the widget delays construction until the loop reaches that entry.
struct SettingsDialog {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
};

// Turns ownership of a concrete dialog into ownership of a plain QWidget, so that the lambdas in
// the table share one return type. Deleting through the base pointer is correct because QWidget's
// destructor is virtual.
template <class Dialog>
std::unique_ptr<QWidget> AsWindow(std::unique_ptr<Dialog> dialog)
{
    return std::unique_ptr<QWidget>(std::move(dialog));
}

// The settings rooms' state for one test: the fixture timing tables and four spliced walls of
// 3 x 2 screens, two of them enabled; everything comes back at the end.
class EnglishSettingsScope : public settingstest::PageFixture {
public:
    // This object is created as a local variable, not run by the test framework, so it has to call
    // its own set-up and tear-down. The members below are already constructed when this body runs,
    // which lets SetUp fill them.
    EnglishSettingsScope() { SetUp(); }
    ~EnglishSettingsScope() override { TearDown(); }
    // The framework's base class leaves this pure virtual; the empty body is what allows the class
    // to be instantiated.
    void TestBody() override {}

    void SetUp() override
    {
        PageFixture::SetUp();
        // The resolution question counts down in seconds that never pass here.
        ApplyResolution::SetTickInterval(24 * 60 * 60 * 1000);
        // A single record is the source for all the contexts, so the dialogs agree on the wall
        // layout.
        const tagPanelConfig spliced = SplicedRecord();
        for (int wall = 0; wall < 4; ++wall) {
            splicing.records[wall] = spliced;
            // Walls 0 and 1 get 1, walls 2 and 3 get 0. Only the splicing context is changed; the
            // other two keep the flag as the common record has it.
            splicing.records[wall].bEnabled = wall < 2 ? 1 : 0;
            splice.records[wall] = spliced;
            backgrounds.records[wall] = spliced;
        }
        // Both splicing contexts name the same settings file. Only the path is stored here.
        splicing.file = splice.file = m_folder.File("Controllers/Config/setting.ini");
        groups.panel = spliced;
        // The folder path is joined without a separator in between, so this relies on Path()
        // ending in one.
        groups.dir = m_folder.Path() + "Controllers\\1\\";
        windows.panel = spliced;
        backgrounds.file = m_folder.File("Controllers/1/Config/Bkmap.ini");
        overlay.dir = m_folder.Path() + "Controllers/1/";
    }
    void TearDown() override
    {
        // The interval is set through a static call and would outlast this object, so it is set
        // again here, before the base fixture is taken down.
        ApplyResolution::SetTickInterval(0);
        PageFixture::TearDown();
    }

    // Takes a fresh record, not splicing.records, so the enabled flags set above do not reach
    // these pages.
    std::unique_ptr<QWidget> Page(int wall) { return AsWindow(OpenPage(wall, SplicedRecord())); }
    QString Folder() const { return m_folder.Path(); }

    // The contexts are members because the dialogs receive them by reference or pointer: they have
    // to outlive each window opened from the table.
    EnglishSplicing splicing;
    settingstest::TestSpliceScreenContext splice;
    EnglishScreenGroups groups;
    EnglishBackgrounds backgrounds;
    EnglishOverlay overlay;
    EnglishTestWindows windows;
    SilentNvpDevice nvp;
};

// Builds the dialogs one after another and checks the texts of each. Both tests below use this
// body, so the language comes from englishcheck instead of being fixed here.
void SettingsDialogs()
{
    // Declared first and therefore destroyed last: the dialogs are built, and the fixture is taken
    // down, while this language is still in force.
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    EnglishSettingsScope scope;
    const QString versionTexts[3] = {QStringLiteral("Tessaly"), QString(), QString()};
    // The lambdas capture the scope and the version texts by reference, which holds because both
    // are declared before the table and live until the function returns.
    const SettingsDialog dialogs[] = {
        {"CPingJieSettings", [&scope] { return AsWindow(std::make_unique<CPingJieSettings>(scope.splicing)); }},
        // The splicing dialog shows the page of its current tab only: each wall's page on its own
        // (the first wall's follows the processor type's rules).
        {"CControlSettingOutput wall 1", [&scope] { return scope.Page(0); }},
        {"CControlSettingOutput wall 2", [&scope] { return scope.Page(1); }},
        {"CPinjieOne", [&scope] { return AsWindow(std::make_unique<CPinjieOne>(scope.splice)); }},
        {"CSplitOnePinjieSetting", [&scope] { return AsWindow(std::make_unique<CSplitOnePinjieSetting>(scope.splice)); }},
        {"ApplyResolution", [] { return AsWindow(std::make_unique<ApplyResolution>()); }},
        {"CPixelRateSetting", [] { return AsWindow(std::make_unique<CPixelRateSetting>()); }},
        {"CScreenModeSetting",
         [&scope] { return AsWindow(std::make_unique<CScreenModeSetting>(scope.Folder() + "Controllers\\3\\", 2, 5)); }},
        {"COutputChannelResoluteDlg", [] { return AsWindow(std::make_unique<COutputChannelResoluteDlg>()); }},
        {"COutputChannelLogPhyMap", [] { return AsWindow(std::make_unique<COutputChannelLogPhyMap>()); }},
        {"CCombGroupCtrl", [&scope] { return AsWindow(std::make_unique<CCombGroupCtrl>(scope.groups)); }},
        {"CSimpleScrGroup", [&scope] { return AsWindow(std::make_unique<CSimpleScrGroup>(scope.groups)); }},
        {"CCustomedTimeCtl", [&scope] { return AsWindow(std::make_unique<CCustomedTimeCtl>(scope.backgrounds)); }},
        {"CBKPicProcess", [] { return AsWindow(std::make_unique<CBKPicProcess>()); }},
        {"CColorTest",
         [&scope] { return AsWindow(std::make_unique<CColorTest>(scope.windows, 4, 0, false, scope.backgrounds.file)); }},
        {"CProcessModule",
         [&scope] {
             // The pointer's deleter does nothing because the device is a member of the scope. The
             // default deleter would call delete on an object that was never allocated on its own.
             return AsWindow(std::make_unique<CProcessModule>(
                 scope.windows, std::shared_ptr<ITestWindowDevice>(&scope.windows, [](ITestWindowDevice*) {})));
         }},
        {"CFontOverlap", [&scope] { return AsWindow(std::make_unique<CFontOverlap>(scope.overlay)); }},
        {"CNVPParaAdjust", [&scope] { return AsWindow(std::make_unique<CNVPParaAdjust>(nullptr, &scope.nvp)); }},
        {"CCutImageBlackEdgeDlg",
         [] {
             // The channel is set while the concrete type is still known; after AsWindow only the
             // QWidget interface is left.
             auto d = std::make_unique<CCutImageBlackEdgeDlg>();
             d->SetChannel(1, 1920, 1080);
             return AsWindow(std::move(d));
         }},
        {"CAllVersion", [] { return AsWindow(std::make_unique<CAllVersion>(tagVersionSources(), 0)); }},
        {"CVersionDlg", [&versionTexts] { return AsWindow(std::make_unique<CVersionDlg>(versionTexts, 0)); }},
    };
    for (const SettingsDialog& dialog : dialogs) {
        // The window belongs to this iteration, so each dialog is destroyed before the next one is
        // built.
        std::unique_ptr<QWidget> window = dialog.open();
        // When the run is not looking for Chinese text, the common window check does the whole job
        // and the rest of the loop body is skipped.
        if (!englishcheck::ForChinese()) {
            englishcheck::CheckWindow(*window, {}, dialog.name);
            continue;
        }
        // Showing the window delivers its show event and lays out its children, so texts set at
        // that moment and the final sizes are there for the two checks.
        window->show();
        const QStringList chinese = testsupport::CjkTexts(window.get());
        // An expectation rather than an assertion, so one failing dialog does not hide the results
        // of those after it. The message lists every text found.
        EXPECT_TRUE(chinese.isEmpty()) << dialog.name << ":\n" << chinese.join('\n').toStdString();    EXPECT_PRED_FORMAT1(englishcheck::NoClippedText, englishcheck::ClippedHeads(*window)) << dialog.name;
    }
}

TEST(englishEverywhere, SettingsDialogs) { SettingsDialogs(); }
// Repeats the same body once per language, where the test above runs it a single time.
TEST(textsFit, SettingsDialogs) { englishcheck::InEveryLanguage(SettingsDialogs); }

// The version dialog as the demo's processor fills it: its hardware line, its versions, its cards.
void VersionDialogOfTheDemoProcessor(int port, const std::vector<int>& inputSlots)
{
    // A failed assertion in this function returns from this function only; the caller's loop over
    // the languages is not stopped by it.
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    testsupport::ProcessorLink link(port);
    ASSERT_TRUE(link.Connected());
    tagVersionSources sources;
    sources.strVersionFile = QStringLiteral(TESSALY_SOURCE_DIR "/res/home-template/version.txt");
    sources.inputSlots = inputSlots;
    // The dialog is declared after the link, so it is destroyed first and never outlives the
    // handle it was given.
    CAllVersion dialog(sources, link.Handle());
    // An empty tree would have no text to find fault with, and the check below would pass without
    // having looked at anything.
    ASSERT_GT(dialog.Tree()->topLevelItemCount(), 0);
    englishcheck::CheckWindow(dialog, {}, "CAllVersion of the demo processor");
}

// Cuts the demo scenario down to its processor, writes that to a scratch file, starts one
// simulator on it and then opens the version dialog in each language against that same simulator.
TEST(textsFit, VersionDialogOfTheDemoProcessor)
{
    // The demo's processor alone: its other roles bind addresses of their own.
    QFile demo(QStringLiteral(TESSALY_SOURCE_DIR "/sim/scenarios/demo.json"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QJsonObject processor = QJsonDocument::fromJson(demo.readAll()).object().value(QStringLiteral("processor")).toObject();
    QJsonObject kept;
    // Inserting an undefined value removes the key, so an entry the scenario lacks is simply
    // absent from the copy instead of appearing as null.
    for (const char* key : {"machine", "models", "version", "version2", "inputCards", "outputCards"})
        kept.insert(QLatin1String(key), processor.value(QLatin1String(key)));
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write(QStringLiteral("demo-processor.json"),
                             QJsonDocument(QJsonObject{{QStringLiteral("processor"), kept}}).toJson()));
    // Declared after the scratch folder, so the simulator goes away before the folder holding its
    // scenario does.
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(folder.File(QStringLiteral("demo-processor.json"))));
    std::vector<int> inputSlots;
    // The slots are read from the same reduced object the simulator was given, which keeps the
    // dialog's list in step with the simulated cards. A card without a numeric slot would count as
    // slot 0.
    for (const QJsonValue& card : kept.value(QStringLiteral("inputCards")).toArray())
        inputSlots.push_back(card.toObject().value(QStringLiteral("slot")).toInt());
    englishcheck::InEveryLanguage([&] { VersionDialogOfTheDemoProcessor(sim.Port(), inputSlots); });
}

// What the settings dialogs say when they refuse the operator's values.
TEST(englishEverywhere, SettingsPrompts)
{
    // The language is fixed at 2 here, not taken from englishcheck, as this test is not repeated
    // for other languages.
    testsupport::ScopedInterfaceLanguage language(2);
    // Lives outside the inner block because the recorder is gone when that block ends; its texts
    // are copied here first.
    QStringList said;
    {
        // A logical wall whose operator is no user: the screen grouping's OK refuses it.
        testsupport::PromptRecorder prompts;
        EnglishScreenGroups groups;
        groups.panel.nCols = 3;
        groups.panel.nRows = 2;
        CCombGroupCtrl dialog(groups);
        // The row names "nobody" as its operator, and the context's user list is empty, so the
        // name cannot match.
        dialog.SetGroupRows({{1, 0, 2, 0, 2, 255, "nobody"}});
        dialog.OnBnClickedOk();
        said << prompts.Texts();
    }
    said << TimingRefusal(tagRESOLUTION_TIMING(), 0);
    tagOverlaySettings overlay;
    overlay.strText = QString(200, QLatin1Char('x'));
    said << OverlayRefusal(overlay);
    // One text is expected from each of the three refusals. The recorder's whole list was
    // appended, so a silent dialog would give 2 and a second prompt 4, and either stops the test
    // here.
    ASSERT_EQ(3, said.size()) << said.join('\n').toStdString();
    for (const QString& text : said) {
        // Checked separately because an empty text contains no Chinese and would pass the next
        // line.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(testsupport::HasCjk(text)) << text.toStdString();
    }
}

}  // namespace englishsettings
