// The editable list: combo cells and their editors, row colours and cell tooltips.
#include "controls/ComboBoxExt.h"
#include "controls/EditEx.h"
#include "controls/ListCtrlEx.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts from its own 40 by 6 list whose cells read "r<row>c<column>", so an expected
// text also says which cell it came from. The list is shown because clicks, cell rectangles and
// screen grabs need a laid-out widget.
class listctrlex : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list.setRowCount(40);
        m_list.setColumnCount(6);
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < 6; ++column)
                m_list.SetItemText(row, column, QStringLiteral("r%1c%2").arg(row).arg(column));
        m_list.resize(800, 300);
        m_list.show();
    }
    // The point is in viewport coordinates, which is why the clicks go to the viewport and not to
    // the list itself. The row has to be scrolled into view first.
    QPoint CellCentre(int row, int column) const
    {
        return m_list.visualRect(m_list.model()->index(row, column)).center();
    }
    void Click(int row, int column, Qt::MouseButton button)
    {
        QTest::mouseClick(m_list.viewport(), button, Qt::NoModifier, CellCentre(row, column));
    }
    // Reads through GetCombo() without a null check, so call it only once a click has opened the
    // combo box.
    QStringList ComboEntries() const
    {
        QStringList entries;
        for (int i = 0; i < m_list.GetCombo()->count(); ++i)
            entries << m_list.GetCombo()->itemText(i);
        return entries;
    }

    CListCtrlEx m_list;
};

}  // namespace

TEST_F(listctrlex, ComboCellsMatchByRowAndColumnAndTheFirstEntryWins)
{
    ASSERT_TRUE(m_list.SetComboCell(-1, 1, {QStringLiteral("a"), QStringLiteral("b")}));
    // Row -1 stands for every row, so this later entry for row 3 is shadowed by the one above: row
    // 3 still answers "a$b".
    ASSERT_TRUE(m_list.SetComboCell(3, 1, {QStringLiteral("never")}));
    // Column -1 covers the whole row; cell (2, 4) finds its "x" through this entry alone.
    ASSERT_TRUE(m_list.SetComboCell(2, -1, {QStringLiteral("x")}));
    EXPECT_FALSE(m_list.SetComboCell(5, 5, {})) << "a combo cell without choices is refused";

    QString choices;
    for (int row : {0, 3, 39}) {
        ASSERT_TRUE(m_list.FindComboCell(row, 1, &choices)) << row;
        EXPECT_EQ(choices, QStringLiteral("a$b")) << row;
    }
    ASSERT_TRUE(m_list.FindComboCell(2, 4, &choices));
    EXPECT_EQ(choices, QStringLiteral("x"));
    // A null pointer is accepted when only the yes or no matters. The refused call for (5, 5) must
    // have left no entry behind.
    EXPECT_FALSE(m_list.FindComboCell(5, 5, nullptr));
    EXPECT_FALSE(m_list.FindComboCell(4, 0, nullptr));
}

TEST_F(listctrlex, ALeftClickOpensTheChoicesWithTheCellsTextSelected)
{
    // Three strings go in and three entries come out, but not the same ones: "a$b" becomes two and
    // the empty string none.
    m_list.SetComboCell(-1, 1, {QStringLiteral("a$b"), QString(), QStringLiteral("甲")});
    m_list.SetItemText(4, 1, QStringLiteral("b"));
    Click(4, 1, Qt::LeftButton);
    ASSERT_NE(m_list.GetCombo(), nullptr);
    EXPECT_EQ(ComboEntries(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("甲")}))
        << "\"$\" splits a choice, an empty one disappears";
    EXPECT_EQ(m_list.GetCombo()->currentText(), QStringLiteral("b"));
    int item = -1, subItem = -1;
    m_list.GetEditCell(&item, &subItem);
    EXPECT_EQ(item, 4);
    EXPECT_EQ(subItem, 1);

    // A text that is no choice is added and selected.
    Click(6, 1, Qt::LeftButton);
    EXPECT_EQ(ComboEntries(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("甲"),
                                           QStringLiteral("r6c1")}));
    EXPECT_EQ(m_list.GetCombo()->currentText(), QStringLiteral("r6c1"));

    // Picking an entry writes it into the cell.
    m_list.GetCombo()->setCurrentIndex(1);
    EXPECT_EQ(m_list.GetItemText(6, 1), QStringLiteral("r6c1")) << "only the operator's pick counts";
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand. Index 1 is "b".
    emit m_list.GetCombo()->activated(1);
    EXPECT_EQ(m_list.GetItemText(6, 1), QStringLiteral("b"));
    EXPECT_FALSE(m_list.GetCombo()->isVisible());

    // Other cells only select (the closed editor may be gone by now).
    Click(8, 2, Qt::LeftButton);
    // The edit cell follows the click even where no combo cell is defined.
    m_list.GetEditCell(&item, &subItem);
    EXPECT_EQ(subItem, 2);
    EXPECT_TRUE(!m_list.GetCombo() || !m_list.GetCombo()->isVisible());
}

TEST_F(listctrlex, ARightClickTypesAValueAndScrollingWritesItFirst)
{
    m_list.SetComboCell(-1, 1, {QStringLiteral("a")});
    // Column 1 has choices, yet the right button opens the plain edit instead of the combo box.
    Click(2, 1, Qt::RightButton);
    ASSERT_NE(m_list.GetEdit(), nullptr);
    EXPECT_EQ(m_list.GetEdit()->text(), QStringLiteral("r2c1"));
    EXPECT_EQ(m_list.GetEdit()->selectedText(), QStringLiteral("r2c1"));
    m_list.GetEdit()->setText(QStringLiteral("typed"));
    m_list.verticalScrollBar()->setValue(m_list.verticalScrollBar()->maximum());
    EXPECT_EQ(m_list.GetItemText(2, 1), QStringLiteral("typed"));
    EXPECT_FALSE(m_list.GetEdit()->isVisible());
    // The scroll moves other rows under the editor, so the neighbouring row is checked for a
    // misplaced write.
    EXPECT_EQ(m_list.GetItemText(3, 1), QStringLiteral("r3c1"));
}

TEST_F(listctrlex, RowsWithoutColoursAreBlackOnWhite)
{
    m_list.SetRowColor(1, 0x0000FF, 0xFFFF00);  // red on cyan
    // A COLORREF holds blue, green, red from the high byte down, so 0x00FFFF is full red plus full
    // green, which is yellow.
    m_list.SetRowColor(1, 0x00FF00, 0x00FFFF);  // replaced: green on yellow
    COLORREF text = 0, background = 0;
    m_list.RowColors(1, &text, &background);
    EXPECT_EQ(text, 0x00FF00u);
    EXPECT_EQ(background, 0x00FFFFu);
    // Both variables still hold row 1's colours here, so the call has to write the defaults
    // itself.
    m_list.RowColors(2, &text, &background);
    EXPECT_EQ(text, 0x000000u);
    EXPECT_EQ(background, 0xFFFFFFu);

    // As drawn: a blank spot of each row's cell.
    m_list.SetItemText(1, 5, QString());
    m_list.SetItemText(2, 5, QString());
    const QImage shot = m_list.viewport()->grab().toImage();
    const auto spot = [&](int row) {
        const QRect cell = m_list.visualRect(m_list.model()->index(row, 5));
        return shot.pixelColor(cell.center());
    };
    m_list.clearSelection();
    EXPECT_EQ(spot(1), QColor(255, 255, 0));
    EXPECT_EQ(spot(2), QColor(255, 255, 255));
}

TEST_F(listctrlex, TooltipsNameTheCellAndShowAtMost79Characters)
{
    // Row 1025 lies past the factor 1024 used in the tooltip id, where a row number cut to ten
    // bits would show.
    m_list.setRowCount(1100);
    m_list.SetItemText(1025, 3, QString(100, QLatin1Char('x')));
    QCoreApplication::processEvents();  // the list lays its new rows out
    m_list.scrollToItem(m_list.item(1025, 3));
    QRect rect;
    const int id = m_list.OnToolHitTest(CellCentre(1025, 3), &rect);
    // The id is row * 1024 + column + 1, here 1049604. The added 1 gives cell (0, 0) the id 1
    // instead of 0, and -1 means no cell.
    EXPECT_EQ(id, 1025 * 1024 + 3 + 1);
    EXPECT_EQ(rect, m_list.visualRect(m_list.model()->index(1025, 3)));
    EXPECT_EQ(m_list.ToolTipText(1025, 3), QString(79, QLatin1Char('x')));
    EXPECT_EQ(m_list.OnToolHitTest(QPoint(m_list.viewport()->width() - 1, m_list.viewport()->height() + 50)), -1);
}

TEST_F(listctrlex, ChoicesAreCutInTheAnsiCodePage)
{
    // The leading, doubled and trailing separators produce empty pieces, which are dropped,
    // leaving two choices from four "$".
    EXPECT_EQ(CListCtrlEx::SplitChoices(QStringLiteral("$$一$二$")), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
    EXPECT_EQ(CListCtrlEx::JoinChoices({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a$b"));
    EXPECT_TRUE(CListCtrlEx::SplitChoices(QString()).isEmpty());
}
