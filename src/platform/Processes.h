#pragma once
// Whether a program runs on the machine, by the file name of the process's executable (the
// module base name). Processes of other users whose executable cannot be read do not count.

#include <QString>

namespace platform {

// 1 when the process runs an executable of exactly that file name (letter case counts).
int IsProcessRunning(qint64 processId, const QString& moduleName);
// 1 when some process does; 0 when none does or the process list cannot be read.
int FindProcessByName(const QString& moduleName);

// Where the process list is read (the /proc of the machine unless a test gives a folder of its
// own); an empty folder goes back to /proc.
void SetProcessFolder(const QString& folder);

}  // namespace platform
