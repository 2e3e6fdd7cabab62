#pragma once
// The current user's registry (HKEY_CURRENT_USER), kept in a file of the user's configuration
// folder: $XDG_CONFIG_HOME/Tessaly/registry.reg, by default ~/.config/Tessaly/registry.reg, so
// each Linux account has its own as each Windows account has its own HKCU. The location is looked
// up again on every call (tests point XDG_CONFIG_HOME at a scratch folder).
//
// The file is a registry export ("Windows Registry Editor Version 5.00", UTF-8 when written here;
// UTF-16 exports with a byte-order mark and REGEDIT4 files in the ANSI code page are read as
// well), so the key of an existing installation exported on Windows can be copied in as it is.
// Keys outside HKEY_CURRENT_USER in such a file are ignored.
//
// Key and value names compare without regard to case, as Windows compares them, and subkeys
// enumerate in the order of their upper-case names, which is the order Windows gives. Every change
// rewrites the file atomically with mode 0600 (it holds password hashes), unless a RegistryBatch
// is open. A file that is not a readable registry export is renamed aside (the message sink says
// where) and the registry reads as empty; a file that cannot be read at all is left alone and
// nothing is written over it. Keys are looked up by path on every call, so a key deleted while a
// RegKey holds it gives kRegKeyDeleted.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Results: the Windows error numbers the callers test.
constexpr long kRegOk = 0;
constexpr long kRegNotFound = 2;            // no such key or value
constexpr long kRegAccessDenied = 5;        // the registry file is left alone (see above)
constexpr long kRegInvalidHandle = 6;       // the key is not open
constexpr long kRegWriteFault = 29;         // the file could not be rewritten; nothing changed
constexpr long kRegInvalidParameter = 87;   // an empty, over-long or unusable name or path
constexpr long kRegMoreData = 234;          // the caller's buffer is too small
constexpr long kRegNoMoreItems = 259;       // the enumeration index is past the last subkey
constexpr long kRegKeyDeleted = 1018;       // the open key has been deleted
constexpr long kRegUnsupportedType = 1630;  // the value has another type than the one asked for

// Value types (the Windows numbers, which the file keeps).
constexpr quint32 kRegSz = 1;
constexpr quint32 kRegExpandSz = 2;
constexpr quint32 kRegBinary = 3;
constexpr quint32 kRegDword = 4;
constexpr quint32 kRegMultiSz = 7;
constexpr quint32 kRegQword = 11;

// Longest key name (one path component), in characters.
constexpr int kRegMaxKeyNameChars = 255;

// An open key below HKEY_CURRENT_USER. Paths are written the Windows way
// ("Software\\Tessaly\\USERLIST\\"): components separated by backslashes, one trailing
// backslash allowed, an empty path meaning HKEY_CURRENT_USER itself. Opening holds nothing: a
// RegKey is a path checked again by each call, and copies are independent.
class RegKey {
public:
    // Opens an existing key: kRegNotFound when it or one of its parents is missing.
    long Open(const QString& path);
    long Open(const RegKey& parent, const QString& subPath);
    // Opens the key, creating it and its missing parents.
    long Create(const QString& path);
    long Create(const RegKey& parent, const QString& subPath);
    void Close();
    bool IsOpen() const { return m_open; }
    // The key's path as it was opened, without a trailing backslash.
    QString Path() const;

    // The name of the index-th subkey (from 0) in enumeration order; kRegNoMoreItems past the
    // last one, kRegMoreData when the name does not fit bufferChars characters with a terminator.
    long EnumKey(int index, QString* name, int bufferChars = kRegMaxKeyNameChars + 1) const;
    int SubKeyCount() const;

    // The value's type and bytes; kRegMoreData (with the type) when it holds more than maxBytes
    // bytes (a negative maxBytes takes any size). An empty name is the key's default value.
    long QueryValue(const QString& name, quint32* type, QByteArray* data, int maxBytes = -1) const;
    // As QueryValue, kRegUnsupportedType when the value has another type.
    long QueryBinary(const QString& name, QByteArray* data, int maxBytes = -1) const;
    long QueryDword(const QString& name, quint32* value) const;
    long QueryString(const QString& name, QString* value) const;

    // Sets a value (creating or replacing it); a value set to what it holds writes nothing.
    long SetValue(const QString& name, quint32 type, const QByteArray& data);
    long SetBinary(const QString& name, const QByteArray& data);
    long SetDword(const QString& name, quint32 value);
    long SetString(const QString& name, const QString& value);
    long DeleteValue(const QString& name);

private:
    long Resolve(const RegKey* parent, const QString& subPath, bool create);

    QString m_path;  // canonical: components joined by single backslashes
    bool m_open = false;
};

// Deletes the key with every subkey and value below it; kRegNotFound when it is missing.
// HKEY_CURRENT_USER itself cannot be deleted (kRegInvalidParameter).
long RegDeleteTree(const QString& path);

// The registry file of the current user.
QString RegistryFilePath();

// Holds back the rewrites of the registry file until the last open batch ends, so that saving a
// list of keys costs one rewrite and a crash leaves all of them or none:
//     platform::RegistryBatch batch;
//     ... RegKey::Create / SetValue ...
//     if (!batch.Commit()) ...   // the file is as it was before the batch
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Ends this batch; when it was the last one, writes the changes. False when that write failed:
    // the changes are then dropped and the registry reads as the file on disk.
    bool Commit();

private:
    bool m_open = true;
    bool m_result = true;
};

// Where the registry reports a damaged or unreadable file (one message each time it happens).
// The default writes a warning to the standard error; the application sends them to its log.
// `message` is the text for the log, `shown` the same in the interface language.
using RegistryMessageSink = std::function<void(const QString& message, const QString& shown)>;
void SetRegistryMessageSink(RegistryMessageSink sink);
// Where the registry says that it moved a damaged file aside, to `aside`, and reads as empty: the
// next write makes a new file at `path`. Beside the message, for a caller that tells both names.
using RegistryMovedAsideSink = std::function<void(const QString& path, const QString& aside)>;
void SetRegistryMovedAsideSink(RegistryMovedAsideSink sink);

// Forgets the loaded tree so that the next call reads the file again (tests).
void DropRegistryCache();

}  // namespace platform
