#pragma once
// The texts of an IP decoder card's properties without the dialog: the stream URL as the
// operator types it and as the card takes it, the processor's reply to a URL read, and the
// card's network address in its typed and its held forms. No I/O.

#include "devices/contrl/ContrlTypes.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace ipcardtext {

// The longest URL each path can carry, in bytes of the ANSI code page: a processor record's
// 1024-byte field with its terminator, and a nine-window card's channel text of 256 characters.
constexpr size_t kMaxSlotUrlBytes = sizeof(tagIPSLOTCARD_URL::szUrl) - 1;
constexpr size_t kMaxChannelUrlBytes = 255;

// Leading and trailing CR and LF go, and every CR LF inside, until none is left ("\r\r\n\n"
// goes whole): a URL pasted over two lines is one. A lone CR or LF stays, for CheckUrl to refuse.
QString CleanUrl(QString text);

enum class UrlProblem {
    None,
    Markup,     // '<' or '>': it would end the card's command or start another
    LineBreak,  // a CR or LF left after cleaning
    Nul,        // a zero byte would cut it short
    TooLong,    // more bytes than the path can carry with its terminator
};
// What keeps a cleaned URL (in the ANSI code page) from being sent; None when nothing does.
UrlProblem CheckUrl(std::string_view ansi, size_t maxBytes);

// The URL in a processor's reply to a URL read: what follows the first "(url" and the two
// characters after it; empty when the reply holds no "(url" or ends before the URL starts.
std::string UrlOfReply(std::string_view reply);

// "a.b.c.d", four numbers 0..255 (blanks around the text allowed), as the held word: a
// little-endian number whose most significant byte is the first number. False otherwise.
bool ParseDotted(const QString& text, uint32_t* held);
// Six pairs of hexadecimal digits joined by ':' (or '-'), held sixth byte first.
bool ParseMac(const QString& text, uint8_t (&held)[6]);
// The record of a card's new addresses; false, *card untouched, when any text is not a whole
// address.
bool ParseAddress(int channel, const QString& ip, const QString& mask, const QString& gateway, const QString& mac,
                  tagIPSLOTCARD_IP* card);
// The held forms as the dialog shows them: "%d.%d.%d.%d" and "%02X:%02X:%02X:%02X:%02X:%02X".
QString DottedText(uint32_t held);
QString MacText(const uint8_t (&held)[6]);

}  // namespace ipcardtext
