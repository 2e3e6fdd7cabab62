#pragma once
// What the operator is told when a name typed into a dialog is refused by the store that keeps
// it, because no file it writes would give the name back as typed (app/XmlStorePrinter.h), or
// because its file holds a document of another root, which is kept as it is. The
// dialog that took the name shows it and stays open, so the operator can type another; nothing
// of the store changed.

#include "app/XmlStorePrinter.h"

#include <QString>

// The refusal in the interface language; empty for XmlStoreValueFault::None.
QString StoreValueRefusalText(XmlStoreValueFault fault);
