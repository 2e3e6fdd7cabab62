#pragma once
// Keys by their Windows virtual-key code, the number stored files keep them as (the hot-key file,
// the scene files), with the same key as Qt names it (what a key-entry control reads) and as X11
// names it (what a key grab asks the X server for). One table holds all three, so a key read from
// a file, typed by the operator and grabbed on the desktop is one key.

#include <QtGlobal>

namespace platform {

// Qt's key (Qt::Key) of the virtual key; 0 for a code no key has here. The numeric keypad's keys
// give the same Qt key as their main-keyboard twins (Qt tells them apart by a modifier flag).
int VirtualKeyToQtKey(int vk);
// The virtual key of a Qt key; keypad: the key came with Qt::KeypadModifier. 0 when none.
int QtKeyToVirtualKey(int qtKey, bool keypad);
// True for the codes of the numeric keypad (0x60..0x6F).
bool IsKeypadVirtualKey(int vk);

// The X11 key symbol of the virtual key (letters in lower case, as the keyboard map lists them);
// 0 when none.
quint32 VirtualKeyToKeysym(int vk);
// The virtual key of an X11 key symbol (either case of a letter); 0 when none.
int KeysymToVirtualKey(quint32 keysym);

}  // namespace platform
