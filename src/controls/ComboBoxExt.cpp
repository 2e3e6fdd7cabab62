#include "controls/ComboBoxExt.h"

#include "controls/ListCtrlEx.h"

#include <QFocusEvent>

CComboBoxExt::CComboBoxExt(QWidget* parent) : QComboBox(parent)
{
    // Only the operator's pick ends the edit; filling the box and presetting it do not.
    connect(this, qOverload<int>(&QComboBox::activated), this, &CComboBoxExt::Commit);
}

void CComboBoxExt::Commit()
{
    if (auto* list = qobject_cast<CListCtrlEx*>(parentWidget()))
        list->WriteEditedCell(currentText());
    // Hiding takes the focus away, which writes the cell once more; the box goes only once.
    if (isVisible()) {
        hide();
        deleteLater();
    }
}

void CComboBoxExt::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The open drop-down takes the focus from the box; that is no end of the edit.
    if (event->reason() != Qt::PopupFocusReason)
        Commit();
}
