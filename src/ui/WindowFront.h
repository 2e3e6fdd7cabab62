#pragma once

class QWidget;

// Brings a top-level window of the program to the front, and the program's own dialogs, tool
// windows and menus that are open back over it: without a window manager (or with one that does
// not keep them over their owner) nothing else would, and the operator's dialog would be hidden
// under the window while it still has the keyboard and its buttons' clicks land on the window.
// The keyboard goes to the window, or stays with the modal dialog or the menu that holds it.
void BringToFrontUnderOwnDialogs(QWidget* window);
