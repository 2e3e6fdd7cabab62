// The screen dialogs, picture-adjust pages and the virtual wall's input menu, built with English
// as the interface language: none of them may show a Chinese text an operator reads.
#include "app/Globals.h"
#include "app/Log.h"
#include "display/MultiScrControl.h"
#include "display/ScrConfigPanel.h"
#include "display/ScreenCtrlSettings.h"
#include "display/ScreenProtocolOpt.h"
#include "display/TicketTimerDlg.h"
#include "display/adjust/CorvaneDlg.h"
#include "display/adjust/LedAdjustPages.h"
#include "display/adjust/MitsubishiInputSelect.h"
#include "display/adjust/OpenScreenParaCtrl.h"
#include "display/adjust/RawScreenFrames.h"
#include "display/adjust/ScrModifyProp.h"
#include "display/adjust/ScreenMode.h"
#include "display/adjust/ScreenOperate.h"
#include "display/adjust/ScreenParamAdjust.h"
#include "display/adjust/ScreenParamAdjust2.h"
#include "display/walls/VirWall.h"
#include "EnglishEverywhereCheck.h"
#include "platform/Profile.h"
#include "support/InterfaceLanguage.h"
#include "support/TestSupport.h"
#include "support/VisibleText.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QStringList>

#include <functional>
#include <memory>

namespace englishdisplay {

// Every screen protocol whose dialogs and menus these tests open, each declared.
const char kEnglishScreenProtocols[] =
    "[ScreenFactory]\r\n1=present\r\n2=present\r\n3=present\r\n5=present\r\n17=present\r\n21=present\r\n"
    "23=present\r\n27=present\r\n29=present\r\n37=present\r\n47=present\r\n";

// Zero-based, so 1 means the second screen group. The same index goes to g_nPanel, to the group
// protocol settings and to panelContext.panels, and the three have to agree for a dialog to find
// the 3 x 2 layout and the protocol set for it.
constexpr int kEnglishScreenGroup = 1;

// Four screen links with nothing behind them: the dialog shows its own texts only.
class UnlinkedScreens : public IMultiScrControlContext {
public:
    QStringList ComPortNames() const override { return {QStringLiteral("COM1"), QStringLiteral("COM2")}; }
    int Controller() const override { return 1; }
    tagLoopOutAddress ControllerAddress() const override { return {}; }
    bool SaveScreenNames() override { return true; }
    int RunConfigPanel(int, QWidget*) override { return 0; }
};

// One row of the dialog table: the name goes into failure messages, and open builds the window
// only when the loop reaches it. That delay matters because some of these functions change the
// group's protocol in the shared settings just before they construct their dialog.
struct ScreenDialog {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
};

// The screen rooms' state for one test: a program folder declaring the protocols above (read
// in the interface language in use, which names them), screen group 2 current, and adjustment
// frames that go nowhere. Everything comes back at the end.
class EnglishScreenScope {
public:
    // The saved panel and protocol are member initialisers, so they are read before this body
    // overwrites the globals. Inside the body the ini file has to be written before
    // LoadProtocolTable reads it.
    EnglishScreenScope()
    {
        SetLogDir(m_folder.Path() + "Log");
        platform::DropProfileCache();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a constructor; a
        // failed write is reported and the set-up goes on.
        EXPECT_TRUE(m_folder.Write("Controllers/Config/UserCustom.ini", kEnglishScreenProtocols));
        Settings().LoadProtocolTable(m_folder.Path(), m_folder.Path() + "Controllers\\Config\\UserCustom.ini");
        g_nPanel = kEnglishScreenGroup;
        // Opening an adjustment dialog selects its screens; those frames go nowhere here.
        display::RawFrameSender().SetTransport([](int, int, const std::uint8_t*, int) { return 1; });
        panelContext.panels[kEnglishScreenGroup].nCols = 3;
        panelContext.panels[kEnglishScreenGroup].nRows = 2;
    }
    // This body runs before the members are destroyed, so the program folder still exists while
    // the settings are put back.
    ~EnglishScreenScope()
    {
        // The plugin transport is installed by name and not from a saved copy, so it is what
        // remains whatever sender was in place before the scope.
        display::RawFrameSender().SetTransport(CScreenFrameSender::PluginTransport());
        Settings().SetGroupProtocol(kEnglishScreenGroup, m_savedProtocol);
        g_nPanel = m_savedPanel;
    }
    // A copy would run the destructor a second time and put the global state back while the first
    // scope is still in use.
    EnglishScreenScope(const EnglishScreenScope&) = delete;
    EnglishScreenScope& operator=(const EnglishScreenScope&) = delete;

    static CScreenCtrlSettings& Settings() { return *CScreenCtrlSettings::GetInstance(); }

    // The screen operation dialog of the group under that protocol, 3 x 2 screens.
    static std::unique_ptr<QWidget> ScreenOperate(int protocol)
    {
        // CScreenOperate receives only the panel size, so the protocol has to reach it through the
        // shared settings and must be set before the dialog is constructed. It stays set until
        // another case changes it or the scope ends.
        Settings().SetGroupProtocol(kEnglishScreenGroup, protocol);
        tagPanelConfig panel;
        panel.nCols = 3;
        panel.nRows = 2;
        return std::make_unique<CScreenOperate>(panel);
    }

    // Dialogs are handed these two objects by name, not copies made for them, so the scope should
    // outlive each window opened from it.
    UnlinkedScreens links;
    CScrConfigPanelContext panelContext;

private:
    testsupport::TempFolder m_folder;
    // Takes its path from m_folder and so must be declared after it. Destruction runs the other
    // way round: the application folder is put back first, then the temporary folder goes.
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    int m_savedPanel = g_nPanel;
    int m_savedProtocol = Settings().GetGroupProtocol(kEnglishScreenGroup);
};

// Shared by both tests below. When englishcheck::ForChinese() is true it looks for Chinese texts;
// otherwise it hands each window to CheckWindow for the fit check.
void DisplayDialogs()
{
    // Must come before the screen scope, whose constructor loads the protocol names in the
    // language then in use.
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    EnglishScreenScope screens;
    const ScreenDialog dialogs[] = {
        {"CMultiScrControl",
         [&screens] {
             auto d = std::make_unique<CMultiScrControl>(screens.links);
             d->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CScrConfigPanel",
         [&screens] {
             // Set here so that the panel does not depend on which protocol an earlier row or test
             // left in the group.
             EnglishScreenScope::Settings().SetGroupProtocol(kEnglishScreenGroup, 2);
             auto d = std::make_unique<CScrConfigPanel>(screens.panelContext);
             d->SetGroup(kEnglishScreenGroup);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CScreenProtocolOpt", [] { return std::unique_ptr<QWidget>(std::make_unique<CScreenProtocolOpt>()); }},
        {"CScreenOperate protocol 1", [] { return EnglishScreenScope::ScreenOperate(1); }},
        {"CScreenOperate protocol 2", [] { return EnglishScreenScope::ScreenOperate(2); }},
        {"CScreenOperate protocol 3", [] { return EnglishScreenScope::ScreenOperate(3); }},
        // The pages behind the tabs the screen operation dialog does not show first.
        {"CLedAdjustA", [] { return std::unique_ptr<QWidget>(std::make_unique<CLedAdjustA>()); }},
        {"CLedAdjustB", [] { return std::unique_ptr<QWidget>(std::make_unique<CLedAdjustB>()); }},
        {"CLedAdjustC", [] { return std::unique_ptr<QWidget>(std::make_unique<CLedAdjustC>()); }},
        {"CLedAdjustD", [] { return std::unique_ptr<QWidget>(std::make_unique<CLedAdjustD>()); }},
        {"CLedAdjustE", [] { return std::unique_ptr<QWidget>(std::make_unique<CLedAdjustE>()); }},
        {"CLedPanelF", [] { return std::unique_ptr<QWidget>(std::make_unique<CLedPanelF>()); }},
        {"CCorvaneDlg",
         [] {
             auto d = std::make_unique<CCorvaneDlg>();
             d->SetProtocol(21);
             d->SetScreens({1, 2}, false);
             // Called by hand, after the setters, so that the controls are set up with protocol 21
             // and screens 1 and 2 already known.
             d->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CCorvaneDlg with temperature",
         [] {
             auto d = std::make_unique<CCorvaneDlg>();
             d->SetProtocol(47);
             // Together with protocol 47 this opens the variant with temperature, which the row
             // above does not cover.
             d->SetExtended(1);
             d->SetScreens({1}, false);
             d->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CMITSUISBUSHIInputSelect",
         [] {
             auto d = std::make_unique<CMITSUISBUSHIInputSelect>();
             d->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"COpenScreenParaCtrl",
         [] {
             auto d = std::make_unique<COpenScreenParaCtrl>();
             d->SetProtocol(5);
             d->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CSCREEN_PARAM_ADJUST",
         [] {
             auto d = std::make_unique<CSCREEN_PARAM_ADJUST>();
             d->SetProtocol(29);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CSCREEN_PARAM_ADJUST2",
         [] {
             auto d = std::make_unique<CSCREEN_PARAM_ADJUST2>();
             d->SetParam(1, 2, 1, 2, 0);
             d->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CScrModifyProp",
         [] {
             auto d = std::make_unique<CScrModifyProp>();
             d->SetProtocol(27);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"CScreenMode",
         [] {
             auto d = std::make_unique<CScreenMode>();
             d->SetMemoryId(1);
             d->OnInitDialog();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
    };
    for (const ScreenDialog& dialog : dialogs) {
        // The window belongs to this pass and is destroyed at its end, before the next row changes
        // the protocol.
        std::unique_ptr<QWidget> window = dialog.open();
        if (!englishcheck::ForChinese()) {
            // The empty list means that no text is excused as the operator's own data.
            englishcheck::CheckWindow(*window, {}, dialog.name);
            continue;
        }
        // In Qt the children of a window that was not shown do not count as visible, so it is
        // shown before its texts are gathered.
        window->show();
        const QStringList chinese = testsupport::CjkTexts(window.get());
        // Both expectations are non-fatal: a dialog that fails is listed with its texts, one to a
        // line, and the remaining dialogs are still checked.
        EXPECT_TRUE(chinese.isEmpty()) << dialog.name << ":\n" << chinese.join('\n').toStdString();    EXPECT_PRED_FORMAT1(englishcheck::NoClippedText, englishcheck::ClippedHeads(*window)) << dialog.name;
    }

    // The power-off countdown paints its text itself.
    CTicketTimerDlg countdown;
    // A search through widget texts would not meet painted text, so the string is read from the
    // dialog directly.
    if (englishcheck::ForChinese())
        EXPECT_FALSE(testsupport::HasCjk(countdown.Text())) << countdown.Text().toStdString();
}

TEST(englishEverywhere, DisplayDialogs) { DisplayDialogs(); }
// The whole body runs again for each language, so the protocol table is reloaded and the dialogs
// are rebuilt each time.
TEST(textsFit, DisplayDialogs) { englishcheck::InEveryLanguage(DisplayDialogs); }

void DisplayMenus()
{
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    // Provides the protocol table and the current group that the wall's menu is built from; it
    // follows the language for the same reason as in DisplayDialogs.
    EnglishScreenScope screens;
    // The virtual wall's input menu of every protocol that has one.
    for (int protocol = 1; protocol <= 9; ++protocol) {
        // Set before the wall is created. Wall and menu are new on each pass, so entries of one
        // protocol cannot be counted against the next.
        EnglishScreenScope::Settings().SetGroupProtocol(kEnglishScreenGroup, protocol);
        CVirWall wall;
        QMenu menu;
        wall.BuildCommandMenu(menu);
        // The label carries the number, as in "protocol 3", because all nine menus are checked by
        // this one line.
        englishcheck::CheckMenu(menu, {}, "protocol " + std::to_string(protocol));
    }
}

TEST(englishEverywhere, DisplayMenus) { DisplayMenus(); }
TEST(textsFit, DisplayMenus) { englishcheck::InEveryLanguage(DisplayMenus); }

}  // namespace englishdisplay
