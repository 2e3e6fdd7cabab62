#include "ui/PopupMenu.h"

#include "ui/Menu.h"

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
    if (!chosen)
        return 0;
    // The items of native menus keep their item data for their owner; their command is the id.
    if (const unsigned id = GetMenuActionID(chosen); id != kNoMenuItem)
        return static_cast<int>(id);
    return chosen->data().toInt();
}

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    PopupMenuHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
