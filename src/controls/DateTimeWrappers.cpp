/*
 * Builds the wrapper's content once: a second Create finds the picker and returns false before
 * changing anything.
 */
#include "controls/DateTimeWrappers.h"

#include <QVBoxLayout>

bool CDateTimePickerWrapper::Create(const QString&, const QString& windowName, unsigned style, const QRect& rect,
                                    QWidget* parent, int id, void*)
{
    if (m_picker)
        return false;
    setParent(parent);
    setGeometry(rect);
    setObjectName(windowName);
    setWindowTitle(windowName);
    m_id = id;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picker = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    m_picker->setCalendarPopup(true);
    layout->addWidget(m_picker);
    constexpr unsigned kVisible = 0x10000000u;  // the window style's "visible" bit
    // Changing the parent hides a widget, so visibility is set afterwards, from the style bit
    // alone.
    setVisible((style & kVisible) != 0);
    return true;
}
