// The SDI matrix's port panels rename a port through their name dialog, which stores the name as
// OK is chosen: a name of blanks alone is refused with the names store's reason and the dialog
// stays open, the store and the name file keep the port's name, and the next rename of another
// port reaches the file and a new store's load.
#include "SdiViewFixture.h"

#include "app/ModifyMatrixName.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "ui/PopupMenu.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace namesrefusedwheretypedsditest {

class namesRefusedWhereTyped : public sditest::SdiViewTest {
protected:
    // The port's name in Simplified Chinese as the store holds it.
    static QString Held(const CSignalSourceStore& store, bool output, int port)
    {
        QString name;
        const int held = output ? store.GetMixOutputText(1, port, &name, 0) : store.GetMixSourceText(1, port, &name, 0);
        return held ? name : QStringLiteral("<none>");
    }
    // The operator renames the port through its panel's menu: types the name and clicks OK; a
    // dialog still open after that is cancelled. Whether it stayed open.
    bool Rename(CSdiPortPanel& panel, int port, const QString& typed)
    {
        bool stayedOpen = false;
        testsupport::ModalScript script;
        script.Then<CModifyMatrixName>([&](CModifyMatrixName* dialog) {
            dialog->findChild<QLineEdit*>()->setText(typed);
            dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        sditest::SdiContextMenu(panel, sditest::SdiPortCentre(panel, port));
        EXPECT_EQ(script.Done(), 1);
        return stayedOpen;
    }
};

TEST_F(namesRefusedWhereTyped, APortNamedWithBlanksAloneKeepsTheDialogOpenAndTheNextRenameIsSaved)
{
    const PopupMenuHandler previous =
        SetPopupMenuHandler([](QMenu&, const QPoint&) { return static_cast<int>(CSdiPortPanel::ID_RENAME); });
    testsupport::PromptRecorder prompts;
    struct Case {
        const char* what;
        CSdiPortPanel* panel;
        bool output;
        int port;
        int other;
    };
    const Case cases[] = {
        {"an input", &Inputs(), false, 6, 7},
        {"an output", &Outputs(), true, 12, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.output)
            sditest::SdiClick(Inputs(), sditest::SdiPortCentre(Inputs(), 1));
        const QString before = Held(Names(), c.output, c.port);
        prompts.Forget();
        EXPECT_TRUE(Rename(*c.panel, c.port, QStringLiteral("  \t")));
        EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("名称不能只有空格、制表符或换行: 请输入其他名称")});
        EXPECT_EQ(Held(Names(), c.output, c.port), before);

        EXPECT_FALSE(Rename(*c.panel, c.other, QStringLiteral("Gallery")));
        CSignalSourceStore fresh;
        ASSERT_EQ(fresh.LoadSourceNames(NamesFile()), 1);
        EXPECT_EQ(Held(fresh, c.output, c.other), QStringLiteral("Gallery"));
        EXPECT_EQ(Held(fresh, c.output, c.port), before);
    }
    SetPopupMenuHandler(previous);
}

}  // namespace namesrefusedwheretypedsditest
