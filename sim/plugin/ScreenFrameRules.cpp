/*
 * Recognises and reads the frames of a display wall, from byte arrays alone and with no state kept
 * between calls. CheckFrame comes first: it tests the lead, the length and then the end byte or
 * checksum, and tells how many bytes to take or drop. Only a frame it passed may go to Decode or
 * DecodeCorvane, which index fixed positions without checking that the bytes are there. The
 * Corvane protocols have two possible leads and take their own path through both steps.
 */
#include "plugin/ScreenFrameRules.h"

namespace screenframes {

namespace {

quint8 At(const QByteArray& bytes, qsizetype i)
{
    return static_cast<quint8>(bytes.at(i));
}

// The fixed lead bytes of a protocol's frames.
QByteArray Lead(int protocol)
{
    switch (protocol) {
    case 1:
        return QByteArray("\xD5\xEE", 2);
    case 2:
        return QByteArray("\xAA\x14", 2);
    case 3:
    case 8:
        return QByteArray("\xF5\xB0", 2);
    case 6:
        return QByteArray("\x02\x04", 2);
    case 7:
        return QByteArray("\xD5", 1);
    case 9:
        return QByteArray("\x89", 1);
    default:
        return {};
    }
}

// The frame's length once enough bytes are there; 0 while unknown, -1 when no length fits.
qsizetype LengthOf(int protocol, const QByteArray& bytes)
{
    switch (protocol) {
    case 1:
    case 2:
    case 7:
        return 6;
    case 3:
        return 7;
    case 6:
    case 8:
        return 8;
    case 9:
        if (bytes.size() < 2)
            return 0;
        // The second byte of protocol 9 is the frame's own length: 89 07 opens seven bytes, 89 08
        // opens eight, and 89 09 is bad at once.
        return At(bytes, 1) == 7 || At(bytes, 1) == 8 ? At(bytes, 1) : -1;
    default:
        return -1;
    }
}

quint8 XorOf(const QByteArray& frame, qsizetype first, qsizetype last)
{
    quint8 x = 0;
    for (qsizetype i = first; i <= last; ++i)
        x ^= At(frame, i);
    return x;
}

bool WellFormed(int protocol, const QByteArray& f)
{
    switch (protocol) {
    case 1:
        return At(f, 5) == 0xA8;
    case 2:
        // The sum wraps at 256 and leaves out the first lead byte: AA 14 01 02 03 must end in 1A.
        return At(f, 5) == static_cast<quint8>(At(f, 1) + At(f, 2) + At(f, 3) + At(f, 4));
    case 3:
        return At(f, 6) == 0xAE;
    case 6:
        return At(f, 7) == 0x03;
    case 7:
        return At(f, 5) == 0xAA;
    case 8:
        return At(f, 7) == 0xAE;
    case 9:
        // The long form belongs to command A1 alone.
        if (f.size() == 8)
            return At(f, 4) == 0xA1 && At(f, 7) == XorOf(f, 1, 6);
        return At(f, 4) != 0xA1 && At(f, 6) == XorOf(f, 1, 5);
    default:
        return false;
    }
}

constexpr quint8 kCorvaneShort = 0x94;
constexpr quint8 kCorvaneLong = 0x80;

// Corvane frames: 94 a b FF, or 80 v a b c FF FF FF.
Check CheckCorvane(const QByteArray& bytes, qsizetype* length)
{
    const quint8 lead = At(bytes, 0);
    if (lead != kCorvaneShort && lead != kCorvaneLong) {
        // The scan starts at 1, so at least one byte is dropped and the reader moves on: 00 01 94
        // drops two bytes and keeps the 94.
        qsizetype next = 1;
        while (next < bytes.size() && At(bytes, next) != kCorvaneShort && At(bytes, next) != kCorvaneLong)
            ++next;
        *length = next;
        return Check::Bad;
    }
    const qsizetype size = lead == kCorvaneShort ? 4 : 8;
    if (bytes.size() < size)
        return Check::NeedMore;
    *length = size;
    // A frame of full size with a wrong tail is dropped whole, without a search for another lead
    // inside it.
    for (qsizetype i = lead == kCorvaneShort ? 3 : 5; i < size; ++i)
        if (At(bytes, i) != 0xFF)
            return Check::Bad;
    return Check::Ok;
}

// Where the bytes after a bad start may begin a frame again.
qsizetype Resync(int protocol, const QByteArray& bytes)
{
    // Only the first lead byte is searched for, so a lead whose second byte is still to come is
    // kept.
    const qsizetype next = bytes.indexOf(Lead(protocol).at(0), 1);
    return next < 0 ? bytes.size() : next;
}

}  // namespace

bool KnownProtocol(int protocol)
{
    return !Lead(protocol).isEmpty() || IsCorvane(protocol);
}

bool IsCorvane(int protocol)
{
    return protocol == 21 || protocol == 23 || protocol == 47;
}

Check CheckFrame(int protocol, const QByteArray& bytes, qsizetype* length)
{
    if (IsCorvane(protocol))
        return bytes.isEmpty() ? Check::NeedMore : CheckCorvane(bytes, length);
    const QByteArray lead = Lead(protocol);
    // Comparing just the bytes at hand lets a lone D5 of protocol 1 wait for its EE instead of
    // failing.
    const qsizetype leadCount = qMin(lead.size(), bytes.size());
    if (lead.isEmpty() || bytes.left(leadCount) != lead.left(leadCount)) {
        *length = Resync(protocol, bytes);
        return Check::Bad;
    }
    const qsizetype size = LengthOf(protocol, bytes);
    if (size < 0) {
        *length = Resync(protocol, bytes);
        return Check::Bad;
    }
    if (size == 0 || bytes.size() < size)
        return Check::NeedMore;
    *length = size;
    return WellFormed(protocol, bytes.left(size)) ? Check::Ok : Check::Bad;
}

Command Decode(int protocol, const QByteArray& f, int cols, int rows, QList<int>* screens)
{
    screens->clear();
    Command command;
    if (protocol == 1 || protocol == 2) {
        command.a = At(f, 3);
        command.b = At(f, 4);
        const int screen = At(f, 2);
        if (screen >= 1 && screen <= cols * rows)
            screens->append(screen);
        return command;
    }
    // The block's start and end bytes, then a and b; protocol 7 has no second lead byte.
    const qsizetype at = protocol == 7 ? 1 : 2;
    // Each block byte holds the column in its high half and the row in its low half. On a grid of
    // 4 columns and 3 rows, 12 to 33 hex covers rows 2 and 3, columns 1 to 3: screens 5, 6, 7, 9,
    // 10 and 11.
    const int start = At(f, at);
    const int end = At(f, at + 1);
    command.a = At(f, at + 2);
    command.b = At(f, at + 3);
    if (protocol == 6 || protocol == 8 || (protocol == 9 && f.size() == 8))
        command.value = At(f, 6);
    for (int row = start & 0x0F; row <= (end & 0x0F); ++row) {
        for (int col = start >> 4; col <= (end >> 4); ++col) {
            // Cells off the grid are skipped one by one, so a block that overlaps the edge still
            // reaches the screens inside.
            if (row >= 1 && row <= rows && col >= 1 && col <= cols)
                screens->append(cols * (row - 1) + col);
        }
    }
    return command;
}

CorvaneFrame DecodeCorvane(const QByteArray& f)
{
    CorvaneFrame frame;
    const bool isLong = At(f, 0) == kCorvaneLong;
    const int v = isLong ? At(f, 1) : 0;
    const int a = At(f, isLong ? 2 : 1);
    const int b = At(f, isLong ? 3 : 2);
    frame.command = {a, b, v};
    // A long frame with another v keeps the default action, Command, whatever its a is.
    if (isLong && v != 0x74)
        return frame;
    // The two forms swap the meaning of 45 and 19: 94 45 03 FF selects screen 3, and so does 80 74
    // 19 03 00 FF FF FF, while a long frame with 45 is a command.
    switch (a) {
    case 0x45:
        frame.action = isLong ? CorvaneAction::Command : CorvaneAction::Select;
        frame.screen = b;
        break;
    case 0x19:
        frame.action = isLong ? CorvaneAction::Select : CorvaneAction::Command;
        frame.screen = b;
        break;
    case 0x47:
    case 0x1B:
        if (isLong == (a == 0x1B))
            frame.action = CorvaneAction::SelectAll;
        break;
    case 0x46:
    case 0x1C:
        if (isLong == (a == 0x1C))
            frame.action = CorvaneAction::ReleaseAll;
        break;
    case 0x48:
        if (!isLong)
            frame.action = CorvaneAction::ReleaseSelected;
        break;
    case 0x1A:
        if (isLong) {
            frame.action = CorvaneAction::Release;
            frame.screen = b;
        }
        break;
    default:
        break;
    }
    return frame;
}

}  // namespace screenframes
