#pragma once
// The library's records of one controller: the six matrix records and the four screen groups'
// link records, in a file of ours in the controller's folder (DeviceExRecordsFile.h), written
// atomically. A damaged file gives no records and is never written over.

#include "devices/deviceex/DeviceExRecordsFile.h"

#include <QString>

#include <functional>

namespace deviceex {

// Controllers/<n>/Config/DeviceEx.dat below the program folder.
QString RecordsPath(int controller);
// A fresh set: matrix ids 1..6 not in use, screen groups with default links.
Records FreshRecords();
// The records of the controller (a fresh set when it has no file); false when the file is
// damaged or unreadable.
bool ReadRecords(int controller, Records* records);

// Reads the bound controller's records, lets change() alter them and, when it returns true,
// writes them back; all under one lock, so that calls of any thread see whole records. False
// when the file is damaged, change() refused or the write failed.
bool UpdateRecords(const std::function<bool(Records&)>& change);
// Reads the bound controller's records under the same lock.
bool LoadRecords(Records* records);

}  // namespace deviceex
