// Folder copies of the configuration export: whole trees, each file keeping its permission bits
// so that a file only its owner may read (logins) is not opened to others by its copy.
#include "app/FolderCopy.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

bool MakeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir();
    return QDir().mkdir(path);
}

void CopyOneFile(const QString& from, const QString& to)
{
    // QFile::copy never replaces; the copy starts owner-only and only then takes the source's bits.
    if (QFileInfo(to).isFile() || QFileInfo(to).isSymLink())
        QFile::remove(to);
    if (QFile::copy(from, to))
        QFile::setPermissions(to, QFile::permissions(from));
}

// Copies the entries of from into to. guard is the copy's target folder itself: a target chosen
// inside the source would otherwise be copied into itself without end.
void CopyEntries(const QString& from, const QString& to, const QString& guard)
{
    const QFileInfoList entries = QDir(from).entryInfoList(kEveryEntry, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString dest = to + QLatin1Char('/') + entry.fileName();
        if (!entry.isDir()) {
            CopyOneFile(entry.filePath(), dest);
            continue;
        }
        // A linked folder may lead back up the tree.
        if (entry.isSymLink() || entry.canonicalFilePath() == guard || !MakeFolder(dest))
            continue;
        CopyEntries(entry.filePath(), dest, guard);
        QFile::setPermissions(dest, entry.permissions());
    }
}

int CopyTree(const QString& source, const QString& target, int clearTarget)
{
    const QString from = platform::NativePath(source);
    const QString to = platform::NativePath(target);
    if (!QFileInfo(from).isDir())
        return 0;
    const bool existed = QFileInfo(to).isDir();
    if (!MakeFolder(to))
        return 0;
    if (existed && clearTarget) {
        for (const QFileInfo& file : QDir(to).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(file.filePath());
    }
    CopyEntries(from, to, QFileInfo(to).canonicalFilePath());
    return 1;
}

}  // namespace

int CopyFolder(const QString& source, const QString& target, int overwrite)
{
    return CopyTree(source, target, overwrite);
}

int CopyFolderReplace(const QString& source, const QString& target, int clearTarget)
{
    return CopyTree(source, target, clearTarget);
}
