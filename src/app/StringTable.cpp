/*
 * Reads "<id>=<text>" lines into a map and looks texts up by id. Load fetches a file's bytes and
 * hands them to Parse, which checks size and encoding before it splits lines; the built-in table
 * takes the same path from a Qt resource. A refused table is left empty, while a bad line costs
 * only itself.
 */
#include "app/StringTable.h"

#include "app/Log.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

// Outside any namespace, as Qt's resource initialiser must be called.
static void InitProgramStringResources()
{
    Q_INIT_RESOURCE(ProgramStrings);
}

namespace {

// Far beyond any table of interface texts; a bigger file is no table.
constexpr qsizetype kMaxTableBytes = 8 * 1024 * 1024;
constexpr uint kMaxStringId = 0xFFFF;

// One pass from left to right, so an escaped backslash is used up before the next character is
// looked at: \\n gives a backslash and an n, not a line break. A lone backslash at the end stays.
QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == u'n' || next == u't' || next == u'\\') {
                out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The limit of five digits keeps value at 99999 or less, so the sum cannot overflow before the
// range check: 65535 passes, 65536 is refused. Signs are refused, leading zeros are accepted, and
// *id is written only on success.
bool ParseId(QStringView text, uint* id)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    uint value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + static_cast<uint>(c.unicode() - u'0');
    }
    if (value > kMaxStringId)
        return false;
    *id = value;
    return true;
}

}  // namespace

bool CStringTable::Load(const QString& path)
{
    // Cleared before the read, so a failed one does not leave the previous file's texts behind.
    m_texts.clear();
    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(path, &ok);
    if (!ok) {
        // A language without its file is an ordinary installation; only a file that is there and
        // cannot be read deserves a line.
        if (QFile::exists(platform::NativePath(path)))
            WriteLog(GetLogDir(), 0, "String table %s cannot be read", path.toUtf8().constData());
        return false;
    }
    return Parse(bytes, path);
}

bool CStringTable::Parse(const QByteArray& bytes, const QString& name)
{
    m_texts.clear();
    if (bytes.size() > kMaxTableBytes) {
        WriteLog(GetLogDir(), 0, "String table %s is too large; not used", name.toUtf8().constData());
        return false;
    }
    // Stateless makes a sequence cut off at the end of the bytes an error instead of input
    // awaiting more.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        WriteLog(GetLogDir(), 0, "String table %s is not UTF-8 text; not used", name.toUtf8().constData());
        return false;
    }
    int lineNumber = 0;
    int badLines = 0;
    int firstBad = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView head = line.trimmed();
        if (head.isEmpty() || head.startsWith(u'#') || head.startsWith(u';'))
            continue;
        // Searched in the untrimmed line, so the text keeps its blanks; 12=a=b gives id 12 the
        // text "a=b".
        const qsizetype eq = line.indexOf(u'=');
        uint id = 0;
        if (eq < 0 || !ParseId(line.left(eq).trimmed(), &id)) {
            if (badLines++ == 0)
                firstBad = lineNumber;
            continue;
        }
        // try_emplace leaves an id already present untouched, so a later duplicate is dropped
        // without a log line.
        m_texts.try_emplace(id, Unescape(line.mid(eq + 1)));
    }
    if (badLines > 0) {
        WriteLog(GetLogDir(), 0, "String table %s: %d line(s) are not \"<id>=<text>\", the first is line %d; skipped",
                 name.toUtf8().constData(), badLines, firstBad);
    }
    return true;
}

// The pointer leads into the map: the next Load or Parse clears it and leaves the pointer
// dangling.
const QString* CStringTable::Find(uint id) const
{
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? nullptr : &it->second;
}

std::vector<uint> CStringTable::Ids() const
{
    std::vector<uint> ids;
    ids.reserve(m_texts.size());
    for (const auto& entry : m_texts)
        ids.push_back(entry.first);
    // The unordered map yields its ids in no set order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::shared_ptr<const CStringTable> CStringTable::Program()
{
    // Built once, at the first call. If the resource does not open, callers get an empty table,
    // not a null pointer.
    static const std::shared_ptr<const CStringTable> table = [] {
        InitProgramStringResources();
        auto own = std::make_shared<CStringTable>();
        QFile file(QStringLiteral(":/strings/Chinese.txt"));
        if (file.open(QIODevice::ReadOnly))
            own->Parse(file.readAll(), file.fileName());
        return std::shared_ptr<const CStringTable>(std::move(own));
    }();
    return table;
}
