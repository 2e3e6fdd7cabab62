#pragma once
// The bytes an XML store writes for its document, checked before they are written.
//
// The stores read their files through ParseTinyXmlText (app/TinyXmlText.h) and TinyXML, which
// reads a text with its blanks condensed: blanks at either end are dropped and a run of them, a
// tab or a line end among them, reads as one blank. TinyXML's printer writes a text's blanks as
// they stand, passes "&#x..." through as it stands, writes a declaration's values unescaped and
// escapes control bytes among the bytes a UTF-8 lead byte takes with it; each of those reads back
// as another document. So the bytes are TinyXML's printer's (four-blank indent, CR LF) wherever
// they read back, and otherwise the same layout with each such value written so that it does:
//   - in a text, a blank the parser would drop or condense as "&#x20;" (tab, CR, LF and the other
//     control bytes are written as character references anyway), and a text that a UTF-8 file
//     starts with a byte-order mark (which the parser passes over as a blank) with that mark as
//     a character reference;
//   - every "&" as "&amp;", "&#x41;" included;
//   - where the file is read as UTF-8, the bytes a lead byte takes with it as they stand, as the
//     parser copies them;
//   - an attribute's or a declaration's value that cannot be quoted (read as UTF-8, its last
//     character would take the closing quote) unquoted, as a file may hold it (NAME=caf\xE9);
//   - a declaration's values escaped where TinyXML's printer writes them otherwise.
// Whichever bytes are chosen are then loaded the way the store's load reads its file and
// compared with the document: only bytes that load back as the document are handed out. That is
// the one parse a save adds.

#include <QByteArray>

#include <initializer_list>
#include <string>
#include <string_view>

class TiXmlDocument;

// The bytes to write for doc, in *bytes. False, *bytes untouched, when doc holds something no
// bytes load back as: a value read as UTF-8 whose last character runs past its end (and which,
// for an attribute or a declaration, holds a blank, a quote, "/" or ">" or starts with a
// byte-order mark, so that it cannot stand unquoted either), a text of blanks alone (the parser
// drops it), two texts side by side, and the like.
bool PrintXmlStoreBytes(const TiXmlDocument& doc, QByteArray* bytes);

// Why a value a store is handed cannot be kept as it stands.
enum class XmlStoreValueFault {
    None,        // written so that the store's load reads it back as it was handed
    BlankText,   // a text of blanks, tabs or line ends alone: the parser drops it
    Unwritable,  // no bytes read back as it (read as UTF-8, a character running past its end)
    OtherRoot,   // the store's file holds a document of another root: it is kept as it is, unedited
    HoldsNul,    // a NUL character: refused by every store (StoreValueRule)
};

// The rule every store's setter applies first, whatever its file: a value holding a NUL is refused.
// The stores hand their values on as C strings (TinyXML's element copies, the profile functions,
// the callers' buffers), which end at the first NUL, so no store could keep such a value whole.
XmlStoreValueFault StoreValueRule(std::string_view value);

// Whether value, set in doc as an element's text (asText) or as an attribute's value, is written
// so that the store's load reads it back as it stands. StoreValueRule comes first; then the value
// is printed and read back the way a save does, placed after doc's first declaration, which
// decides how it is read, and what the load reads back (as the stores read it, a C string) must
// be the value as it was handed, byte for byte. An empty text is
// no fault: it is written as no text at all, which the stores read as the default. A store's
// setter asks this before it changes anything: a value that is not kept is refused, and memory,
// document and file keep what they held.
XmlStoreValueFault CheckXmlStoreValue(const TiXmlDocument& doc, const std::string& value, bool asText);
// The first fault of the values, each checked as CheckXmlStoreValue does; None when all are kept.
XmlStoreValueFault CheckXmlStoreValues(const TiXmlDocument& doc, std::initializer_list<std::string> texts,
                                       std::initializer_list<std::string> attributes);
