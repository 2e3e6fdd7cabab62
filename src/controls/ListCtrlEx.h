#pragma once
// A report list whose cells can be edited in place and whose rows can be coloured. A cell
// registered as a combo cell opens a list of its choices under a left click and a free text
// editor under a right click; whatever the editor holds when it closes is written into the cell.
// Rows may have their own text and background colours (the others are black on white), and every
// cell shows its text as a tooltip.

#include "app/Colorref.h"
#include "controls/ComboBoxExt.h"
#include "controls/EditEx.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

// A combo cell: row and column (-1: every one) and its choices joined with "$".
struct SComboCell {
    int nItem = 0;
    int nSubItem = 0;
    QString strChoices;
};

struct SColoredRow {
    int nItem = 0;
    COLORREF crText = 0;
    COLORREF crBackground = 0;
};

class CListCtrlEx : public QTableWidget {
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    // Appends a combo cell; the first entry that matches a cell wins. Refused (false, nothing
    // added) without a choice.
    bool SetComboCell(int nItem, int nSubItem, const QStringList& choices);
    // The row's colours, replacing those it had; the list is drawn again at once.
    void SetRowColor(int nItem, COLORREF crText, COLORREF crBackground);
    // The cell last clicked, which an open editor belongs to.
    void GetEditCell(int* pItem, int* pSubItem) const;

    QString GetItemText(int nItem, int nSubItem) const;
    void SetItemText(int nItem, int nSubItem, const QString& text);
    // The editors' end: the text goes into the cell GetEditCell names.
    void WriteEditedCell(const QString& text);

    // The choices of the first combo cell entry that matches the cell; false when none does.
    bool FindComboCell(int nItem, int nSubItem, QString* choices) const;
    // The colours the row is drawn in: its entry's, else black on white.
    void RowColors(int nItem, COLORREF* crText, COLORREF* crBackground) const;
    // The cell under a point of the viewport: the tool id ((row << 10) | (column & 0x3FF)) + 1
    // and the cell's rectangle, clipped to the viewport; -1 when no cell is there.
    int OnToolHitTest(const QPoint& point, QRect* rect = nullptr) const;
    // The tooltip of a cell: its text, at most 79 characters.
    QString ToolTipText(int nItem, int nSubItem) const;

    // The editors open now (null when none was opened yet).
    CEditEx* GetEdit() const { return m_pEdit; }
    CComboBoxExt* GetCombo() const { return m_pCombo; }

    static QString JoinChoices(const QStringList& choices);
    // The "$"-separated choices, cut in the ANSI code page as the stored lists are; empty pieces
    // are left out.
    static QStringList SplitChoices(const QString& choices);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // An open editor writes its text before the cells move.
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ShowCellEdit(const QRect& rect);
    void ShowCellCombo(const QRect& rect, const QString& choices);
    void CommitEditors();
    // The cell's rectangle in the list's own coordinates; the whole row for column 0 when asked.
    QRect CellRect(int row, int column, bool wholeRowForFirst) const;

    int m_nEditItem = 0;
    int m_nEditSubItem = 0;
    // The editors delete themselves once they have written their cell.
    QPointer<CEditEx> m_pEdit;
    QPointer<CComboBoxExt> m_pCombo;
    QList<SColoredRow> m_arrColoredRows;
    QList<SComboCell> m_arrComboCells;
};
