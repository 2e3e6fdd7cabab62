// Fuzz target: the byte-keeping XML document of the camera lists, fed with any text a list file
// may hold. Whatever the input, the document keeps the text up to its first NUL byte, its records
// lie inside that text and form one tree, and reading never runs past it. Edits then leave records
// that describe the new text (for a well-formed input, the very records a new parse finds), and
// what they set reads back.

#include "app/Log.h"
#include "app/XmlMarkup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Rec = CXmlMarkup::ElemPos;

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "xml markup: %s\n", what);
        std::abort();
    }
}

// A record and its parent's place in document order: two documents with the same tree give the
// same list, whatever their record numbers.
struct Flat {
    Rec rec;
    int nParent;
};

bool SameTree(const std::vector<Flat>& a, const std::vector<Flat>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Rec& x = a[i].rec;
        const Rec& y = b[i].rec;
        if (a[i].nParent != b[i].nParent || x.nStart != y.nStart || x.nLength != y.nLength ||
            x.nStartTagLen != y.nStartTagLen || x.nEndTagLen != y.nEndTagLen || x.nLevel != y.nLevel ||
            x.nFlags != y.nFlags)
            return false;
    }
    return true;
}

bool IsMarkupSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the start tag at nStart, ending before nTagEnd, reads as an empty element tag: "/" last
// before ">", right after the name or after whitespace or a quote.
bool TextSaysEmpty(const std::string& doc, int nStart, int nTagEnd)
{
    int nNameEnd = nStart + 1;
    while (nNameEnd < nTagEnd && !IsMarkupSpace(doc[static_cast<std::size_t>(nNameEnd)]) &&
           doc[static_cast<std::size_t>(nNameEnd)] != '/' && doc[static_cast<std::size_t>(nNameEnd)] != '>')
        ++nNameEnd;
    const int nSlash = nTagEnd - 2;
    if (nSlash < nNameEnd || doc[static_cast<std::size_t>(nSlash)] != '/')
        return false;
    const char before = doc[static_cast<std::size_t>(nSlash - 1)];
    return nSlash == nNameEnd || IsMarkupSpace(before) || before == '"' || before == '\'';
}

// Every record lies inside the text and inside its parent's content, after its previous sibling,
// with links that agree; each is reached once from the document. Levels count the depth when the
// text was well formed (elements closed for want of an end tag keep theirs). The records come
// back in document order.
std::vector<Flat> CheckRecords(const CXmlMarkup& xml, bool withLevels)
{
    const std::string& doc = xml.GetDoc();
    const int nDoc = static_cast<int>(doc.size());
    const int nCount = xml.GetRecordCount();
    Check(nCount >= 1, "no document record");
    Check(xml.GetRecord(0)->nLength == nDoc, "the document record does not cover the text");
    Check(!xml.GetRecord(nCount), "a record beyond the count");

    std::vector<Flat> out;
    std::vector<char> seen(static_cast<std::size_t>(nCount), 0);
    struct Todo {
        int i;
        int nParentFlat;
    };
    std::vector<Todo> todo = {{xml.GetRecord(0)->iElemChild, -1}};
    while (!todo.empty()) {
        const Todo t = todo.back();
        todo.pop_back();
        if (!t.i)
            continue;
        const Rec* rec = xml.GetRecord(t.i);
        Check(rec != nullptr && t.i > 0, "a link outside the records");
        Check(!seen[static_cast<std::size_t>(t.i)], "a record reached twice");
        seen[static_cast<std::size_t>(t.i)] = 1;
        const Rec* parent = xml.GetRecord(rec->iElemParent);
        Check(parent != nullptr, "a parent outside the records");
        const bool bFirst = parent->iElemChild == t.i;
        Check(((rec->nFlags & CXmlMarkup::kFirstChild) != 0) == bFirst, "wrong first-child flag");
        const int nInside = rec->iElemParent ? parent->StartContent() : 0;
        const int nInsideEnd = rec->iElemParent ? parent->StartAfter() - parent->nEndTagLen : nDoc;
        Check(rec->nStart >= nInside && rec->StartAfter() <= nInsideEnd, "a record outside its parent's content");
        Check(rec->nStartTagLen >= 2 && rec->nEndTagLen >= 0 && rec->ContentLen() >= 0, "wrong tag lengths");
        Check(doc[static_cast<std::size_t>(rec->nStart)] == '<', "a record that does not start at \"<\"");
        const int nTagEnd = rec->StartContent();
        Check(doc[static_cast<std::size_t>(nTagEnd - 1)] == '>', "a start tag that does not end at \">\"");
        Check(TextSaysEmpty(doc, rec->nStart, nTagEnd) == (rec->IsEmptyElement() && !(rec->nFlags & CXmlMarkup::kUnended)),
              "a record and its text disagree on an empty element tag");
        if (rec->nEndTagLen) {
            Check(doc.compare(static_cast<std::size_t>(rec->StartAfter() - rec->nEndTagLen), 2, "</") == 0 &&
                      doc[static_cast<std::size_t>(rec->StartAfter() - 1)] == '>',
                  "an end tag that is not one");
        }
        if (withLevels)
            Check(rec->nLevel == (rec->iElemParent ? parent->nLevel + 1 : 0), "wrong level");
        if (rec->iElemNext) {
            const Rec* next = xml.GetRecord(rec->iElemNext);
            Check(next != nullptr && next->iElemPrev == t.i, "wrong previous sibling");
            Check(next->iElemParent == rec->iElemParent, "siblings of different parents");
            Check(next->nStart >= rec->StartAfter(), "a record before its previous sibling's end");
        } else {
            Check(xml.GetRecord(parent->iElemChild)->iElemPrev == t.i, "the first child's previous is not the last");
        }
        out.push_back({*rec, t.nParentFlat});
        todo.push_back({rec->iElemNext, t.nParentFlat});
        todo.push_back({rec->iElemChild, static_cast<int>(out.size()) - 1});
    }
    Check(static_cast<int>(out.size()) == nCount - 1, "a record outside the tree");
    return out;
}

// Walks every element through the navigation calls and reads what it holds.
void ReadAll(CXmlMarkup& xml)
{
    int nDepth = 0;
    for (;;) {
        if (xml.FindSibling(nullptr)) {
            const int i = xml.GetMainPosition();
            const std::string name = xml.GetTagName();
            Check(!name.empty(), "an element without a name");
            xml.GetAttribute(i, "ID");
            xml.GetAttribute(i, "Name");
            xml.GetData(i);
            if (xml.GetRecord(i)->iElemChild) {
                Check(xml.EnterChild(), "cannot enter an element with children");
                ++nDepth;
            }
            continue;
        }
        if (!nDepth)
            break;
        Check(xml.LeaveToParent(), "cannot leave a child");
        --nDepth;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    CXmlMarkup xml;
    const bool wellFormed = xml.ParseText(input.c_str());
    Check(xml.GetDoc() == input.c_str(), "the document is not the text");
    Check(wellFormed == xml.GetResult().empty(), "the result does not tell a damaged text");
    CheckRecords(xml, wellFormed);
    ReadAll(xml);

    // Edits: an attribute of the root, a child with text and an attribute, a child given text.
    xml.ParseText(input.c_str());
    const char* value = "v<&>\"'";
    if (xml.FindSibling(nullptr)) {
        const int root = xml.GetMainPosition();
        Check(xml.SetAttributeText(root, "ID", value), "attribute not set");
        Check(xml.GetAttribute(root, "ID") == value, "attribute does not read back");
        Check(xml.InsertElement("N", "t&<", CXmlMarkup::kInsertChild), "child not added");
        Check(xml.GetData(xml.GetChildPosition()) == "t&<", "text does not read back");
        Check(xml.SetAttributeInt(xml.GetChildPosition(), "i", -7), "number not set");
        Check(xml.InsertElement("M", nullptr, CXmlMarkup::kInsertChild), "empty child not added");
        Check(xml.SetData(xml.GetChildPosition(), "d>"), "data not set");
        Check(xml.GetData(xml.GetChildPosition()) == "d>", "data does not read back");
        Check(xml.GetAttribute(root, "ID") == value, "attribute lost by later edits");
    } else {
        Check(xml.InsertElement("ROOT"), "root not added");
        Check(xml.InsertElement("N", nullptr, CXmlMarkup::kInsertChild), "child not added");
    }
    const std::vector<Flat> edited = CheckRecords(xml, wellFormed);
    if (wellFormed) {
        CXmlMarkup fresh;
        Check(fresh.ParseText(xml.GetDoc().c_str()), "an edit broke a well-formed text");
        Check(SameTree(CheckRecords(fresh, true), edited), "the records of the edits differ from a new parse");
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    *GetLogDir() = QStringLiteral("/dev/null");
    return 0;
}
