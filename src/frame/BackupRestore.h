#pragma once
// Restores the program folder's configuration folders from a backup folder (one the
// configuration export wrote, or a copy of a program folder).
//
// Only the folders below are restored, and of their files only data (configuration, scene,
// log and picture files): a backup never brings programs, libraries or scripts into the program
// folder, and nothing outside these folders changes. Each folder present in the backup replaces,
// in every sub-folder it holds, the files lying directly in the program's sub-folder of the same
// name; sub-folders and their files that the backup lacks stay. The layout folders of
// controllers 1..4 are emptied first, so that scenes absent from the backup go.
//
// The program's own log folder is the exception: the program writes it at any time, so nothing
// in it is removed or replaced. The backup's files that it lacks (a day only the backup logged)
// are added after the swap; a day both hold keeps the program's file as it is, the backup's
// lines of that day left out. Every other log the program writes (the program's list of files
// names each) is kept the same way in whichever folder it lies: the program's copy stays, the
// backup's taken only where the program has none.
//
// The restore is all or nothing: the new folders are built beside the program's in a staging
// folder (the program's folder copied, then the backup laid over it), and only when every copy
// succeeded are they swapped in by renames; otherwise the staging folder is removed and the
// program folder stays as it was. QtCore and the program's list of files only.

#include <QString>
#include <QStringList>

class CBackupRestore {
public:
    enum class Result {
        Done,     // every folder of the backup restored
        Invalid,  // the folder is no backup (it lacks Controllers): nothing changed
        Failed,   // a copy or a swap failed: nothing changed
    };

    // The folders restored, in order.
    static const QStringList& Folders();
    // The one of them that holds the program's daily log (only added to).
    static const QString& LogFolder();

    struct tagOptions {
        // A controller whose layout folder also loses its scene files (*.scd and current.txt)
        // before the backup's are copied in; 0 none.
        int nSceneController = 0;
        // Requires "Controllers/1/Layouts" in the backup, not only "Controllers".
        bool bNeedLayouts = false;
    };

    // Whether the folder holds what a restore needs.
    static bool IsValidBackup(const QString& backup, bool bNeedLayouts);
    // programFolder and backup may be written the Windows way.
    static Result Restore(const QString& programFolder, const QString& backup, const tagOptions& options);
    static Result Restore(const QString& programFolder, const QString& backup)
    {
        return Restore(programFolder, backup, tagOptions());
    }

    // Whether a file of the backup is taken: known data files only, by their suffix.
    static bool IsRestoredFile(const QString& fileName);

    // ---- Folder operations ----

    // Trailing separators removed; true when a file or folder of that name exists.
    static bool PathExists(const QString& path);
    // Deletes every file below the folder and removes every sub-folder below it; the folder
    // itself stays. False when something could not be deleted.
    static bool DeleteFolderContents(const QString& folder);
    // Copies source into target recursively (target created when missing). With clear set, the
    // files lying directly in target are deleted first; sub-folders the recursion enters are
    // cleared the same way. Linked files and folders are not followed. With onlyData set only
    // the files IsRestoredFile takes are copied (the others are counted in *skipped). False when
    // a folder could not be made or a file not deleted or copied.
    static bool CopyTree(const QString& source, const QString& target, bool clear, bool onlyData,
                         int* skipped = nullptr);
    // The path with one backslash appended when it does not end in a separator.
    static QString WithTrailingBackslash(const QString& path);
};
