// The wall's context menus and its window-properties dialog, built in English from the program's
// own string tables: no Chinese text left where the operator looks.
#include "EnglishEverywhereCheck.h"
#include "wall/view/GdiPaint.h"
#include "wall/view/WallWindow.h"
#include "wall/HitTestFixture.h"

#include "app/Language.h"
#include "support/InterfaceLanguage.h"
#include "support/VisibleText.h"
#include "wall/commands/WindowProp.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuContext.h"

#include <QMenu>

namespace englishwall {

// The menus' texts as the program's frame gives them: the string table and the language in use.
class LanguageMenuContext : public CWallMenuContext {
public:
    int LanguageIndex() const override { return GetLanguageIndex(); }
    QString LanguageText(const QString& key) const override { return GetLanguageText(key); }
    QString ResourceString(unsigned id) const override { return LoadResourceString(id); }
};

// The wall view of the hit-test fixture with that context. The suite is shared by every room's
// checks, so the fixture is an object of the test, not the suite's.
class EnglishWall : public walltest::HitTestFixture {
public:
    using HitTestFixture::AddWindow;
    using HitTestFixture::Cell;
    using HitTestFixture::Centre;
    using HitTestFixture::context;
    using HitTestFixture::view;

    EnglishWall()
    {
        HitTestFixture::SetUp();
        view.SetMenuContext(&menus);
        // Every item the menus can offer: the preview and echo on, the outside platform whose
        // streams the window menu stops, screen control on.
        menus.bPreviewRunning = 1;
        menus.nOutsidePlatformKind = 2;
        menus.bScreenControl = 1;
    }

    // Panel 0 as a display-panel wall of screens 1..8 on DVI with a matrix route, its protocol
    // saving channel states and powering single screens.
    void UseDisplayPanelWall()
    {
        context.panelMode[0] = 1;
        FillDisplayScreens(2);
        for (tagScreenStatus& status : context.screens[0])
            status.nRoute[1] = 4;
        menus.groupProtocols[0] = 5;
        tagScreenProtocol& protocol = menus.protocols[5];
        protocol.vecInputs = {{2, 1, 1}, {4, 1, 0}, {7, 1, 0}};
        protocol.PowerOnOffPerScrID = 1;
    }

    void TestBody() override {}

    LanguageMenuContext menus;
};

void WallMenus()
{
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    EnglishWall wall;
    CFrameWallView& view = wall.view;
    CWallViewContext& context = wall.context;
    LanguageMenuContext& menus = wall.menus;
    const CWallContextMenus builder(view, menus);

    // A decoder card's window: the window menu with its card modes.
    tagWallWindow& window = wall.AddWindow(EnglishWall::Cell(1));
    window.nKind = 14;
    window.nSource = 3;
    const std::unique_ptr<QMenu> windowMenu = builder.WindowMenu(window);
    englishcheck::CheckMenu(*windowMenu, {}, "window menu");

    const std::unique_ptr<QMenu> panelMenu = builder.PanelMenu();
    englishcheck::CheckMenu(*panelMenu, {}, "panel menu");

    // A mixed matrix's output, with audio bound and a cropping card.
    context.nProcessorType = 5;
    menus.audioOutputs[window.nPos] = 3;
    menus.outputCardTypes[1] = 7;
    const std::unique_ptr<QMenu> outputMenu = builder.MixOutputMenu(0, EnglishWall::Centre(1));
    ASSERT_TRUE(outputMenu);
    englishcheck::CheckMenu(*outputMenu, {}, "output menu");

    context.nProcessorType = 4;
    view.m_wall.windows[0].clear();
    wall.UseDisplayPanelWall();
    const std::unique_ptr<QMenu> screenMenu = builder.ScreenMenu(0, EnglishWall::Centre(1));
    ASSERT_TRUE(screenMenu);
    englishcheck::CheckMenu(*screenMenu, {}, "screen menu");

    // The window commands of an outside display-wall controller.
    menus.groupProtocols[0] = 28;
    menus.protocols[28] = menus.protocols[5];
    const std::unique_ptr<QMenu> outsideMenu = builder.ScreenMenu(0, EnglishWall::Centre(1));
    ASSERT_TRUE(outsideMenu);
    englishcheck::CheckMenu(*outsideMenu, {}, "outside wall menu");
}

void WallDialogs()
{
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    EnglishWall wall;
    CWindowProp properties(&wall.view);
    englishcheck::CheckWindow(properties, {}, "window properties");
}

// A window's caption text stands inside its caption bar in the language's interface face, at the
// default window text height and at a large one.
void WallCaptionFont()
{
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    for (const int height : {16, 40}) {
        const QFont font = FontFittingHeight(GdiFont(g_lfInterface.lfFaceName, height), tagWallWindow::kCaptionHeight);
        EXPECT_LE(QFontMetrics(font).height(), tagWallWindow::kCaptionHeight) << "window text height " << height;
    }
}

TEST(englishEverywhere, WallMenus) { WallMenus(); }
TEST(englishEverywhere, WallDialogs) { WallDialogs(); }
TEST(textsFit, WallMenus) { englishcheck::InEveryLanguage(WallMenus); }
TEST(textsFit, WallWindowCaption) { englishcheck::InEveryLanguage(WallCaptionFont); }
TEST(textsFit, WallDialogs) { englishcheck::InEveryLanguage(WallDialogs); }

}  // namespace englishwall
