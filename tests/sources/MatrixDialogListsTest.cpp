// The input list of the matrix switch dialog (rename for administrators, double-click as OK) and
// the member list of the matrix group dialog.
#include "app/ModifyMatrixName.h"
#include "app/TessalyApp.h"
#include "matrix/MatrixGroup.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixToContrl.h"
#include "support/MatrixDriverFake.h"
#include "support/ModalScript.h"
#include "ui/PopupMenu.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::ModalScript;

// Each test gets one enabled matrix with 4 inputs and 8 outputs behind a fake driver, so a switch
// ends up in the driver's list. Popup menus go to a handler that records their entries and answers
// with menuChoice. The login type lives in theApp and the menu handler is installed globally, so
// both are saved in SetUp and put back in TearDown.
class matrixDialogLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedUserType = theApp.g_nLoginUserType;
        previousMenu = SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            ++menusOpened;
            for (QAction* a : menu.actions())
                menuEntries.push_back(QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->text()));
            return menuChoice;
        });
        tagMatrixInfo m;
        m.nMatrixId = 1;
        m.bEnable = 1;
        m.nMatrixType = CMatrixToContrl::kDefaultKind;
        m.nInputCount = 4;
        m.nOutputCount = 8;
        manager.vecFactories.assign(1, tagMatrixFactoryRes());
        manager.vecFactories[0].vecMatrix.push_back(m);
        manager.mapLinkFlags[1] = {0, 1};
        manager.SetDriver(&driver);
    }
    void TearDown() override
    {
        theApp.g_nLoginUserType = savedUserType;
        SetPopupMenuHandler(previousMenu);
    }

    int savedUserType = 0;
    PopupMenuHandler previousMenu;
    int menusOpened = 0;
    int menuChoice = 0;
    QStringList menuEntries;
    CMatrixManager manager;
    testsupport::MatrixDriverFake driver;
};

TEST_F(matrixDialogLists, OnlyAnAdministratorRenamesAnInputAndOnlyTheRowChanges)
{
    CMatrixToContrl dialog(manager);
    QTreeWidget* list = dialog.List();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    list->setCurrentItem(list->topLevelItem(1));

    // Both user types get 0 back from the right click, so only the count of opened menus tells
    // them apart.
    theApp.g_nLoginUserType = 1;
    EXPECT_EQ(dialog.OnListRightClick(QPoint(5, 5)), 0);
    EXPECT_EQ(menusOpened, 0);

    theApp.g_nLoginUserType = 0;
    menuChoice = CMatrixToContrl::ID_RENAME_INPUT;
    {
        // The script has to be queued before the right click, because the rename dialog runs
        // inside that call and nothing else would end it.
        ModalScript script;
        script.Then<CModifyMatrixName>([](CModifyMatrixName* d) {
            // Channel numbers start at 1, so row 1 opens the dialog for input 2.
            EXPECT_EQ(d->m_nId, 2);
            EXPECT_EQ(d->findChild<QLineEdit*>("id1730")->text(), "输入通道2");
            d->findChild<QLineEdit*>("id1730")->setText("Gate");
            d->accept();
        });
        EXPECT_EQ(dialog.OnListRightClick(QPoint(5, 5)), 0);
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_EQ(menuEntries, QStringList{"33113 更改名称"});
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Gate");
    tagMatrixKindInfo names;
    ASSERT_TRUE(manager.GetKindInfo(1, &names));
    EXPECT_EQ(names.mapChannelNames[2].Text(0), "输入通道2") << "the rename reached the matrix's names";

    ModalScript cancelled;
    cancelled.Then<CModifyMatrixName>([](CModifyMatrixName* d) {
        d->findChild<QLineEdit*>("id1730")->setText("Other");
        d->reject();
    });
    // The command is called directly here, without the menu. The rejected text "Other" leaves the
    // row at "Gate" from the accepted rename.
    dialog.OnRenameInput();
    EXPECT_EQ(cancelled.Done(), 1);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Gate");
}

TEST_F(matrixDialogLists, ADoubleClickEndsTheDialogAsOkDoes)
{
    CMatrixToContrl dialog(manager);
    // Output 6 is set beforehand and row 2 is input 3, so the double click switches matrix 1 with
    // {1, 3, 6}.
    dialog.SetParams(CMatrixToContrl::kDefaultKind, 6);
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(2));
    EXPECT_EQ(dialog.OnListDoubleClick(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{1, 3, 6}}));
    EXPECT_EQ(dialog.OnListItemChanged(), 0);
}

TEST_F(matrixDialogLists, SavingTheCurrentGroupTakesItsRowsOnly)
{
    CMatrixGroup dialog(0);
    // Only two groups are given, yet the combo box offers kGroupCount entries, and the tenth
    // carries a numbered name.
    dialog.SetGroups({{"A", {{1, 2}, {3, 4}}}, {"B", {{5, 6}, {7, 8}}}});
    ASSERT_EQ(dialog.GroupCombo()->count(), CMatrixGroup::kGroupCount);
    EXPECT_EQ(dialog.GroupCombo()->itemText(9), "群组10");
    QTableWidget* list = dialog.MemberList();
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "输入通道ID");

    // Edits of group A are lost by switching to B without saving.
    list->item(0, 1)->setText("99");
    dialog.GroupCombo()->setCurrentIndex(1);
    ASSERT_EQ(list->rowCount(), 2);
    // Column 1 holds a member's input and column 2 its output. Member {5, 6} therefore becomes
    // {15, 6}, and the "x" that is no number turns {7, 8} into {7, 0}.
    list->item(0, 1)->setText("15");
    list->item(1, 2)->setText("x");
    // A row beyond the group's members is not taken.
    list->setRowCount(3);
    list->setItem(2, 1, new QTableWidgetItem("40"));
    dialog.OnSaveCurrentGroup();
    const auto& groups = dialog.GetGroups();
    // Group A still has its 1 and not the 99, since saving writes the group now chosen in the
    // combo box.
    EXPECT_EQ(groups[0].members, (std::vector<tagMatrixGroupMember>{{1, 2}, {3, 4}}));
    EXPECT_EQ(groups[1].members, (std::vector<tagMatrixGroupMember>{{15, 6}, {7, 0}}));
    EXPECT_EQ(dialog.OnMemberListItemChanged(), 0);
}

}  // namespace
