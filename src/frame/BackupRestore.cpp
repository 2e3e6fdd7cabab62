#include "frame/BackupRestore.h"

#include "app/StoreList.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// Configuration, scene, log and picture files: what the program itself keeps in the restored
// folders.
const char* const kDataSuffixes[] = {"ini", "txt", "xml", "scd", "map", "dat", "log",
                                     "bmp", "png", "jpg", "jpeg", "gif"};

QString Trimmed(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/'))))
        p.chop(1);
    return p;
}

// The entry of the folder named like `name` whatever the letter case (the one written that way
// first); `name` itself when there is none.
QString EntryName(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    const QStringList entries = QDir(folder).entryList(kEveryEntry, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

bool MakeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isSymLink())
        return info.isDir();
    return !info.exists() && QDir().mkdir(path);
}

bool RemoveFile(const QString& path)
{
    return QFile::remove(path) || (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path));
}

// A copy of a backup file is data: it never keeps an execute bit.
bool CopyDataFile(const QString& from, const QString& to)
{
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) {
        if (!QFile::remove(to))
            return false;
    }
    if (!QFile::copy(from, to))
        return false;
    const QFileDevice::Permissions noExecute = ~(QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                                 QFileDevice::ExeOther);
    return QFile::setPermissions(to, QFile::permissions(from) & noExecute);
}

// A real folder, not a link to one: what the copy of a backup descends into (CopyTree).
bool IsRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// The files CopyTree's clear removes from a folder: the same entries of the program's folder
// need no copy, as the backup's copy removes them from the staged one at once.
constexpr QDir::Filters kClearedEntries = QDir::Files | QDir::Hidden | QDir::System;

// The program's own folder copied as it is, links as links, where the backup's copy follows it:
// `backup` is the backup's folder of the same name (empty when it has none). Only what that
// copy keeps is copied: in a folder the backup also holds (by the same name) the files go, so
// that the restore's own file work, which the operator waits for, is the backup's files once.
bool CopyAsIs(const QString& from, const QString& to, const QString& backup)
{
    if (!QDir().mkdir(to))
        return false;
    QFile::setPermissions(to, QFile::permissions(from));
    const bool cleared = !backup.isEmpty() && IsRealFolder(backup);
    QStringList skipped;
    if (cleared)
        skipped = QDir(from).entryList(kClearedEntries);
    for (const QFileInfo& entry : QDir(from).entryInfoList(kEveryEntry, QDir::Name)) {
        if (cleared && skipped.contains(entry.fileName()))
            continue;
        const QString dest = to + QLatin1Char('/') + entry.fileName();
        bool ok = true;
        if (entry.isSymLink())
            ok = QFile::link(entry.symLinkTarget(), dest);
        else if (entry.isDir())
            ok = CopyAsIs(entry.filePath(), dest,
                          cleared ? backup + QLatin1Char('/') + entry.fileName() : QString());
        else
            ok = QFile::copy(entry.filePath(), dest) && QFile::setPermissions(dest, entry.permissions());
        if (!ok)
            return false;
    }
    return true;
}

// Removes the scene files of a layout folder, as the scene store's DeleteAllFiles does.
bool DeleteSceneFiles(const QString& folder)
{
    bool ok = true;
    QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.scd"), QStringLiteral("current.txt")},
                                                   QDir::Files | QDir::Hidden | QDir::System)) {
        ok = QFile::remove(file.filePath()) && ok;
    }
    return ok;
}

// The program's own log (app/Log.h) is only ever added to: the files the backup's log folder holds
// and the program's lacks, data files only, are copied below `stage` (the same relative paths),
// to be moved in once the other folders are swapped. Nothing of the program's log is read for it.
bool StageMissingLogFiles(const QString& from, const QString& program, const QString& stage)
{
    if (!QDir().mkdir(stage))
        return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(kEveryEntry, QDir::Name)) {
        if (entry.isSymLink())
            continue;
        const QString name = EntryName(program, entry.fileName());
        const QString mine = program + QLatin1Char('/') + name;
        const QString next = stage + QLatin1Char('/') + name;
        if (entry.isDir()) {
            if (QFileInfo(mine).isSymLink() || (QFileInfo::exists(mine) && !QFileInfo(mine).isDir()))
                continue;
            if (!StageMissingLogFiles(entry.filePath(), mine, next))
                return false;
        } else if (CBackupRestore::IsRestoredFile(entry.fileName()) && !QFileInfo::exists(mine) &&
                   !QFileInfo(mine).isSymLink()) {
            if (!CopyDataFile(entry.filePath(), next))
                return false;
        }
    }
    return true;
}

// Moves the staged files into the program's log folder, each only where the program still has no
// file of that name: a line the program wrote meanwhile, even into a day the backup also holds, is
// never replaced.
void AddStagedLogFiles(const QString& stage, const QString& program)
{
    if (!MakeFolder(program))
        return;
    for (const QFileInfo& entry : QDir(stage).entryInfoList(kEveryEntry, QDir::Name)) {
        const QString mine = program + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            AddStagedLogFiles(entry.filePath(), mine);
        else
            QFile::rename(entry.filePath(), mine);  // refuses a name that exists
    }
}

// The program's own logs in a restored folder (the list of files' logs: the alarm service's log of
// peers' calls among them) are only ever added to, as the log folder is: the program's copy takes
// the place of the backup's in the staged folder, so that nothing the program wrote since the
// backup is lost. `relative` is the folder's path in the program folder.
bool KeepProgramLogs(const QString& current, const QString& staged, const QString& relative)
{
    for (const QFileInfo& entry : QDir(current).entryInfoList(kEveryEntry, QDir::Name)) {
        if (entry.isSymLink())
            continue;
        const QString name = EntryName(staged, entry.fileName());
        const QString path = relative + QLatin1Char('/') + entry.fileName();
        const QString next = staged + QLatin1Char('/') + name;
        if (entry.isDir()) {
            if (IsRealFolder(next) && !KeepProgramLogs(entry.filePath(), next, path))
                return false;
        } else if (IsProgramLogFile(path) && !CopyDataFile(entry.filePath(), next)) {
            return false;
        }
    }
    return true;
}

}  // namespace

const QString& CBackupRestore::LogFolder()
{
    static const QString folder = QStringLiteral("Log");
    return folder;
}

const QStringList& CBackupRestore::Folders()
{
    static const QStringList folders = {
        QStringLiteral("pictures"),   LogFolder(),                   QStringLiteral("Languages"),
        QStringLiteral("info"),       QStringLiteral("ImportFile"),   QStringLiteral("camera_scene"),
        QStringLiteral("Controllers"),
    };
    return folders;
}

bool CBackupRestore::IsRestoredFile(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (const char* known : kDataSuffixes) {
        if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CBackupRestore::PathExists(const QString& path)
{
    const QString trimmed = Trimmed(path);
    return !trimmed.isEmpty() && QFileInfo::exists(platform::NativePath(trimmed));
}

QString CBackupRestore::WithTrailingBackslash(const QString& path)
{
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('\\');
}

bool CBackupRestore::DeleteFolderContents(const QString& folder)
{
    const QString dir = platform::NativePath(Trimmed(folder));
    bool ok = true;
    for (const QFileInfo& entry : QDir(dir).entryInfoList(kEveryEntry)) {
        if (entry.isDir() && !entry.isSymLink())
            ok = DeleteFolderContents(entry.filePath()) && QDir().rmdir(entry.filePath()) && ok;
        else
            ok = RemoveFile(entry.filePath()) && ok;
    }
    return ok;
}

bool CBackupRestore::CopyTree(const QString& source, const QString& target, bool clear, bool onlyData, int* skipped)
{
    const QString from = platform::NativePath(Trimmed(source));
    const QString to = platform::NativePath(Trimmed(target));
    const QFileInfo fromInfo(from);
    if (!fromInfo.isDir() || fromInfo.isSymLink())
        return true;  // nothing to copy
    const bool existed = QFileInfo(to).isDir();
    if (!MakeFolder(to))
        return false;
    bool ok = true;
    if (existed && clear) {
        for (const QFileInfo& file : QDir(to).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            ok = RemoveFile(file.filePath()) && ok;
    }
    for (const QFileInfo& entry : QDir(from).entryInfoList(kEveryEntry, QDir::Name)) {
        // A linked entry may lead anywhere on the machine: a backup holds none of its own.
        if (entry.isSymLink()) {
            if (skipped)
                ++*skipped;
            continue;
        }
        const QString dest = to + QLatin1Char('/') + EntryName(to, entry.fileName());
        if (entry.isDir()) {
            ok = CopyTree(entry.filePath(), dest, true, onlyData, skipped) && ok;
        } else if (!onlyData || IsRestoredFile(entry.fileName())) {
            ok = CopyDataFile(entry.filePath(), dest) && ok;
        } else if (skipped) {
            ++*skipped;
        }
    }
    return ok;
}

bool CBackupRestore::IsValidBackup(const QString& backup, bool bNeedLayouts)
{
    const QString base = WithTrailingBackslash(backup);
    const QString controllers = platform::NativePath(base + QStringLiteral("Controllers"));
    if (!QFileInfo(controllers).isDir())
        return false;
    return !bNeedLayouts || QFileInfo(platform::NativePath(base + QStringLiteral("Controllers\\1\\Layouts"))).isDir();
}

CBackupRestore::Result CBackupRestore::Restore(const QString& programFolder, const QString& backup,
                                               const tagOptions& options)
{
    if (!IsValidBackup(backup, options.bNeedLayouts))
        return Result::Invalid;
    const QString program = platform::NativePath(Trimmed(programFolder));
    const QString base = WithTrailingBackslash(backup);

    // Beside the program's folders, so that the swap is a rename within one file system.
    QTemporaryDir staging(program + QStringLiteral("/.restore-XXXXXX"));
    QTemporaryDir previous(program + QStringLiteral("/.replaced-XXXXXX"));
    if (!staging.isValid() || !previous.isValid())
        return Result::Failed;

    struct Staged {
        QString name;  // as the program folder spells it
        bool existed = false;
    };
    std::vector<Staged> staged;
    QString logFolder;  // the program's log folder when the backup holds one
    for (const QString& folder : Folders()) {
        const QString from = platform::NativePath(base + folder);
        if (!QFileInfo(from).isDir())
            continue;
        Staged entry{EntryName(program, folder), false};
        if (folder == LogFolder()) {
            // Written while the restore runs, by any thread: it stays where it is, and only
            // what it lacks is added.
            logFolder = program + QLatin1Char('/') + entry.name;
            const QFileInfo mine(logFolder);
            if (mine.isSymLink() || (mine.exists() && !mine.isDir()))
                continue;
            if (!StageMissingLogFiles(from, logFolder, staging.path() + QStringLiteral("/.log")))
                return Result::Failed;
            continue;
        }
        const QString current = program + QLatin1Char('/') + entry.name;
        const QString next = staging.path() + QLatin1Char('/') + entry.name;
        entry.existed = QFileInfo(current).isDir() && !QFileInfo(current).isSymLink();
        if (entry.existed ? !CopyAsIs(current, next, from) : !QDir().mkdir(next))
            return Result::Failed;
        if (folder == QLatin1String("Controllers")) {
            for (int k = 1; k <= 4; ++k) {
                const QString layouts = next + QStringLiteral("/%1/Layouts").arg(k);
                if (QFileInfo(platform::NativePath(layouts)).isDir() && !DeleteFolderContents(layouts))
                    return Result::Failed;
            }
            const QString scenes = platform::NativePath(next + QStringLiteral("/%1/Layouts").arg(options.nSceneController));
            if (options.nSceneController > 0 && QFileInfo(scenes).isDir() && !DeleteSceneFiles(scenes))
                return Result::Failed;
        }
        if (!CopyTree(from, next, true, true))
            return Result::Failed;
        staged.push_back(entry);
    }

    // The program's logs as the program has them now, the last step before the swap.
    for (const Staged& entry : staged) {
        if (entry.existed && !KeepProgramLogs(program + QLatin1Char('/') + entry.name,
                                              staging.path() + QLatin1Char('/') + entry.name, entry.name))
            return Result::Failed;
    }

    // The swap: each folder of the program moves aside and its staged copy takes its place. A
    // rename that fails puts back what was moved so far.
    std::vector<std::pair<QString, QString>> done;  // (from, to) in the order made
    const auto undo = [&done] {
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            QDir().rename(it->second, it->first);
    };
    for (const Staged& entry : staged) {
        const QString current = program + QLatin1Char('/') + entry.name;
        const QString aside = previous.path() + QLatin1Char('/') + entry.name;
        const QString next = staging.path() + QLatin1Char('/') + entry.name;
        if (entry.existed) {
            if (!QDir().rename(current, aside)) {
                undo();
                return Result::Failed;
            }
            done.emplace_back(current, aside);
        }
        if (!QDir().rename(next, current)) {
            undo();
            return Result::Failed;
        }
        done.emplace_back(next, current);
    }
    if (!logFolder.isEmpty() && QFileInfo(staging.path() + QStringLiteral("/.log")).isDir())
        AddStagedLogFiles(staging.path() + QStringLiteral("/.log"), logFolder);
    return Result::Done;
}
