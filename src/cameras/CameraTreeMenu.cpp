/*
 * Builds a menu from command numbers and connects nothing, so the caller identifies the chosen
 * action by its data.
 */
#include "cameras/CameraTreeMenu.h"

#include <QAction>
#include <QMenu>

std::unique_ptr<QMenu> BuildCommandMenu(QWidget* parent, const std::vector<uint>& commands,
                                        const std::function<QString(uint)>& text)
{
    if (commands.empty())
        return nullptr;
    // Release the menu before its parent is destroyed; both own it.
    auto menu = std::make_unique<QMenu>(parent);
    for (const uint command : commands)
        menu->addAction(text(command))->setData(command);
    return menu;
}
