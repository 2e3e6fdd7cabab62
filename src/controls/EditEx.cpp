/*
 * Hands the editor's text to its parent list exactly once, then hides and schedules deletion.
 */
#include "controls/EditEx.h"

#include "controls/ListCtrlEx.h"

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent)
{
}

void CEditEx::Commit()
{
    if (m_bCommitted)
        return;
    // Set before hide(), which can take the focus away and come back here through focusOutEvent.
    m_bCommitted = true;
    if (auto* list = qobject_cast<CListCtrlEx*>(parentWidget()))
        list->WriteEditedCell(text());
    hide();
    deleteLater();
}

void CEditEx::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Commit();
}
