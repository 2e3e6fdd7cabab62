/*
 * Holds an INI file as lines of raw bytes grouped into sections, so that Serialize gives untouched
 * lines back byte for byte while lookups go through indexes of folded names. Parse cuts the bytes
 * with ReadLines, decodes and classifies each line, then builds the indexes. Searches and edits
 * work on those indexes, which hold positions, so an edit that moves lines or sections must leave
 * them matching. Walk applies the same cutting, splitting and folding without keeping the lines.
 * ReadLines also sets the encoding, code page name and line end that Decode, Encode and DefaultEol
 * use afterwards.
 */
#include "platform/ProfileFile.h"

#include "platform/CodePage.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

bool IsAscii(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    }
    return true;
}

bool IsAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool IsBlankOrComment(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'));
}

// A written name or value must stay on its line: a line break in it would add lines, and so
// keys or sections, to the file.
QString OneLine(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    // A CR LF pair becomes two spaces, one for each character.
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

}  // namespace

// Calls line(start, textEnd, end) for each line: the text is [start, textEnd) and its line end
// [textEnd, end). "a=1\r\nb" gives (0, 3, 5) and then (5, 6, 6), the last with an empty line end.
// A file that ends in a line feed gives no further empty line.
void CProfileFile::ReadLines(const QByteArray& bytes, const std::function<void(qsizetype, qsizetype, qsizetype)>& line)
{
    // The code page name is kept with the file, so that text added later is encoded as the rest
    // was decoded. Look() in Profile.cpp compares it with the current name and reads the file
    // again when they differ.
    m_ansiName = AnsiCodePageName();
    m_bom.clear();
    m_eol.clear();
    m_encoding = Encoding::Ansi;
    if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16LeBom;
        m_bom = bytes.left(2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        m_bom = bytes.left(3);
    }

    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    const bool wide = m_encoding == Encoding::Utf16LeBom;
    const qsizetype unit = wide ? 2 : 1;
    qsizetype start = m_bom.size();
    while (start < size) {
        // Find the line feed (one byte, or one UTF-16 unit).
        qsizetype end = start;
        if (wide) {
            // Moves by whole units and checks both bytes: U+010A is stored as 0A 01, and its first
            // byte alone would pass for a line feed.
            while (end + 1 < size && !(data[end] == '\n' && data[end + 1] == 0))
                end += 2;
            // No line feed was found. Taking end up to size keeps an odd last byte in the raw
            // line, so Serialize still writes it.
            if (end + 1 >= size)
                end = size;
        } else {
            const void* lf = std::memchr(data + start, '\n', static_cast<size_t>(size - start));
            end = lf ? static_cast<const char*>(lf) - data : size;
        }
        qsizetype textEnd = end;
        if (end < size) {
            // Only a carriage return directly before the line feed belongs to the line end. The
            // bound on start keeps an empty line from looking into the line before it.
            const bool cr = end - unit >= start && data[end - unit] == '\r' && (!wide || data[end - 1] == 0);
            if (cr)
                textEnd = end - unit;
            // The first line end in the file becomes the one given to added lines.
            if (m_eol.isEmpty())
                m_eol = QByteArray(data + textEnd, end + unit - textEnd);
        }
        line(start, textEnd, std::min(end + unit, size));
        start = end + unit;
    }
}

void CProfileFile::Parse(const QByteArray& bytes)
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_sections.emplace_back();  // the lines before the first header
    const char* data = bytes.constData();
    ReadLines(bytes, [&](qsizetype start, qsizetype textEnd, qsizetype end) {
        Line line;
        line.raw = QByteArray(data + start, textEnd - start);
        line.eol = QByteArray(data + textEnd, end - textEnd);
        ClassifyLine(line, Decode(line.raw.constData(), line.raw.size()));
        if (line.kind == Kind::Header) {
            Section section;
            section.hasHeader = true;
            section.name = line.name;
            m_sections.push_back(std::move(section));
        }
        m_sections.back().lines.push_back(std::move(line));
    });
    IndexSections();
}

void CProfileFile::Walk(const QByteArray& bytes, const SectionVisitor& section, const KeyVisitor& key)
{
    // The lambda below gets its line parts as views into the local text, so names and values are
    // turned into strings of their own before they are kept or handed on.
    CProfileFile decoder;  // holds the encoding of the bytes
    QSet<QString> sections;
    QSet<QString> keys;
    // Keys before the first header belong to no section and are passed over, as Find cannot reach
    // them either.
    bool wanted = false;
    const char* data = bytes.constData();
    decoder.ReadLines(bytes, [&](qsizetype start, qsizetype textEnd, qsizetype) {
        const QString text = decoder.Decode(data + start, textEnd - start);
        const LineParts parts = SplitLine(text);
        if (parts.kind == Kind::Header) {
            // Only the first section of a name is read, as Find reads it.
            const QString name = Fold(parts.name);
            wanted = !sections.contains(name);
            sections.insert(name);
            // Key names are unique within a section only; the same key in the next section must be
            // visited again.
            keys.clear();
            wanted = wanted && section(name);
        } else if (parts.kind == Kind::Key && wanted) {
            const QString name = Fold(parts.name);
            if (!keys.contains(name)) {
                keys.insert(name);
                key(name, parts.value.toString());
            }
        }
    });
}

QByteArray CProfileFile::Serialize() const
{
    qsizetype total = m_bom.size();
    for (const Section& s : m_sections) {
        for (const Line& l : s.lines)
            total += l.raw.size() + l.eol.size();
    }
    QByteArray out;
    out.reserve(total);
    out += m_bom;
    for (const Section& s : m_sections) {
        for (const Line& l : s.lines) {
            out += l.raw;
            out += l.eol;
        }
    }
    return out;
}

// The pointer leads into the stored line and holds only until the file is changed or destroyed.
// Null means that the section or key is missing; a key with nothing after "=" gives a pointer to
// an empty string.
const QString* CProfileFile::Find(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    thread_local QString buffer;
    const auto it = s->keys.constFind(FoldTrimmed(key, buffer));
    if (it == s->keys.constEnd())
        return nullptr;
    return &s->lines[static_cast<size_t>(*it)].value;
}

// Returns whether the content changed; on false, Change() in Profile.cpp leaves the file on disk
// alone.
bool CProfileFile::SetValue(const QString& sectionName, const QString& keyName, const QString& rawValue)
{
    const QString section = OneLine(sectionName);
    const QString key = OneLine(keyName);
    const QString value = OneLine(rawValue);
    Section* s = FindSection(section);
    if (!s) {
        // Without this, a file whose last line has no line end would get the new header glued to
        // that line.
        EndLastLine();
        Section added;
        added.hasHeader = true;
        added.name = section.trimmed();
        added.lines.push_back(MakeLine(QLatin1Char('[') + section + QLatin1Char(']')));
        added.lines.push_back(MakeLine(key + QLatin1Char('=') + value));
        IndexSection(added);
        // The size before push_back is the position the new section is about to take: with 3
        // sections held, it becomes number 3.
        m_sectionIndex.insert(Fold(added.name), static_cast<int>(m_sections.size()));
        m_sections.push_back(std::move(added));
        return true;
    }
    const auto it = s->keys.constFind(Fold(key.trimmed()));
    if (it != s->keys.constEnd()) {
        Line& line = s->lines[static_cast<size_t>(*it)];
        // The key keeps the spelling it has in the file.
        const QString text = line.name + QLatin1Char('=') + value;
        // The comparison is with the whole line, not the value. Setting "Port = 5" to 5 rewrites
        // it as "Port=5" and counts as a change; only a line that already reads "Port=5" is left
        // alone.
        if (text == line.text)
            return false;
        // MakeLine gives the default line end. Putting the old one back keeps a last line without
        // a line end as it was, and keeps mixed line ends in place.
        QByteArray eol = line.eol;
        line = MakeLine(text);
        line.eol = eol;
        return true;
    }
    // After the last line of the section that says something, so that blank lines and comments
    // that lead into the next section stay there. Every key line lies at or before that point,
    // which keeps the key index valid.
    size_t at = s->lines.size();
    while (at > 1) {
        const Line& prev = s->lines[at - 1];
        if (prev.kind != Kind::Other)
            break;
        if (!IsBlankOrComment(Decode(prev.raw.constData(), prev.raw.size()).trimmed()))
            break;
        --at;
    }
    if (s->lines[at - 1].eol.isEmpty())
        s->lines[at - 1].eol = DefaultEol();
    Line added = MakeLine(key + QLatin1Char('=') + value);
    // The index follows what the line reads back as, not the key passed in: a key that starts with
    // ";" makes a comment line and gets no entry. A name already in the index keeps its earlier
    // line.
    const QString folded = added.kind == Kind::Key ? Fold(added.name) : QString();
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    if (!folded.isNull() && !s->keys.contains(folded))
        s->keys.insert(folded, static_cast<int>(at));
    return true;
}

bool CProfileFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return false;
    const QString folded = Fold(key.trimmed());
    if (!s->keys.contains(folded))
        return false;
    // Every line of the name goes, not just the indexed one; otherwise a later duplicate would
    // become the key's value. The remaining lines shift, so the section is indexed anew.
    std::erase_if(s->lines, [&](const Line& l) { return l.kind == Kind::Key && Fold(l.name) == folded; });
    IndexSection(*s);
    return true;
}

bool CProfileFile::DeleteSection(const QString& section)
{
    const auto it = m_sectionIndex.constFind(Fold(section.trimmed()));
    if (it == m_sectionIndex.constEnd())
        return false;
    // Later sections move down one place, and a second section of the same name now becomes the
    // one found, so all indexes are rebuilt. The lines before the first header are never erased
    // here, as they have no index entry.
    m_sections.erase(m_sections.begin() + *it);
    IndexSections();
    return true;
}

QStringList CProfileFile::SectionNames() const
{
    QStringList names;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const Section& s = m_sections[i];
        // A section is listed only when the index points back at it, which drops repeated names
        // and keeps file order. KeyNames does the same with lines.
        if (s.hasHeader && m_sectionIndex.value(Fold(s.name), -1) == static_cast<int>(i))
            names.append(s.name);
    }
    return names;
}

QStringList CProfileFile::KeyNames(const QString& section) const
{
    QStringList names;
    const Section* s = FindSection(section);
    if (!s)
        return names;
    for (size_t i = 0; i < s->lines.size(); ++i) {
        const Line& l = s->lines[i];
        if (l.kind == Kind::Key && s->keys.value(Fold(l.name), -1) == static_cast<int>(i))
            names.append(l.name);
    }
    return names;
}

// Gives what Walk gives for the same content, but in the order of the indexes rather than of the
// file.
void CProfileFile::ForEachKey(const SectionVisitor& section, const KeyVisitor& key) const
{
    // The indexes hold exactly the first section and key of each folded name.
    for (auto s = m_sectionIndex.constBegin(); s != m_sectionIndex.constEnd(); ++s) {
        if (!section(s.key().text))
            continue;
        const Section& found = m_sections[static_cast<size_t>(s.value())];
        for (auto k = found.keys.constBegin(); k != found.keys.constEnd(); ++k)
            key(k.key().text, found.lines[static_cast<size_t>(k.value())].value);
    }
}

QString CProfileFile::Decode(const char* data, qsizetype size) const
{
    switch (m_encoding) {
    case Encoding::Utf16LeBom: {
        QString text(size / 2, Qt::Uninitialized);
        // Copied as bytes because a line's data need not be aligned for 16-bit access. An odd last
        // byte is left out of the text: 5 bytes give 2 characters.
        std::memcpy(text.data(), data, static_cast<size_t>(size / 2) * 2);
        return text;
    }
    case Encoding::Utf8Bom:
        return QString::fromUtf8(data, size);
    case Encoding::Ansi:
        break;
    }
    if (IsAscii(data, size))
        return QString::fromLatin1(data, size);
    return DecodeBytes(std::string_view(data, static_cast<size_t>(size)), m_ansiName.constData());
}

QByteArray CProfileFile::Encode(const QString& text) const
{
    switch (m_encoding) {
    case Encoding::Utf16LeBom:
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    case Encoding::Utf8Bom:
        return text.toUtf8();
    case Encoding::Ansi:
        break;
    }
    if (IsAscii(text))
        return text.toLatin1();
    const std::string bytes = EncodeText(text, m_ansiName.constData());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The fallback serves a file in which no line end was seen, such as a new or empty one. The UTF-16
// literal needs its length of 4, since it would otherwise end at its first zero byte.
QByteArray CProfileFile::DefaultEol() const
{
    if (!m_eol.isEmpty())
        return m_eol;
    // Files travel between these machines and Windows ones (backups, copied trees).
    return m_encoding == Encoding::Utf16LeBom ? QByteArray("\r\0\n\0", 4) : QByteArray("\r\n");
}

CProfileFile::Line CProfileFile::MakeLine(const QString& text) const
{
    Line line;
    line.raw = Encode(text);
    line.eol = DefaultEol();
    ClassifyLine(line, text);
    return line;
}

// The parts are views into the given text, which must outlive them. "[ Net ] x" is the header
// "Net", and so is "[Net" without its bracket. "a=b=c" is the key "a" with the value "b=c", as the
// first "=" divides. The bracket is tested before "=", so "[a=b]" is a header.
CProfileFile::LineParts CProfileFile::SplitLine(QStringView text)
{
    LineParts parts;
    const QStringView t = text.trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        parts.kind = Kind::Header;
        parts.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return parts;
    }
    if (t.startsWith(u';'))
        return parts;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return parts;
    parts.kind = Kind::Key;
    parts.name = t.left(eq).trimmed();
    parts.value = t.mid(eq + 1).trimmed();
    return parts;
}

void CProfileFile::ClassifyLine(Line& line, const QString& text)
{
    const LineParts parts = SplitLine(text);
    line.kind = parts.kind;
    line.name = parts.name.toString();
    line.value = parts.value.toString();
    // Only SetValue reads the whole text, and only for key lines, so other lines do not carry it.
    if (parts.kind == Kind::Key)
        line.text = text;
}

void CProfileFile::IndexSection(Section& section) const
{
    section.keys.clear();
    section.keys.reserve(static_cast<qsizetype>(section.lines.size()));
    // From the last line up, so that the first line of a name is the one left in the index.
    for (size_t i = section.lines.size(); i-- > 0;) {
        const Line& l = section.lines[i];
        if (l.kind == Kind::Key)
            section.keys.insert(Fold(l.name), static_cast<int>(i));
    }
}

void CProfileFile::IndexSections()
{
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i) {
        Section& s = m_sections[i];
        IndexSection(s);
        if (s.hasHeader) {
            const QString folded = Fold(s.name);
            // Sections go in file order here, so the first of a name must not be overwritten.
            if (!m_sectionIndex.contains(folded))
                m_sectionIndex.insert(folded, static_cast<int>(i));
        }
    }
}

void CProfileFile::EndLastLine()
{
    // The last section can be without lines, as the leading one is in an empty file; then there is
    // nothing to end.
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
        if (!s->lines.empty()) {
            if (s->lines.back().eol.isEmpty())
                s->lines.back().eol = DefaultEol();
            return;
        }
    }
}

CProfileFile::Section* CProfileFile::FindSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

// The pointer goes stale when a section is added or erased.
const CProfileFile::Section* CProfileFile::FindSection(const QString& name) const
{
    // One buffer per thread: a ProfileReader searches its shared file without a lock, so the
    // scratch text must not be shared between threads.
    thread_local QString buffer;
    const auto it = m_sectionIndex.constFind(FoldTrimmed(name, buffer));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[static_cast<size_t>(*it)];
}

// A name already in lower-case ASCII is returned as it is, without building a new string.
QString CProfileFile::Fold(const QString& name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= 'A' && u <= 'Z'))
            return Fold(QStringView(name));
    }
    return name;
}

QString CProfileFile::Fold(QStringView name)
{
    // Names are nearly always ASCII, and lowering them here costs far less than the Unicode
    // folding, which would otherwise be the larger part of reading a file.
    QString out(name.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // One character beyond ASCII sends the whole name through the Unicode folding, and the
        // part lowered so far is dropped.
        if (u >= 0x80)
            return name.toString().toCaseFolded();
        *p++ = QChar(u >= 'A' && u <= 'Z' ? static_cast<char16_t>(u + 32) : u);
    }
    return out;
}

// Must give the same text as Fold(name.trimmed()): the indexes are built with Fold and searched
// with this. " Port " leaves begin at 1 and end at 5, and buffer becomes "port". The result is the
// buffer itself, good until its next use, and name must not be that buffer, which is resized
// before name is read.
const QString& CProfileFile::FoldTrimmed(const QString& name, QString& buffer)
{
    const QChar* p = name.constData();
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && p[begin].isSpace())
        ++begin;
    while (end > begin && p[end - 1].isSpace())
        --end;
    buffer.resize(end - begin);
    QChar* out = buffer.data();
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80) {
            buffer = QStringView(p + begin, end - begin).toString().toCaseFolded();
            return buffer;
        }
        out[i - begin] = QChar(c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    return buffer;
}

}  // namespace platform
