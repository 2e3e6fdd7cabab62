#include "app/XmlStoreFile.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "app/TinyXmlText.h"
#include "app/XmlStorePrinter.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <tinyxml.h>

#include <string>

namespace {

void LogStoreProblem(const QString& path, const QString& problem)
{
    const QByteArray text = (QStringLiteral("XML file %1: %2").arg(platform::NativePath(path), problem)).toUtf8();
    WriteLog(GetLogDir(), 0, "%s", text.constData());
}

// A file that holds nothing but blanks (and perhaps a byte-order mark) has no data to lose.
bool IsBlank(const QByteArray& bytes)
{
    QByteArray rest = bytes;
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest.remove(0, 3);
    return rest.trimmed().isEmpty();
}

}  // namespace

bool CXmlStoreFile::Load(TiXmlDocument& doc, const QString& path)
{
    const bool loaded = LoadFile(doc, path);
    TellLoaded();
    return loaded;
}

bool CXmlStoreFile::LoadFile(TiXmlDocument& doc, const QString& path)
{
    Forget(doc, path);

    if (!QFileInfo::exists(platform::NativePath(path))) {
        m_state = State::Missing;
        return false;
    }
    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(path, &ok);
    if (!ok) {
        m_state = State::Damaged;
        LogStoreProblem(path, QStringLiteral("cannot be read; it is kept and will not be written"));
        return false;
    }
    return LoadRead(doc, bytes);
}

bool CXmlStoreFile::Load(TiXmlDocument& doc, const QString& path, const QByteArray& bytes)
{
    Forget(doc, path);
    const bool loaded = LoadRead(doc, bytes);
    TellLoaded();
    return loaded;
}

void CXmlStoreFile::TellLoaded() const
{
    // A missing file loads too: the next save may create it.
    if (m_state != State::Damaged)
        NotifyStoreLoadedOrSaved(m_strPath);
}

void CXmlStoreFile::Forget(TiXmlDocument& doc, const QString& path)
{
    // What was held for the old file's next save is dropped with it: never written into this one.
    ForgetHeldStoreEdits(this);
    m_held.reset();
    m_strPath = path;
    m_bRefusalLogged = false;
    m_loadedBytes.clear();
    doc.Clear();
    doc.ClearError();
}

bool CXmlStoreFile::LoadRead(TiXmlDocument& doc, const QByteArray& bytes)
{
    const QString& path = m_strPath;
    if (IsBlank(bytes)) {
        m_state = State::Missing;
        return false;
    }
    // The parser reads up to the first NUL byte: whatever follows would be lost by the next save.
    if (bytes.contains('\0')) {
        m_state = State::Damaged;
        LogStoreProblem(path, QStringLiteral("holds binary data; it is kept and will not be written"));
        return false;
    }
    // Line ends as TinyXML's own file loader turns them, so values read the same as from LoadFile.
    ParseTinyXmlText(doc, bytes);
    if (doc.Error()) {
        const QString problem = QStringLiteral("cannot be parsed (%1 at line %2, column %3); it is kept and will not "
                                               "be written until it loads")
                                    .arg(QString::fromUtf8(doc.ErrorDesc()))
                                    .arg(doc.ErrorRow())
                                    .arg(doc.ErrorCol());
        doc.Clear();
        m_state = State::Damaged;
        LogStoreProblem(path, problem);
        return false;
    }
    m_state = State::Loaded;
    // A copy of its own: the caller's bytes may be a view of a buffer it lets go.
    m_loadedBytes = QByteArray(bytes.constData(), bytes.size());
    return true;
}

bool CXmlStoreFile::IsUnchangedSinceLoad(const QString& path) const
{
    if (m_state != State::Loaded || m_loadedBytes.isEmpty() || path != m_strPath)
        return false;
    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(path, &ok);
    return ok && bytes == m_loadedBytes;
}

CXmlStoreFile::~CXmlStoreFile()
{
    ForgetHeldStoreEdits(this);
}

bool CXmlStoreFile::Save(const TiXmlDocument& doc)
{
    // Every way a save ends passes here, so no caller has to tell the operator of a refusal:
    // the edit it shows would otherwise be gone at the next start without a word.
    const bool saved = Write(doc);
    if (saved) {
        m_held.reset();
        NotifyStoreLoadedOrSaved(m_strPath);
    } else if (m_state != State::Damaged && m_state != State::NotLoaded && m_bPutBack) {
        NotifyStoreEditPutBack(m_strPath);
    } else if (m_state == State::Damaged) {
        NotifyStoreNotSaved(m_strPath);
    } else if (m_state != State::NotLoaded) {
        // The document of this save holds every edit: the one written again is this one.
        if (m_held.get() != &doc)
            m_held = std::make_shared<const TiXmlDocument>(doc);
        NotifyStoreNotSaved(m_strPath, true, {this, [this, held = m_held] { return Save(*held); }});
    }
    return saved;
}

bool CXmlStoreFile::Write(const TiXmlDocument& doc)
{
    if (m_state == State::NotLoaded)
        return false;
    if (m_state == State::Damaged) {
        if (!m_bRefusalLogged) {
            m_bRefusalLogged = true;
            LogStoreProblem(m_strPath, QStringLiteral("changes are not saved: the file could not be loaded"));
        }
        return false;
    }
    QByteArray bytes;
    if (!PrintXmlStoreBytes(doc, &bytes)) {
        if (!m_bRefusalLogged) {
            m_bRefusalLogged = true;
            LogStoreProblem(m_strPath, QStringLiteral("changes are not saved: the document cannot be written so that it "
                                                      "loads back the same; the file is kept"));
        }
        return false;
    }
    m_loadedBytes.clear();
    if (!platform::WriteFileAtomic(m_strPath, bytes)) {
        LogStoreProblem(m_strPath, QStringLiteral("cannot be written: %1").arg(platform::LastFileError()));
        return false;
    }
    m_state = State::Loaded;
    return true;
}

bool PutUnreadableStoreFileAside(const QString& path)
{
    const QString native = platform::NativePath(path);
    const QString bad = native + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!QFile::rename(native, bad)) {
        LogStoreProblem(path, QStringLiteral("cannot be read and cannot be put aside; the edit is not written"));
        return false;
    }
    LogStoreProblem(path, QStringLiteral("cannot be read; kept as %1").arg(bad));
    // The edit writes a new file in its place: the operator hears where the old one went.
    NotifyStoreMovedAside(path, bad);
    return true;
}

TiXmlElement* EditableStoreRoot(TiXmlDocument& doc, const char* name, bool* created)
{
    if (created)
        *created = false;
    if (TiXmlElement* root = doc.FirstChildElement(name))
        return root;
    if (doc.FirstChildElement())
        return nullptr;
    if (created)
        *created = true;
    return doc.LinkEndChild(new TiXmlElement(name))->ToElement();
}
