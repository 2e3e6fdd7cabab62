#pragma once
// The narrow "ANSI" code page of the program's files, devices and SDK texts.
//
// Installations come from Simplified Chinese systems, so the default is GBK (code page 936).
// The environment variable TESSALY_CODEPAGE names another iconv encoding (for example UTF-8).
// Inside the program narrow texts are UTF-8; they are converted at the edges only.

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace platform {

// Name of the current ANSI code page as iconv knows it ("GBK" unless configured otherwise).
QByteArray AnsiCodePageName();
// Replaces the code page for the rest of the run (tests); an unknown name is refused.
bool SetAnsiCodePage(const QByteArray& name);
// True when the ANSI code page is UTF-8 itself.
bool AnsiIsUtf8();

// Whole-text conversions. Characters the code page cannot hold become '?', bytes that are not
// valid in it become U+FFFD; neither stops the conversion.
std::string ToAnsi(const QString& text);
QString FromAnsi(std::string_view bytes);

// The same between the program's internal UTF-8 and the ANSI code page.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// Conversions for any iconv encoding name ("UTF-16LE", "GBK", ...).
QString DecodeBytes(std::string_view bytes, const char* encoding);
std::string EncodeText(const QString& text, const char* encoding);

// Appends one code point as UTF-8 (one to four bytes).
void AppendUtf8(std::string& out, char32_t code);

// Cuts a UTF-8 text to at most maxBytes bytes without splitting a character.
std::string_view CutUtf8(std::string_view text, size_t maxBytes);
// Cuts a text in a double-byte code page such as GBK (or UTF-8) to at most maxBytes bytes
// without splitting a character.
std::string_view CutAnsi(std::string_view text, size_t maxBytes);

}  // namespace platform
