/*
 * Checks how CXmlMarkup edits and saves a document, by parsing a text, moving to an element with
 * FindSibling and EnterChild, editing it and comparing the exact resulting text. After successful
 * edits ExpectRecordsOfAFreshParse usually parses that text anew and compares both record trees
 * through Flatten, so an edit that gets the text right but leaves a stale offset, length or link
 * still fails. Edits need a current element, except that a document without a root accepts one.
 * Refused edits have to leave text and records alone, and a stopped save has to leave the old
 * file.
 */
#include "XmlMarkupCases.h"
#include "app/XmlMarkup.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/XmlSamples.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Rec = CXmlMarkup::ElemPos;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

// The element records in document order, each with its parent's place in that order: two
// documents with the same tree give the same list, whatever their record numbers. The sibling
// links are checked on the way.
struct Flat {
    // nParent is an index into the flattened list, not a record number, and is -1 for a top
    // element. Record numbers depend on the order of insertion, so they would differ between an
    // edited document and a fresh parse.
    int nStart, nLength, nStartTagLen, nEndTagLen, nLevel, nFlags, nParent;
    bool operator==(const Flat&) const = default;
};

// Walks the tree with its own stack instead of recursion, because the tests nest elements 100000
// deep. A caller masks out flags and levels it does not want compared.
std::vector<Flat> Flatten(const CXmlMarkup& xml, int flagMask, bool withLevels)
{
    std::vector<Flat> out;
    // Record 0 stands for the whole document, and its iElemChild is the first top element. A link
    // of 0 means there is none, which the loop skips.
    std::vector<std::pair<int, int>> todo = {{xml.GetRecord(0)->iElemChild, -1}};
    while (!todo.empty()) {
        // Copied out rather than bound by reference, since pop_back destroys the entry.
        auto [i, parent] = todo.back();
        todo.pop_back();
        if (!i)
            continue;
        const Rec& rec = *xml.GetRecord(i);
        if (rec.iElemNext) {
            EXPECT_EQ(i, xml.GetRecord(rec.iElemNext)->iElemPrev);
        } else {
            // The last sibling has no next link, so the check wraps round: the first child's
            // iElemPrev has to point here. An only child is therefore its own previous.
            const int first = xml.GetRecord(rec.iElemParent)->iElemChild;
            EXPECT_EQ(i, xml.GetRecord(first)->iElemPrev) << "the first child's previous is the last";
        }
        out.push_back({rec.nStart, rec.nLength, rec.nStartTagLen, rec.nEndTagLen, withLevels ? rec.nLevel : 0,
                       rec.nFlags & flagMask, parent});
        // The sibling goes on the stack before the child, so the child comes off first and the
        // whole subtree is listed before the next sibling. That gives document order.
        todo.push_back({rec.iElemNext, parent});
        todo.push_back({rec.iElemChild, static_cast<int>(out.size()) - 1});
    }
    // The document's own record 0 is not listed, hence the minus one. A record that an edit added
    // but did not link would make the counts differ.
    EXPECT_EQ(xml.GetRecordCount() - 1, static_cast<int>(out.size())) << "every record is in the tree";
    return out;
}

// Parses the edited document's text again and expects the records the edits left.
void ExpectRecordsOfAFreshParse(const CXmlMarkup& edited, bool wellFormed)
{
    CXmlMarkup fresh;
    fresh.ParseText(edited.GetDoc().c_str());
    // For a well-formed text all flags and the levels are compared. For a damaged one only the
    // first-child and unended flags are, and levels count as 0 on both sides.
    const int mask = wellFormed ? ~0 : (CXmlMarkup::kFirstChild | CXmlMarkup::kUnended);
    EXPECT_EQ(Flatten(fresh, mask, wellFormed), Flatten(edited, mask, wellFormed)) << edited.GetDoc().substr(0, 200);
    // Record 0 spans the whole text, so its length has to grow with each edit too.
    EXPECT_EQ(static_cast<int>(edited.GetDoc().size()), edited.GetRecord(0)->nLength);
}

// The camera-scene list as its writer starts it.
void StartSceneList(CXmlMarkup& xml)
{
    // The parse returns false because a declaration alone has no root element. The document can
    // still be edited, and the next insertion becomes its root.
    ASSERT_FALSE(xml.ParseText(kDeclaration.c_str()));
    ASSERT_TRUE(xml.InsertElement("CAMERA_SCENE_LIST"));
}

// Adds to the current element, which stays current, so repeated calls append scenes to the same
// list while the child position moves to the new one. A failing ASSERT here leaves only this
// helper, not the test that called it.
void AddScene(CXmlMarkup& xml, const char* id, const char* name)
{
    ASSERT_TRUE(xml.InsertElement("SCENE", nullptr, CXmlMarkup::kInsertChild));
    ASSERT_TRUE(xml.SetAttributeText(xml.GetChildPosition(), "ID", id));
    ASSERT_TRUE(xml.SetAttributeText(xml.GetChildPosition(), "NAME", name));
}

}  // namespace

TEST(xmlmarkupEdit, SceneListIsWrittenLineByLine)
{
    CXmlMarkup xml;
    StartSceneList(xml);
    EXPECT_EQ(kDeclaration + "<CAMERA_SCENE_LIST/>\r\n", xml.GetDoc());
    AddScene(xml, "1", "\xC2\xA5 one");
    EXPECT_EQ(kDeclaration + "<CAMERA_SCENE_LIST>\r\n<SCENE ID=\"1\" NAME=\"\xC2\xA5 one\"/>\r\n</CAMERA_SCENE_LIST>\r\n",
              xml.GetDoc());
    // The first child turned the empty tag of the list into a start and an end tag, so the list's
    // tag lengths changed as well as its total length.
    ExpectRecordsOfAFreshParse(xml, true);
    AddScene(xml, "2", "two");
    EXPECT_EQ(kDeclaration +
                  "<CAMERA_SCENE_LIST>\r\n<SCENE ID=\"1\" NAME=\"\xC2\xA5 one\"/>\r\n<SCENE ID=\"2\" NAME=\"two\"/>\r\n"
                  "</CAMERA_SCENE_LIST>\r\n",
              xml.GetDoc());
    ExpectRecordsOfAFreshParse(xml, true);
    EXPECT_EQ("Empty document", CXmlMarkup().GetResult());
    EXPECT_EQ("No root element", xml.GetResult()) << "edits leave the result of the parse";

    // A sibling with text goes right after the current element, on its own line.
    CXmlMarkup nested;
    ASSERT_TRUE(nested.ParseText("<r>\r\n<a/>\r\n<c/>\r\n</r>"));
    nested.FindSibling("r");
    nested.EnterChild();
    nested.FindSibling("a");
    ASSERT_TRUE(nested.InsertElement("b", "x>y"));
    EXPECT_EQ("<r>\r\n<a/>\r\n<b>x&gt;y</b>\r\n<c/>\r\n</r>", nested.GetDoc());
    // Without kInsertChild the new element itself becomes the current one, and GetData gives its
    // text back unescaped.
    EXPECT_EQ("x>y", nested.GetData(nested.GetMainPosition()));
    ExpectRecordsOfAFreshParse(nested, true);
}

TEST(xmlmarkupEdit, AttributesAreReplacedInPlaceAndEscaped)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.ParseText("<r><x a='1' u=plain bare c=\"3\" /><y/></r>"));
    ASSERT_TRUE(xml.FindSibling("r"));
    ASSERT_TRUE(xml.EnterChild());
    ASSERT_TRUE(xml.FindSibling("x"));
    // The record number stays valid while edits move the text around it, so it can be kept for the
    // whole test.
    const int x = xml.GetMainPosition();
    const struct {
        const char* name;
        const char* value;
        const char* doc;
    } cases[] = {
        {"a", "22", "<r><x a=\"22\" u=plain bare c=\"3\" /><y/></r>"},
        {"u", "q", "<r><x a=\"22\" u=\"q\" bare c=\"3\" /><y/></r>"},
        {"bare", "b", "<r><x a=\"22\" u=\"q\" bare=\"b\" c=\"3\" /><y/></r>"},
        {"new", "<&\"'>", "<r><x a=\"22\" u=\"q\" bare=\"b\" c=\"3\" new=\"&lt;&amp;&quot;&apos;&gt;\" /><y/></r>"},
        {"c", "", "<r><x a=\"22\" u=\"q\" bare=\"b\" c=\"\" new=\"&lt;&amp;&quot;&apos;&gt;\" /><y/></r>"},
    };
    // The rows build on each other: each expected text holds the changes of the rows before it, so
    // their order matters. An existing attribute keeps its place, a new one goes last, and
    // whatever is set ends up in double quotes.
    for (const auto& c : cases) {
        ASSERT_TRUE(xml.SetAttributeText(x, c.name, c.value)) << c.name;
        EXPECT_EQ(c.doc, xml.GetDoc()) << c.name;
        EXPECT_EQ(c.value, xml.GetAttribute(x, c.name)) << c.name;
        ExpectRecordsOfAFreshParse(xml, true);
    }
    ASSERT_TRUE(xml.SetAttributeInt(x, "n", -12));
    EXPECT_EQ("-12", xml.GetAttribute(x, "n"));
    ASSERT_TRUE(xml.FindSibling("y"));
    ASSERT_TRUE(xml.SetAttributeText(xml.GetMainPosition(), "id", "7"));
    // The text ends in the 11 characters of the y tag and the 4 of the root's end tag, so the tag
    // starts 15 from the end.
    EXPECT_EQ("<y id=\"7\"/>", xml.GetDoc().substr(xml.GetDoc().size() - 15, 11));
    ExpectRecordsOfAFreshParse(xml, true);

    // Tags whose end the parse reads in its own way: what is set reads back, and the tag stays an
    // empty element tag or a start tag as it was.
    const struct {
        const char* text;
        const char* name;
        const char* doc;
    } odd[] = {
        {"<x a= />", "k", "<x a=\"\" k=\"v\" />"},         // "=" without a value before an empty tag's "/"
        {"<x a= />", "a", "<x a=\"v\" />"},
        {"<x b/></x>", "k", "<x b k=\"v\"/ ></x>"},          // "/" that ends no empty element tag
        {"<x b/></x>", "b", "<x b=\"v\"/ ></x>"},
        {"<x=\"'y\"></x=\"'y\">", "k", "<x=\"'y\" k=\"v\"></x=\"'y\">"},  // quotes in the tag name
        {"<x a=b'c'/>", "k", "<x a=b'c' k=\"v\"/>"},          // a quote inside an unquoted value
        {"<x 'k'/>", "k", "<x 'k' k=\"v\"/>"},                // a quoted text is no name
    };
    // Each text has a single element, which is record 1, but it must be made current before it can
    // be edited. Where a "/" belongs to a start tag, the expected text has a blank between it and
    // ">", because "/>" would turn the tag into an empty one.
    for (const auto& c : odd) {
        ASSERT_TRUE(xml.ParseText(c.text)) << c.text;
        ASSERT_TRUE(xml.FindSibling(nullptr));
        ASSERT_TRUE(xml.SetAttributeText(1, c.name, "v")) << c.text;
        EXPECT_EQ(c.doc, xml.GetDoc()) << c.text;
        EXPECT_EQ("v", xml.GetAttribute(1, c.name)) << c.text;
        ExpectRecordsOfAFreshParse(xml, true);
    }
}

TEST(xmlmarkupEdit, SetDataReplacesTheContentOfAnElementWithoutChildren)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.ParseText("<r><e/><t>old</t><p><c/></p><z k='1'/></r>"));
    ASSERT_TRUE(xml.FindSibling("r"));
    const int r = xml.GetMainPosition();
    xml.EnterChild();
    ASSERT_TRUE(xml.FindSibling("e"));
    const int e = xml.GetMainPosition();
    // The offset of z in the original text: 3 for the root's start tag, 4 for e, 10 for t and 11
    // for p with its child.
    const int zStart = 28;
    ASSERT_EQ("<z", xml.GetDoc().substr(zStart, 2));

    // The empty tag of 4 characters becomes 3 + 6 + 4 = 13, as "<" is escaped to four characters.
    // That is the 9 by which z moves.
    ASSERT_TRUE(xml.SetData(e, "a<b"));
    EXPECT_EQ("<r><e>a&lt;b</e><t>old</t><p><c/></p><z k='1'/></r>", xml.GetDoc());
    xml.FindSibling("z");
    EXPECT_EQ(zStart + 9, xml.GetRecord(xml.GetMainPosition())->nStart) << "later records shift by the added length";
    EXPECT_EQ("1", xml.GetAttribute(xml.GetMainPosition(), "k"));
    EXPECT_EQ("a<b", xml.GetData(e));
    ExpectRecordsOfAFreshParse(xml, true);

    // Empty data leaves a start and an end tag with nothing between them, not an empty tag.
    ASSERT_TRUE(xml.SetData(xml.GetRecord(e)->iElemNext, ""));
    EXPECT_EQ("<r><e>a&lt;b</e><t></t><p><c/></p><z k='1'/></r>", xml.GetDoc());
    ExpectRecordsOfAFreshParse(xml, true);

    const std::string before = xml.GetDoc();
    const int p = xml.GetRecord(xml.GetRecord(e)->iElemNext)->iElemNext;
    EXPECT_FALSE(xml.SetData(p, "x")) << "an element with children";
    // Record 0 is the document and not an element, and the number in the next check lies beyond
    // the last record.
    EXPECT_FALSE(xml.SetData(0, "x"));
    EXPECT_FALSE(xml.SetData(r + 100, "x"));
    EXPECT_EQ(before, xml.GetDoc());
}

TEST(xmlmarkupEdit, RefusedEditsChangeNothing)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.ParseText("<r><a/></r>"));
    const std::string text = xml.GetDoc();
    // Parsing leaves no element current, even when the text has a root.
    EXPECT_FALSE(xml.InsertElement("c", nullptr, CXmlMarkup::kInsertChild)) << "no current element";
    EXPECT_FALSE(xml.SetAttributeText(1, "k", "v")) << "no current element";
    EXPECT_FALSE(xml.SetData(2, "v")) << "no current element";
    ASSERT_TRUE(xml.FindSibling("r"));
    EXPECT_FALSE(xml.SetAttributeText(0, "k", "v"));
    EXPECT_FALSE(xml.InsertElement("1a"));
    // Each of these is empty or holds a character that would end the name early or break the tag.
    const char* badNames[] = {"", "a b", "a>", "a/b", "<a", "a\"", "a=b"};
    for (const char* name : badNames) {
        EXPECT_FALSE(xml.InsertElement(name)) << name;
        EXPECT_FALSE(xml.SetAttributeText(1, name, "v")) << name;
    }
    EXPECT_FALSE(xml.InsertElement(nullptr));
    EXPECT_FALSE(xml.SetAttributeText(1, nullptr, "v"));
    EXPECT_EQ(text, xml.GetDoc());
    // The document, r and a: no refused insertion may leave a record behind.
    EXPECT_EQ(3, xml.GetRecordCount());
    EXPECT_EQ(1, xml.GetMainPosition());
}

TEST(xmlmarkupEdit, SaveFileWritesTheTextOrKeepsTheOldFile)
{
    testsupport::TempFolder folder;
    CXmlMarkup xml;
    StartSceneList(xml);
    AddScene(xml, "1", "one");

    // A plain file stands where the path needs a folder, so the save cannot succeed.
    ASSERT_TRUE(folder.Write("blocker", "x"));
    EXPECT_FALSE(xml.SaveFile(folder.File("blocker/list.xml")));
    EXPECT_NE(0, platform::LastFileErrorNumber());
    EXPECT_EQ(std::strerror(platform::LastFileErrorNumber()), xml.GetResult());

    const QString path = folder.File("camera_scene/list.xml");
    ASSERT_TRUE(xml.SaveFile(path));
    EXPECT_EQ(std::to_string(xml.GetDoc().size()) + " bytes", xml.GetResult());
    EXPECT_EQ(QByteArray::fromStdString(xml.GetDoc()), folder.Read("camera_scene/list.xml"));

    // A save stopped before the new file replaces the old one.
    const QByteArray old = folder.Read("camera_scene/list.xml");
    AddScene(xml, "2", "two");
    const std::string text = xml.GetDoc();
    platform::SetAtomicWriteHookForTests([](const QString&, const QString&) { return false; });
    // The result is kept and checked only after the hook is removed, so the hook cannot stay on
    // for later saves.
    const bool saved = xml.SaveFile(path);
    platform::SetAtomicWriteHookForTests(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(std::strerror(EINTR), xml.GetResult());
    EXPECT_EQ(old, folder.Read("camera_scene/list.xml"));
    EXPECT_EQ(text, xml.GetDoc());
}

// Saved unedited, every text comes back byte for byte, damaged or huge.
TEST(xmlmarkupEdit, UneditedDocumentsSaveTheirOwnBytes)
{
    std::vector<std::string> texts;
    // The parser takes a C string, so a case with a NUL inside counts only up to it, and the saved
    // file can hold no more than that.
    for (const XmlParseCase& c : XmlParseCases())
        texts.push_back(c.text.c_str());
    texts.push_back(HugeStartTagXml());
    texts.push_back(ManyElementsXml(70000));
    texts.push_back(NestedXml(100000, true));
    texts.push_back(NestedXml(100000, false));
    texts.push_back(testsupport::LargeCameraListXml(200000));

    testsupport::TempFolder folder;
    for (const std::string& text : texts) {
        CXmlMarkup xml;
        // The result is ignored on purpose, since damaged texts return false here and still have
        // to be saved.
        xml.ParseText(text.c_str());
        ASSERT_TRUE(xml.SaveFile(folder.File("out.xml")));
        ASSERT_EQ(QByteArray::fromStdString(text), folder.Read("out.xml")) << text.substr(0, 60);
    }
}

// Edits on every input of the table: the records they leave are those a new parse of the text
// finds. A text that ends inside an unterminated node is left out: whatever is added after it
// becomes part of that node.
TEST(xmlmarkupEdit, EditedDocumentsParseToTheirRecords)
{
    std::vector<XmlParseCase> cases = XmlParseCases();
    cases.push_back({ManyElementsXml(70000), ""});
    cases.push_back({NestedXml(100000, true), ""});
    for (const XmlParseCase& c : cases) {
        const std::string text = c.text.c_str();
        const std::size_t lastOpen = text.rfind('<');
        const std::size_t lastClose = text.rfind('>');
        // The error text alone does not find every open end. A root cut off inside its start tag
        // reports "No root element", yet its last "<" has no ">" after it. The reverse also
        // occurs: an unterminated comment can contain a later ">", and there the message decides.
        const bool endsOpen = lastOpen != std::string::npos && (lastClose == std::string::npos || lastClose < lastOpen);
        if (std::strstr(c.result, "unterminated") || endsOpen)
            continue;
        const std::string shown = text.substr(0, 40);
        CXmlMarkup xml;
        const bool wellFormed = xml.ParseText(text.c_str());
        // Any top element will do. Texts without one, such as the empty or the binary case, take
        // the other branch and get a new root.
        if (xml.FindSibling(nullptr)) {
            const int root = xml.GetMainPosition();
            ASSERT_TRUE(xml.SetAttributeText(root, "k", "v<&>")) << shown;
            ASSERT_TRUE(xml.InsertElement("N", "t&", CXmlMarkup::kInsertChild)) << shown;
            ASSERT_TRUE(xml.SetAttributeInt(xml.GetChildPosition(), "i", 7)) << shown;
            ASSERT_TRUE(xml.InsertElement("M", nullptr, CXmlMarkup::kInsertChild)) << shown;
            ASSERT_TRUE(xml.SetData(xml.GetChildPosition(), "d")) << shown;
            EXPECT_EQ("v<&>", xml.GetAttribute(root, "k"));
        } else {
            ASSERT_TRUE(xml.InsertElement("ROOT")) << shown;
            ASSERT_TRUE(xml.InsertElement("N", nullptr, CXmlMarkup::kInsertChild)) << shown;
        }
        // Whether the text was well formed is taken from before the edits, so a text that only
        // gained its root here is compared in the looser way.
        ExpectRecordsOfAFreshParse(xml, wellFormed);
    }
}
