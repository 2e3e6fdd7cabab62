/*
 * Feeds literal and generated XML text to CXmlMarkup and checks the reported error, the record
 * kept for each element and the values read back. A test calls ParseText, walks with FindSibling
 * and EnterChild, then hands GetMainPosition to Record or Slice to look at the element it stands
 * on. Searches go forward from the current element, so a test that must look again from the start
 * parses again. Record 0 stands for the document and elements are numbered from 1, which is why
 * the expected counts are one more than the number of elements and index 0 can mean "none".
 */
#include "XmlMarkupCases.h"
#include "app/XmlMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Rec = CXmlMarkup::ElemPos;

// A missing record is reported as a non-fatal failure, and an empty static record is returned in
// its place. The caller gets a usable reference and the test goes on to its other checks.
const Rec& Record(const CXmlMarkup& xml, int i)
{
    const Rec* rec = xml.GetRecord(i);
    EXPECT_NE(nullptr, rec) << "record " << i;
    static const Rec none;
    return rec ? *rec : none;
}

// The text the record covers.
std::string Slice(const CXmlMarkup& xml, int i)
{
    // nStart and nLength count bytes in the text returned by GetDoc, so the slice runs from the
    // element's "<" through the end of what the record covers.
    const Rec& rec = Record(xml, i);
    return xml.GetDoc().substr(static_cast<std::size_t>(rec.nStart), static_cast<std::size_t>(rec.nLength));
}

}  // namespace

TEST(xmlmarkupParse, NewObjectHoldsAnEmptyDocument)
{
    CXmlMarkup xml;
    EXPECT_EQ("Empty document", xml.GetResult());
    EXPECT_FALSE(xml.IsWellFormed());
    // The single record is the document's own, present before anything is parsed.
    EXPECT_EQ(1, xml.GetRecordCount());
    // A null name matches an element of any name, so FALSE here means that there is no element at
    // all.
    EXPECT_FALSE(xml.FindSibling(nullptr));
}

// Every damaged input gives FALSE and keeps the first error of its parse with the offset where it
// lies; a well-formed one leaves no result.
TEST(xmlmarkupParse, InputsGiveTheirFirstError)
{
    for (const XmlParseCase& c : XmlParseCases()) {
        CXmlMarkup xml;
        // A case with an empty expected result is a well-formed one. The return value of
        // ParseText, the text of GetResult and IsWellFormed must then all agree with it.
        const bool wellFormed = *c.result == 0;
        EXPECT_EQ(wellFormed, xml.ParseText(c.text.c_str())) << c.text;
        EXPECT_EQ(c.result, xml.GetResult()) << c.text;
        EXPECT_EQ(wellFormed, xml.IsWellFormed()) << c.text;
    }
}

// The parent's end tag closes the child that is still open: the child keeps only its start tag
// and what it held follows it under the parent.
TEST(xmlmarkupParse, UnendedChildIsClosedAndItsChildrenMoveUp)
{
    CXmlMarkup xml;
    // The offsets in the message count from 0: "<p>" fills 0 to 2, so "<c>" starts at 3. "</p>"
    // starts at 18, and the 19 reported is its "/", not its "<".
    const std::string text = "<p><c><d/><e>x</e></p>";
    EXPECT_FALSE(xml.ParseText(text.c_str()));
    EXPECT_EQ("End tag 'p' at offset 19 does not match start tag 'c' at offset 3", xml.GetResult());

    ASSERT_TRUE(xml.FindSibling("p"));
    const int p = xml.GetMainPosition();
    EXPECT_EQ(text, Slice(xml, p));
    const char* order[] = {"c", "d", "e"};
    // Doubles as the "first child" marker: 0 is the document's record and never an element found
    // here, so it holds only until the first sibling has been visited.
    int previous = 0;
    ASSERT_TRUE(xml.EnterChild());
    for (const char* name : order) {
        ASSERT_TRUE(xml.FindSibling(nullptr)) << name;
        EXPECT_EQ(name, xml.GetTagName());
        const Rec& rec = Record(xml, xml.GetMainPosition());
        EXPECT_EQ(p, rec.iElemParent) << name;
        EXPECT_EQ(previous == 0, (rec.nFlags & CXmlMarkup::kFirstChild) != 0) << name;
        // The first child is left out because its iElemPrev does not hold 0 but points round to
        // the last sibling, which is checked after the loop.
        if (previous) {
            EXPECT_EQ(previous, rec.iElemPrev) << name;
        }
        previous = xml.GetMainPosition();
    }
    EXPECT_FALSE(xml.FindSibling(nullptr));
    EXPECT_EQ(previous, Record(xml, Record(xml, p).iElemChild).iElemPrev) << "the first child's previous is the last";

    // The loop left the position on the last child, and a search does not turn back, so the text
    // is parsed again to reach "c" from the start.
    xml.ParseText(text.c_str());
    xml.FindSibling("p");
    xml.EnterChild();
    ASSERT_TRUE(xml.FindSibling("c"));
    const Rec& c = Record(xml, xml.GetMainPosition());
    EXPECT_EQ("<c>", Slice(xml, xml.GetMainPosition()));
    EXPECT_TRUE(c.nFlags & CXmlMarkup::kUnended);
    EXPECT_EQ(0, c.nEndTagLen);
    EXPECT_EQ(0, c.iElemChild);
    // The comma operator makes the move to "e" happen before its data is read; as two arguments of
    // one call the order would not be fixed.
    EXPECT_EQ("x", (xml.FindSibling("e"), xml.GetData(xml.GetMainPosition())));
    EXPECT_TRUE(Record(xml, 0).nFlags & CXmlMarkup::kIllFormed);
}

TEST(xmlmarkupParse, FindSiblingTakesTheNameBeforeAnIndexOrPath)
{
    CXmlMarkup xml;
    // Puts the position inside "r" but before its first child, so that the next search sees all
    // three children. An ASSERT in the lambda ends only the lambda, not the test that called it.
    const auto enterRoot = [&xml] {
        ASSERT_TRUE(xml.ParseText("<r><CAMERAS/><CAMERA id='1'/><CAMERA id='2'/></r>"));
        ASSERT_TRUE(xml.FindSibling("r"));
        ASSERT_TRUE(xml.EnterChild());
    };
    // The name ends at "[", "/", a space or "=", and the rest is ignored. "CAMERA[2]" therefore
    // finds the element with id 1, not the second one. CAMERAS stands first in the text to show
    // that a longer name is not taken for CAMERA.
    const char* names[] = {"CAMERA[2]", "CAMERA/NAME", "CAMERA id", "CAMERA=x"};
    for (const char* name : names) {
        enterRoot();
        ASSERT_TRUE(xml.FindSibling(name)) << name;
        EXPECT_EQ("CAMERA", xml.GetTagName()) << name;
        EXPECT_EQ("1", xml.GetAttribute(xml.GetMainPosition(), "id")) << name;
    }
    // The last pass of the loop stopped on id 1, so this search goes on to id 2 and the one after
    // it finds nothing.
    EXPECT_TRUE(xml.FindSibling("CAMERA"));
    EXPECT_EQ("2", xml.GetAttribute(xml.GetMainPosition(), "id"));
    EXPECT_FALSE(xml.FindSibling("CAMERA"));
    EXPECT_EQ("2", xml.GetAttribute(xml.GetMainPosition(), "id")) << "a failed find does not move";
    enterRoot();
    // Names must match whole: neither a longer name nor a mere beginning of CAMERA finds it.
    EXPECT_FALSE(xml.FindSibling("CAMERAX"));
    EXPECT_FALSE(xml.FindSibling("CAM"));
}

TEST(xmlmarkupParse, GetDataJoinsTextAndCDataAndDecodesReferences)
{
    CXmlMarkup xml;
    // In "a" the "&amp;" stays as written because CDATA is not decoded. In "b" numeric references
    // become UTF-8, so &#x4E2D; gives the bytes E4 B8 AD. In "c" each reference is left as it
    // stands: zero, a number above 0x10FFFF, an unknown name, and one without its semicolon.
    ASSERT_TRUE(xml.ParseText("<r><a>one <![CDATA[<two> &amp;]]> three</a><b>&#65;&#x4E2D;&#x1F600;&lt;&gt;&amp;&apos;&quot;"
                              "</b><c>&#0; &#x110000; &bogus; &#12345678; &lt</c><d> <!-- x --> <?p?></d><e/></r>"));
    ASSERT_TRUE(xml.FindSibling("r"));
    xml.EnterChild();
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"a", "one <two> &amp; three"},
        {"b", "A\xE4\xB8\xAD\xF0\x9F\x98\x80<>&'\""},
        {"c", "&#0; &#x110000; &bogus; &#12345678; &lt"},
        {"d", ""},
        {"e", ""},
    };
    // The cases must keep the order of the elements in the text, since each search continues from
    // the element found before.
    for (const auto& c : cases) {
        ASSERT_TRUE(xml.FindSibling(c.name)) << c.name;
        EXPECT_EQ(c.data, xml.GetData(xml.GetMainPosition())) << c.name;
    }
    // Moves the position from the children back to "r", so that GetMainPosition names the parent
    // in the next check.
    xml.LeaveToParent();
    EXPECT_EQ("", xml.GetData(xml.GetMainPosition())) << "an element with children has no data";
}

TEST(xmlmarkupParse, GetAttributeReadsQuotedAndBareValues)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.ParseText("<x a='1 \"q\"' b=\"2 &lt;&amp;\" u=plain c />"));
    // Index 1 is already a parsed element, yet its attributes are not given out until a find has
    // made an element current.
    EXPECT_EQ("", xml.GetAttribute(1, "a")) << "no current element";
    ASSERT_TRUE(xml.FindSibling("x"));
    const int x = xml.GetMainPosition();
    EXPECT_TRUE(Record(xml, x).IsEmptyElement());
    EXPECT_EQ("1 \"q\"", xml.GetAttribute(x, "a"));
    EXPECT_EQ("2 <&", xml.GetAttribute(x, "b"));
    EXPECT_EQ("plain", xml.GetAttribute(x, "u"));
    // An attribute written without a value gives its own name as the value.
    EXPECT_EQ("c", xml.GetAttribute(x, "c"));
    EXPECT_EQ("", xml.GetAttribute(x, "x")) << "the tag name is no attribute";
    EXPECT_EQ("", xml.GetAttribute(x, "missing"));
    EXPECT_EQ("", xml.GetAttribute(x, nullptr));
    EXPECT_EQ("", xml.GetAttribute(0, "a"));

    // Without the space the "/" belongs to the bare name: a start tag that is never ended.
    EXPECT_FALSE(xml.ParseText("<x a='1' b=\"2\" c/>"));
    EXPECT_EQ("Element 'x' at offset 0 not ended", xml.GetResult());
    ASSERT_TRUE(xml.FindSibling("x"));
    EXPECT_TRUE(Record(xml, xml.GetMainPosition()).nFlags & CXmlMarkup::kUnended);
    EXPECT_EQ("1", xml.GetAttribute(xml.GetMainPosition(), "a"));
}

// Record indexes stay valid while the record array grows segment by segment.
TEST(xmlmarkupParse, SeventyThousandElementsKeepTheirRecords)
{
    const int count = 70000;
    const std::string text = ManyElementsXml(count);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.ParseText(text.c_str()));
    // The two extra records are the root "r" and the document.
    EXPECT_EQ(count + 2, xml.GetRecordCount());
    ASSERT_TRUE(xml.FindSibling("r"));
    xml.EnterChild();
    int seen = 0;
    // The first child follows the three bytes of "<r>". Each tag then adds its own length: number
    // 0 takes 10 bytes, so number 1 starts at 13, and from number 10 on a tag takes 11.
    int offset = 3;
    while (xml.FindSibling("e")) {
        const int i = xml.GetMainPosition();
        const std::string tag = "<e n=\"" + std::to_string(seen) + "\"/>";
        // ASSERT rather than EXPECT, so that one wrong offset stops the test instead of repeating
        // the failure for every later element.
        ASSERT_EQ(offset, Record(xml, i).nStart) << seen;
        ASSERT_EQ(tag, Slice(xml, i));
        ASSERT_EQ(std::to_string(seen), xml.GetAttribute(i, "n"));
        offset += static_cast<int>(tag.size());
        ++seen;
    }
    EXPECT_EQ(count, seen);
}

// Sizes the packed record of old could not hold, and a depth no recursion would survive.
TEST(xmlmarkupParse, HugeTagsAndDeepNestingKeepTheirOffsets)
{
    const std::string text = HugeStartTagXml();
    const std::string value(3 * 512 * 1024, 'v');
    CXmlMarkup xml;
    ASSERT_TRUE(xml.ParseText(text.c_str())) << xml.GetResult();
    xml.FindSibling("a");
    const Rec& a = Record(xml, xml.GetMainPosition());
    // The 8 bytes around the value are the six of <a v=" and the two of ">. The element "b"
    // follows at once, so its start equals this length.
    EXPECT_EQ(static_cast<int>(value.size()) + 8, a.nStartTagLen);
    EXPECT_EQ(static_cast<int>(text.size()), a.nLength);
    EXPECT_EQ(value, xml.GetAttribute(xml.GetMainPosition(), "v"));
    xml.EnterChild();
    xml.FindSibling("b");
    EXPECT_EQ(static_cast<int>(value.size()) + 8, Record(xml, xml.GetMainPosition()).nStart);

    const int depth = 100000;
    std::string nested = NestedXml(depth, true);
    ASSERT_TRUE(xml.ParseText(nested.c_str())) << xml.GetResult();
    // Each level adds a 3-byte start tag and a 4-byte end tag. Element i therefore starts at 3 *
    // (i - 1) and is 7 bytes shorter than its parent: element 2 starts at 3 and covers the text
    // less 7 bytes.
    for (int i = 1; i <= depth; ++i) {
        const Rec& n = Record(xml, i);
        ASSERT_EQ(3 * (i - 1), n.nStart) << i;
        ASSERT_EQ(i - 1, n.nLevel) << i;
        ASSERT_EQ(static_cast<int>(nested.size()) - 7 * (i - 1), n.nLength) << i;
        ASSERT_EQ(4, n.nEndTagLen);
    }
    EXPECT_EQ(depth, Record(xml, depth + 1).nLevel);
    EXPECT_EQ(3 * depth, Record(xml, depth + 1).nStart);

    // Never closed: every element keeps its start tag and they all end up side by side.
    nested = NestedXml(depth, false);
    EXPECT_FALSE(xml.ParseText(nested.c_str()));
    // With the elements moved up to the top level the first one has siblings, and this is the
    // error that is kept.
    EXPECT_EQ("Root element has sibling", xml.GetResult());
    for (int i = 1; i <= depth; ++i) {
        const Rec& n = Record(xml, i);
        ASSERT_EQ(3, n.nLength) << i;
        ASSERT_EQ(0, n.iElemParent) << i;
        ASSERT_EQ(i < depth ? i + 1 : 0, n.iElemNext) << i;
    }
}

TEST(xmlmarkupParse, RunningOutOfMemoryLeavesAnEmptyDocument)
{
    std::string text = "<r>";
    for (int i = 0; i < 5000; ++i)
        text += "<e/>";
    text += "</r>";
    CXmlMarkup xml;
    // The limit is static and so holds for every CXmlMarkup. It is lifted with 0 right after the
    // parse, before any check, so that it cannot reach the parse below or another test.
    CXmlMarkup::SetRecordLimitForTests(1000);
    const bool parsed = xml.ParseText(text.c_str());
    CXmlMarkup::SetRecordLimitForTests(0);
    EXPECT_FALSE(parsed);
    EXPECT_EQ("Out of memory", xml.GetResult());
    EXPECT_EQ("", xml.GetDoc());
    EXPECT_FALSE(xml.FindSibling(nullptr));
    // The same object parses the same text once the limit is gone: 5000 elements, the root and the
    // document make 5002 records.
    EXPECT_TRUE(xml.ParseText(text.c_str()));
    EXPECT_EQ(5002, xml.GetRecordCount());
}
