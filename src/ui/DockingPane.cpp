/*
 * Adapts a dock widget so that docking works on the nearest QMainWindow above it. FrameWindow
 * climbs the parents afresh at each call, so the pane keeps no frame pointer that reparenting
 * could make stale. Qt's topLevelChanged is passed on as dockStateChanged, whether a drag or a
 * call such as FloatPane caused it.
 */
#include "ui/DockingPane.h"

#include <QLayout>
#include <QMainWindow>

CDockingPane::CDockingPane(const QString& caption, QWidget* parent) : QDockWidget(caption, parent)
{
    connect(this, &QDockWidget::topLevelChanged, this, &CDockingPane::OnTopLevelChanged);
}

void CDockingPane::SetDefaultSize(QSize size)
{
    m_sizeDefault = size;
    // The layout asks for sizeHint again only once it is told that the hint changed.
    updateGeometry();
}

QSize CDockingPane::sizeHint() const
{
    return m_sizeDefault.isValid() ? m_sizeDefault : QDockWidget::sizeHint();
}

void CDockingPane::EnableGripper(bool bEnable)
{
    if (m_bGripper == bEnable)
        return;
    m_bGripper = bEnable;
    if (bEnable) {
        // Qt gives the old title widget back without deleting it, so it is detached first and
        // deleted here; the QPointer then becomes null by itself.
        setTitleBarWidget(nullptr);
        delete m_pNoTitle;
    } else {
        // An empty title widget takes the title bar's place: nothing to drag or click.
        m_pNoTitle = new QWidget(this);
        m_pNoTitle->setFixedHeight(0);
        setTitleBarWidget(m_pNoTitle);
    }
}

void CDockingPane::EnableDocking(Qt::DockWidgetAreas areas)
{
    setAllowedAreas(areas);
}

bool CDockingPane::CanFloat() const
{
    return features().testFlag(QDockWidget::DockWidgetFloatable);
}

QMainWindow* CDockingPane::FrameWindow() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget))
            return frame;
    }
    return nullptr;
}

bool CDockingPane::DockToFrameWindow(Qt::DockWidgetArea area)
{
    QMainWindow* frame = FrameWindow();
    if (!frame || !isAreaAllowed(area))
        return false;
    if (isFloating())
        setFloating(false);
    // Leaving the floating state returns the pane to its previous side, which may not be the one
    // asked for. A pane already at the right side is not added again, so it keeps its place among
    // its neighbours.
    if (frame->dockWidgetArea(this) != area)
        frame->addDockWidget(area, this);
    return true;
}

bool CDockingPane::FloatPane(const QRect& rect)
{
    if (!CanFloat())
        return false;
    if (!isFloating())
        setFloating(true);
    // The default rect is invalid and leaves the position and size to Qt.
    if (rect.isValid())
        setGeometry(rect);
    return true;
}

bool CDockingPane::IsDocked() const
{
    const QMainWindow* frame = FrameWindow();
    return !isFloating() && frame && frame->dockWidgetArea(const_cast<CDockingPane*>(this)) != Qt::NoDockWidgetArea;
}

void CDockingPane::ShowControlBar(bool bShow, bool bDelay, bool bActivate)
{
    setVisible(bShow);
    if (bShow && bActivate) {
        raise();
        if (isFloating())
            activateWindow();
        setFocus();
    }
    if (!bDelay) {
        if (QMainWindow* frame = FrameWindow(); frame && frame->layout())
            frame->layout()->activate();
    }
}

void CDockingPane::OnTopLevelChanged(bool bFloating)
{
    // Only a pane of a frame is ever docked; the change is between docked and floating.
    if (FrameWindow())
        emit dockStateChanged(!bFloating);
}
