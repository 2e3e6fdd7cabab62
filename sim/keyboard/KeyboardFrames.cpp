/*
 * Checks and converts frames typed as hexadecimal text, and cuts the bridge's four-byte replies
 * out of a byte stream.
 */
#include "keyboard/KeyboardFrames.h"

namespace {

constexpr char kReplyStart = static_cast<char>(0xF3);
constexpr qsizetype kReplyBytes = 4;
constexpr char kLoginTaken = 0x01;
constexpr char kStopping = 0x51;

}  // namespace

bool ParseHexFrame(const QString& text, QByteArray* frame)
{
    if (text.isEmpty() || text.size() % 2 != 0 || text.size() / 2 > kMaxKeyboardFrame)
        return false;
    // fromHex skips characters that are not hexadecimal digits, so they have to be refused before
    // it runs.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    *frame = QByteArray::fromHex(text.toLatin1());
    return true;
}

Session::CutResult CutKeyboardReply(const QByteArray& bytes)
{
    Session::CutResult result;
    if (bytes.at(0) != kReplyStart) {
        // Skips to the next start byte in one piece: 00 00 F3 consumes 2, and without a start byte
        // all goes.
        const qsizetype next = bytes.indexOf(kReplyStart, 1);
        result.kind = Session::CutKind::Garbage;
        result.consumed = next < 0 ? bytes.size() : next;
        return result;
    }
    if (bytes.size() < kReplyBytes)
        return result;
    result.consumed = kReplyBytes;
    const char code = bytes.at(3);
    // The fourth byte alone decides; the two in the middle are passed on unchecked.
    result.kind = code == kLoginTaken || code == kStopping ? Session::CutKind::Request : Session::CutKind::Reject;
    result.request.body = bytes.left(kReplyBytes);
    return result;
}
