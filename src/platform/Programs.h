#pragma once
// Outside programs the operator starts from the client. A program is started by its absolute
// path with a list of arguments, never through a shell, and runs on its own; the client does not
// wait for it.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Starts the program; false when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments);

// Replaces how programs start (empty: QProcess again) and gives the starter replaced.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
ProgramStarter SetProgramStarter(ProgramStarter starter);

}  // namespace platform
