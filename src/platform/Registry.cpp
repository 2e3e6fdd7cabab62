/*
 * Keeps a registry tree in memory, backed by one .reg text file in the user's configuration
 * directory. RegKey calls that touch the tree take the store's lock, let Sync reload it if the
 * file's path or identity has changed, then find their key by its path. A change edits the tree
 * and goes to WriteOut, which rewrites the whole file or, inside a RegistryBatch, only marks the
 * tree dirty until the last open batch commits. Serialize and Parser are the two directions of the
 * file format.
 */
#include "platform/Registry.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/LogCategories.h"

namespace platform {
namespace {

const QString kRootName = QStringLiteral("HKEY_CURRENT_USER");
const char kSignature[] = "Windows Registry Editor Version 5.00";
const char kSignature4[] = "REGEDIT4";

struct Value {
    // Empty for a key's default value, written as @.
    QString name;
    quint32 type = 0;
    // SetString stores UTF-16 with its terminating zero, SetDword four bytes, lowest first.
    QByteArray data;
};

// Owns its subkeys, so erasing one map entry frees the whole subtree.
struct Key {
    QString name;                                      // spelling as created
    std::map<QString, std::unique_ptr<Key>> children;  // by folded name: the enumeration order
    std::vector<Value> values;                         // in the order they were first set
};

// Windows compares registry names by their upper-case letters, character by character.
QString Fold(const QString& name)
{
    // Folds one code point to one code point. QString::toUpper may lengthen the text (ß becomes
    // SS) and would make different names equal. Code points above U+FFFF go back in as a surrogate
    // pair.
    QString folded;
    folded.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        const char32_t upper = QChar::toUpper(c);
        if (QChar::requiresSurrogates(upper)) {
            folded.append(QChar(QChar::highSurrogate(upper)));
            folded.append(QChar(QChar::lowSurrogate(upper)));
        } else {
            folded.append(QChar(static_cast<char16_t>(upper)));
        }
    }
    return folded;
}

bool UsableName(const QString& name)
{
    // Line breaks and zeros could not be written back into the file as one name.
    for (const QChar c : name)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    return true;
}

// Splits a key path; false for an empty component (a leading or doubled backslash), a component
// longer than a key name may be, or one that the file could not hold.
bool SplitPath(const QString& path, QStringList* parts)
{
    parts->clear();
    QString p = path;
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    if (p.isEmpty())
        return true;
    for (const QString& part : p.split(QLatin1Char('\\'))) {
        if (part.isEmpty() || part.size() > kRegMaxKeyNameChars || !UsableName(part))
            return false;
        parts->append(part);
    }
    return true;
}

// What stat tells of the file, compared to notice that another program replaced it (inode) or
// rewrote it in place (size, time). The mode is not compared, so a chmod alone causes no reload.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    mode_t mode = 0;

    bool operator==(const FileIdentity& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
    }
};

FileIdentity IdentityOf(const QString& path)
{
    FileIdentity id;
    struct stat st {};
    // A failed stat leaves exists false and the rest zero. Two such identities are equal, so a
    // file that stays absent is not loaded again and again.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.mode = st.st_mode;
    return id;
}

// ---- The file format --------------------------------------------------------------------

QString EscapeQuoted(const QString& text)
{
    // The text a\b"c becomes "a\\b\"c"; Parser::Quoted takes the added backslashes out again.
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// The text of a REG_SZ value when it can be written as a quoted string: UTF-16 ending with one
// terminating zero and holding no other zero and no line break.
bool PlainStringOf(const QByteArray& data, QString* text)
{
    // The last two bytes must form one zero code unit: 41 00 00 00 passes and gives A. Empty data
    // or an odd length is left to the hex form.
    if (data.size() < 2 || data.size() % 2 != 0 || data.at(data.size() - 1) != 0 || data.at(data.size() - 2) != 0)
        return false;
    *text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2 - 1);
    return UsableName(*text);
}

// line comes in holding the name and type prefix. Only full lines move to out; the last piece
// stays in line for the caller to end.
void AppendHex(QString& line, QString& out, const QByteArray& data)
{
    // Regedit's layout: lines of about 80 characters continued with a backslash.
    for (qsizetype i = 0; i < data.size(); ++i) {
        line += QStringLiteral("%1").arg(static_cast<unsigned char>(data.at(i)), 2, 16, QLatin1Char('0'));
        if (i + 1 < data.size()) {
            line += QLatin1Char(',');
            // A continued line starts with 2 blanks and grows by 3 characters a byte, so it breaks
            // after 25 bytes: 2 + 75 = 77 is the first length above 76. The break follows a comma,
            // so the parser can join the pieces as they are.
            if (line.size() > 76) {
                out += line + QStringLiteral("\\\r\n");
                line = QStringLiteral("  ");
            }
        }
    }
}

void SerializeValue(const Value& v, QString& out)
{
    QString line = v.name.isEmpty() ? QStringLiteral("@") : EscapeQuoted(v.name);
    line += QLatin1Char('=');
    QString text;
    // Data that does not fit its type, such as a REG_SZ without terminator or a dword that is not
    // 4 bytes, falls to the last branch, which records the type number and the raw bytes.
    if (v.type == kRegSz && PlainStringOf(v.data, &text)) {
        line += EscapeQuoted(text);
    } else if (v.type == kRegDword && v.data.size() == 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(v.data.constData());
        // Lowest byte first: 2A 01 00 00 gives dword:0000012a. The top byte is made unsigned
        // before the shift because 0x80 << 24 does not fit an int.
        const quint32 value = b[0] | (b[1] << 8) | (b[2] << 16) | (quint32(b[3]) << 24);
        line += QStringLiteral("dword:%1").arg(value, 8, 16, QLatin1Char('0'));
    } else {
        line += v.type == kRegBinary ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(v.type, 0, 16);
        AppendHex(line, out, v.data);
    }
    out += line + QStringLiteral("\r\n");
}

void SerializeKey(const Key& key, const QString& path, QString& out)
{
    // The root gets a header only when it has values. Other keys get one even when empty, or an
    // empty key would be gone after the next load.
    if (!path.isEmpty() || !key.values.empty()) {
        out += QStringLiteral("\r\n[") + kRootName + path + QStringLiteral("]\r\n");
        for (const Value& v : key.values)
            SerializeValue(v, out);
    }
    for (const auto& [folded, child] : key.children)
        SerializeKey(*child, path + QLatin1Char('\\') + child->name, out);
}

QByteArray Serialize(const Key& root)
{
    QString out = QString::fromLatin1(kSignature) + QStringLiteral("\r\n");
    SerializeKey(root, QString(), out);
    return out.toUtf8();
}

// Fills a key tree from .reg text: Header chooses the current key, ValueLine sets or deletes
// values in it. Changes are made while reading, so a text refused halfway leaves a partly filled
// tree.
class Parser {
public:
    explicit Parser(Key& root) : m_root(root) {}

    // False when the text is not a registry export this program can take in.
    bool Parse(const QString& text)
    {
        const QStringList rawLines = text.split(QLatin1Char('\n'));
        bool signed_ = false;
        for (qsizetype i = 0; i < rawLines.size(); ++i) {
            // Splitting CRLF text at \n leaves a \r on each line; trimming removes it, or the
            // tests for a closing bracket or backslash at the line's end would fail.
            QString line = rawLines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            // The first line that is neither blank nor a comment must be a signature. A text
            // without any such line passes and gives an empty tree.
            if (!signed_) {
                if (line != QLatin1String(kSignature) && line != QLatin1String(kSignature4))
                    return false;
                signed_ = true;
                continue;
            }
            if (line.startsWith(QLatin1Char('['))) {
                if (!Header(line))
                    return false;
                continue;
            }
            if (!line.startsWith(QLatin1Char('"')) && !line.startsWith(QLatin1Char('@')))
                return false;
            // Long hex lists go on over several lines, each ending with a backslash.
            while (line.endsWith(QLatin1Char('\\')) && i + 1 < rawLines.size()) {
                line.chop(1);
                line += rawLines.at(++i).trimmed();
            }
            if (!ValueLine(line))
                return false;
        }
        return true;
    }

private:
    // Makes the key of a [path] line current, creating missing keys on the way; [-path] removes
    // that key and its subtree. False means a missing bracket or a path SplitPath refuses.
    bool Header(const QString& line)
    {
        if (!line.endsWith(QLatin1Char(']')))
            return false;
        QString path = line.mid(1, line.size() - 2).trimmed();
        const bool remove = path.startsWith(QLatin1Char('-'));
        if (remove)
            path = path.mid(1);
        // Cleared before Remove can free the key it points to. After a foreign root or a removal
        // it stays null, so the values that follow are checked but not stored.
        m_current = nullptr;
        const qsizetype slash = path.indexOf(QLatin1Char('\\'));
        const QString root = slash < 0 ? path : path.left(slash);
        if (Fold(root) != Fold(kRootName))
            return true;  // another root: not ours, its values are passed over
        QStringList parts;
        if (!SplitPath(slash < 0 ? QString() : path.mid(slash + 1), &parts))
            return false;
        if (remove) {
            Remove(parts);
            return true;
        }
        Key* key = &m_root;
        for (const QString& part : parts) {
            auto& slot = key->children[Fold(part)];
            if (!slot) {
                slot = std::make_unique<Key>();
                slot->name = part;
            }
            key = slot.get();
        }
        m_current = key;
        return true;
    }

    void Remove(const QStringList& parts)
    {
        if (parts.isEmpty())
            return;
        Key* key = &m_root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const auto it = key->children.find(Fold(parts.at(i)));
            if (it == key->children.end())
                return;
            key = it->second.get();
        }
        key->children.erase(Fold(parts.last()));
    }

    // Reads a quoted text starting at pos (on the opening quote); pos ends after the closing one.
    static bool Quoted(const QString& line, qsizetype& pos, QString* text)
    {
        text->clear();
        for (++pos; pos < line.size(); ++pos) {
            QChar c = line.at(pos);
            if (c == QLatin1Char('"')) {
                ++pos;
                return true;
            }
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the text. Reaching the end of the line without a closing quote fails.
            if (c == QLatin1Char('\\') && pos + 1 < line.size())
                c = line.at(++pos);
            text->append(c);
        }
        return false;
    }

    static bool HexBytes(const QString& list, QByteArray* data)
    {
        data->clear();
        const QString trimmed = list.trimmed();
        if (trimmed.isEmpty())
            return true;
        for (const QString& item : trimmed.split(QLatin1Char(','))) {
            bool ok = false;
            const QString digits = item.trimmed();
            const uint byte = digits.toUInt(&ok, 16);
            // An empty item, as in 01,,02 or after a last comma, is no number and fails. A single
            // digit is accepted: 7 reads as 07.
            if (!ok || digits.size() > 2 || byte > 0xFF)
                return false;
            data->append(static_cast<char>(byte));
        }
        return true;
    }

    // Reads one joined name=data line and chooses the type by how the data starts. The line is
    // checked in full even when m_current is null, so a malformed value under a foreign root still
    // fails the parse.
    bool ValueLine(const QString& line)
    {
        qsizetype pos = 0;
        QString name;
        if (line.startsWith(QLatin1Char('@')))
            pos = 1;
        else if (!Quoted(line, pos, &name))
            return false;
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            return false;
        const QString data = line.mid(pos + 1).trimmed();

        Value v;
        v.name = name;
        // An unquoted minus deletes the value; the text "-" has its quotes and takes the next
        // branch.
        if (data == QLatin1String("-")) {
            if (m_current)
                Erase(*m_current, name);
            return true;
        }
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype p = 0;
            QString text;
            if (!Quoted(data, p, &text) || p != data.size())
                return false;
            v.type = kRegSz;
            // utf16() is zero-terminated, so size() + 1 code units can be read and the terminator
            // is stored too: A takes 4 bytes.
            v.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            const QString digits = data.mid(6).trimmed();
            const quint32 value = digits.toUInt(&ok, 16);
            if (!ok || digits.size() > 8)
                return false;
            v.type = kRegDword;
            const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
            v.data = QByteArray(bytes, 4);
        } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
            v.type = kRegBinary;
            if (!HexBytes(data.mid(4), &v.data))
                return false;
        } else if (data.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
            // In hex(2):41,00 close is 5 and digits is 2. Without "):", or with nothing between
            // the brackets, close is at most 4, ok stays false and the line is refused.
            const qsizetype close = data.indexOf(QLatin1String("):"));
            bool ok = false;
            const QString digits = data.mid(4, close - 4);
            v.type = close > 4 ? digits.toUInt(&ok, 16) : 0;
            if (!ok || !HexBytes(data.mid(close + 2), &v.data))
                return false;
        } else {
            return false;
        }
        if (m_current) {
            // A name given twice keeps its last data and moves to the end of the order.
            Erase(*m_current, name);
            m_current->values.push_back(std::move(v));
        }
        return true;
    }

    static void Erase(Key& key, const QString& name)
    {
        const QString folded = Fold(name);
        std::erase_if(key.values, [&](const Value& v) { return Fold(v.name) == folded; });
    }

    Key& m_root;
    Key* m_current = nullptr;  // null before the first key and inside keys of other roots
};

// The text of a registry file, or false when its bytes are not text in the encoding they claim.
bool DecodeFile(const QByteArray& bytes, QString* text)
{
    if (bytes.startsWith("\xFF\xFE")) {
        auto decoder = QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        *text = decoder(bytes.mid(2));
        // The decoder does its work when its result is assigned to the QString, so errors can only
        // be asked for after that.
        return !decoder.hasError();
    }
    if (bytes.startsWith(kSignature4)) {
        *text = FromAnsi(std::string_view(bytes.constData(), bytes.size()));
        return true;
    }
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    return !decoder.hasError();
}

// ---- The loaded registry ----------------------------------------------------------------

struct Store {
    // Recursive, because the sinks are called while it is held and may use the registry again on
    // the same thread.
    std::recursive_mutex lock;
    bool loaded = false;
    QString path;                // the file the tree came from
    FileIdentity identity;       // of that file when it was last read or written
    bool writable = true;        // false while a file that could not be read lies in the way
    std::unique_ptr<Key> root = std::make_unique<Key>();
    // Open batches of all threads together; above zero, WriteOut writes nothing.
    int batchDepth = 0;
    bool dirty = false;
    RegistryMessageSink sink;
    RegistryMovedAsideSink movedAside;
};

Store& TheStore()
{
    static Store store;
    return store;
}

// The message goes to the log as written here and to the operator in the interface language.
void Report(Store& s, const char* text, const QString& first, const QString& second)
{
    // Both places are filled in one pass, so a %2 inside a path is left alone. The untranslated
    // text is also the key for translate(), hence QT_TRANSLATE_NOOP at the callers.
    const QString message = QString::fromUtf8(text).arg(first, second);
    if (s.sink)
        s.sink(message, QCoreApplication::translate("Registry", text).arg(first, second));
    else
        qCWarning(lcPlatform, "registry: %s", qUtf8Printable(message));
}

// Replaces the whole tree with what the file holds. A missing file gives an empty tree that may be
// written, one that cannot be opened an empty tree that refuses changes. A damaged file is first
// moved aside; changes are refused only if that fails.
void Load(Store& s, const QString& path)
{
    s.loaded = true;
    s.path = path;
    s.root = std::make_unique<Key>();
    s.writable = true;
    s.dirty = false;
    // Taken before reading: if the file is rewritten meanwhile, this identity is out of date and
    // the next Sync loads again.
    s.identity = IdentityOf(path);
    if (!s.identity.exists)
        return;

    bool damaged = !S_ISREG(s.identity.mode) || s.identity.size > kMaxConfigFileBytes;
    if (!damaged) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // The file may hold good data that only cannot be read now, so it is neither moved nor
            // overwritten.
            s.writable = false;
            Report(s, QT_TRANSLATE_NOOP("Registry", "注册表文件 %1 无法读取 (%2), 不会改写它"), path, file.errorString());
            return;
        }
        QString text;
        Parser parser(*s.root);
        damaged = !DecodeFile(file.readAll(), &text) || !parser.Parse(text);
    }
    if (!damaged)
        return;

    // Drops whatever the parser had stored before it refused the text.
    s.root = std::make_unique<Key>();
    QString aside;
    if (MoveFileAside(path, &aside)) {
        Report(s, QT_TRANSLATE_NOOP("Registry", "注册表文件 %1 已损坏, 已改名为 %2, 注册表按空的读取"), path, aside);
        if (s.movedAside)
            s.movedAside(path, aside);
    } else {
        s.writable = false;
        Report(s, QT_TRANSLATE_NOOP("Registry", "注册表文件 %1 已损坏且无法改名 (%2), 不会改写它"), path,
               QString::fromLocal8Bit(std::strerror(LastFileErrorNumber())));
    }
    // Moving the file changed what lies at path; with the old identity the next Sync would load
    // once more.
    s.identity = IdentityOf(path);
}

// Brings the tree up to date with the file: the location may have moved (another
// XDG_CONFIG_HOME) or another program may have rewritten the file. An open batch keeps its view.
void Sync(Store& s)
{
    const QString path = RegistryFilePath();
    if (!s.loaded || path != s.path) {
        // Loading would throw away the batch's unwritten changes. They still go to s.path, where
        // the tree came from.
        if (s.batchDepth > 0 && s.loaded)
            return;
        Load(s, path);
        return;
    }
    if (s.batchDepth == 0 && !(IdentityOf(path) == s.identity))
        Load(s, path);
}

// Call it with the lock held, after each change. Inside a batch, true means only that the change
// is noted; Commit gives the result of the write. A failed write reloads and frees the old tree,
// so Key and Value pointers taken earlier must not be used afterwards.
bool WriteOut(Store& s)
{
    if (s.batchDepth > 0) {
        s.dirty = true;
        return true;
    }
    s.dirty = false;
    if (WriteFileAtomic(s.path, Serialize(*s.root), FileAccess::OwnerOnly)) {
        // Otherwise Sync would take this write for another program's and reload.
        s.identity = IdentityOf(s.path);
        return true;
    }
    Report(s, QT_TRANSLATE_NOOP("Registry", "注册表文件 %1 写入失败: %2"), s.path, LastFileError());
    Load(s, s.path);  // the file is as it was: so is the registry
    return false;
}

Key* Find(Store& s, const QStringList& parts)
{
    Key* key = s.root.get();
    for (const QString& part : parts) {
        const auto it = key->children.find(Fold(part));
        if (it == key->children.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

Value* FindValue(Key& key, const QString& name)
{
    const QString folded = Fold(name);
    for (Value& v : key.values)
        if (Fold(v.name) == folded)
            return &v;
    return nullptr;
}

QStringList PartsOf(const QString& canonical)
{
    // Splitting an empty string gives one empty part, not none, so the root needs its own case.
    return canonical.isEmpty() ? QStringList() : canonical.split(QLatin1Char('\\'));
}

QByteArray DwordBytes(quint32 value)
{
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return QByteArray(bytes, 4);
}

}  // namespace

QString RegistryFilePath()
{
    // Under the XDG base-directory rules, a relative XDG_CONFIG_HOME is to be ignored.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            home = QDir::homePath();
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base + QStringLiteral("/Tessaly/registry.reg"));
}

void SetRegistryMessageSink(RegistryMessageSink sink)
{
    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.sink = std::move(sink);
}

void SetRegistryMovedAsideSink(RegistryMovedAsideSink sink)
{
    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.movedAside = std::move(sink);
}

void DropRegistryCache()
{
    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // The next Sync then loads even an unchanged file. During a batch nothing happens, as a reload
    // would lose unwritten changes.
    if (s.batchDepth == 0)
        s.loaded = false;
}

// ---- RegKey -----------------------------------------------------------------------------

long RegKey::Resolve(const RegKey* parent, const QString& subPath, bool create)
{
    // The parent may be this key itself: take its path before anything changes.
    const QString parentPath = parent ? parent->m_path : QString();
    const bool parentOpen = parent && parent->m_open;
    // Closed first, so a failure below leaves the key closed, not on its old path.
    Close();
    if (parent && !parentOpen)
        return kRegInvalidHandle;
    QStringList parts;
    if (!SplitPath(subPath, &parts))
        return kRegInvalidParameter;
    const QStringList full = PartsOf(parentPath) + parts;

    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Sync(s);
    // Tested separately from the full path: otherwise Create would bring a deleted parent back
    // along with the new subkey.
    if (parent && !Find(s, PartsOf(parentPath)))
        return kRegKeyDeleted;
    if (!Find(s, full)) {
        if (!create)
            return kRegNotFound;
        // Only adding a key needs a writable file; Create on an existing key still opens it.
        if (!s.writable)
            return kRegAccessDenied;
        Key* key = s.root.get();
        for (const QString& part : full) {
            auto& slot = key->children[Fold(part)];
            if (!slot) {
                slot = std::make_unique<Key>();
                slot->name = part;
            }
            key = slot.get();
        }
        // The reload after a failed write has dropped the new keys again, and this key stays
        // closed.
        if (!WriteOut(s))
            return kRegWriteFault;
    }
    // The path is kept, not a Key pointer, because a reload replaces every node of the tree.
    m_path = full.join(QLatin1Char('\\'));
    m_open = true;
    return kRegOk;
}

long RegKey::Open(const QString& path)
{
    return Resolve(nullptr, path, false);
}

long RegKey::Open(const RegKey& parent, const QString& subPath)
{
    return Resolve(&parent, subPath, false);
}

long RegKey::Create(const QString& path)
{
    return Resolve(nullptr, path, true);
}

long RegKey::Create(const RegKey& parent, const QString& subPath)
{
    return Resolve(&parent, subPath, true);
}

void RegKey::Close()
{
    m_open = false;
    m_path.clear();
}

QString RegKey::Path() const
{
    return m_path;
}

// Runs fn on the open key under the registry's lock, after bringing the tree up to date.
template <typename Fn>
static long WithKey(bool open, const QString& path, Fn fn)
{
    if (!open)
        return kRegInvalidHandle;
    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Sync(s);
    // Looked up anew in each call, since Sync may just have replaced the tree. A key deleted
    // meanwhile gives kRegKeyDeleted; one created again under the same path is simply found.
    Key* key = Find(s, PartsOf(path));
    if (!key)
        return kRegKeyDeleted;
    return fn(s, *key);
}

long RegKey::EnumKey(int index, QString* name, int bufferChars) const
{
    return WithKey(m_open, m_path, [&](Store&, Key& key) -> long {
        if (index < 0 || static_cast<size_t>(index) >= key.children.size())
            return kRegNoMoreItems;
        auto it = key.children.begin();
        // The index counts in folded-name order as it is now. Deleting while counting up skips
        // keys: with A, B, C, removing A makes B index 0.
        std::advance(it, index);
        // Room for a terminating zero is required: a name of 5 characters needs bufferChars of at
        // least 6.
        if (it->second->name.size() >= bufferChars)
            return kRegMoreData;
        if (name)
            *name = it->second->name;
        return kRegOk;
    });
}

int RegKey::SubKeyCount() const
{
    // Stays 0 for a closed or deleted key too.
    int count = 0;
    WithKey(m_open, m_path, [&](Store&, Key& key) -> long {
        count = static_cast<int>(key.children.size());
        return kRegOk;
    });
    return count;
}

long RegKey::QueryValue(const QString& name, quint32* type, QByteArray* data, int maxBytes) const
{
    return WithKey(m_open, m_path, [&](Store&, Key& key) -> long {
        const Value* v = FindValue(key, name);
        if (!v)
            return kRegNotFound;
        // Given before the size test, so that QueryBinary knows the type even when the data is too
        // long.
        if (type)
            *type = v->type;
        // A negative maxBytes sets no limit.
        if (maxBytes >= 0 && v->data.size() > maxBytes)
            return kRegMoreData;
        if (data)
            *data = v->data;
        return kRegOk;
    });
}

long RegKey::QueryBinary(const QString& name, QByteArray* data, int maxBytes) const
{
    quint32 type = 0;
    QByteArray bytes;
    const long result = QueryValue(name, &type, &bytes, maxBytes);
    // kRegMoreData goes on to the type test: a value of another type that is also too long reports
    // kRegUnsupportedType.
    if (result != kRegOk && result != kRegMoreData)
        return result;
    if (type != kRegBinary)
        return kRegUnsupportedType;
    if (result == kRegOk && data)
        *data = bytes;
    return result;
}

long RegKey::QueryDword(const QString& name, quint32* value) const
{
    quint32 type = 0;
    QByteArray bytes;
    const long result = QueryValue(name, &type, &bytes);
    if (result != kRegOk)
        return result;
    // The hex form in a file can give a dword any number of bytes, so the size is checked before
    // four are read.
    if (type != kRegDword || bytes.size() != 4)
        return kRegUnsupportedType;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (value)
        *value = b[0] | (b[1] << 8) | (b[2] << 16) | (quint32(b[3]) << 24);
    return kRegOk;
}

long RegKey::QueryString(const QString& name, QString* value) const
{
    quint32 type = 0;
    QByteArray bytes;
    const long result = QueryValue(name, &type, &bytes);
    if (result != kRegOk)
        return result;
    if (type != kRegSz && type != kRegExpandSz)
        return kRegUnsupportedType;
    // An odd last byte is ignored, and the text ends at the first zero or, without one, at the end
    // of the data: 41 00 00 00 42 00 gives A.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    if (value)
        *value = text;
    return kRegOk;
}

long RegKey::SetValue(const QString& name, quint32 type, const QByteArray& data)
{
    if (!UsableName(name))
        return kRegInvalidParameter;
    return WithKey(m_open, m_path, [&](Store& s, Key& key) -> long {
        Value* v = FindValue(key, name);
        // Setting what is already there writes nothing and succeeds even when the file may not be
        // written.
        if (v && v->type == type && v->data == data)
            return kRegOk;
        if (!s.writable)
            return kRegAccessDenied;
        // Changed in place, the value keeps its position and its first spelling.
        if (v) {
            v->type = type;
            v->data = data;
        } else {
            key.values.push_back(Value{name, type, data});
        }
        return WriteOut(s) ? kRegOk : kRegWriteFault;
    });
}

long RegKey::SetBinary(const QString& name, const QByteArray& data)
{
    return SetValue(name, kRegBinary, data);
}

long RegKey::SetDword(const QString& name, quint32 value)
{
    return SetValue(name, kRegDword, DwordBytes(value));
}

long RegKey::SetString(const QString& name, const QString& value)
{
    return SetValue(name, kRegSz, QByteArray(reinterpret_cast<const char*>(value.utf16()), (value.size() + 1) * 2));
}

long RegKey::DeleteValue(const QString& name)
{
    return WithKey(m_open, m_path, [&](Store& s, Key& key) -> long {
        const QString folded = Fold(name);
        const auto it = std::find_if(key.values.begin(), key.values.end(), [&](const Value& v) { return Fold(v.name) == folded; });
        if (it == key.values.end())
            return kRegNotFound;
        if (!s.writable)
            return kRegAccessDenied;
        key.values.erase(it);
        return WriteOut(s) ? kRegOk : kRegWriteFault;
    });
}

long RegDeleteTree(const QString& path)
{
    QStringList parts;
    if (!SplitPath(path, &parts))
        return kRegInvalidParameter;
    // The root itself cannot be deleted.
    if (parts.isEmpty())
        return kRegInvalidParameter;
    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Sync(s);
    Key* parent = Find(s, parts.mid(0, parts.size() - 1));
    if (!parent)
        return kRegNotFound;
    const auto it = parent->children.find(Fold(parts.last()));
    if (it == parent->children.end())
        return kRegNotFound;
    if (!s.writable)
        return kRegAccessDenied;
    // Frees the key and all below it. RegKey objects open there hold only paths, so their next
    // lookup reports kRegKeyDeleted.
    parent->children.erase(it);
    return WriteOut(s) ? kRegOk : kRegWriteFault;
}

// ---- RegistryBatch ----------------------------------------------------------------------

RegistryBatch::RegistryBatch()
{
    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Comes before the depth is raised, because Sync does not pick up file changes while a batch
    // is open.
    Sync(s);
    ++s.batchDepth;
}

RegistryBatch::~RegistryBatch()
{
    // The result is lost here; a caller who needs it must call Commit itself.
    if (m_open)
        Commit();
}

bool RegistryBatch::Commit()
{
    // A second call repeats the first result and does not lower the depth again.
    if (!m_open)
        return m_result;
    m_open = false;
    Store& s = TheStore();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Only the last open batch writes. The depth must reach zero before WriteOut, which would
    // otherwise just mark the tree dirty again. An inner Commit returns m_result unchanged, as
    // nothing has been written yet.
    if (--s.batchDepth == 0 && s.dirty)
        m_result = WriteOut(s);
    return m_result;
}

}  // namespace platform
