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
#include "settings/VersionDlg.h"
#include "support/InterfaceLanguage.h"
#include "support/VisibleText.h"
#include "settings/SpliceScreenFixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace englishsettings {

class EnglishSplicing : public ISplicingContext {
public:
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

class EnglishScreenGroups : public ICombGroupContext, public ISimpleScrGroupContext {
public:
    tagPanelConfig FirstPanel() const override { return panel; }
    std::vector<tagUserInfo> Users() const override { return {}; }
    int LoginUserType() const override { return 0; }
    bool ChooseColor(COLORREF, COLORREF*) override { return false; }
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

    tagPanelConfig records[4] = {};
    QString file;
};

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
    int QueryPlatform(int, ClientSDK::_nvp_channel_param_&) override { return -1; }
    int SetPlatform(int, const ClientSDK::_nvp_channel_param_&) override { return -1; }
    int ResetPlatform(int) override { return -1; }
};

struct SettingsDialog {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
};

template <class Dialog>
std::unique_ptr<QWidget> AsWindow(std::unique_ptr<Dialog> dialog)
{
    return std::unique_ptr<QWidget>(std::move(dialog));
}

// The settings rooms' state for one test, the timing tables of the splice-screen dialogs' own
// tests with four spliced walls, two of them enabled; everything comes back at the end.
class EnglishSettingsScope : public settingstest::SpliceScreenFixture {
public:
    EnglishSettingsScope() { SetUp(); }
    ~EnglishSettingsScope() override { TearDown(); }
    void TestBody() override {}
    using SpliceScreenFixture::m_context;
    using TablesFixture::m_folder;

    void SetUp() override
    {
        SpliceScreenFixture::SetUp();
        const tagPanelConfig spliced = SplicedRecord();
        for (int wall = 0; wall < 4; ++wall) {
            m_splicing.records[wall] = spliced;
            m_splicing.records[wall].bEnabled = wall < 2 ? 1 : 0;
            m_panels[wall] = spliced;
        }
        m_splicing.file = m_folder.File("Controllers/Config/setting.ini");
        m_groups.panel = spliced;
        m_groups.dir = m_folder.Path() + "Controllers\\1\\";
        m_windows.panel = spliced;
        for (int wall = 0; wall < 4; ++wall)
            m_backgrounds.records[wall] = spliced;
        m_backgrounds.file = m_folder.File("Controllers/1/Config/Bkmap.ini");
        m_overlay.dir = m_folder.Path() + "Controllers/1/";
    }

    // A spliced 1920 x 1080 wall of 3 x 2 screens at 60 Hz.
    static tagPanelConfig SplicedRecord()
    {
        tagPanelConfig r;
        r.bEnabled = 1;
        r.nCols = 3;
        r.nRows = 2;
        r.nUnitWidth = 1920;
        r.nUnitHeight = 1080;
        r.nResolutionId = 3;
        r.nWallWidth = 5760;
        r.nWallHeight = 2160;
        r.nLogVNum = 2;
        r.nLogHNum = 3;
        r.nResolutionMode = 16;
        return r;
    }

    EnglishSplicing m_splicing;
    EnglishScreenGroups m_groups;
    EnglishBackgrounds m_backgrounds;
    EnglishOverlay m_overlay;
    EnglishTestWindows m_windows;
    SilentNvpDevice m_nvp;
    tagPanelConfig m_panels[4] = {};
};

TEST(englishEverywhere, SettingsDialogs)
{
    testsupport::ScopedInterfaceLanguage language(2);
    EnglishSettingsScope scope;
    const QString versionTexts[3] = {QStringLiteral("Tessaly"), QString(), QString()};
    const SettingsDialog dialogs[] = {
        {"CPingJieSettings", [&scope] { return AsWindow(std::make_unique<CPingJieSettings>(scope.m_splicing)); }},
        // The splicing dialog shows the first wall's page; the others and the first wall's own
        // processor rules are the same form.
        {"CControlSettingOutput wall 1", [&scope] { return AsWindow(std::make_unique<CControlSettingOutput>(0, scope.m_panels)); }},
        {"CControlSettingOutput wall 2", [&scope] { return AsWindow(std::make_unique<CControlSettingOutput>(1, scope.m_panels)); }},
        {"CPinjieOne", [&scope] { return AsWindow(std::make_unique<CPinjieOne>(scope.m_context)); }},
        {"CSplitOnePinjieSetting", [&scope] { return AsWindow(std::make_unique<CSplitOnePinjieSetting>(scope.m_context)); }},
        {"ApplyResolution", [] { return AsWindow(std::make_unique<ApplyResolution>()); }},
        {"CPixelRateSetting", [] { return AsWindow(std::make_unique<CPixelRateSetting>()); }},
        {"CScreenModeSetting",
         [&scope] { return AsWindow(std::make_unique<CScreenModeSetting>(scope.m_folder.Path() + "Controllers\\3\\", 2, 5)); }},
        {"COutputChannelResoluteDlg", [] { return AsWindow(std::make_unique<COutputChannelResoluteDlg>()); }},
        {"COutputChannelLogPhyMap", [] { return AsWindow(std::make_unique<COutputChannelLogPhyMap>()); }},
        {"CCombGroupCtrl", [&scope] { return AsWindow(std::make_unique<CCombGroupCtrl>(scope.m_groups)); }},
        {"CSimpleScrGroup", [&scope] { return AsWindow(std::make_unique<CSimpleScrGroup>(scope.m_groups)); }},
        {"CCustomedTimeCtl", [&scope] { return AsWindow(std::make_unique<CCustomedTimeCtl>(scope.m_backgrounds)); }},
        {"CBKPicProcess", [] { return AsWindow(std::make_unique<CBKPicProcess>()); }},
        {"CColorTest",
         [&scope] { return AsWindow(std::make_unique<CColorTest>(scope.m_windows, 4, 0, false, scope.m_backgrounds.file)); }},
        {"CProcessModule",
         [&scope] {
             return AsWindow(std::make_unique<CProcessModule>(
                 scope.m_windows, std::shared_ptr<ITestWindowDevice>(&scope.m_windows, [](ITestWindowDevice*) {})));
         }},
        {"CFontOverlap", [&scope] { return AsWindow(std::make_unique<CFontOverlap>(scope.m_overlay)); }},
        {"CNVPParaAdjust", [&scope] { return AsWindow(std::make_unique<CNVPParaAdjust>(nullptr, &scope.m_nvp)); }},
        {"CCutImageBlackEdgeDlg",
         [] {
             auto d = std::make_unique<CCutImageBlackEdgeDlg>();
             d->SetChannel(1, 1920, 1080);
             return AsWindow(std::move(d));
         }},
        {"CAllVersion", [] { return AsWindow(std::make_unique<CAllVersion>(tagVersionSources(), 0)); }},
        {"CVersionDlg", [&versionTexts] { return AsWindow(std::make_unique<CVersionDlg>(versionTexts, 0)); }},
    };
    for (const SettingsDialog& dialog : dialogs) {
        std::unique_ptr<QWidget> window = dialog.open();
        window->show();
        const QStringList chinese = testsupport::CjkTexts(window.get());
        EXPECT_TRUE(chinese.isEmpty()) << dialog.name << ":\n" << chinese.join('\n').toStdString();
    }
}

}  // namespace englishsettings
