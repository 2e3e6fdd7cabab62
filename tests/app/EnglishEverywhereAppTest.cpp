// In English, the dialogs and prompts of the application's own room (login, first administrator,
// both prompt boxes, modules, users, screen rights, names, hot keys, advanced password, about) show no
// Chinese text, except what the operator entered.
#include "app/AboutSoft.h"
#include "app/AdvPassword.h"
#include "app/AlarmInfo.h"
#include "app/AppModulConfig.h"
#include "app/ChangeSignalName.h"
#include "app/FirstAdminDialog.h"
#include "app/HotkeyPanel.h"
#include "app/InfoTip.h"
#include "app/LoadOnDialog.h"
#include "app/ModifyControlName.h"
#include "app/ModifyMatrixName.h"
#include "app/ModifyName.h"
#include "app/PlantformUserManagement.h"
#include "app/TessalyApp.h"
#include "app/UserManagement.h"
#include "EnglishEverywhereCheck.h"
#include "PromptTextsCheck.h"
#include "support/InterfaceLanguage.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "support/VisibleText.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace englishapp {

// A scratch program folder and registry, so that the dialogs read no one's settings.
struct Scratch {
    // The folder comes first because both members below take its path in their initializers.
    // Members are destroyed in reverse order, so both overrides end while the folder object still
    // exists.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::ScopedConfigHome home{folder.Path()};
};

// One row of the table in AppDialogs. build runs only when the loop reaches the row, so the
// dialogs exist one at a time.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> build;
    QStringList data;  // texts the operator entered, shown as they were entered
};

template <typename Dialog>
std::unique_ptr<QWidget> Plain()
{
    // Needs a dialog with a default constructor. The pointer converts to one of QWidget, whose
    // virtual destructor lets the loop delete any dialog type.
    return std::make_unique<Dialog>();
}

RightsWalls TwoByTwoWalls()
{
    RightsWalls walls;
    for (tagRightsWall& wall : walls)
        wall = tagRightsWall{2, 2, 1};
    return walls;
}

// The body of two tests: called directly it looks for Chinese in English, and through
// InEveryLanguage it runs three times, looking for texts that do not fit. Each run gets its own
// Scratch.
void AppDialogs()
{
    Scratch scratch;
    // Set before any dialog is built, since the builders run later in this scope.
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    const QString entered = QStringLiteral("大屏幕");  // a name the operator typed
    const DialogCase cases[] = {
        {"login", &Plain<LoadOnDialog>, {}},
        {"login, platform server fields",
         [] {
             // The flag is on only while the constructor runs. It is a global, so it goes back to
             // a default value at once, or the cases after this one would see it too.
             theApp.g_PlatformLogin.nEnable = 1;
             auto dialog = std::make_unique<LoadOnDialog>();
             theApp.g_PlatformLogin = tagPlatformLogin();
             dialog->OnBnClickedConfig();
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         {}},
        {"first administrator", &Plain<CFirstAdminDialog>, {}},
        {"prompt box", &Plain<CInfoTip>, {}},
        {"centred prompt box", &Plain<CAlarmInfo>, {}},
        {"modules", &Plain<CAppModulConfig>, {}},
        {"users", &Plain<CUserManagement>, {}},
        {"screen rights", [] { return std::unique_ptr<QWidget>(std::make_unique<CPlantformUserManagement>(TwoByTwoWalls())); },
         {}},
        {"advanced password", &Plain<CAdvPassword>, {}},
        {"hot keys", &Plain<CHotkeyPanel>, {}},
        {"about", &Plain<CAboutSoft>, {}},
        {"screen name",
         [entered] {
             auto dialog = std::make_unique<CModifyName>();
             dialog->SetName(12, entered);
             dialog->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         {entered}},
        {"window name",
         [entered] {
             auto dialog = std::make_unique<CModifyControlName>();
             dialog->SetIdAndName(205, entered);
             dialog->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         {entered}},
        {"matrix name", &Plain<CModifyMatrixName>, {}},
        {"source name",
         [entered] {
             auto dialog = std::make_unique<CChangeSignalName>();
             // Only the entered name is listed as data for this case; DVI holds no Chinese and
             // needs no exemption.
             dialog->SetSignal(0x00030002, entered, QStringLiteral("DVI"), 1);
             dialog->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         {entered}},
    };
    for (const DialogCase& c : cases) {
        const std::unique_ptr<QWidget> dialog = c.build();
        // Checked in both modes, because an empty title holds no Chinese and would otherwise go
        // unnoticed.
        EXPECT_FALSE(dialog->windowTitle().isEmpty()) << c.name;
        // In the fit runs CheckWindow looks for cut texts and, in Traditional Chinese, also
        // gathers the Chinese ones. The checks below are for the English run only.
        if (!englishcheck::ForChinese()) {
            englishcheck::CheckWindow(*dialog, c.data, c.name);
            continue;
        }
        const QStringList chinese = testsupport::CjkTexts(dialog.get(), c.data);
        EXPECT_TRUE(chinese.isEmpty()) << c.name << ":\n" << chinese.join('\n').toStdString();
        EXPECT_PRED_FORMAT1(englishcheck::NoClippedText, englishcheck::ClippedHeads(*dialog)) << c.name;
    }
}

// Every text the program can hand to a prompt box, the refusals of a command whose chosen window
// changed among them, reads whole in both boxes on the screen the boxes show on.
void PromptBoxTexts()
{
    // Both boxes are built after this and then reused for the whole list of texts.
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    const QStringList texts = prompttexts::PromptTexts(englishcheck::Language());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CInfoTip tip;
    CAlarmInfo alarm;
    EXPECT_PRED_FORMAT1(englishcheck::NoCutText, prompttexts::UnreadTexts(tip, texts, screen));
    EXPECT_PRED_FORMAT1(englishcheck::NoCutText, prompttexts::UnreadTexts(alarm, texts, screen));
    QList<testsupport::ShownText> refusals;
    for (const QString& refusal : prompttexts::RefusalTexts())
        refusals.append({QStringLiteral("refusal"), refusal});
    // Does nothing outside the Traditional Chinese pass. There each text is kept under "prompt
    // box: refusal", and InEveryLanguage judges the collection after this function returns.
    englishcheck::GatherChinese(refusals, "prompt box");
}

}  // namespace englishapp

// A direct call leaves the shared Looking state at its defaults: language 2 and no search for
// cuts.
TEST(englishEverywhere, AppDialogs) { englishapp::AppDialogs(); }
TEST(textsFit, AppDialogs) { englishcheck::InEveryLanguage(englishapp::AppDialogs); }
TEST(textsFit, PromptBoxTexts) { englishcheck::InEveryLanguage(englishapp::PromptBoxTexts); }

TEST(englishEverywhere, AppPrompts)
{
    using namespace englishapp;
    Scratch scratch;
    testsupport::ScopedInterfaceLanguage language(2);
    // In place before the calls below, so that it catches their prompts.
    testsupport::PromptRecorder prompts;
    // The platform's refusals and failures reach the operator as prompts.
    EXPECT_EQ(0, theApp.CheckClientSdkResult(403));
    EXPECT_EQ(0, theApp.CheckClientSdkResult(-1));
    // One prompt for each of the two calls. The assertion ends the test on a wrong count, so
    // first() below never meets an empty list.
    ASSERT_EQ(2, prompts.Texts().size());
    for (const QString& text : prompts.Texts()) {
        EXPECT_FALSE(testsupport::HasCjk(text)) << text.toStdString();
        // An empty prompt would pass the Chinese check above.
        EXPECT_FALSE(text.isEmpty());
    }
    // The first prompt belongs to the call with 403, and the operator must see that code in it.
    EXPECT_TRUE(prompts.Texts().first().contains(QStringLiteral("403")));
}
