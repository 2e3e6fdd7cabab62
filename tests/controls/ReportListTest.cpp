// The report list: the comparison rules and sorting (heading clicks, separator blocks), the check
// modes, columns from a text, number cells, in-place editing by keys and clicks, row states,
// moves and colours.
#include "controls/ReportCtrl.h"

#include "support/TestSupport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown list of two or three columns.
struct List {
    CReportCtrl list;

    // The default columns take 300 of the 360 pixels, so their cells can be clicked without
    // scrolling. The list is shown because the clicks depend on laid-out rows and headings.
    explicit List(const char* columns = "Name,120;Value,100;Note,80")
    {
        list.SetColumnsFromText(QString::fromUtf8(columns));
        list.resize(360, 260);
        list.show();
    }
    // Appends one row per text and derives the second cell from the first: "r1" gives "r1" and
    // "r1v". Column 2 gets no text, so tests can type into it without a clash.
    void Fill(const QStringList& column0)
    {
        for (const QString& text : column0)
            list.InsertRowWithTexts(list.rowCount(), {text, text + QStringLiteral("v")});
    }
    // Reads the texts from the top row down, so a comparison with a list of strings checks the row
    // order as well as the contents.
    QStringList Column(int column = 0) const
    {
        QStringList texts;
        for (int r = 0; r < list.rowCount(); ++r)
            texts << list.GetItemText(r, column);
        return texts;
    }
    // Asks the style where it puts the check indicator. The option must announce an indicator and
    // a text, since the style lays out the parts it is told of. The point is in viewport
    // coordinates, as Click needs.
    QPoint CheckBox(int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = list.visualRect(list.model()->index(row, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    }
    QPoint CellCentre(int row, int column) const { return list.visualRect(list.model()->index(row, column)).center(); }
    // The section position already allows for scrolling. Ten pixels inside the section keeps the
    // press away from its edge, where a header may take it for the start of a resize.
    void ClickHeading(int column)
    {
        QHeaderView* header = list.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }
    void Click(const QPoint& at) { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at); }
    // The edit control is fetched anew for each key, so a sequence still works after an edit has
    // moved to another cell. An edit must be running, which is why callers assert StartEdit first.
    void Key(int key) { QTest::keyClick(list.GetEditControl(), static_cast<Qt::Key>(key)); }
};

TEST(reportList, CompareRowsTakesTheFirstRuleBothTextsMeet)
{
    // One locale both writes the date texts and reads them back in CompareRows. With two different
    // ones the date pair could fall through to another rule.
    const QLocale locale = QLocale::system();
    // These dates tell the date rule from plain text order: in a month-first format "11/20/24"
    // sorts before "3/5/24" as text, yet November must come out later.
    const QDate early(2024, 3, 5), late(2024, 11, 20);
    struct Case {
        QString a, b;
        int sign;
    } const cases[] = {
        {"9", "10", -1},       // rule 1: hexadecimal 9 < 16
        {"10", "1A", -1},      // rule 1: 16 < 26
        {"1a", "1A", 0},       // rule 1 knows no letter case
        {"-1", "5", 1},        // a minus sign makes the unsigned value huge
        {"2.5", "50%", -1},    // rule 2
        {"50%", "7.25", 1},    // rule 2
        {"1A", "2.5", -1},     // no rule for both: text
        {locale.toString(late, QLocale::ShortFormat), locale.toString(early, QLocale::ShortFormat), 1},  // rule 3
        {"Go", "go", -1},      // rule 4: case-sensitive
        {"B", "a", 1},         // two hexadecimal digits, whatever their case
        {"abc", "abd", -1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        // Just the sign of the result is compared, so CompareRows may return any positive or
        // negative number. A failing pair is named in the message and the remaining pairs still
        // run.
        const int result = CReportCtrl::CompareRows(c.a, c.b, locale);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
    }
}

TEST(reportList, HeadingClicksSortUpThenDownAndAnotherHeadingUpAgain)
{
    // The first column reads as the hexadecimal numbers 26, 9 and 16, so the right ascending order
    // is 9, 10, 1A. Plain text order would give 10, 1A, 9.
    List t;
    t.list.InsertRowWithTexts(0, {"1A", "b"});
    t.list.InsertRowWithTexts(1, {"9", "c"});
    t.list.InsertRowWithTexts(2, {"10", "a"});
    t.list.SetRowData(0, 26);
    t.list.SetCellBkColor(0, 1, 0x0000FF);
    // The spy has to be connected before the first click, because the count of three further down
    // covers all the sorting clicks.
    QSignalSpy sorted(&t.list, &CReportCtrl::reportSorted);

    t.ClickHeading(0);
    EXPECT_EQ(t.Column(), (QStringList{"9", "10", "1A"}));
    EXPECT_EQ(t.list.GetSortColumn(), 0);
    // After the sort "1A" has gone from row 0 to row 2, so its row data and the background of its
    // second cell must be found there.
    EXPECT_TRUE(t.list.IsSortAscending());
    // The row's record travels with it.
    EXPECT_EQ(t.list.GetRowData(2), 26);
    EXPECT_EQ(t.list.GetCellBkColor(2, 1), 0x0000FFu);

    // A second click on the same heading reverses the direction.
    t.ClickHeading(0);
    EXPECT_EQ(t.Column(), (QStringList{"1A", "10", "9"}));
    EXPECT_FALSE(t.list.IsSortAscending());

    // The list is in descending order at this point. Another heading does not inherit that
    // direction but starts ascending.
    t.ClickHeading(1);
    EXPECT_EQ(t.Column(1), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(t.list.IsSortAscending());

    // Asserted rather than expected, because the next lines index into the recorded signals. Each
    // signal carries the column and whether the order is ascending.
    ASSERT_EQ(sorted.count(), 3);
    EXPECT_EQ(sorted[1], (QList<QVariant>{0, false}));
    EXPECT_EQ(sorted[2], (QList<QVariant>{1, true}));

    // A changed cell forgets the order; a list that is not sortable ignores its headings.
    t.list.SetCellText(0, 1, QStringLiteral("z"));
    // Minus one means that no column is sorted. The cell just changed was the "a" of the top row,
    // so the column now reads z, b, c.
    EXPECT_EQ(t.list.GetSortColumn(), -1);
    t.list.SetSortable(false);
    // Had this click sorted, the column would read b, c, z and a fourth signal would have been
    // recorded.
    t.ClickHeading(1);
    EXPECT_EQ(t.Column(1), (QStringList{"z", "b", "c"}));
    EXPECT_EQ(sorted.count(), 3);
}

TEST(reportList, SeparatorRowsSplitTheListIntoBlocksSortedApart)
{
    List t;
    // The two "-" rows, at 3 and 7, cut the list into blocks of three, three and two rows.
    t.Fill({"C", "A", "B", "-", "F", "D", "E", "-", "H", "G"});
    t.list.SetSortSeparator(QStringLiteral("-"));
    t.list.SortRows(0, true);
    EXPECT_EQ(t.Column(), (QStringList{"A", "B", "C", "-", "D", "E", "F", "-", "G", "H"}));
    // Descending order turns round the rows inside each block. The separators stay at rows 3 and 7
    // and the blocks keep their places, so "C" still leads the list.
    t.list.SortRows(0, false);
    EXPECT_EQ(t.Column(), (QStringList{"C", "B", "A", "-", "F", "E", "D", "-", "H", "G"}));
    // Texts the rules order in a circle still come out whole.
    List mixed;
    // The circle is 9 before 10 and 10 before 1A as hexadecimal, 1A before 2.5 as text, and 2.5
    // before 9 again. No order satisfies all four, so a sort that relies on a consistent
    // comparison could misbehave here.
    mixed.Fill({"10", "9", "1A", "2.5", "50%"});
    mixed.list.SortRows(0, true);
    // The resulting order is left open. Sorting the texts as plain strings before comparing proves
    // that no row was lost or doubled.
    QStringList texts = mixed.Column();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"10", "1A", "2.5", "50%", "9"}));
}

TEST(reportList, CheckModes)
{
    List t;
    t.Fill({"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"});
    QSignalSpy checked(&t.list, &CReportCtrl::reportChecked);
    // Collects the checked rows from the top. FindNextRow looks below the row it is given and
    // returns -1 at the end, so passing the last hit moves the search on. The list is captured by
    // reference, so each call sees the present state.
    const auto checkedRows = [&t] {
        std::vector<int> rows;
        for (int r = t.list.FindNextRow(ROW_CHECKED); r >= 0; r = t.list.FindNextRow(ROW_CHECKED, r))
            rows.push_back(r);
        return rows;
    };

    // Several checks, then a single one: entering the mode keeps the first checked row, and
    // checking by code unchecks every other.
    EXPECT_EQ(t.list.GetCheckMode(), CReportCtrl::kSeveralChecks);
    t.list.SetRowCheck(1, true);
    t.list.SetRowCheck(6, true);
    EXPECT_EQ(checkedRows(), (std::vector<int>{1, 6}));
    // Rows 1 and 6 are checked when the mode changes. The upper one survives and row 6 loses its
    // check.
    t.list.SetCheckMode(CReportCtrl::kSingleCheck);
    EXPECT_EQ(checkedRows(), (std::vector<int>{1}));
    t.list.InvertRowStates(1);
    // Whatever the inversion left checked, checking row 4 must leave that row as the single one.
    t.list.SetRowCheck(4, true);
    EXPECT_EQ(checkedRows(), (std::vector<int>{4}));
    EXPECT_EQ(checked.count(), 0) << "code never reports";

    // The operator's click in single-check mode: only that row, selected and focused, reported.
    t.Click(t.CheckBox(2));
    // The click moves the check from row 4 to row 2, as SetRowCheck does, but this time it is
    // reported, with the row and the type of the event that caused it. The box therefore changes
    // on release, not on press.
    EXPECT_EQ(checkedRows(), (std::vector<int>{2}));
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked[0][0].toInt(), 2);
    EXPECT_EQ(checked[0][1].toInt(), static_cast<int>(QEvent::MouseButtonRelease));
    EXPECT_EQ(t.list.GetRowState(2), ROW_SELECTED | ROW_CHECKED | ROW_FOCUSED);

    // Boxes the operator cannot change.
    t.list.SetCheckMode(CReportCtrl::kFixedChecks);
    // Row 5 is unchecked and row 2 is checked, so the two clicks try both directions. Neither
    // changes a box or sends a signal.
    t.Click(t.CheckBox(5));
    t.Click(t.CheckBox(2));
    EXPECT_EQ(checkedRows(), (std::vector<int>{2}));
    EXPECT_EQ(checked.count(), 1);

    // Several checks again; the space key never toggles.
    t.list.SetCheckMode(CReportCtrl::kSeveralChecks);
    // Row 2 kept its check through both mode changes, and in this mode checking row 5 leaves it
    // alone.
    t.Click(t.CheckBox(5));
    EXPECT_EQ(checkedRows(), (std::vector<int>{2, 5}));
    EXPECT_EQ(checked.count(), 2);
    t.list.setFocus();
    // Qt's item views by default toggle a checkable current item on the space key, so the control
    // has to hold this back itself.
    QTest::keyClick(&t.list, Qt::Key_Space);
    EXPECT_EQ(checkedRows(), (std::vector<int>{2, 5}));

    // No boxes: nothing is checked, and nothing can be.
    t.list.SetCheckMode(CReportCtrl::kNoChecks);
    // Entering this mode drops the checks of rows 2 and 5, and a later attempt to check a row is
    // refused with false.
    EXPECT_TRUE(checkedRows().empty());
    EXPECT_FALSE(t.list.SetRowCheck(1, true));
}

TEST(reportList, ColumnsFromText)
{
    // Columns are separated by semicolons and their title, width and format by commas. The second
    // column gives just a title, so it falls back to a width of 100 and left alignment.
    List t("Name,120,1;Value");
    ASSERT_EQ(t.list.GetColumnCount(), 2);
    EXPECT_EQ(t.list.GetHeaderText(0), QStringLiteral("Name"));
    EXPECT_EQ(t.list.GetColumnFormat(0), CReportCtrl::kFormatCenter);
    EXPECT_EQ(t.list.columnWidth(0), 120);
    EXPECT_EQ(t.list.GetHeaderText(1), QStringLiteral("Value"));
    EXPECT_EQ(t.list.GetColumnFormat(1), CReportCtrl::kFormatLeft);
    EXPECT_EQ(t.list.columnWidth(1), 100);

    t.Fill({"x"});
    // Empty pieces between semicolons are skipped, which leaves columns A and B. Format 2 is
    // right-aligned, and 7, which is not a known format, falls back to left.
    EXPECT_TRUE(t.list.SetColumnsFromText(QStringLiteral(";A,50,2;;B,60,7;")));
    EXPECT_EQ(t.list.rowCount(), 0) << "rows go with the old columns";
    EXPECT_EQ(t.list.GetColumnFormat(0), CReportCtrl::kFormatRight);
    EXPECT_EQ(t.list.GetColumnFormat(1), CReportCtrl::kFormatLeft);
    // A text without a usable column is refused, but the old columns are gone all the same: after
    // the failure the list has none.
    EXPECT_FALSE(t.list.SetColumnsFromText(QStringLiteral(";;,")));
    EXPECT_EQ(t.list.GetColumnCount(), 0);
}

TEST(reportList, NumberCells)
{
    List t;
    t.Fill({"a"});
    struct Case {
        // The setters are kept as functions because they all write to cell (0, 1). Each must run
        // just before its text is read, or the next one would overwrite it.
        std::function<bool()> set;
        const char* shown;
    } const cases[] = {
        {[&] { return t.list.SetCellNumber(0, 1, 2.50, -1); }, "2.5"},
        {[&] { return t.list.SetCellNumber(0, 1, 3.0, -1); }, "3"},
        {[&] { return t.list.SetCellNumber(0, 1, 100.0, -1); }, "100"},
        {[&] { return t.list.SetCellNumber(0, 1, 2.5, 2); }, "2.50"},
        {[&] { return t.list.SetCellNumber(0, 1, -7); }, "-7"},
        {[&] { return t.list.SetCellNumber(0, 1, 4000000000u); }, "4000000000"},
        {[&] { return t.list.SetCellNumber(0, 1, QChar(u'Z')); }, "Z"},
        {[&] { return t.list.SetCellNumber(0, 1, QDateTime()); }, ""},
    };
    for (const Case& c : cases) {
        // With -1 decimals trailing zeros go, but 100 keeps those before the point; with 2
        // decimals they stay, as in "2.50". 4000000000 does not fit a signed 32-bit int and must
        // not turn negative. An invalid date and time succeeds and shows an empty text.
        EXPECT_TRUE(c.set());
        EXPECT_EQ(t.list.GetItemText(0, 1), QString::fromUtf8(c.shown));
    }
    // The list has one row and three columns, so row 1 and column 3 are the first indexes past the
    // end.
    EXPECT_FALSE(t.list.SetCellNumber(1, 1, 5));
    EXPECT_FALSE(t.list.SetCellNumber(0, 3, 5));
}

TEST(reportList, EditKeysMoveStoreAndDiscard)
{
    List t;
    t.Fill({"r0", "r1", "r2"});
    QSignalSpy edited(&t.list, &CReportCtrl::reportEdited);
    EXPECT_FALSE(t.list.StartEdit(0, 0)) << "not editable yet";
    t.list.SetEditable(true);
    // The list is editable by now, so these two are refused for their indexes alone: row 3 and
    // column 3 are one past the end.
    EXPECT_FALSE(t.list.StartEdit(3, 0));
    EXPECT_FALSE(t.list.StartEdit(0, 3));

    // Tab in the last column edits column 0 of the same row, storing the text.
    ASSERT_TRUE(t.list.StartEdit(1, 2));
    t.list.GetEditControl()->setText(QStringLiteral("n1"));
    t.Key(Qt::Key_Tab);
    EXPECT_EQ(t.list.GetItemText(1, 2), QStringLiteral("n1"));
    EXPECT_EQ(t.list.GetEditRow(), 1);
    EXPECT_EQ(t.list.GetEditColumn(), 0);
    // The signal names the cell that was stored, (1, 2), and not the cell the edit moved to.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0], (QList<QVariant>{1, 2}));

    // Escape keeps the old text.
    t.list.GetEditControl()->setText(QStringLiteral("gone"));
    t.Key(Qt::Key_Escape);
    EXPECT_FALSE(t.list.IsEditing());
    EXPECT_EQ(t.list.GetItemText(1, 0), QStringLiteral("r1"));

    // Up at the first row is passed on; Down moves and stores; Enter stores.
    ASSERT_TRUE(t.list.StartEdit(0, 1));
    // There is no row above, so the edit stays where it is instead of ending or wrapping round to
    // the last row.
    t.Key(Qt::Key_Up);
    EXPECT_EQ(t.list.GetEditRow(), 0);
    t.list.GetEditControl()->setText(QStringLiteral("v0"));
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.list.GetItemText(0, 1), QStringLiteral("v0"));
    EXPECT_EQ(t.list.GetEditRow(), 1);
    // Moving the edit also moves the selection and the focus to the new row. The mask leaves the
    // check state out of the comparison.
    EXPECT_EQ(t.list.GetRowState(1) & (ROW_SELECTED | ROW_FOCUSED), ROW_SELECTED | ROW_FOCUSED);
    // The first Down goes from row 1 to row 2 without changing a text; the second finds no row
    // below.
    t.Key(Qt::Key_Down);
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.list.GetEditRow(), 2) << "Down at the last row is passed on";
    t.list.GetEditControl()->setText(QStringLiteral("v2"));
    t.Key(Qt::Key_Return);
    EXPECT_FALSE(t.list.IsEditing());
    EXPECT_EQ(t.list.GetItemText(2, 1), QStringLiteral("v2"));
    // The three signals are for "n1", "v0" and "v2". The text dropped by Escape and the cell left
    // unchanged on the way down sent none.
    EXPECT_EQ(edited.count(), 3);

    // An unchanged text is no edit; a cell change stores a running edit first.
    ASSERT_TRUE(t.list.StartEdit(0, 2));
    // False here means that nothing was stored, not that the edit is still open.
    EXPECT_FALSE(t.list.EndEdit(true));
    ASSERT_TRUE(t.list.StartEdit(0, 2));
    t.list.GetEditControl()->setText(QStringLiteral("kept"));
    // The changed cell is not the one being edited, yet the running edit in (0, 2) is ended and
    // its text stored.
    t.list.SetCellText(2, 2, QStringLiteral("other"));
    EXPECT_FALSE(t.list.IsEditing());
    EXPECT_EQ(t.list.GetItemText(0, 2), QStringLiteral("kept"));
}

TEST(reportList, ASecondClickOnTheSecondColumnEdits)
{
    List t;
    t.Fill({"r0", "r1"});
    t.list.SetEditable(true);
    t.Click(t.CellCentre(1, 1));
    EXPECT_FALSE(t.list.IsEditing()) << "the first click selects";
    EXPECT_EQ(t.list.GetRowState(1) & (ROW_SELECTED | ROW_FOCUSED), ROW_SELECTED | ROW_FOCUSED);
    // Row 1 is already selected, so this click would start an edit if the column did not matter.
    t.Click(t.CellCentre(1, 2));
    EXPECT_FALSE(t.list.IsEditing()) << "only the second column";
    // Both conditions hold now: the row was selected by an earlier click and the click falls on
    // column 1.
    t.Click(t.CellCentre(1, 1));
    EXPECT_TRUE(t.list.IsEditing());
    EXPECT_EQ(t.list.GetEditRow(), 1);
    EXPECT_EQ(t.list.GetEditColumn(), 1);
    EXPECT_EQ(t.list.GetEditControl()->text(), QStringLiteral("r1v"));
    // A click elsewhere stores the edit and starts none.
    t.list.GetEditControl()->setText(QStringLiteral("x"));
    // This is the second column too, but of a row that was not selected before, so the click
    // stores the old edit without opening a new one.
    t.Click(t.CellCentre(0, 1));
    EXPECT_FALSE(t.list.IsEditing());
    EXPECT_EQ(t.list.GetItemText(1, 1), QStringLiteral("x"));
}

TEST(reportList, RowStatesMasksAndInvalidArguments)
{
    List t;
    t.Fill({"r0", "r1", "r2", "r3", "r4"});
    t.list.SetRowState(1, ROW_SELECTED | ROW_CHECKED);
    t.list.SetRowState(3, ROW_SELECTED | ROW_FOCUSED);
    // A row reports one bit of each pair: selected or unselected, checked or unchecked, focused or
    // unfocused. Setting two of them leaves the third pair as it was.
    EXPECT_EQ(t.list.GetRowState(1), ROW_SELECTED | ROW_CHECKED | ROW_UNFOCUSED);
    EXPECT_EQ(t.list.GetRowState(0), ROW_UNSELECTED | ROW_UNCHECKED | ROW_UNFOCUSED);
    EXPECT_EQ(t.list.GetRowCountByState(ROW_SELECTED), 2);
    // Bits of a mask must all match. Rows 1 and 3 are selected, but row 1 is checked, so row 3
    // alone counts.
    EXPECT_EQ(t.list.GetRowCountByState(ROW_SELECTED | ROW_UNCHECKED), 1);
    EXPECT_EQ(t.list.GetRowCountByState(ROW_ALL), 5);
    EXPECT_EQ(t.list.GetRowCountByState(0), 0) << "mask 0 matches nothing";
    EXPECT_EQ(t.list.FindNextRow(ROW_SELECTED), 1);
    EXPECT_EQ(t.list.FindNextRow(ROW_SELECTED, 1), 3);
    // The start row itself is not examined. Searching down, a negative start means from the top;
    // searching up, -1 or a row past the end means from the bottom.
    EXPECT_EQ(t.list.FindNextRow(ROW_SELECTED, -7), 1);
    EXPECT_EQ(t.list.FindNextRow(ROW_SELECTED, 3), -1);
    EXPECT_EQ(t.list.FindPrevRow(ROW_SELECTED, 3), 1);
    EXPECT_EQ(t.list.FindPrevRow(ROW_SELECTED, -1), 3);
    EXPECT_EQ(t.list.FindPrevRow(ROW_SELECTED, 99), 3);
    EXPECT_EQ(t.list.FindPrevRow(ROW_SELECTED, 1), -1);
    // The first argument picks the rows and the second is the state they get. Rows 0, 2 and 4 are
    // unselected, so three change, and with row 1 four are checked.
    EXPECT_EQ(t.list.SetAllRowStates(ROW_UNSELECTED, ROW_CHECKED), 3);
    EXPECT_EQ(t.list.GetRowCountByState(ROW_CHECKED), 4);
    // Argument 0 inverts the selection: rows 1 and 3 lose it and rows 0, 2 and 4 gain it.
    t.list.InvertRowStates(0);
    EXPECT_EQ(t.list.FindNextRow(ROW_SELECTED), 0);
    EXPECT_EQ(t.list.GetRowCountByState(ROW_SELECTED), 3);

    EXPECT_FALSE(t.list.SetRowState(5, ROW_SELECTED));
    // No real row can have state 0, since one bit of each pair is set, so 0 is free to mean that
    // there is no such row.
    EXPECT_EQ(t.list.GetRowState(-1), 0);
    EXPECT_FALSE(t.list.DeleteRow(5));
    EXPECT_EQ(t.list.MoveRow(9, 0), -1);
    EXPECT_FALSE(t.list.SwapRows(0, 5));
    EXPECT_FALSE(t.list.SetRowData(5, 1));
    EXPECT_EQ(t.list.GetRowData(5), 0);
    EXPECT_EQ(t.list.InsertRow(-1, QStringLiteral("x")), -1);
    EXPECT_FALSE(t.list.DeleteReportColumn(3));
    EXPECT_EQ(t.list.GetCellColor(0, 3), CReportCtrl::kDefaultColor);
    EXPECT_EQ(t.list.GetCellImage(7, 0), -1);
    EXPECT_EQ(t.list.rowCount(), 5);

    // Rows 0, 2 and 4 are selected now; the unchecked ones among them go.
    EXPECT_EQ(t.list.DeleteRowsByState(ROW_SELECTED | ROW_UNCHECKED), 0);
    // The call before removed nothing because rows 0, 2 and 4 are all checked. This one takes rows
    // 1 and 3, which must be found correctly although the first deletion shifts the rows below it.
    EXPECT_EQ(t.list.DeleteRowsByState(ROW_UNSELECTED), 2);
    EXPECT_EQ(t.Column(), (QStringList{"r0", "r2", "r4"}));
    EXPECT_EQ(t.list.DeleteRowsByState(0), 0);
    EXPECT_EQ(t.list.DeleteRowsByState(ROW_ALL), 3);
    EXPECT_EQ(t.list.rowCount(), 0);
}

TEST(reportList, MovesAndSwapsCarryTheWholeRow)
{
    List t;
    t.Fill({"r0", "r1", "r2", "r3"});
    t.list.SetImageList(CImageStrip(CImageStrip::DrawStrip(4, 16), QSize(16, 16)));
    t.list.SetRowData(0, 100);
    // Column -1 colours the whole row, which is why the colour can be read back from column 2
    // after the move.
    t.list.SetCellColor(0, -1, 0x00FF00);
    t.list.SetCellImage(0, 1, 2);
    t.list.SetRowState(0, ROW_CHECKED | ROW_SELECTED | ROW_FOCUSED);
    // The rows are in order already, so nothing moves. The sort is there to give the list a sort
    // column, which the next move must forget.
    t.list.SortRows(0, true);

    EXPECT_EQ(t.list.MoveRow(0, 99), 3) << "the position is brought into the list";
    EXPECT_EQ(t.list.GetSortColumn(), -1);
    EXPECT_EQ(t.Column(), (QStringList{"r1", "r2", "r3", "r0"}));
    EXPECT_EQ(t.list.GetRowData(3), 100);
    EXPECT_EQ(t.list.GetCellColor(3, 2), 0x00FF00u);
    EXPECT_EQ(t.list.GetCellImage(3, 1), 2);
    EXPECT_EQ(t.list.GetRowState(3), ROW_SELECTED | ROW_CHECKED | ROW_FOCUSED);
    // Row 0 now holds "r1", which never had a state set. The states follow the rows and do not
    // stay with the positions.
    EXPECT_EQ(t.list.GetRowState(0), ROW_UNSELECTED | ROW_UNCHECKED | ROW_UNFOCUSED);

    // Two places up from row 3 is row 1. The moves return the row's new index.
    EXPECT_EQ(t.list.MoveUp(3, 2), 1);
    EXPECT_EQ(t.Column(), (QStringList{"r1", "r0", "r2", "r3"}));
    EXPECT_TRUE(t.list.SwapRows(1, 3));
    EXPECT_EQ(t.Column(), (QStringList{"r1", "r3", "r2", "r0"}));
    EXPECT_EQ(t.list.GetRowState(3), ROW_SELECTED | ROW_CHECKED | ROW_FOCUSED);
    EXPECT_EQ(t.list.GetRowData(1), 0);
    // To the top gives r0, r1, r3, r2, and to the bottom again gives r1, r3, r2, r0, so the pair
    // undoes itself.
    EXPECT_EQ(t.list.MoveToTop(3), 0);
    EXPECT_EQ(t.list.MoveToBottom(0), 3);
    EXPECT_EQ(t.Column(), (QStringList{"r1", "r3", "r2", "r0"}));
}

TEST(reportList, ColoursFollowCellsRowsColumnsAndColumnChanges)
{
    List t;
    t.Fill({"r0", "r1"});
    const COLORREF text = t.list.GetCellColor(0, 0);
    // Minus one stands for all rows or all columns. The four calls go from the whole list to a
    // column, a row and a single cell, each painting over what it covers: (1, 2) is coloured by
    // the first three and ends with the row's 0x333333.
    t.list.SetCellBkColor(-1, -1, 0x111111);
    t.list.SetCellBkColor(-1, 2, 0x222222);
    t.list.SetCellBkColor(1, -1, 0x333333);
    t.list.SetCellBkColor(0, 1, 0x444444);
    EXPECT_EQ(t.list.GetCellBkColor(0, 0), 0x111111u);
    EXPECT_EQ(t.list.GetCellBkColor(0, 2), 0x222222u);
    EXPECT_EQ(t.list.GetCellBkColor(1, 2), 0x333333u);
    EXPECT_EQ(t.list.GetCellBkColor(0, 1), 0x444444u);
    EXPECT_EQ(t.list.GetCellColor(1, 1), text) << "text colours untouched";

    // A column inserted before column 1 shifts the colours with their cells.
    EXPECT_EQ(t.list.InsertReportColumn(1, QStringLiteral("New"), CReportCtrl::kFormatRight, 50), 1);
    EXPECT_EQ(t.list.GetCellBkColor(0, 2), 0x444444u);
    // The new column does not take the 0x111111 set for the whole list earlier. Its cells start
    // with the palette's base colour.
    EXPECT_EQ(t.list.GetCellBkColor(0, 1), QColorToColorref(t.list.palette().color(QPalette::Base)));
    EXPECT_TRUE(t.list.DeleteReportColumn(0));
    EXPECT_EQ(t.list.GetCellBkColor(0, 1), 0x444444u);
    ASSERT_NE(t.list.GetRowRecord(0), nullptr);
    // Three columns, one inserted and one deleted, make three again. The record must hold one
    // background per column, or colours would be read for the wrong cells.
    EXPECT_EQ(t.list.GetRowRecord(0)->arrBackColors.size(), 3u);
    // The check box stays on the first column.
    t.list.SetRowCheck(1, true);
    // The check belongs to the row and not to the cell that used to be first, so it must survive a
    // new column in front.
    t.list.InsertReportColumn(0, QStringLiteral("First"));
    EXPECT_TRUE(t.list.IsRowChecked(1));
    EXPECT_FALSE(t.list.IsRowChecked(0));
}

TEST(reportList, Picture)
{
    List t("Name,120,1;Value,110;State,100,2");
    t.list.SetGridLines(true);
    // Six images allow the indexes 0 to 5, which covers the heading images 4 and 5 and the one
    // given to each of the six rows.
    const CImageStrip images(CImageStrip::DrawStrip(6, 16), QSize(16, 16));
    t.list.SetImageList(images);
    t.list.SetHeaderImageList(images);
    t.list.SetHeaderImage(0, 4, true);
    t.list.SetHeaderImage(2, 5, false);
    EXPECT_EQ(t.list.GetHeaderImage(2), 5);
    EXPECT_FALSE(t.list.IsHeaderImageLeft(2));
    EXPECT_EQ(t.list.GetHeaderImage(1), -1);
    const COLORREF colours[] = {0x9090FF, 0x90FF90, 0xFF9090, 0x90FFFF, 0xFF90FF, 0xFFFF90};
    for (int r = 0; r < 6; ++r) {
        t.list.InsertRowWithTexts(r, {QStringLiteral("Input %1").arg(r + 1), QString::number(r * 2.5),
                                      r % 2 ? QStringLiteral("armed") : QStringLiteral("off")});
        t.list.SetCellImage(r, 1, r);
        t.list.SetCellBkColor(r, 2, colours[r]);
        // The odd rows are checked, the same ones that read "armed".
        t.list.SetRowCheck(r, r % 2);
    }
    t.list.SetCellColor(-1, 0, 0x0000C0);
    t.list.SetRowState(2, ROW_SELECTED | ROW_FOCUSED);
    t.list.SetEditable(true);
    // The edit is left open on purpose so that the picture shows the edit control in its cell.
    t.list.StartEdit(4, 1);
    testsupport::WriteWindowPicture(t.list, "controls-reportlist.png");
}

}  // namespace
