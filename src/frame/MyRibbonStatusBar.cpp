/*
 * Swallows right clicks and context menu requests on the status bar and the widgets inside it.
 * WatchTree installs the bar as event filter on a widget and its descendants, and a ChildAdded
 * event extends that to newcomers.
 */
#include "frame/MyRibbonStatusBar.h"

#include <QChildEvent>
#include <QMouseEvent>

CMyRibbonStatusBar::CMyRibbonStatusBar(QWidget* parent) : CRibbonStatusBar(parent)
{
    WatchTree(this);
}

void CMyRibbonStatusBar::WatchTree(QObject* object)
{
    // Children that are not widgets get no mouse events, so their subtrees are skipped.
    if (!object->isWidgetType())
        return;
    // Taking the filter off first keeps one registration when a widget is visited twice.
    object->removeEventFilter(this);
    object->installEventFilter(this);
    for (QObject* child : object->children())
        WatchTree(child);
}

bool CMyRibbonStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Elements arrive after the bar exists, and their own parts after them.
        WatchTree(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
        break;
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    return CRibbonStatusBar::eventFilter(watched, event);
}
