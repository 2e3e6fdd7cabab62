#pragma once
// Private-profile (INI) files, read and written key by key the way the Windows profile functions
// do it, in the file's own encoding (see ProfileFile.h for the reading rules).
//
// Paths may be written the Windows way; they go through NativePath(). A parsed file is kept in a
// cache shared by all threads and read again when it changed on disk. Every write that changes
// the file rewrites it atomically at once (WriteFileAtomic), unless a ProfileBatch on that file is
// open: then the changes stay in the cache and reach the disk in one rewrite when the batch ends.
// Reads, from any thread, see the pending changes.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

// The key's value read as an integer: after blanks, an optional sign, then decimal digits up to
// the first other character ("-300" is -300, "12abc" is 12, "abc" is 0); "0x" starts hexadecimal
// digits ("0x1F" is 31), "0o" octal and "0b" binary ones. Beyond 32 bits the value wraps. A
// missing file, section or key, or an empty value, gives defaultValue.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path);

// The key's value, trimmed, with one pair of matching surrounding quotes (" or ') removed, else
// defaultValue without its trailing blanks. With bufferChars > 0 the result is cut to
// bufferChars - 1 characters, as it would be in a caller's buffer of that many characters.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path, int bufferChars = 0);

// Sets the key, creating the file and the section when needed; a replaced key stays in its place,
// a new key goes at the end of its section; every other line keeps its bytes. A null key
// (QString()) deletes the whole section, a null value deletes the key (every line of it). Line
// breaks in the texts become spaces. False when the file cannot be written (the old file is then
// untouched) or when it exists but cannot be read (rewriting it would lose its content).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& path);
bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& path);
bool DeletePrivateProfileSection(const QString& section, const QString& path);

// Names in file order, the first spelling of each; empty when the file or section is missing.
QStringList GetPrivateProfileSectionNames(const QString& path);
QStringList GetPrivateProfileKeyNames(const QString& section, const QString& path);

// The integer rule of GetPrivateProfileInt applied to a text.
int ProfileTextToInt(const QString& text, int defaultValue);

// Forgets every parsed file without pending changes (tests, benchmarks).
void DropProfileCache();

class CProfileFile;

// One file taken once for many reads with the rules above: the file as the reads would see it
// when the reader was made (pending changes of a batch included); later changes are not seen.
class ProfileReader {
public:
    explicit ProfileReader(const QString& path);
    QString GetString(const QString& section, const QString& key, const QString& defaultValue,
                      int bufferChars = 0) const;
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    // As GetPrivateProfileSectionNames and GetPrivateProfileKeyNames.
    QStringList SectionNames() const;
    QStringList KeyNames(const QString& section) const;

private:
    std::shared_ptr<const CProfileFile> m_file;
};

// Visits, once each, every section and key the reads above would find in the file (the first of
// each name), in no set order: names folded to lower case (for ASCII names), values as
// GetPrivateProfileString gives them. section(name) says whether the keys of that section are
// wanted. The file is seen as the reads would see it when the walk starts (pending changes of a
// batch included). A loader that takes most of a file walks it so instead of looking up every key;
// a file not in the cache is read for the walk alone and stays out of it (a loader going through
// many files would otherwise leave them all parsed there, many times their size).
void WalkPrivateProfile(const QString& path, const std::function<bool(const QString& section)>& section,
                        const std::function<void(const QString& key, const QString& value)>& key);

// The text as a caller's buffer of bufferChars characters would receive it (bufferChars - 1
// characters at most, no half of a surrogate pair); the whole text when bufferChars <= 0.
QString CutToBuffer(QString text, int bufferChars);

// Holds back the rewrites of one file until the last open batch on it ends, so a loader that
// writes hundreds of keys costs one rewrite:
//     platform::ProfileBatch batch(path);
//     for (...) platform::WritePrivateProfileString(section, key, value, path);
//     if (!batch.Commit()) ...   // or let the destructor write (its failure then goes to the log)
class ProfileBatch {
public:
    explicit ProfileBatch(const QString& path);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Ends this batch. When it was the last open one on the file, the pending changes are written;
    // false when that write failed (the file on disk is then as it was before the batch and the
    // pending changes are dropped), or when a change it held was refused (a file that could not be
    // read is not rewritten). Later calls do nothing and return the same result.
    bool Commit();

private:
    std::shared_ptr<void> m_entry;
    bool m_open = true;
    bool m_result = true;
};

}  // namespace platform
