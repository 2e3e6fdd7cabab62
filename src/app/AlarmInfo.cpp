/*
 * Shows a prompt with a fixed layout, fitted to its text when the dialog is initialised and then
 * moved to the middle of the primary screen.
 */
#include "app/AlarmInfo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

const tagPromptBoxLayout kAlarmInfoLayout = {
    "MS Shell Dlg", 8, QSize(215, 72), QPoint(20, 14), QRect(58, 18, 135, 23), QRect(55, 50, 50, 14), QRect(110, 50, 50, 14),
};

}  // namespace

CAlarmInfo::CAlarmInfo(QWidget* parent) : CPromptBox(kAlarmInfoLayout, parent) {}

void CAlarmInfo::OnInitDialog()
{
    // Sized for its text before it is centred.
    PlaceText(m_strText, ScreenArea());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Measured after PlaceText, with the window frame included; an outer width of 300 on a
        // 1920 wide screen at x 0 gives x 810.
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
}
