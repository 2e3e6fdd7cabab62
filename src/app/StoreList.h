#pragma once
// The stores the program keeps, each once: its file, the root its load reads, what that load
// makes of a file in each state an operator's folder may hold it in, what an edit then comes to,
// and each setter with the operator's door to it ("no door" where the program offers none). The
// files the program writes that hold no value an operator typed are listed beside them. A file the
// program writes under the program folder or the user configuration folder is on one of the two
// lists: a store added later is given its row here, and the store tests take their rows from it.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Where a file lies: paths are relative to that folder, with "/" between their parts and "<n>"
// for a controller's number (a folder "Controllers/<n>/").
enum class StoreFolder {
    Program,     // the program folder (theApp.g_strAppDir)
    UserConfig,  // the user configuration folder (platform::UserConfigDir)
};

// Whose a store is: the program folder's, read once at the start and after a restore, or the
// current controller's, read again at every change of controller and after a restore, so that no
// controller's edit goes into another's file and nothing held before a restore is written over
// the restored file.
enum class StoreOwner {
    Program,
    Controller,  // a "Controllers/<n>/" file, or one file holding each controller's part
};

// The states of a store's file an edit meets: the file as the operator's folder may hold it when
// the program starts, and one whose write fails after it loaded.
enum class StoreFileState {
    Missing,          // no file
    Empty,            // 0 bytes
    DeclarationOnly,  // an XML declaration and nothing else (for a profile: a comment line alone)
    OtherRoot,        // a document whose root has another name (for a profile: other sections alone)
    Unwritable,       // loaded, then its write fails (a folder took its place), then writable again
};
inline constexpr int kStoreFileStates = 5;
inline constexpr std::array<StoreFileState, kStoreFileStates> kEveryStoreFileState = {
    StoreFileState::Missing, StoreFileState::Empty, StoreFileState::DeclarationOnly, StoreFileState::OtherRoot,
    StoreFileState::Unwritable};
const char* StoreFileStateName(StoreFileState state);

// What an operator's edit comes to.
enum class StoreEditOutcome {
    Kept,             // reaches the file, and comes back after a restart
    Refused,          // refused with its reason where it was typed, the dialog open; the file byte for byte
    KeptForNextSave,  // not written and told so: held in the program, it goes with the next good save
    PutBack,          // not written and told so: put back, the program and the file as they were
    NothingToEdit,    // the door offers no item to edit (the file names none), or the program offers no door:
                      // nothing written, nothing told
};

struct tagStoreSetter {
    const char* what;  // the setter, as the store names it
    const char* door;  // the operator's door to it, or "no door"
};

struct tagProgramStore {
    const char* name;  // what the store keeps
    StoreFolder folder;
    StoreOwner owner;
    const char* file;
    const char* root;  // the root element its load reads; empty for a profile (sections and keys)
    // By StoreFileState: what its load makes of the file, and what an edit then comes to.
    std::array<const char*, kStoreFileStates> load;
    std::array<StoreEditOutcome, kStoreFileStates> edit;
    std::vector<tagStoreSetter> setters;
};

// What a file holding no typed value is to the program.
enum class UntypedFileKind {
    Other,
    // A log the program only ever adds to: what it wrote is kept through a restore, the backup's
    // copy taken only where the program has none.
    Log,
};

struct tagFileWithoutTypedValue {
    const char* what;
    StoreFolder folder;
    // As tagProgramStore::file; "*" stands for any run of characters but "/", "**" for any run.
    const char* file;
    UntypedFileKind kind = UntypedFileKind::Other;
};

// Every store of the program, each once.
const std::vector<tagProgramStore>& ProgramStores();
// Every file the program writes that holds no value an operator typed.
const std::vector<tagFileWithoutTypedValue>& ProgramFilesWithoutTypedValue();

// The files written with values an operator sets whose store has no row yet: passed by the write
// check as listed files, each to be given its row.
const std::vector<tagFileWithoutTypedValue>& ProgramFilesAwaitingRows();
// The awaiting file `relative` is; null when none, and for a file a store's row keeps.
const tagFileWithoutTypedValue* FindFileAwaitingRow(StoreFolder folder, const QString& relative);

// The store whose file `relative` (to `folder`) is; null when no store keeps it.
const tagProgramStore* FindProgramStore(StoreFolder folder, const QString& relative);
// The store whose file is at `path` (absolute), in whichever of the two folders it lies; null
// when none.
const tagProgramStore* FindProgramStoreOfFile(const QString& path);
// Whether `relative` (to the program folder) is a log the program writes (UntypedFileKind::Log).
bool IsProgramLogFile(const QString& relative);
// The listed file holding no typed value that `relative` is; null when none.
const tagFileWithoutTypedValue* FindFileWithoutTypedValue(StoreFolder folder, const QString& relative);
// The one check of every file the program writes (platform::WriteFileAtomic, the profile files and
// the registry stand-in go through it): a file under the program folder or the user configuration
// folder that is on neither list above is still written, so nothing is lost to the check, but it is
// written in the daily log and kept for TakeUnlistedProgramWrites. Always lets the write go ahead.
bool NoteProgramFileWrite(const QString& path);
// Makes NoteProgramFileWrite the platform's write gate (the application object does, when it is made).
void InstallProgramFileGate();
// The unlisted files written since the last call (the tests fail on any).
QStringList TakeUnlistedProgramWrites();

// Whether `relative` (in the program's spelling, "<n>" and "*" as above) names `pattern`'s file:
// letter case aside, as the program folder's files are found whatever their case.
bool StoreFileMatches(const char* pattern, const QString& relative);
