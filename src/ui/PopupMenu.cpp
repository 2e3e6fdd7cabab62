#include "ui/PopupMenu.h"

#include <QMenu>

namespace {

PopupMenuHandler& Handler()
{
    static PopupMenuHandler handler;
    return handler;
}

}  // namespace

int TrackPopupMenu(QMenu& menu, const QPoint& global)
{
    if (const PopupMenuHandler& handler = Handler())
        return handler(menu, global);
    const QAction* chosen = menu.exec(global);
    return chosen ? chosen->data().toInt() : 0;
}

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    PopupMenuHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
