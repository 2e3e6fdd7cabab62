#include "app/XmlStoreFile.h"

#include "app/Log.h"
#include "app/TinyXmlText.h"
#include "platform/Files.h"
#include "platform/Paths.h"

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

// The document as TinyXML's printer writes it: four-blank indent and the CR LF line end the
// original program's files have, so a tree copied back to Windows reads the same.
std::string PrintedForFile(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\r\n");
    doc.Accept(&printer);
    return std::string(printer.CStr(), printer.Size());
}

// A value written so that it reads back: "&", "<", ">", quotes and control bytes as TinyXML
// writes them in an attribute value or a text (but every "&" as "&amp;": TinyXML passes "&#x..."
// through, which then reads back as the character it names). Where the file is read as UTF-8,
// the bytes a first byte's length takes with it are copied as they stand, as the parser copies
// them. False when a first byte's length runs past the end of the value: it would take the
// closing quote or the next tag with it, however it is written.
bool EncodeValue(const std::string& value, bool utf8, std::string* out)
{
    for (size_t i = 0; i < value.size();) {
        const auto byte = static_cast<unsigned char>(value[i]);
        const int step = utf8 ? TiXmlBase::utf8ByteTable[byte] : 1;
        if (step > 1) {
            if (i + step > value.size())
                return false;
            out->append(value, i, step);
            i += step;
            continue;
        }
        switch (byte) {
        case '&': *out += "&amp;"; break;
        case '<': *out += "&lt;"; break;
        case '>': *out += "&gt;"; break;
        case '"': *out += "&quot;"; break;
        case '\'': *out += "&apos;"; break;
        default:
            if (byte < 32) {
                static const char kHex[] = "0123456789ABCDEF";
                *out += "&#x";
                *out += kHex[byte >> 4];
                *out += kHex[byte & 15];
                *out += ';';
            } else {
                *out += value[i];
            }
            break;
        }
        ++i;
    }
    return true;
}

// The declaration with its values escaped; false when one cannot be.
bool EscapeDeclaration(const TiXmlDeclaration& declaration, bool utf8, TiXmlDeclaration* escaped)
{
    std::string version;
    std::string encoding;
    std::string standalone;
    if (!EncodeValue(declaration.Version(), utf8, &version) || !EncodeValue(declaration.Encoding(), utf8, &encoding) ||
        !EncodeValue(declaration.Standalone(), utf8, &standalone))
        return false;
    *escaped = TiXmlDeclaration(version, encoding, standalone);
    return true;
}

// True when written, printed as TinyXML's printer prints it, reads back as the store's load reads
// the file there (as UTF-8 or one byte at a time) with the values of meant, and ends where it
// should: an element printed after it reads as the next node.
bool DeclarationReadsBack(const TiXmlDeclaration& written, const TiXmlDeclaration& meant, bool utf8)
{
    std::string text = utf8 ? "\xEF\xBB\xBF" : "";
    written.Print(nullptr, 0, &text);
    text += "\n<E />";
    TiXmlDocument back;
    ParseTinyXmlText(back, QByteArray::fromStdString(text));
    const TiXmlDeclaration* read = back.FirstChild() ? back.FirstChild()->ToDeclaration() : nullptr;
    const TiXmlElement* next = read && read->NextSibling() ? read->NextSibling()->ToElement() : nullptr;
    return !back.Error() && next && next->ValueStr() == "E" && !next->FirstAttribute() && next->NoChildren() &&
           !next->NextSibling() && std::string(read->Version()) == meant.Version() &&
           std::string(read->Encoding()) == meant.Encoding() && std::string(read->Standalone()) == meant.Standalone();
}

// TinyXML's printer with a four-blank indent and CR LF line ends, writing every value so that the
// store's load reads it back the same. TinyXML's printer writes a declaration's values as they
// are, and escapes the values of attributes and texts byte by byte; where the file is read as
// UTF-8 the parser takes the bytes after a first byte as they stand, an escape among them
// included. The saved file is read one byte at a time up to its first top-level declaration, and
// from there on as that declaration's encoding says (a byte-order mark at its start says UTF-8).
class CReadBackPrinter : public TiXmlVisitor {
public:
    explicit CReadBackPrinter(const TiXmlDocument& doc)
    {
        for (const TiXmlNode* node = doc.FirstChild(); node && !m_first; node = node->NextSibling())
            m_first = node->ToDeclaration();
        m_utf8AfterFirst = m_first && TinyXmlEncodingChoosesUtf8(m_first->Encoding());
        const TiXmlText* text = doc.FirstChild() ? doc.FirstChild()->ToText() : nullptr;
        m_markFirst = text && !text->CDATA() && std::string(text->Value()).rfind("\xEF\xBB\xBF", 0) == 0;
    }

    const std::string& Text() const { return m_text; }
    // Some value is written otherwise than TinyXML's printer writes it.
    bool Changed() const { return m_changed; }
    // Some value cannot be written so that it reads back.
    bool Failed() const { return m_failed; }

    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override
    {
        Indent();
        m_text += "<";
        m_text += element.Value();
        for (const TiXmlAttribute* attribute = firstAttribute; attribute; attribute = attribute->Next()) {
            std::string name;
            TiXmlBase::EncodeString(attribute->NameTStr(), &name);
            const char quote = attribute->ValueStr().find('"') == std::string::npos ? '"' : '\'';
            m_text += " " + name + "=" + quote + Value(attribute->ValueStr()) + quote;
        }
        if (!element.FirstChild()) {
            m_text += " />";
            LineBreak();
        } else {
            m_text += ">";
            const TiXmlText* only = element.FirstChild()->ToText();
            if (only && element.LastChild() == element.FirstChild() && !only->CDATA())
                m_simpleText = true;
            else
                LineBreak();
        }
        ++m_depth;
        return true;
    }

    bool VisitExit(const TiXmlElement& element) override
    {
        --m_depth;
        if (element.FirstChild()) {
            if (m_simpleText)
                m_simpleText = false;
            else
                Indent();
            m_text += "</";
            m_text += element.Value();
            m_text += ">";
            LineBreak();
        }
        return true;
    }

    bool Visit(const TiXmlDeclaration& declaration) override
    {
        Indent();
        const bool utf8 = Utf8();
        TiXmlDeclaration escaped;
        if (DeclarationReadsBack(declaration, declaration, utf8)) {
            declaration.Print(nullptr, 0, &m_text);
        } else if (EscapeDeclaration(declaration, utf8, &escaped) &&
                   DeclarationReadsBack(escaped, declaration, utf8)) {
            escaped.Print(nullptr, 0, &m_text);
            m_changed = true;
        } else {
            m_failed = true;
        }
        LineBreak();
        m_afterFirst = m_afterFirst || &declaration == m_first;
        return true;
    }

    bool Visit(const TiXmlText& text) override
    {
        if (text.CDATA()) {
            Indent();
            m_text += "<![CDATA[";
            m_text += text.Value();
            m_text += "]]>";
            LineBreak();
        } else if (m_simpleText) {
            m_text += Value(text.ValueTStr());
        } else {
            Indent();
            m_text += Value(text.ValueTStr());
            LineBreak();
        }
        return true;
    }

    bool Visit(const TiXmlComment& comment) override
    {
        Indent();
        m_text += "<!--";
        m_text += comment.Value();
        m_text += "-->";
        LineBreak();
        return true;
    }

    bool Visit(const TiXmlUnknown& unknown) override
    {
        Indent();
        m_text += "<";
        m_text += unknown.Value();
        m_text += ">";
        LineBreak();
        return true;
    }

private:
    bool Utf8() const { return m_markFirst || (m_afterFirst && m_utf8AfterFirst); }
    void Indent() { for (int i = 0; i < m_depth; ++i) m_text += "    "; }
    void LineBreak() { m_text += "\r\n"; }

    // An attribute's value or a text: as TinyXML's printer writes it where that reads back.
    std::string Value(const std::string& value)
    {
        std::string printed;
        TiXmlBase::EncodeString(value, &printed);
        std::string written;
        if (!EncodeValue(value, Utf8(), &written)) {
            m_failed = true;
            return printed;
        }
        m_changed = m_changed || written != printed;
        return written;
    }

    const TiXmlDeclaration* m_first = nullptr;
    bool m_utf8AfterFirst = false;
    bool m_markFirst = false;
    bool m_afterFirst = false;
    int m_depth = 0;
    bool m_simpleText = false;
    bool m_changed = false;
    bool m_failed = false;
    std::string m_text;
};

}  // namespace

bool CXmlStoreFile::Load(TiXmlDocument& doc, const QString& path)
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
    return LoadRead(doc, bytes);
}

void CXmlStoreFile::Forget(TiXmlDocument& doc, const QString& path)
{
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

bool CXmlStoreFile::Save(const TiXmlDocument& doc)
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
    if (!PrintReadingBack(doc, &bytes)) {
        if (!m_bRefusalLogged) {
            m_bRefusalLogged = true;
            LogStoreProblem(m_strPath, QStringLiteral("changes are not saved: a value of the document cannot be written so "
                                                      "that it reads back the same; the file is kept"));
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

bool CXmlStoreFile::PrintReadingBack(const TiXmlDocument& doc, QByteArray* bytes)
{
    CReadBackPrinter own(doc);
    doc.Accept(&own);
    if (own.Failed())
        return false;
    // A document that TinyXML's printer writes so that it reads back is written as it always was.
    *bytes = QByteArray::fromStdString(own.Changed() ? own.Text() : PrintedForFile(doc));
    return true;
}
