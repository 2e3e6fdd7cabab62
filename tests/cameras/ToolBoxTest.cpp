// The outside tools box: its rows from the tool list, adding, deleting with the numbers following,
// moving rows, renaming, and the list it hands back after OK.
#include "cameras/ExPlatformToolBox.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Numbers run from firstNumber while names and paths count from 1: Tools(3, 5) gives 5 T1, 6 T2
// and 7 T3.
std::vector<tagExtPlatform> Tools(int count, int firstNumber = 1)
{
    std::vector<tagExtPlatform> tools;
    for (int i = 0; i < count; ++i)
        tools.push_back({firstNumber + i, QStringLiteral("T%1").arg(i + 1), QStringLiteral("/opt/t%1").arg(i + 1)});
    return tools;
}

class toolbox : public ::testing::Test {
protected:
    // Must run first in a test, since m_box is null until then. The tools go in before
    // OnInitDialog, which the test calls directly instead of showing the dialog.
    void Open(std::vector<tagExtPlatform> tools)
    {
        m_box = std::make_unique<CExPlatformToolBox>();
        m_box->m_vecTools = std::move(tools);
        m_box->OnInitDialog();
    }

    // Each row as "number name path".
    QStringList Rows() const
    {
        QStringList rows;
        QTreeWidget* list = m_box->List();
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = list->topLevelItem(r);
            rows << item->text(0) + ' ' + item->text(1) + ' ' + item->text(2);
        }
        return rows;
    }

    // A negative row leaves nothing selected. Any other row must exist, because topLevelItem
    // returns null past the end and the result is used unchecked.
    void Select(int row)
    {
        m_box->List()->clearSelection();
        if (row >= 0)
            m_box->List()->topLevelItem(row)->setSelected(true);
    }

    // Gives -1 when nothing is selected, the same value Select takes for that state, so a case
    // table can use it both ways.
    int Selected() const
    {
        const auto selected = m_box->List()->selectedItems();
        return selected.isEmpty() ? -1 : m_box->List()->indexOfTopLevelItem(selected.front());
    }

    std::unique_ptr<CExPlatformToolBox> m_box;
};

TEST_F(toolbox, TheAddButtonFollowsTheTenRowLimit)
{
    Open(Tools(10));
    EXPECT_EQ(m_box->List()->columnCount(), 3);
    EXPECT_EQ(m_box->List()->headerItem()->text(2), QStringLiteral("文件名"));
    EXPECT_FALSE(m_box->AddButton()->isEnabled());
    // Row 9 is the tenth and last, so deleting it leaves T1 to T9 and the next tool added gets
    // number 10.
    Select(9);
    m_box->OnDelete();
    EXPECT_TRUE(m_box->AddButton()->isEnabled());

    int asked = 0;
    m_box->SetFilePicker([&](QWidget*, const QString&) {
        ++asked;
        return QStringLiteral("/opt/tools/Edid Editor.exe");
    });
    m_box->OnAdd();
    // The name is the file name without folder and extension, and the space in it survives.
    EXPECT_EQ(Rows().back(), QStringLiteral("10 Edid Editor /opt/tools/Edid Editor.exe"));
    EXPECT_FALSE(m_box->AddButton()->isEnabled());

    m_box->SetFilePicker([](QWidget*, const QString&) { return QString(); });
    // Deleting first leaves room for a tenth row, so the count staying at nine comes from the
    // empty path and not from the limit.
    Select(0);
    m_box->OnDelete();
    m_box->OnAdd();  // cancelled
    EXPECT_EQ(Rows().size(), 9);
}

TEST_F(toolbox, RowsMoveAndDeleteWithTheirNumbersInOrder)
{
    Open(Tools(4));
    Select(1);
    m_box->OnDelete();
    EXPECT_EQ(Rows(), (QStringList{"1 T1 /opt/t1", "2 T3 /opt/t3", "3 T4 /opt/t4"}));

    struct Case {
        const char* what;
        int selected;
        bool up;
        QStringList rows;
        int selectedAfter;
    };
    // The cases share one box and run in order, each starting from the rows the last one left.
    // "up" turns T1 T3 T4 into T1 T4 T3, and "down" then moves T1 below T4. Reordering them breaks
    // the expected rows.
    const Case cases[] = {
        {"up on the first row", 0, true, {"1 T1 /opt/t1", "2 T3 /opt/t3", "3 T4 /opt/t4"}, 0},
        {"down on the last row", 2, false, {"1 T1 /opt/t1", "2 T3 /opt/t3", "3 T4 /opt/t4"}, 2},
        {"no selection", -1, true, {"1 T1 /opt/t1", "2 T3 /opt/t3", "3 T4 /opt/t4"}, -1},
        {"up: the numbers stay", 2, true, {"1 T1 /opt/t1", "2 T4 /opt/t4", "3 T3 /opt/t3"}, 1},
        {"down", 0, false, {"1 T4 /opt/t4", "2 T1 /opt/t1", "3 T3 /opt/t3"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        if (c.up)
            m_box->OnUp();
        else
            m_box->OnDown();
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Selected(), c.selectedAfter);
    }
    Select(-1);
    m_box->OnDelete();
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(toolbox, RenamingTakesTheNameAndMovesTheSelectionOn)
{
    Open(Tools(3));
    std::vector<int> asked;
    bool answer = true;
    // The editor captures answer by reference, so changing the variable later changes its reply
    // without setting a new editor.
    m_box->SetNameEditor([&](int index, QString* name, QWidget*) {
        asked.push_back(index);
        *name = QStringLiteral("Renamed");
        // The name is overwritten even when the reply is false, so the refused rename below shows
        // that the box drops the edited text.
        return answer;
    });
    m_box->OnRename();  // nothing selected
    EXPECT_TRUE(asked.empty());

    Select(0);
    m_box->OnRename();
    EXPECT_EQ(Rows()[0], QStringLiteral("1 Renamed /opt/t1"));
    EXPECT_EQ(Selected(), 1);

    answer = false;
    Select(2);
    m_box->OnRename();
    EXPECT_EQ(Rows()[2], QStringLiteral("3 T3 /opt/t3"));
    EXPECT_EQ(Selected(), 2) << "no row after the last one";
    // The editor was asked for rows 0 and 2 only, so the refused rename did reach it.
    EXPECT_EQ(asked, (std::vector<int>{0, 2}));
}

TEST_F(toolbox, OKNumbersTheToolsInRowOrder)
{
    // Starting at 5 makes the renumbering visible: 5, 6, 7 must come back as 1, 2, 3, with T3
    // ahead of T2 after the move.
    Open(Tools(3, 5));
    Select(2);
    m_box->OnUp();
    m_box->OnOK();
    ASSERT_EQ(m_box->m_vecTools.size(), 3u);
    const char* names[] = {"T1", "T3", "T2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_box->m_vecTools[i].nSection, i + 1);
        EXPECT_EQ(m_box->m_vecTools[i].strName, QString::fromLatin1(names[i]));
    }
    EXPECT_EQ(m_box->result(), QDialog::Accepted);
}

}  // namespace
