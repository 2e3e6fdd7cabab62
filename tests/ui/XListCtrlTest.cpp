#include "ui/XListCtrl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three columns as the controller table starts them: a number, a check box and a text.
class xlistctrl : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.InsertColumn(0, "ID", Qt::AlignHCenter, 80);
        list.InsertColumn(1, "Enable", Qt::AlignHCenter, 80);
        list.InsertColumn(2, "Name", Qt::AlignLeft, 160);
        for (int i = 0; i < 3; ++i)
            list.InsertItem(i, QString::number(i + 1));
        list.resize(400, 200);
        list.show();
    }

    // Opens the cell's editor, types text and ends the edit with the key (Return or Escape).
    bool Edit(int row, int col, const QString& text, Qt::Key key)
    {
        if (!list.EditCell(row, col))
            return false;
        // Closed editors are deleted later: the open one is the one shown.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : list.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        if (!editor)
            return false;
        editor->setText(text);
        QTest::keyClick(editor, key);
        // Return closes the editor through a queued call.
        QCoreApplication::processEvents();
        return true;
    }

    CXListCtrl list;
};

TEST_F(xlistctrl, CellsKeepTheirChecksDataAndColours)
{
    list.SetItemData(1, 42);
    list.SetCheckbox(0, 1, 1);
    list.SetCheckbox(1, 1, 0);
    list.SetItemText(2, 2, "red", QColor(255, 0, 0), QColor(0, 0, 255));
    list.SetHeaderImage(1, CXListCtrl::kHeaderImageCheckBox);

    EXPECT_EQ(list.GetItemData(1), 42u);
    EXPECT_EQ(list.GetItemData(0), 0u);
    EXPECT_EQ(list.GetItemCheckedState(0, 1), 1);
    EXPECT_EQ(list.GetItemCheckedState(1, 1), 0);
    // A cell that never got a check box counts as unchecked.
    EXPECT_FALSE(list.HasCheckbox(2, 1));
    EXPECT_EQ(list.GetItemCheckedState(2, 1), 0);
    QColor text, back;
    ASSERT_TRUE(list.GetItemColors(2, 2, &text, &back));
    EXPECT_EQ(text, QColor(255, 0, 0));
    EXPECT_EQ(back, QColor(0, 0, 255));
    EXPECT_EQ(list.GetItemText(2, 2), "red");
    EXPECT_EQ(list.GetHeaderImage(1), CXListCtrl::kHeaderImageCheckBox);
    EXPECT_FALSE(list.horizontalHeaderItem(1)->icon().isNull());
    EXPECT_EQ(list.GetHeaderImage(2), CXListCtrl::kHeaderImageNone);

    // Cells outside the list answer empty and take nothing.
    EXPECT_FALSE(list.SetItemText(3, 0, "x"));
    EXPECT_FALSE(list.SetCheckbox(0, 3, 1));
    EXPECT_EQ(list.GetItemText(-1, 0), "");
    EXPECT_FALSE(list.GetItemColors(0, 5, &text, &back));

    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.columnCount(), 3);
}

TEST_F(xlistctrl, EveryEditEndsWithTheSignalAndOnlyAChangeMarksTheCell)
{
    list.SetItemText(0, 2, "Hall A");
    list.SetEdit(0, 2);
    QSignalSpy ends(&list, &CXListCtrl::editEnd);

    // A cell that was not made editable opens no editor.
    EXPECT_FALSE(list.EditCell(1, 2));

    ASSERT_TRUE(Edit(0, 2, "Hall A", Qt::Key_Return));
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0][0].toInt(), 0);
    EXPECT_EQ(ends[0][1].toInt(), 2);
    EXPECT_FALSE(list.GetModified(0, 2));

    ASSERT_TRUE(Edit(0, 2, "Hall B", Qt::Key_Escape));
    EXPECT_EQ(ends.size(), 2);
    EXPECT_EQ(list.GetItemText(0, 2), "Hall A");
    EXPECT_FALSE(list.GetModified(0, 2));

    ASSERT_TRUE(Edit(0, 2, "Hall B", Qt::Key_Return));
    EXPECT_EQ(ends.size(), 3);
    EXPECT_EQ(list.GetItemText(0, 2), "Hall B");
    EXPECT_TRUE(list.GetModified(0, 2));
    // Writing the text back does not clear the mark.
    list.SetItemText(0, 2, "Hall B", QColor(255, 0, 0), QColor(255, 255, 255));
    EXPECT_TRUE(list.GetModified(0, 2));
}

TEST_F(xlistctrl, ComboCellsShowTheSelectedChoice)
{
    const QStringList choices{"#[1] a.bmp", "#[2] b.bmp"};
    ASSERT_TRUE(list.SetComboBox(1, 2, true, choices, 5, 1));
    EXPECT_EQ(list.GetCurSel(1, 2), 1);
    EXPECT_EQ(list.GetItemText(1, 2), "#[2] b.bmp");

    EXPECT_TRUE(list.SetCurSel(1, 2, 0));
    EXPECT_EQ(list.GetItemText(1, 2), "#[1] a.bmp");
    EXPECT_FALSE(list.SetCurSel(1, 2, 2));
    EXPECT_EQ(list.GetCurSel(1, 2), 0);

    // A selection beyond the choices selects none; a plain cell has no selection.
    ASSERT_TRUE(list.SetComboBox(2, 2, false, choices, 5, 7));
    EXPECT_EQ(list.GetCurSel(2, 2), -1);
    EXPECT_EQ(list.GetItemText(2, 2), "");
    EXPECT_FALSE(list.GetComboBox(2, 2)->isEnabled());
    EXPECT_EQ(list.GetCurSel(0, 2), -1);

    // The combo follows its row when a row is inserted above it.
    list.InsertItem(0, "0");
    list.GetComboBox(2, 2)->setCurrentIndex(1);
    EXPECT_EQ(list.GetItemText(2, 2), "#[2] b.bmp");
}

}  // namespace
