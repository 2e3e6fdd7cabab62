#pragma once
// The program folder and the paths of its files.
//
// Paths are built the Windows way throughout the program: the program folder, then a relative
// path written with backslashes ("Controllers\\Config\\setting.ini"), sometimes with forward
// slashes, doubled separators or one leading backslash. Every file access goes through
// NativePath(), which turns such a path into the Linux path of the file. Paths stay QString and
// reach the file system in its own encoding (UTF-8); they are never narrowed to the ANSI code page.

#include <QString>
#include <QStringList>

namespace platform {

// The program folder, ending with "/": the folder named by --home DIR (InitAppDir), else by the
// environment variable TESSALY_HOME, else the executable's folder.
QString AppDir();
void SetAppDir(const QString& dir);

// Chooses the program folder from the command line ("--home DIR" or "--home=DIR"), then
// TESSALY_HOME, then the executable's folder. Returns false, with a message for the operator in
// *error, when --home lacks its folder or names no existing folder; the program folder is then
// taken from the next source.
bool InitAppDir(const QStringList& arguments, QString* error = nullptr);

// The path in canonical text form, without looking at the disk: backslashes become "/", doubled
// separators and "." components go, ".." is applied; a path that does not start with "/" (or that
// starts with a backslash) is taken relative to AppDir().
QString NormalisePath(const QString& path);

// NormalisePath(), then every component that does not exist as written is looked up in its folder
// without regard to letter case (trees copied from Windows differ in case: "controllers" for
// "Controllers"). Components found nowhere are kept as written, so a file can be created there.
QString NativePath(const QString& path);

// A path relative to the program folder (any leading separators ignored) as NativePath() finds it.
QString ResolvePath(const QString& relative);

}  // namespace platform
