#pragma once
// The program folder and the paths of its configuration files.

#include <QString>

namespace platform {

// The program folder, ending with "/": the executable's folder unless --home DIR or the
// environment variable TESSALY_HOME names another.
QString AppDir();
void SetAppDir(const QString& dir);

// A path written relative to the program folder (backslashes, forward slashes, doubled
// separators or one leading separator) made absolute below AppDir().
QString ResolvePath(const QString& relative);

}  // namespace platform
