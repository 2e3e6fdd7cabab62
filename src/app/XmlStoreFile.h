#pragma once
// The file behind an XML store (the controller list, and the name and matrix stores after it):
// loads the file into a TinyXML document and writes the document back atomically.
//
// A file that exists but cannot be read or parsed still holds the operator's data, only in a form
// we cannot see. Writing the document back would replace that data with whatever little was
// parsed, so such a file is kept as it is (the cause goes to the daily log) and every save is
// refused until a later load succeeds. A missing file, or an empty one, holds nothing to lose:
// the first save creates it.

#include <QByteArray>
#include <QString>

#include <memory>

class TiXmlDocument;
class TiXmlElement;

class CXmlStoreFile {
public:
    enum class State {
        NotLoaded,  // Load was never called: there is no file to save to
        Missing,    // no file, or one without any content: the first save creates it
        Loaded,     // the document came from the file (or was saved to it)
        Damaged,    // exists but cannot be read or parsed: kept, never written
    };

    CXmlStoreFile() = default;
    CXmlStoreFile(const CXmlStoreFile&) = default;
    CXmlStoreFile& operator=(const CXmlStoreFile&) = default;
    // A document held for the next good save goes with the file that holds it.
    ~CXmlStoreFile();

    // Empties doc, then reads and parses the file into it. True when the document now holds the
    // file's content; false for a missing or empty file (doc stays empty, saving is allowed) and
    // for a damaged one (doc stays empty, saving is refused).
    bool Load(TiXmlDocument& doc, const QString& path);
    // The same for bytes already read from path.
    bool Load(TiXmlDocument& doc, const QString& path, const QByteArray& bytes);

    // Prints doc and replaces the file with it (platform::WriteFileAtomic). The bytes are
    // TinyXML's printer's where they load back as doc, else written so that they do
    // (app/XmlStorePrinter.h), and they are loaded the way Load reads the file before they are
    // written: only bytes that load back as doc are written. False, with the cause in the daily
    // log, when the last load found the file damaged, when nothing was loaded yet, when doc cannot
    // be written so that it loads back the same (logged once), or when the write failed; the old
    // file then stays as it was. A refusal of a loaded file is told to the operator once,
    // until the next successful load or save of the file (app/StoreSaveNotice.h).
    bool Save(const TiXmlDocument& doc);

    // True when the last Load read this path successfully, nothing was saved since, and the file
    // still holds the bytes that load read: parsing it again would give the same document.
    bool IsUnchangedSinceLoad(const QString& path) const;

    // A store that puts an edit back when its save fails says so here, and a failed write of the
    // loaded file is then told as put back instead of kept for the next good save.
    void SetEditsPutBackOnFailure(bool putBack) { m_bPutBack = putBack; }

    State GetState() const { return m_state; }
    bool IsDamaged() const { return m_state == State::Damaged; }
    // The path given to the last Load.
    const QString& GetPath() const { return m_strPath; }

private:
    // Load and Save without telling the operator; Load and Save tell what they came to.
    bool LoadFile(TiXmlDocument& doc, const QString& path);
    bool Write(const TiXmlDocument& doc);
    void TellLoaded() const;
    // Empties doc and whatever the last load left, for a load from path.
    void Forget(TiXmlDocument& doc, const QString& path);
    bool LoadRead(TiXmlDocument& doc, const QByteArray& bytes);

    QString m_strPath;
    State m_state = State::NotLoaded;
    bool m_bRefusalLogged = false;
    bool m_bPutBack = false;
    QByteArray m_loadedBytes;  // as read by the last successful Load; empty after a save
    // The document of the last save whose write failed, the loaded file's: every save writes the
    // whole document, so this one holds every edit kept for the next good save, and the exit, a
    // controller switch or a restore writes it once more (app/StoreSaveNotice.h).
    std::shared_ptr<const TiXmlDocument> m_held;
};

// Moves a file that exists but cannot be read or parsed out of the way, whole, as "<file>.bad"
// (an older one of that name gives way), so that an edit can write the file anew without losing
// what the old one held, and tells the operator both names in the status bar. False, with the
// cause in the daily log, when it cannot be moved: the edit must then not be written.
bool PutUnreadableStoreFileAside(const QString& path);

// The root element named `name` that an edit of a store's document goes under. A document without
// any element (its file missing, empty, or holding only a declaration or comments) is given it at
// its end, so that the first edit on a fresh program folder reaches the file (*created tells so).
// Null when the document's root element has another name: that file is not one the store reads,
// and reshaping it would lose what it holds, so the edit is refused and the file kept.
TiXmlElement* EditableStoreRoot(TiXmlDocument& doc, const char* name, bool* created = nullptr);

// The attribute's value as a decimal number: leading blanks, an optional sign, then digits up to
// the first other character ("12", " -3", "7px" is 7). False, with *value untouched, when the
// attribute is absent, holds no digits, or lies outside int: a value we cannot read must not turn
// into some other controller or channel number.
bool QueryDecimalAttribute(const TiXmlElement* element, const char* name, int* value);
