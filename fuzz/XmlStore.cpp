// Fuzz target: the file behind an XML store (the controller list, the names, matrices and rights),
// fed with any bytes the file may hold. A file that loads is saved and loads again to the same
// document; one that does not is never written: its save is refused and the file stays as it was.
// The one loaded document whose save is refused, the file staying as it was, holds a value that
// no text reads back as: one read as UTF-8 whose last character runs past its end, and which,
// for an attribute or a declaration, cannot stand unquoted either. The check the stores' setters
// ask before they take a name agrees: every value of a saved document, after its first
// declaration, is one the check keeps.

#include "FileTargetSetup.h"
#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"

#include <QFile>

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "xml store: %s\n", what);
        std::abort();
    }
}

QString g_storePath;

std::string PrintedStore(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

// True when a first declaration with this encoding makes TinyXML read what follows as UTF-8:
// none, or one beginning "UTF-8" or "UTF8" in any case.
bool ChoosesUtf8(const char* encoding)
{
    std::string name(encoding);
    for (char& c : name)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return name.empty() || name.rfind("UTF-8", 0) == 0 || name.rfind("UTF8", 0) == 0;
}

// Stepped by TinyXML's UTF-8 lengths, the value's last character runs past its end: written
// between quotes, in any form, it takes the closing quote with it.
bool RunsPastItsEnd(const char* value)
{
    const size_t length = std::strlen(value);
    size_t i = 0;
    while (i < length) {
        const int step = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(value[i])];
        i += step > 0 ? step : 1;
    }
    return i > length;
}

// True when the parser reads the value back written without quotes: it reads such a value byte by
// byte up to a blank, "/" or ">" and fails on a quote, and read as UTF-8 passes over a byte-order
// mark (or EF BF BE, EF BF BF) after the "=".
bool StandsUnquoted(const char* value)
{
    const std::string text(value);
    if (text.empty() || text.rfind("\xEF\xBB\xBF", 0) == 0 || text.rfind("\xEF\xBF\xBE", 0) == 0 ||
        text.rfind("\xEF\xBF\xBF", 0) == 0)
        return false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '>' || c == '"' || c == '\'')
            return false;
    }
    return true;
}

// A declaration's or an attribute's value read as UTF-8 that no form writes: it runs past its end
// between quotes and cannot stand without them.
bool UnwritableValue(const char* value)
{
    return RunsPastItsEnd(value) && !StandsUnquoted(value);
}

// Below node, in the order the parser meets them, a value read as UTF-8 (after a first top-level
// declaration that chooses it) that no form writes: a declaration's, an attribute's, a text's.
bool HoldsUnwritableValue(const TiXmlNode* node, const TiXmlDeclaration* first, bool utf8AfterFirst, bool* afterFirst)
{
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        const bool utf8 = *afterFirst && utf8AfterFirst;
        if (const TiXmlDeclaration* declaration = child->ToDeclaration()) {
            if (utf8 && (UnwritableValue(declaration->Version()) || UnwritableValue(declaration->Encoding()) ||
                         UnwritableValue(declaration->Standalone())))
                return true;
            *afterFirst = *afterFirst || declaration == first;
        }
        if (const TiXmlElement* element = child->ToElement()) {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
                if (utf8 && UnwritableValue(attribute->Value()))
                    return true;
        }
        if (const TiXmlText* text = child->ToText()) {
            if (utf8 && !text->CDATA() && RunsPastItsEnd(text->Value()))
                return true;
        }
        if (HoldsUnwritableValue(child, first, utf8AfterFirst, afterFirst))
            return true;
    }
    return false;
}

bool HoldsUnwritableValue(const TiXmlDocument& doc)
{
    const TiXmlDeclaration* first = nullptr;
    for (const TiXmlNode* node = doc.FirstChild(); node && !first; node = node->NextSibling())
        first = node->ToDeclaration();
    bool afterFirst = false;
    return first && HoldsUnwritableValue(&doc, first, ChoosesUtf8(first->Encoding()), &afterFirst);
}

// The check's refusal of a value the save writes: none but a NUL, which every store's setter
// refuses by rule.
bool CheckRefuses(const TiXmlDocument& doc, const std::string& value, bool asText)
{
    const XmlStoreValueFault fault = CheckXmlStoreValue(doc, value, asText);
    return fault != XmlStoreValueFault::None && fault != XmlStoreValueFault::HoldsNul;
}

// An attribute's value or a text of node, or of a node below it, that the check of the stores'
// setters refuses.
bool CheckRefusesAValue(const TiXmlDocument& doc, const TiXmlNode& node)
{
    if (const TiXmlElement* element = node.ToElement()) {
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            if (CheckRefuses(doc, attribute->ValueStr(), false))
                return true;
    }
    if (const TiXmlText* text = node.ToText()) {
        if (!text->CDATA() && CheckRefuses(doc, text->ValueStr(), true))
            return true;
    }
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (CheckRefusesAValue(doc, *child))
            return true;
    }
    return false;
}

// The same over the elements after the document's first declaration, which decides how they
// read, as it does for the values the check is handed.
bool CheckRefusesAValue(const TiXmlDocument& doc)
{
    bool afterFirst = false;
    for (const TiXmlNode* node = doc.FirstChild(); node; node = node->NextSibling()) {
        if (afterFirst && node->ToElement() && CheckRefusesAValue(doc, *node))
            return true;
        afterFirst = afterFirst || node->ToDeclaration();
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_storePath = fuzzfiles::MakeScratchFolder("/tmp/fuzz-xml-store-XXXXXX") + QStringLiteral("/store.xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is read where it lies, as a file's bytes are read into a block of their own size.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(g_storePath);
    CXmlStoreFile file;
    TiXmlDocument doc;
    const bool loaded = file.Load(doc, g_storePath, bytes);
    if (file.IsDamaged()) {
        Check(!loaded && doc.FirstChild() == nullptr, "a damaged file left a document");
        Check(!file.Save(doc), "a damaged file was saved over");
        Check(!QFile::exists(g_storePath), "a damaged file was written");
        return 0;
    }
    if (loaded && HoldsUnwritableValue(doc)) {
        Check(!file.Save(doc), "a value that cannot read back was saved");
        Check(!QFile::exists(g_storePath), "a file with a value that cannot read back was written");
        return 0;
    }
    Check(file.Save(doc), "the document was not saved");
    Check(!loaded || !CheckRefusesAValue(doc), "the setters' check refuses a value the save writes");
    CXmlStoreFile again;
    TiXmlDocument reread;
    Check(again.Load(reread, g_storePath) == loaded, "the saved document does not load");
    if (loaded)
        Check(PrintedStore(reread) == PrintedStore(doc), "the saved document reads back changed");
    return 0;
}
