// The wall view's context menus: opened on the right button's release, their commands sent to
// the view's own command map.
#include "wall/view/ExampleView.h"

#include "ui/CommandRouter.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuContext.h"

#include <QContextMenuEvent>
#include <QMenu>

void CExampleView::contextMenuEvent(QContextMenuEvent* event)
{
    // Platforms ask for a context menu at the press or at the release; the view opens its own
    // after the release, once OnRButtonUp has run. The keyboard's menu key still opens one.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        OnContextMenu(this, {event->globalPos().x(), event->globalPos().y()});
}

void CExampleView::OnContextMenu(QWidget*, const CPoint&)
{
    // The message's point may be stale or a keyboard's; the cursor is where the operator looks.
    const QPoint global = CursorGlobalPos();
    std::unique_ptr<QMenu> built = CWallContextMenus(*this, *m_menus).MenuAt(ViewPointFromGlobal(global));
    if (!built)
        return;
    QMenu* menu = built.release();
    menu->setParent(this, menu->windowFlags());
    // Nothing of a menu survives its showing; deleted later, as its command is still on its way.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // What the menu was opened on stays as it is while it shows and until its command has run
    // (a dialog of it included): the menu holds it until it is gone, its command until it returns.
    const std::shared_ptr<void> hold = HoldForOperator();
    // Queued, so that the command runs after this handler, as a command of a closed menu does.
    connect(menu, &QMenu::triggered, this, [this, hold](QAction* action) {
        const uint id = action->data().toUInt();
        QMetaObject::invokeMethod(
            this, [this, id, hold] { m_viewCommands->SendCommand(id); }, Qt::QueuedConnection);
    });
    menu->popup(global);
}

void CExampleView::SetMenuContext(IWallMenuContext* context)
{
    m_menus = context ? context : m_defaults.menus.get();
}

QPoint CExampleView::CursorGlobalPos() const
{
    return m_cursorSource ? m_cursorSource() : QCursor::pos();
}

int CExampleView::CountSelectedScreens(int panel, int* out) const
{
    if (out)
        *out = 1;
    if (!CWallPanels::IsPanel(panel))
        return 0;
    int count = 0;
    for (const tagDisplayScreen& screen : m_layout.displayScreens[panel]) {
        if (screen.bSelected || screen.bSelected2)
            ++count;
    }
    return count;
}

bool CExampleView::FindScreenStatus(int panel, int screen, tagScreenStatus& out) const
{
    tagScreenStatus status;
    for (int index = 0; m_context->ScreenStatus(panel, index, status); ++index) {
        if (status.nScreen == screen) {
            out = status;
            return true;
        }
    }
    return false;
}
