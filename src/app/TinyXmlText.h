#pragma once
// The one road by which a file's bytes reach TinyXML's parser.
//
// Once a declaration or a byte-order mark says UTF-8, TinyXML steps over a character by the
// length its first byte announces, without looking at the bytes it steps over. A file cut inside
// a character (a copy broken off, a disk that filled up) then makes it step past the end of the
// text and go on reading whatever lies behind it. So the text it gets never ends in a cut
// character, and ends in NULs enough for any step it takes to land on one.

#include <QByteArray>

class TiXmlDocument;

// The bytes as TinyXML is handed them: line ends as its own file loader turns them ("\r\n" and
// a lone "\r" become "\n"), a character cut by the end of the text left out together with the
// blanks after it, and the text followed by NULs.
QByteArray TinyXmlText(const QByteArray& bytes);

// Parses bytes into doc as TinyXML's own loader would read the file (doc.Error() tells whether
// they held a document). The caller refuses bytes with a NUL first: the parser would stop there.
void ParseTinyXmlText(TiXmlDocument& doc, const QByteArray& bytes);
