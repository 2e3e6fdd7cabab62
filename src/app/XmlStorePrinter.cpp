#include "app/XmlStorePrinter.h"

#include "app/TinyXmlText.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// A file that holds nothing but blanks (and perhaps a byte-order mark) loads as no document.
bool IsBlankStoreBytes(const QByteArray& bytes)
{
    QByteArray rest = bytes;
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest.remove(0, 3);
    return rest.trimmed().isEmpty();
}

// The document as TinyXML's printer writes it: four-blank indent and the CR LF line end the
// original program's files have, so a tree copied back to Windows reads the same.
std::string StorePrintedByTinyXml(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\r\n");
    doc.Accept(&printer);
    return std::string(printer.CStr(), printer.Size());
}

// A byte TinyXML's parser takes for a blank: the C library's blanks, CR and LF.
bool IsStoreParserBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '\r' || c == '\n';
}

// Read as UTF-8, the parser passes over these three bytes wherever it passes over blanks: before
// a text, and before an unquoted value. Each is the character reference written in its place.
const char* StoreSkippedMarkReference(const std::string& value, size_t at)
{
    if (value.compare(at, 3, "\xEF\xBB\xBF") == 0)
        return "&#xFEFF;";
    if (value.compare(at, 3, "\xEF\xBF\xBE") == 0)
        return "&#xFFFE;";
    if (value.compare(at, 3, "\xEF\xBF\xBF") == 0)
        return "&#xFFFF;";
    return nullptr;
}

// A value written so that it reads back: "&", "<", ">", quotes and control bytes as TinyXML
// writes them in an attribute value or a text (but every "&" as "&amp;": TinyXML passes "&#x..."
// through, which then reads back as the character it names). Where the file is read as UTF-8,
// the bytes a first byte's length takes with it are copied as they stand, as the parser copies
// them. In a text, a blank the parser would drop (at either end) or condense (before another
// blank) is a character reference, and so is a mark it would pass over at the start. False when
// a first byte's length runs past the end of the value: it would take the closing quote or the
// next tag with it, however it is written.
bool EncodeStoreValue(const std::string& value, bool utf8, bool text, std::string* out)
{
    for (size_t i = 0; i < value.size();) {
        const auto byte = static_cast<unsigned char>(value[i]);
        const int step = utf8 ? TiXmlBase::utf8ByteTable[byte] : 1;
        if (step > 1) {
            if (i + step > value.size())
                return false;
            const char* mark = utf8 && text && i == 0 ? StoreSkippedMarkReference(value, i) : nullptr;
            if (mark)
                *out += mark;
            else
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
        case ' ':
            if (text && (i == 0 || i + 1 == value.size() || IsStoreParserBlank(value[i + 1])))
                *out += "&#x20;";
            else
                *out += ' ';
            break;
        default:
            if (byte < 32) {
                static const char kStoreHexDigits[] = "0123456789ABCDEF";
                *out += "&#x";
                *out += kStoreHexDigits[byte >> 4];
                *out += kStoreHexDigits[byte & 15];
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

// True when the value reads back written without quotes, as the parser reads an unquoted value:
// byte by byte, up to a blank, "/" or ">", a quote being an error; where the file is read as
// UTF-8, a mark the parser passes over after the "=" must not start it.
bool CanStandUnquoted(const std::string& value, bool utf8)
{
    if (value.empty() || (utf8 && StoreSkippedMarkReference(value, 0)))
        return false;
    for (const char c : value) {
        if (IsStoreParserBlank(c) || c == '/' || c == '>' || c == '"' || c == '\'')
            return false;
    }
    return true;
}

// name="value" escaped, or name=value where only that reads back; false when neither does. An
// element's attribute is quoted as TinyXML's printer quotes it (with "'" when the value holds a
// '"'), a declaration's value always with '"', as TinyXML prints a declaration.
bool AppendStoreAttribute(const char* name, const std::string& value, bool utf8, bool declaration, std::string* out)
{
    std::string escaped;
    if (EncodeStoreValue(value, utf8, false, &escaped)) {
        const char quote = declaration || value.find('"') == std::string::npos ? '"' : '\'';
        *out += std::string(name) + "=" + quote + escaped + quote;
        return true;
    }
    if (!CanStandUnquoted(value, utf8))
        return false;
    *out += std::string(name) + "=" + value;
    return true;
}

// The declaration as TinyXML prints it, but each value escaped (or unquoted where only that
// reads back); false when a value can be written neither way.
bool PrintStoreDeclaration(const TiXmlDeclaration& declaration, bool utf8, std::string* out)
{
    std::string text = "<?xml ";
    const std::pair<const char*, const char*> values[] = {
        {"version", declaration.Version()}, {"encoding", declaration.Encoding()}, {"standalone", declaration.Standalone()}};
    for (const auto& [name, value] : values) {
        if (!*value)
            continue;
        std::string written;
        if (!AppendStoreAttribute(name, value, utf8, true, &written))
            return false;
        text += written + " ";
    }
    text += "?>";
    *out = text;
    return true;
}

// True when the declaration printed as text reads back, where the store's load reads it (as
// UTF-8 or one byte at a time), with the values of meant, and ends where it should: an element
// printed after it reads as the next node.
bool StoreDeclarationReadsBack(const std::string& printed, const TiXmlDeclaration& meant, bool utf8)
{
    std::string text = utf8 ? "\xEF\xBB\xBF" : "";
    text += printed;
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
// store's load reads it back the same. The saved file is read one byte at a time up to its first
// top-level declaration, and from there on as that declaration's encoding says (a byte-order mark
// at its start says UTF-8).
class CStoreReadBackPrinter : public TiXmlVisitor {
public:
    explicit CStoreReadBackPrinter(const TiXmlDocument& doc)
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
            m_text += " ";
            const std::string& value = attribute->ValueStr();
            std::string written;
            if (!AppendStoreAttribute(name.c_str(), value, Utf8(), false, &written)) {
                m_failed = true;
                continue;
            }
            std::string printed;
            TiXmlBase::EncodeString(value, &printed);
            const char quote = value.find('"') == std::string::npos ? '"' : '\'';
            m_changed = m_changed || written != name + "=" + quote + printed + quote;
            m_text += written;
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
        std::string printed;
        declaration.Print(nullptr, 0, &printed);
        std::string written;
        if (StoreDeclarationReadsBack(printed, declaration, utf8)) {
            m_text += printed;
        } else if (PrintStoreDeclaration(declaration, utf8, &written) &&
                   StoreDeclarationReadsBack(written, declaration, utf8)) {
            m_text += written;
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
            m_text += TextValue(text.ValueTStr());
        } else {
            Indent();
            m_text += TextValue(text.ValueTStr());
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

    // A text: as TinyXML's printer writes it where that reads back.
    std::string TextValue(const std::string& value)
    {
        std::string printed;
        TiXmlBase::EncodeString(value, &printed);
        std::string written;
        if (!EncodeStoreValue(value, Utf8(), true, &written)) {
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

bool SameStoreNodes(const TiXmlNode& a, const TiXmlNode& b);

bool SameStoreChildren(const TiXmlNode& a, const TiXmlNode& b)
{
    const TiXmlNode* x = a.FirstChild();
    const TiXmlNode* y = b.FirstChild();
    for (; x && y; x = x->NextSibling(), y = y->NextSibling()) {
        if (!SameStoreNodes(*x, *y))
            return false;
    }
    return !x && !y;
}

// The same node as the store's callers see it: its kind, name or value, a text's CDATA flag, a
// declaration's values, an element's attributes in their order, and its children.
bool SameStoreNodes(const TiXmlNode& a, const TiXmlNode& b)
{
    if (a.Type() != b.Type() || a.ValueStr() != b.ValueStr())
        return false;
    if (const TiXmlText* text = a.ToText()) {
        if (text->CDATA() != b.ToText()->CDATA())
            return false;
    } else if (const TiXmlDeclaration* declaration = a.ToDeclaration()) {
        const TiXmlDeclaration* other = b.ToDeclaration();
        if (std::strcmp(declaration->Version(), other->Version()) != 0 ||
            std::strcmp(declaration->Encoding(), other->Encoding()) != 0 ||
            std::strcmp(declaration->Standalone(), other->Standalone()) != 0)
            return false;
    } else if (const TiXmlElement* element = a.ToElement()) {
        const TiXmlAttribute* x = element->FirstAttribute();
        const TiXmlAttribute* y = b.ToElement()->FirstAttribute();
        for (; x && y; x = x->Next(), y = y->Next()) {
            if (x->NameTStr() != y->NameTStr() || x->ValueStr() != y->ValueStr())
                return false;
        }
        if (x || y)
            return false;
    }
    return SameStoreChildren(a, b);
}

// True when bytes, loaded as the store loads its file, give doc.
bool StoreBytesLoadAs(const QByteArray& bytes, const TiXmlDocument& doc)
{
    // The store's load refuses a NUL (the parser would stop there) and reads blanks as no file.
    if (bytes.contains('\0'))
        return false;
    if (IsBlankStoreBytes(bytes))
        return !doc.FirstChild();
    TiXmlDocument back;
    ParseTinyXmlText(back, bytes);
    return !back.Error() && SameStoreChildren(back, doc);
}

}  // namespace

bool PrintXmlStoreBytes(const TiXmlDocument& doc, QByteArray* bytes)
{
    CStoreReadBackPrinter own(doc);
    doc.Accept(&own);
    if (own.Failed())
        return false;
    // A document that TinyXML's printer writes so that it reads back is written as it always was.
    QByteArray printed = QByteArray::fromStdString(own.Changed() ? own.Text() : StorePrintedByTinyXml(doc));
    if (!StoreBytesLoadAs(printed, doc))
        return false;
    *bytes = std::move(printed);
    return true;
}

XmlStoreValueFault StoreValueRule(std::string_view value)
{
    return value.find('\0') == std::string_view::npos ? XmlStoreValueFault::None : XmlStoreValueFault::HoldsNul;
}

XmlStoreValueFault CheckXmlStoreValue(const TiXmlDocument& doc, const std::string& value, bool asText)
{
    if (const XmlStoreValueFault fault = StoreValueRule(value); fault != XmlStoreValueFault::None)
        return fault;
    if (asText && value.empty())
        return XmlStoreValueFault::None;
    TiXmlDocument probe;
    for (const TiXmlNode* node = doc.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlDeclaration* declaration = node->ToDeclaration()) {
            probe.InsertEndChild(*declaration);
            break;
        }
    }
    // The value is handed to the probe, never copied into it: TinyXML copies a node's value and an
    // attribute's only up to their first NUL, so a copy would check some other, shorter value.
    auto* element = new TiXmlElement("V");
    if (asText)
        element->LinkEndChild(new TiXmlText(value));
    else
        element->SetAttribute(std::string("v"), value);
    probe.LinkEndChild(element);
    QByteArray bytes;
    if (PrintXmlStoreBytes(probe, &bytes)) {
        TiXmlDocument back;
        ParseTinyXmlText(back, bytes);
        const TiXmlElement* read = back.FirstChildElement("V");
        const char* text = !read ? nullptr : asText ? read->GetText() : read->Attribute("v");
        if (text && value == text)
            return XmlStoreValueFault::None;
        return XmlStoreValueFault::Unwritable;
    }
    bool blank = asText;
    for (const char c : value)
        blank = blank && IsStoreParserBlank(c);
    return blank ? XmlStoreValueFault::BlankText : XmlStoreValueFault::Unwritable;
}

XmlStoreValueFault CheckXmlStoreValues(const TiXmlDocument& doc, std::initializer_list<std::string> texts,
                                       std::initializer_list<std::string> attributes)
{
    for (const std::string& text : texts) {
        if (const XmlStoreValueFault fault = CheckXmlStoreValue(doc, text, true); fault != XmlStoreValueFault::None)
            return fault;
    }
    for (const std::string& value : attributes) {
        if (const XmlStoreValueFault fault = CheckXmlStoreValue(doc, value, false); fault != XmlStoreValueFault::None)
            return fault;
    }
    return XmlStoreValueFault::None;
}
