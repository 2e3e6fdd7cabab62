#pragma once
// The daily log: one text file a day in the program's Log folder, appended to by any thread.

#include <QString>
#include <ctime>

// The one process-wide log folder (set at start-up to the program folder + "Log").
QString* GetLogDir();
// Stores the folder and creates it; TRUE when it exists afterwards.
int SetLogDir(const QString& path);

// Appends "\n[HH:MM:SS]:" and the printf-formatted text (UTF-8, no newline added) to
// <dir>/YYYY_MM_DD.log, written in UTF-8. nFlag changes nothing.
// Returns 0 when written, -1 when the file could not be opened.
int WriteLog(QString* pDir, int nFlag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// The clock the log reads its date and time from (tests fake midnight); nullptr restores time().
using LogClock = std::time_t (*)();
void SetLogClock(LogClock clock);
