// The screen-grouping dialog: default logical walls, the operator check on OK, the rights of
// the logged-in user, the colour by double click, and Cancel keeping what was given.
#include "controls/ListCtrlEx.h"
#include "settings/CombGroupCtrl.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

tagUserInfo User(const char16_t* name, int type)
{
    tagUserInfo user;
    // Copies the characters without a terminator, so the name's end relies on szName starting out
    // zeroed in a new tagUserInfo.
    std::char_traits<char16_t>::copy(user.szName, name, std::char_traits<char16_t>::length(name));
    user.nType = type;
    return user;
}

// Stands in for the program around the dialog. The dialog works on this object itself, so a test
// may still change the answer after constructing the dialog.
class GroupingContext : public ICombGroupContext {
public:
    tagPanelConfig FirstPanel() const override { return panel; }
    std::vector<tagUserInfo> Users() const override { return users; }
    int LoginUserType() const override { return loginType; }
    bool ChooseColor(COLORREF initial, COLORREF* chosen) override
    {
        offered.push_back(initial);
        // An answer of 0 plays the operator cancelling: chosen stays untouched and false comes
        // back. Black, which is also 0, therefore can't be picked through this context.
        if (answer)
            *chosen = answer;
        return answer != 0;
    }
    tagPanelConfig panel;
    std::vector<tagUserInfo> users = {User(u"admin", 0), User(u"张三", 2), User(u"李四", 2), User(u"op", 1)};
    int loginType = 0;
    COLORREF answer = 0;
    std::vector<COLORREF> offered;
};

class screen_grouping : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_context.panel.nCols = 4;
        m_context.panel.nRows = 3;
    }
    template <class T>
    static T* Item(const CCombGroupCtrl& d, int id)
    {
        // The cast gives null for a missing id and for a control of another class, so both show up
        // as the same failure.
        T* w = qobject_cast<T*>(d.GetDlgItem(id));
        EXPECT_NE(nullptr, w) << "control " << id;
        return w;
    }
    static std::vector<tagLogicalWall> Rows(const CCombGroupCtrl& d)
    {
        std::vector<tagLogicalWall> rows;
        EXPECT_EQ(1, d.GetGroupRows(rows));
        return rows;
    }

    GroupingContext m_context;
    testsupport::PromptRecorder m_prompts;
};

// Follows one dialog from no walls to an accepted grouping. The refused OK in the middle must
// leave the rows as they were, because the later edits build on them.
TEST_F(screen_grouping, ChoosingACountMakesDiagonalWallsThatNeedAnOperator)
{
    CCombGroupCtrl dialog(m_context);
    dialog.SetGroupRows({});
    auto* count = Item<QComboBox>(dialog, 1536);
    EXPECT_EQ(-1, count->currentIndex());
    EXPECT_EQ(0, dialog.List()->rowCount());

    count->setCurrentIndex(count->findData(3));
    // Wall n covers one cell on the diagonal, from n - 1 up to n in both directions, and its
    // colour is n x 10000 + 19990. The starts count from 0 here but from 1 in the list, so wall 2,
    // stored as 1 to 2, reads "2" and "2".
    const std::vector<tagLogicalWall> expected = {{1, 0, 1, 0, 1, 29990, {}}, {2, 1, 2, 1, 2, 39990, {}},
                                                  {3, 2, 3, 2, 3, 49990, {}}};
    EXPECT_EQ(expected, Rows(dialog));
    CListCtrlEx* list = dialog.List();
    ASSERT_EQ(3, list->rowCount());
    EXPECT_EQ((QStringList{"2", "2", "2", "2", "2", "", "Color!!"}),
              (QStringList{list->GetItemText(1, 0), list->GetItemText(1, 1), list->GetItemText(1, 2),
                           list->GetItemText(1, 3), list->GetItemText(1, 4), list->GetItemText(1, 5),
                           list->GetItemText(1, 6)}));
    QString choices;
    ASSERT_TRUE(list->FindComboCell(0, 5, &choices));
    EXPECT_EQ((QStringList{"张三", "李四"}), CListCtrlEx::SplitChoices(choices)) << "advanced users only";
    ASSERT_TRUE(list->FindComboCell(0, 4, &choices));
    EXPECT_EQ((QStringList{"1", "2", "3", "4"}), CListCtrlEx::SplitChoices(choices));
    // Both start with values that differ from the expected ones, so the check shows that RowColors
    // really wrote them.
    COLORREF text = 1, back = 0;
    list->RowColors(2, &text, &back);
    EXPECT_EQ(0u, text);
    EXPECT_EQ(49990u, back);

    // No operator: OK refuses and the rows stay.
    dialog.OnBnClickedOk();
    EXPECT_EQ(QStringList{"无效的用户名"}, m_prompts.Texts());
    EXPECT_EQ(expected, Rows(dialog));

    // Walls 1 and 3 get the same operator, which OK accepts: one user may hold several walls.
    for (int row = 0; row < 3; ++row)
        list->SetItemText(row, 5, row == 1 ? "李四" : "张三");
    list->SetItemText(2, 2, "3");
    // Stretches wall 3 to the panel's fourth column. An end is stored as shown, so the row becomes
    // 2 to 3 and 2 to 4.
    list->SetItemText(2, 4, "4");
    dialog.OnBnClickedOk();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    const std::vector<tagLogicalWall> rows = Rows(dialog);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ((tagLogicalWall{3, 2, 3, 2, 4, 49990, "张三"}), rows[2]);
    EXPECT_EQ("李四", rows[1].strUserName);
}

TEST_F(screen_grouping, AnOperatorWhoIsNoLongerAUserIsNotShownNorAccepted)
{
    CCombGroupCtrl dialog(m_context);
    dialog.SetGroupRows({{1, 0, 2, 0, 2, 255, "王五"}, {2, 2, 3, 2, 4, 65280, "张三"}});
    // The choices start at two walls, so two rows select index 0.
    EXPECT_EQ(0, Item<QComboBox>(dialog, 1536)->currentIndex()) << "two rows select \"2\"";
    EXPECT_EQ("", dialog.List()->GetItemText(0, 5));
    EXPECT_EQ("张三", dialog.List()->GetItemText(1, 5));
    // Row 1 has a valid operator, so the refusal comes from the emptied name in row 0 alone.
    dialog.OnBnClickedOk();
    EXPECT_EQ(QStringList{"无效的用户名"}, m_prompts.Texts());

    // A typed name that names no user is refused the same way.
    dialog.List()->SetItemText(0, 5, "nobody");
    dialog.OnBnClickedOk();
    EXPECT_EQ(2, m_prompts.Texts().size());
    EXPECT_NE(QDialog::Accepted, dialog.result());
}

TEST_F(screen_grouping, OnlyAnAdministratorConfirmsAndCancelKeepsTheRows)
{
    // The rights are set before the dialog is built, so its controls are already disabled when the
    // test first looks at them.
    m_context.loginType = 2;
    CCombGroupCtrl dialog(m_context);
    const std::vector<tagLogicalWall> given = {{1, 0, 1, 0, 1, 123, "张三"}};
    dialog.SetGroupRows(given);
    EXPECT_FALSE(Item<QPushButton>(dialog, 1)->isEnabled());
    EXPECT_FALSE(Item<QComboBox>(dialog, 1536)->isEnabled());
    // Changes a cell behind the disabled controls, so that Cancel has an edit to drop.
    // GetGroupRows must then return the rows as given, not the list's text.
    dialog.List()->SetItemText(0, 1, "3");
    Item<QPushButton>(dialog, 2)->click();
    EXPECT_EQ(given, Rows(dialog));
}

TEST_F(screen_grouping, ADoubleClickChangesTheColourOfThatWall)
{
    CCombGroupCtrl dialog(m_context);
    dialog.SetGroupRows(CCombGroupCtrl::DefaultRows(2));
    m_context.answer = 0x00336699;
    dialog.List()->selectRow(1);
    dialog.OnDoubleClickList(1);
    // The chooser must open on the wall's own colour, here the default of wall 2.
    EXPECT_EQ(std::vector<COLORREF>{39990}, m_context.offered);
    EXPECT_EQ(0x00336699u, Rows(dialog)[1].crColor);
    COLORREF text = 0, back = 0;
    dialog.List()->RowColors(1, &text, &back);
    EXPECT_EQ(0x00336699u, back);

    // The colour set for row 1 remains; a cancelled choice for row 0 must leave its default of
    // 29990.
    m_context.answer = 0;  // cancelled
    dialog.OnDoubleClickList(0);
    EXPECT_EQ(29990u, Rows(dialog)[0].crColor);
}

}  // namespace
