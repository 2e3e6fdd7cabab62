#pragma once
// The virtual wall's right-button menu: the inputs a screen protocol switches its screens to,
// and the command bytes each menu command sends under each protocol.

#include <QString>

#include <vector>

namespace display {

struct tagScreenMenuItem {
    QString strLabel;
    unsigned nCommand = 0;
};

// The protocol's items in menu order; empty for a protocol without screen input commands (4, 5
// and every id above 9 or below 1), which then shows no menu at all.
std::vector<tagScreenMenuItem> ScreenInputMenuItems(int protocol);

// The bytes a, b and value the command sends under the protocol. False for a command the
// protocol's menu shows but that has no command of its own (protocol 2's "RGB/VGA2" and "VGA",
// protocol 3's "RGB"), and for a command the protocol does not offer: those send nothing.
bool ScreenInputCommand(unsigned command, int protocol, int* a, int* b, int* value);

}  // namespace display
