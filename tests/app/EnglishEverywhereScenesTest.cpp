// The scene and alarm dialogs, the scene list and its menu, built in English: no Chinese text
// left where the operator looks, beyond the names the operator gave.
#include "EnglishEverywhereCheck.h"

#include "app/HotkeyManager.h"
#include "platform/Profile.h"
#include "scenes/AlarmConfig.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/ImportToDevice.h"
#include "scenes/InitMode.h"
#include "scenes/ModeDialog.h"
#include "scenes/ModifyScence.h"
#include "scenes/SceneFileExport.h"
#include "scenes/SceneManagrDialog.h"
#include "scenes/ScenePollDlgSetting.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "scenes/ScenesBarContext.h"
#include "scenes/ScenseSavDialog.h"
#include "support/InterfaceLanguage.h"
#include "support/TestSupport.h"
#include "support/VisibleText.h"
#include "ui/BarFonts.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace englishscenes {

// A scene name an operator typed in Chinese: data, shown as it was entered in every language.
constexpr const char* kOperatorSceneName = "大厅";

// A Layouts folder with two named scenes, and the alarm boxes of a folder of its own. The suite
// is shared by every room's checks, so this is an object of the test, not the suite's fixture.
class EnglishScenesFolder {
public:
    EnglishScenesFolder()
    {
        EXPECT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
        m_context.store.SetFolder(m_folder.Path() + QStringLiteral("Layouts\\"));
        m_context.store.SetDeviceVersion(0, 0x130501);
        // Scenes the operator named; the dialogs list them as they are.
        const std::pair<int, const char*> scenes[] = {{1, kOperatorSceneName}, {2, "Lobby"}};
        for (const auto& [id, name] : scenes) {
            tagSceneGroup header;
            header.no = id;
            header.name = QString::fromUtf8(name);
            header.valid = 1;
            EXPECT_TRUE(m_context.store.SaveSceneGroup(4, 0, header, {}));
        }
        m_context.nLanguage = 2;
        m_save.pCalls = &m_calls;
    }
    ~EnglishScenesFolder()
    {
        CAlarmDeviceManager::GetInstance()->LoadConfig(m_folder.File(QStringLiteral("none.ini")),
                                                      m_folder.File(QStringLiteral("none.ini")));
        platform::DropProfileCache();
    }

    // Two alarm boxes: one named by hand, one left unnamed in the file.
    void LoadAlarmBoxes()
    {
        EXPECT_TRUE(m_folder.Write(QStringLiteral("Config/alarm_config.ini"),
                                   "[Devices]\nCount=2\nchecktime=10\n[Device1]\nID=1\nDeviceName=Gate\n"
                                   "[Device2]\nID=2\n"));
        EXPECT_TRUE(
            m_folder.Write(QStringLiteral("Config/alarmscenelist.ini"), "[AlarmDev1_Scene]\ncount=1\n1=0,4,1\n"));
        CAlarmDeviceManager::GetInstance()->LoadConfig(m_folder.File(QStringLiteral("Config/alarmscenelist.ini")),
                                                      m_folder.File(QStringLiteral("Config/alarm_config.ini")));
    }

    testsupport::TempFolder m_folder;
    CScenesBarContext m_context;
    CSceneSaveContext m_save;
    QStringList m_calls;
};

void ScenesDialogs()
{
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    EnglishScenesFolder folder;
    folder.LoadAlarmBoxes();
    CScenesBarContext& scenes = folder.m_context;
    const QStringList data = {QString::fromUtf8(kOperatorSceneName)};
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> build;
    } dialogs[] = {
        {"alarm configuration",
         [] {
             return std::make_unique<CAlarmConfig>(CAlarmDeviceManager::GetInstance(), QStringList{"COM1", "COM2"},
                                                   QString());
         }},
        {"import to device", [&] { return std::make_unique<CImportToDevice>(nullptr, &scenes.store); }},
        {"device initialisation",
         [&] {
             tagInitModeContext init;
             init.pStore = &scenes.store;
             return std::make_unique<CInitMode>(std::move(init));
         }},
        {"quick modes",
         [] {
             // The navigation bar shows its pages in the bars' font.
             auto page = std::make_unique<CModeDialog>(tagModeDialogContext{});
             page->setFont(GetBarsRegularFont());
             return page;
         }},
        {"scene properties", [] { return std::make_unique<CModifyScence>(); }},
        {"file export", [] { return std::make_unique<CSceneFileExport>(); }},
        {"scene management",
         [&] { return std::make_unique<CSceneManagrDialog>(&scenes.store, &CHotkeyManager::GetInstance()); }},
        {"scene polling", [&] { return std::make_unique<CScenePollDlgSetting>(&scenes.store, 0); }},
        {"scene save", [&] { return std::make_unique<CScenseSavDialog>(&scenes, &folder.m_save); }},
    };
    for (const auto& dialog : dialogs) {
        const std::unique_ptr<QWidget> widget = dialog.build();
        englishcheck::CheckWindow(*widget, data, dialog.name);
    }

    // The box nobody named is listed by its number, in English.
    CAlarmConfig alarms(CAlarmDeviceManager::GetInstance(), {}, QString());
    if (englishcheck::ForChinese())
        EXPECT_EQ(alarms.DeviceList()->itemText(1), QStringLiteral("Alarm device 2"));
}

void ScenesMenus()
{
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    EnglishScenesFolder folder;
    QWidget page;
    CScenesBar bar;
    bar.SetContext(&folder.m_context);
    ASSERT_EQ(bar.Create(&page, CScenesBar::kControlId), 1);
    ASSERT_EQ(bar.ReloadScenes(0), 1);
    const QStringList names = {QString::fromUtf8(kOperatorSceneName)};
    englishcheck::CheckWindow(page, names, "scene list");
    const std::unique_ptr<QMenu> menu = bar.BuildContextMenu(1);
    ASSERT_TRUE(menu);
    englishcheck::CheckMenu(*menu, names, "scene menu");
}

TEST(englishEverywhere, ScenesDialogs) { ScenesDialogs(); }
TEST(englishEverywhere, ScenesMenus) { ScenesMenus(); }
TEST(textsFit, ScenesDialogs) { englishcheck::InEveryLanguage(ScenesDialogs); }
TEST(textsFit, ScenesBar) { englishcheck::InEveryLanguage(ScenesMenus); }

TEST(englishEverywhere, ScenesQuickModePageFollowsTheLanguage)
{
    CModeDialog page(tagModeDialogContext{});
    const QString before = page.Button(2058)->text();
    {
        testsupport::ScopedInterfaceLanguage language(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_PRED_FORMAT1(englishcheck::NoCjkText, englishcheck::ShownCjkTexts(page, {}));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(page.Button(2058)->text(), before);
}

}  // namespace englishscenes
