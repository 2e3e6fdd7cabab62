#pragma once
// Device libraries the program loads at run time, by file name from one folder, resolving their
// entries by name (where the design loaded a DLL from the program folder and asked it for its
// entries): the program works on without a library or an entry that is missing.

#include <QString>

#include <memory>

class QLibrary;

namespace platform {

// The folder device libraries are loaded from: the folder of the program's executable (never the
// data folder, which others may write to: a library is code), unless a test set another.
QString LibraryFolder();
// Tests: load from this folder from now on; an empty text goes back to the executable's folder.
void SetLibraryFolder(const QString& folder);

class CRuntimeLibrary {
public:
    CRuntimeLibrary();
    ~CRuntimeLibrary();  // unloads the library
    CRuntimeLibrary(const CRuntimeLibrary&) = delete;
    CRuntimeLibrary& operator=(const CRuntimeLibrary&) = delete;

    // Loads LibraryFolder()/fileName; false (with a line in the debug log) when it is missing or
    // cannot be loaded.
    bool Load(const QString& fileName);
    bool IsLoaded() const;
    // The entry of that name, null when the library is not loaded or has none.
    template <class Function>
    Function Resolve(const char* name) const
    {
        return reinterpret_cast<Function>(ResolveAddress(name));
    }
    void Unload();

private:
    void (*ResolveAddress(const char* name) const)();

    std::unique_ptr<QLibrary> m_library;
};

}  // namespace platform
