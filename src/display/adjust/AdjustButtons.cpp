/*
 * Finds a dialog's buttons at any depth, once, and routes their clicks to one handler; buttons
 * created later are not connected.
 */
#include "display/adjust/AdjustButtons.h"

#include "app/ControlId.h"

#include <QAbstractButton>
#include <QWidget>

void ConnectButtonIds(QWidget* dialog, std::function<void(int id)> clicked)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const int id = GetDlgCtrlID(button);
        if (id <= 2)
            continue;
        QObject::connect(button, &QAbstractButton::clicked, dialog, [clicked, id] { clicked(id); });
    }
}
