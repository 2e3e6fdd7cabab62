/*
 * Finds out whether a program runs by reading the "exe" links under the process folder.
 * FindProcessByName goes through the numbered folders there and asks IsProcessRunning about each,
 * stopping at the first match.
 */
#include "platform/Processes.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString& ProcessFolder()
{
    static QString folder;
    return folder;
}

QString Folder()
{
    return ProcessFolder().isEmpty() ? QStringLiteral("/proc") : ProcessFolder();
}

}  // namespace

void SetProcessFolder(const QString& folder)
{
    ProcessFolder() = folder;
}

int IsProcessRunning(qint64 processId, const QString& moduleName)
{
    // The executable's link names the module; it cannot be read for another user's process.
    const QString target = QFileInfo(QStringLiteral("%1/%2/exe").arg(Folder()).arg(processId)).symLinkTarget();
    // Without this text an unreadable link would give an empty name, which an empty moduleName
    // would match.
    const QString baseName = target.isEmpty() ? QStringLiteral("<unknown>") : QFileInfo(target).fileName();
    return baseName == moduleName ? 1 : 0;
}

int FindProcessByName(const QString& moduleName)
{
    const QDir folder(Folder());
    if (!folder.exists())
        return 0;
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 id = entry.toLongLong(&numeric);
        // Folders that are not process ids, such as "sys", fail the conversion.
        if (numeric && IsProcessRunning(id, moduleName))
            return 1;
    }
    return 0;
}

}  // namespace platform
