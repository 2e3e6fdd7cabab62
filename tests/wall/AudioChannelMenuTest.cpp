// The window menu's audio channels item: offered on every window menu, its command runs the audio
// management window once for the wall of a selected window, and the program's answer runs one of
// its own modally.
#include "HitTestFixture.h"

#include "frame/wall/FrameWallContexts.h"
#include "matrix/PCAudioMngDlg.h"
#include "support/ModalScript.h"
#include "ui/CommandRouter.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WallMenuContext.h"
#include "wall/editing/WindowMenuContext.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace walltest;
using namespace wallmenu;

namespace {

class audioChannelMenu : public HitTestFixture {
protected:
    void SetUp() override
    {
        HitTestFixture::SetUp();
        view.SetMenuContext(&menus);
        view.SetWindowMenuContext(&windowMenus);
    }
    void TearDown() override
    {
        view.SetMenuContext(nullptr);
        view.SetWindowMenuContext(nullptr);
    }

    CWallMenuContext menus;
    CWindowMenuContext windowMenus;
};

}  // namespace

TEST_F(audioChannelMenu, EveryWindowMenuEndsWithTheItem)
{
    // A plain window, and a locked decoder-card window that loses most of its items.
    for (const int locked : {0, 1}) {
        SCOPED_TRACE(locked);
        view.m_wall.windows[0].clear();
        tagWallWindow& w = AddWindow({Cell(1).left, Cell(1).top, Cell(2).right, Cell(2).bottom});
        w.nKind = locked ? 11 : 2;
        w.bLocked = locked;
        const auto menu = CWallContextMenus(view, menus).MenuAt(Centre(1));
        ASSERT_TRUE(menu);
        const QAction* last = menu->actions().back();
        EXPECT_EQ(last->data().toUInt(), kOpenAudioChannels);
        EXPECT_EQ(last->text(), QStringLiteral("打开声音通道"));
    }

    // A language whose table names the command shows its own text.
    menus.strings[kOpenAudioChannels] = QStringLiteral("Open Audio Channels");
    const auto menu = CWallContextMenus(view, menus).MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_EQ(CWallContextMenus::FindAction(*menu, kOpenAudioChannels)->text(), QStringLiteral("Open Audio Channels"));
}

TEST_F(audioChannelMenu, TheCommandRunsTheWindowOnlyWithASelectedWindowOnTheCurrentPanel)
{
    const struct {
        const char* what;
        int panel;     // of the window
        int selected;
        int runs;
    } cases[] = {
        {"no window", -1, 0, 0},
        {"a window not selected", 0, 0, 0},
        {"a selected window on another panel", 1, 1, 0},
        {"a selected window", 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& windows : view.m_wall.windows)
            windows.clear();
        windowMenus.audioManagementRuns = 0;
        if (c.panel >= 0)
            AddWindow(Cell(3), c.panel, c.selected);
        ASSERT_TRUE(view.ViewCommands().SendCommand(kOpenAudioChannels));
        EXPECT_EQ(windowMenus.audioManagementRuns, c.runs);
    }
}

TEST_F(audioChannelMenu, TheProgramRunsAnAudioManagementWindowOfItsOwnModally)
{
    const std::unique_ptr<IWindowMenuContext> program = MakeFrameWindowMenuContext();
    testsupport::ModalScript script;
    script.Then<CPCAudioMngDlg>([](CPCAudioMngDlg* d) {
        EXPECT_TRUE(d->isModal());
        d->CancelButton()->click();
    });
    program->RunAudioManagement();
    EXPECT_EQ(script.Done(), 1);
}
