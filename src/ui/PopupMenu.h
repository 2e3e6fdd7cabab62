#pragma once
// Context menus: the program opens each one through TrackPopupMenu, so that tests can choose an
// entry (or none) without a window, as the prompt service lets them answer prompts. Entries carry
// their command in the action's data; the items of native menus (ui/Menu.h) carry it as their id.

#include <QPoint>

#include <functional>

class QMenu;

// Opens the menu at the screen point and gives the command of the entry chosen; 0 for none.
int TrackPopupMenu(QMenu& menu, const QPoint& global);

// Replaces how menus open (null: QMenu::exec again) and gives the handler replaced.
using PopupMenuHandler = std::function<int(QMenu& menu, const QPoint& global)>;
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);
