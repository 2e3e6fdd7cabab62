#pragma once
// The one road by which a file's bytes reach TinyXML's parser.
//
// Once it has chosen UTF-8 for a text, TinyXML steps over a character of a text or an attribute
// value by the length its first byte announces, without looking at the bytes it steps over. A
// file cut inside a character (a copy broken off, a disk that filled up) then makes it step past
// the end of the text and go on reading whatever lies behind it. So the text it gets ends in NULs
// enough for any step it takes to land on one, whatever the encoding, and when TinyXML reads the
// file as UTF-8 the text leaves out a character its end cuts.
//
// TinyXML chooses UTF-8 as its parser decides it: a UTF-8 byte-order mark at the start, whatever
// follows; else the first declaration among the document's top-level nodes, when its encoding is
// missing, empty, or begins "UTF-8" or "UTF8" in any case. Without either it reads one byte at a
// time, as it does for any other encoding ("GB2312", "GBK"), and nothing is cut.

#include <QByteArray>

class TiXmlDocument;

// The bytes as TinyXML is handed them: line ends as its own file loader turns them ("\r\n" and
// a lone "\r" become "\n"); when TinyXML reads them as UTF-8, a character cut by the end of the
// text left out together with the blanks after it; and the text followed by four NULs.
QByteArray TinyXmlText(const QByteArray& bytes);

// Parses bytes into doc as TinyXML's own loader would read the file (doc.Error() tells whether
// they held a document), the text being TinyXmlText(bytes). The caller refuses bytes with a NUL
// first: the parser would stop there.
void ParseTinyXmlText(TiXmlDocument& doc, const QByteArray& bytes);

// True when a first declaration with this encoding makes TinyXML read the rest as UTF-8.
bool TinyXmlEncodingChoosesUtf8(const char* encoding);
