#pragma once
// The right-click menus of the camera trees: one action a command, in the order given.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QWidget;

// A menu under parent with an action for each command, showing text(command) and carrying the
// command as its data; null when there are no commands.
std::unique_ptr<QMenu> BuildCommandMenu(QWidget* parent, const std::vector<uint>& commands,
                                        const std::function<QString(uint)>& text);
