#pragma once
// What the operator is told when a stored XML file keeps its old content: the file could not be
// loaded (every save is refused until it loads), the document cannot be written so that it reads
// back, or the write failed. Without it an edit shows and is accepted, and is gone at the next
// start. The store that refused writes the cause to the daily log; the operator is told each fate
// of a file's edits once (kept for the next save, put back, not saved), in the status bar's
// notices, each beside the others, and they stand until the next successful load or save of that
// file; a later refusal is then told again.
//
// Files are told apart by their path as the file system finds it (platform::NativePath), so a
// store that makes a new file object for every save is still told once per fate. Any thread: a worker's
// notice is handed to the user-interface thread.

#include <QString>
#include <QStringList>

#include <functional>

// How an edit held in the program for the next good save is written once more: the store that
// holds it (forgotten with it) and its whole save, true when it wrote. The exit, a controller
// switch and a restore write each held edit once more before the program lets its stores go.
struct tagStoreWriteAgain {
    const void* holder = nullptr;
    std::function<bool()> write;
};

// The file at path kept its old content: told when it was not told already. loaded: the file
// loaded and only its write failed (the edits stay in the program and go with the next good
// save; `again` writes them, and the file is held until it loads or is saved); otherwise it
// could not be loaded, and nothing goes into it until it does.
void NotifyStoreNotSaved(const QString& path, bool loaded = false, tagStoreWriteAgain again = {});
// The file at path loaded but its write failed, and its store put the edit back: the program and
// the file hold what they held before it. Told as NotifyStoreNotSaved tells.
void NotifyStoreEditPutBack(const QString& path);
// The same, as the dialog that took the edit says it where it was typed, in the language of
// that index.
QString StoreEditPutBackText(const QString& path, int language);
// The file at path cannot be read and is kept as it is, so no edit goes into it: told as
// NotifyStoreNotSaved tells, saying what the operator can do.
void NotifyStoreDamaged(const QString& path);
// The same, as the dialog that took the edit says it, in the language of that index.
QString StoreDamagedText(const QString& path, int language);
// The file at path could not be read and was moved aside whole, to `aside`, and a new one takes
// its place: told each time, in the status bar, with both names.
void NotifyStoreMovedAside(const QString& path, const QString& aside);
// The file at path was loaded or saved: its notice, if any, goes.
void NotifyStoreLoadedOrSaved(const QString& path);
// The files holding an edit kept in the program for the next good save, each written once more
// first (on the user-interface thread): those still not written, as NativePath gives them. A file
// whose store gave no way to write it again is among them.
QStringList WriteHeldStoreEditsAgain();
// The store at holder ends, or loads its file anew (which drops what it held, as told): its
// held edits go with it.
void ForgetHeldStoreEdits(const void* holder);
// The files named (as WriteHeldStoreEditsAgain gives them) are let go: what they held is lost,
// as the operator was told before going on.
void ForgetHeldStoreEdits(const QStringList& paths);
// Forgets which files were told, as a new process of the program starts with none told (for a
// program started again in the same process).
void ForgetToldStores();
