#pragma once
// Whole-file reads and atomic whole-file writes for the configuration files (INI and XML alike).
//
// A write goes to a temporary file in the target's folder, which is flushed to the disk and then
// renamed over the target, and the folder is flushed after the rename: a crash, a power loss or
// a failed write leaves either the old or the new file, never a mixture, and a save reported done
// stays done. Paths go through NativePath(), so they may be written the Windows way.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Files larger than this are refused by ReadFileBytes: no configuration file comes near it, and
// a huge file put in a configuration file's place must not take the program's memory.
constexpr qint64 kMaxConfigFileBytes = 64 * 1024 * 1024;

enum class FileAccess {
    Default,    // a new file gets the usual mode (0666 less the umask); a rewrite keeps the old mode
    OwnerOnly,  // the file is (re)written with mode 0600: it holds a secret
};

// The file's bytes. A missing, unreadable or oversized file gives an empty array and *ok false.
QByteArray ReadFileBytes(const QString& path, bool* ok = nullptr);

// Replaces the file's content atomically. Missing parent folders are created. The old file's mode
// and owner are kept (the owner as far as this process may set it), a symbolic link is written
// through, a read-only file is refused. On failure the old file is untouched, false is returned
// and LastFileError() says why. Temporary files left by an earlier interrupted write are removed.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Default);

// Every later write of this file (by WriteFileAtomic or the profile functions) is owner-only.
void RequireOwnerOnly(const QString& path);
bool IsOwnerOnly(const QString& path);

// A file that its group or everyone may read, write or run is made owner-only (0600), and every
// later write of it stays so (RequireOwnerOnly). 1 when it was tightened, -1 when it was open to
// others and could not be tightened, 0 when it was not open to others or does not exist.
int TightenToOwnerOnly(const QString& path);

// Moves a damaged file out of the way, to "<path>.damaged-<date>-<time>" (a number added when
// that name is taken), so that nothing written later takes its place. False, with LastFileError(),
// when it could not be renamed.
bool MoveFileAside(const QString& path, QString* aside);

// A number that changes with every write made through WriteFileAtomic, in any thread.
quint64 FileWriteGeneration();

// Why the calling thread's last failed write failed (for the daily log).
QString LastFileError();
// The system's error number of that failure (for callers that report it as strerror() words).
int LastFileErrorNumber();

// The program's check of each file it is about to write: a write the gate refuses fails before
// anything is touched, and LastFileError() says why. With no gate every write goes ahead.
using FileWriteGate = std::function<bool(const QString& nativePath)>;
void SetFileWriteGate(FileWriteGate gate);
// Whether the gate lets `path` be written. A writer that does not go through WriteFileAtomic (an
// append, a rename) asks it first.
bool FileWriteAllowed(const QString& path);

// A file's bytes before a change, so a later failure can put the file back as it was.
class FileSnapshot {
public:
    explicit FileSnapshot(const QString& path);
    // Removes a file that did not exist, or writes back the bytes read; false when the file
    // could not be put back (or its bytes could not be read).
    bool Restore() const;

private:
    QString m_path;
    bool m_existed = false;
    bool m_read = false;
    QByteArray m_bytes;
};

// Tests: called after the temporary file is complete and before the rename. Returning false stops
// the write there, as if the program had died: the temporary file stays and the write fails.
using AtomicWriteHook = std::function<bool(const QString& temporaryPath, const QString& targetPath)>;
void SetAtomicWriteHookForTests(AtomicWriteHook hook);
// Tests: called after the rename, before the folder is flushed. Returning false stands for a
// flush that failed: it is logged, and the write still succeeds.
using FolderFlushHook = std::function<bool(const QString& folder, const QString& targetPath)>;
void SetFolderFlushHookForTests(FolderFlushHook hook);

}  // namespace platform
