/*
 * Starts programs through one replaceable function shared by the whole process: StartProgram asks
 * the starter in Starter() and falls back to QProcess when that is empty; SetProgramStarter swaps
 * it.
 */
#include "platform/Programs.h"

#include <QProcess>

namespace platform {

namespace {

ProgramStarter& Starter()
{
    static ProgramStarter starter;
    return starter;
}

}  // namespace

bool StartProgram(const QString& program, const QStringList& arguments)
{
    if (const ProgramStarter& starter = Starter())
        return starter(program, arguments);
    return QProcess::startDetached(program, arguments);
}

ProgramStarter SetProgramStarter(ProgramStarter starter)
{
    ProgramStarter previous = std::move(Starter());
    Starter() = std::move(starter);
    return previous;
}

}  // namespace platform
