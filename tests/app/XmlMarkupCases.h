#pragma once
// Inputs of the XML document tests: damaged texts with the first error each gives, and texts that
// parse well.

#include <string>
#include <vector>

struct XmlParseCase {
    std::string text;
    const char* result;  // "" for a well-formed text
};

inline const std::vector<XmlParseCase>& XmlParseCases()
{
    static const std::vector<XmlParseCase> cases = {
        {"", "Empty document"},
        {" \r\n\t ", "No root element"},
        {"<a/><b/>", "Root element has sibling"},
        {"<a></b></a>", "No start tag for end tag 'b' at offset 3"},
        {"<a></b></c></a>", "No start tag for end tag 'b' at offset 3"},
        {"<root>", "Element 'root' at offset 0 not ended"},
        // Both are closed where they start and end up side by side: the sibling message wins.
        {"<root><x>text", "Root element has sibling"},
        {"<p><c></p>", "End tag 'p' at offset 7 does not match start tag 'c' at offset 3"},
        {"<a><!x></a>", "Incorrect ! tag at offset 3"},
        {"<a><!-x--></a>", "Incorrect comment tag at offset 3"},
        {"<a><![X[y]]></a>", "Incorrect tag at offset 3"},
        {"<a>1 < 2</a>", "Incorrect tag name character at offset 5"},
        {"<a>x<", "tag at offset 4 unterminated"},
        {"<a></a", "Element end tag at offset 3 unterminated"},
        {"<a><b x='>'", "Element tag at offset 3 unterminated"},
        {"<a><!-- x</a>", "Comment at offset 3 unterminated"},
        {"<a><![CDATA[x</a>", "CDATA Section at offset 3 unterminated"},
        {"<a><?pi x</a>", "Processing instruction at offset 3 unterminated"},
        {"<a><!DOCTYPE a [<!ELEMENT a ANY>", "Doctype at offset 3 unterminated"},
        // A root cut off inside its start tag never became an element.
        {"<root attr=\"1\"", "No root element"},
        // Binary data: the bytes up to the first NUL are all the text there is.
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "No root element"},
        {std::string("<a>\0</a>", 8), "Element 'a' at offset 0 not ended"},
        {"<a>\x01\xff</a>\xfe<", "tag at offset 10 unterminated"},
        {"<a/>", ""},
        {"<?xml version=\"1.0\" encoding=\"UTF8\"?>\r\n<a x='1'>t</a>\r\n", ""},
        {"<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!-- <x> --><!ATTLIST a v CDATA \"x>y\">]><a v=\">\">&lt;</a>", ""},
        {"<a><!-- </b> --><![CDATA[</c>]]><?p </d>?></a>", ""},
        {"<r>\r\n  <g id=\"1\">\r\n    <c id=\"2\" n='x'/>\r\n  </g>\r\n  <c id=\"3\">t</c>\r\n</r>\r\n", ""},
    };
    return cases;
}

// "<r>" and `count` elements <e n="0"/>, <e n="1"/>, ... and "</r>".
inline std::string ManyElementsXml(int count)
{
    std::string text = "<r>";
    for (int i = 0; i < count; ++i)
        text += "<e n=\"" + std::to_string(i) + "\"/>";
    return text + "</r>";
}

// `depth` elements <n> one inside the other around <leaf/>, closed or cut off after the last <n>.
inline std::string NestedXml(int depth, bool closed)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    if (!closed)
        return text;
    text += "<leaf/>";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    return text;
}

// A start tag whose attribute value is 1.5 MiB long, with one child.
inline std::string HugeStartTagXml()
{
    return "<a v=\"" + std::string(3 * 512 * 1024, 'v') + "\"><b/></a>";
}
