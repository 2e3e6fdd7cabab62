#pragma once
// Holds a widget's updates while it is changed in many steps; it repaints once, at the end.

#include <QWidget>

class CNoUpdates {
public:
    explicit CNoUpdates(QWidget* widget) : m_widget(widget), m_bWasEnabled(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~CNoUpdates() { m_widget->setUpdatesEnabled(m_bWasEnabled); }
    CNoUpdates(const CNoUpdates&) = delete;
    CNoUpdates& operator=(const CNoUpdates&) = delete;

private:
    QWidget* m_widget;
    bool m_bWasEnabled;
};
