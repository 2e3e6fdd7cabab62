#pragma once
// The set-up of the fuzz targets over files others write: the daily log goes nowhere (damaged
// files are logged, and a log file per input would only fill the disk) and the files live in a
// scratch folder of their own, removed when the run ends.

#include "app/Log.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzfiles {

// The scratch folder made from pattern ("/tmp/fuzz-name-XXXXXX"); the run stops without one.
inline QString MakeScratchFolder(const char* pattern)
{
    *GetLogDir() = QStringLiteral("/dev/null");
    static QString folder;
    std::string name(pattern);
    const char* made = mkdtemp(name.data());
    if (!made) {
        std::fprintf(stderr, "%s: no temporary folder\n", pattern);
        std::abort();
    }
    folder = QString::fromLocal8Bit(made);
    std::atexit([] { QDir(folder).removeRecursively(); });
    return folder;
}

}  // namespace fuzzfiles
