/*
 * Cuts and decodes the command frames of three keyboard protocols into one common command. For
 * each protocol a Cut function finds where a frame ends, and a Decode function reads its contents.
 * CutMonitoringFrame runs both, so a frame that is well formed outside but makes no sense inside
 * is rejected. The request it returns carries the raw frame and the call's name, not the decoded
 * command; DecodeMonitoringFrame can read that frame again.
 */
#include "keyboard/MonitoringFrames.h"

#include <QByteArrayView>

#include <cstring>
#include <limits>

namespace {

using Kind = MonitoringCommand::Kind;
using CutKind = Session::CutKind;

constexpr char kCr = '\r';

quint8 Byte(const QByteArray& bytes, qsizetype i)
{
    return static_cast<quint8>(bytes.at(i));
}

// bytes may hold more than the frame, so the body is limited to what is consumed. Garbage and
// rejected frames carry no body.
Session::CutResult Cut(CutKind kind, qsizetype consumed, const QByteArray& bytes = {})
{
    Session::CutResult result;
    result.kind = kind;
    result.consumed = consumed;
    if (kind == CutKind::Request)
        result.request.body = bytes.left(consumed);
    return result;
}

// Bytes that do not start a frame, or a frame that cannot be found: one piece of garbage up to
// the next byte from `from` on that may start one.
Session::CutResult SkipTo(char start, const QByteArray& bytes, qsizetype from = 1)
{
    // Starting at 1 or later means at least one byte is consumed, so the same byte is not examined
    // forever.
    const qsizetype next = bytes.indexOf(start, from);
    return Cut(CutKind::Garbage, next < 0 ? bytes.size() : next);
}

// A decimal number as the protocols write it: digits without leading zeros, small enough for an
// int. Reads from *pos on and moves it past the digits.
bool ReadNumber(QByteArrayView text, qsizetype* pos, int* out)
{
    qsizetype i = *pos;
    qint64 n = 0;
    // Ten digits are enough for the largest int and cannot overflow the 64-bit sum. An eleventh
    // stays unread, and the callers refuse it as a leftover.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - *pos < 10) {
        n = n * 10 + (text[i] - '0');
        ++i;
    }
    const qsizetype digits = i - *pos;
    // "0" is accepted and "07" is not; 2147483647 passes and 2147483648 fails. On failure neither
    // *pos nor *out has changed.
    if (digits == 0 || (digits > 1 && text[*pos] == '0') || n > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(n);
    *pos = i;
    return true;
}

// ---- protocol 1: "#0[" body "]" CR ----

Session::CutResult CutProtocol1(const QByteArray& bytes)
{
    static const QByteArray kStart = QByteArrayLiteral("#0[");
    if (bytes.at(0) != '#')
        return SkipTo('#', bytes);
    // Compares as much of the start as has arrived, so "#0" waits for more while "#1" is skipped
    // at once.
    for (qsizetype i = 1; i < kStart.size() && i < bytes.size(); ++i)
        if (bytes.at(i) != kStart.at(i))
            return SkipTo('#', bytes);
    for (qsizetype i = kStart.size(); i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == ']') {
            // The CR may still be on its way, so the frame can be neither accepted nor refused
            // yet.
            if (i + 1 == bytes.size())
                return {};
            // Without the CR, the byte after ']' is left in place, as it may start the next frame.
            return bytes.at(i + 1) == kCr ? Cut(CutKind::Request, i + 2, bytes) : Cut(CutKind::Reject, i + 1);
        }
        // A frame that never closed: the next one, or a line end, has begun.
        if (c == kCr)
            return Cut(CutKind::Reject, i + 1);
        // The '#' itself is not consumed: the next cut begins with it.
        if (c == '#')
            return Cut(CutKind::Reject, i);
    }
    return {};
}

// Ties a two-character code to its meaning; for Stop the command number stays 0.
struct CameraCode {
    const char* code;
    Kind kind;
    int command;
};
// The codes of a camera frame that take no number.
const CameraCode kCameraCodes[] = {
    {"y1", Kind::Stop, 0},      {"t0", Kind::Stop, 0},      {"o0", Kind::Stop, 0},
    {"a1", Kind::Motion, 8},    {"b1", Kind::Motion, 9},    {"g3", Kind::Motion, 10},
    {"h1", Kind::Motion, 11},   {"i1", Kind::Motion, 12},   {"e1", Kind::Motion, 13},
};
// The motions that carry their speed 1..5 as the code's digit.
constexpr char kSpeedCodes[] = "kjdc";  // commands 0, 1, 2, 3

// The frame must be one that CutProtocol1 accepted, as the slice below takes three bytes off the
// front and two off the end. "#0[M2=C15]" and CR leave "M2=C15", which is monitor 2 and camera 15.
bool DecodeProtocol1(const QByteArray& frame, MonitoringCommand* out)
{
    const QByteArrayView body = QByteArrayView(frame).sliced(3, frame.size() - 5);
    qsizetype pos = 1;
    if (body.startsWith('M')) {
        out->kind = Kind::Switch;
        if (!ReadNumber(body, &pos, &out->monitor) || !body.sliced(pos).startsWith("=C"))
            return false;
        pos += 2;
        // The number must reach the end of the body, so trailing characters make the frame
        // invalid.
        return ReadNumber(body, &pos, &out->camera) && pos == body.size();
    }
    if (!body.startsWith('C') || !ReadNumber(body, &pos, &out->camera) || pos == body.size() || body[pos] != '=')
        return false;
    const QByteArrayView code = body.sliced(pos + 1);
    for (const CameraCode& c : kCameraCodes) {
        if (code == QByteArrayView(c.code)) {
            out->kind = c.kind;
            out->command = c.command;
            return true;
        }
    }
    // strchr also finds the terminating zero of its string, so a zero byte in the code is ruled
    // out first.
    const char* letter = code.isEmpty() || !code[0] ? nullptr : std::strchr(kSpeedCodes, code[0]);
    if (letter && code.size() == 2 && code[1] >= '1' && code[1] <= '5') {
        out->kind = Kind::Motion;
        // The place of the letter in kSpeedCodes is the command: "d4" is command 2 at speed 4.
        out->command = static_cast<int>(letter - kSpeedCodes);
        out->speed = code[1] - '0';
        return true;
    }
    // A capital 'O' with a number, unlike the small "o0" in the table: "O12" is command 15 with
    // value 12.
    if (code.startsWith('O') || code.startsWith('v')) {
        out->kind = Kind::Value;
        out->command = code.startsWith('O') ? 15 : 17;
        qsizetype at = 1;
        return ReadNumber(code, &at, &out->value) && at == code.size();
    }
    return false;
}

// ---- protocol 2: FA FA L payload FD FD, L the whole frame's length ----

constexpr char kFrameStart = static_cast<char>(0xFA);
constexpr char kFrameEnd = static_cast<char>(0xFD);
// Two start bytes, the length, one payload byte and two end bytes.
constexpr int kShortestFrame = 6;  // one payload byte

Session::CutResult CutProtocol2(const QByteArray& bytes)
{
    if (bytes.at(0) != kFrameStart)
        return SkipTo(kFrameStart, bytes);
    if (bytes.size() > 1 && bytes.at(1) != kFrameStart)
        return SkipTo(kFrameStart, bytes);
    if (bytes.size() < 3)
        return {};
    const int length = Byte(bytes, 2);
    // A wrong length or a missing end: the frame cannot be found, look for the next start.
    if (length < kShortestFrame)
        return SkipTo(kFrameStart, bytes, 2);
    if (bytes.size() < length)
        return {};
    // The end is found by the length and not by a search, so the payload may contain FD itself.
    if (bytes.at(length - 2) != kFrameEnd || bytes.at(length - 1) != kFrameEnd)
        return SkipTo(kFrameStart, bytes, 2);
    return Cut(CutKind::Request, length, bytes);
}

// The three bytes stand at indexes 4, 6 and 7 of the payload, and all three must match.
struct Motion {
    quint8 a, b, c;
    int command;
};
// Commands 9 and 11, and 8 and 10, are the same bytes: the matrix takes them as 9 and 8.
const Motion kMotions[] = {
    {0x04, 0x00, 0x3F, 0}, {0x08, 0x00, 0x3F, 1}, {0x02, 0x3F, 0x00, 2},
    {0x01, 0x3F, 0x00, 3}, {0x10, 0x00, 0x00, 9}, {0x20, 0x00, 0x00, 8},
};

struct Control {
    quint8 code;
    int command;
    int valueBytes;  // 2: a 16-bit value; 1: one byte; 0: a zero byte
};
const Control kControls[] = {
    {0xC0, 111, 2}, {0xC1, 112, 2}, {0xC6, 115, 2}, {0xC3, 109, 1}, {0xC5, 110, 1},
    {0xC7, 114, 1}, {0xC2, 107, 0}, {0xC4, 108, 0}, {0xC8, 113, 0},
};

// Expects a frame from CutProtocol2, whose minimum length ensures the payload has a first byte to
// switch on. A false return may leave *out partly filled.
bool DecodeProtocol2(const QByteArray& frame, MonitoringCommand* out)
{
    const QByteArray p = frame.mid(3, frame.size() - 5);
    // High byte first: 01 02 is 258. It does not check the length, so each case tests the
    // payload's size before using it.
    const auto word = [&p](qsizetype i) { return Byte(p, i) << 8 | Byte(p, i + 1); };
    switch (Byte(p, 0)) {
    case 0xC0:
        if (p.size() != 8)
            return false;
        out->kind = Kind::Login;
        out->user = Byte(p, 1);
        out->password = p.mid(2, 6);
        return true;
    case 0xD2:
        out->kind = Kind::Logout;
        return p.size() == 1;
    case 0x81:
        if (p.size() != 7 || Byte(p, 1) != 0xC0)
            return false;
        out->kind = Kind::Switch;
        out->monitor = word(2);
        out->camera = word(4);
        return true;
    case 0x83: {
        if (p.size() != 10 || Byte(p, 1) != 0xC0 || Byte(p, 5) != 0 || Byte(p, 8) != 0)
            return false;
        out->camera = word(2);
        const quint8 a = Byte(p, 4), b = Byte(p, 6), c = Byte(p, 7);
        // No row of kMotions is all zero, so a stop has to be recognised apart from the table.
        if (a == 0 && b == 0 && c == 0) {
            out->kind = Kind::Stop;
            return true;
        }
        // With 02, 3F and 00 in the three places the third row matches, which is command 2.
        for (const Motion& m : kMotions) {
            if (m.a == a && m.b == b && m.c == c) {
                out->kind = Kind::Motion;
                out->command = m.command;
                return true;
            }
        }
        return false;
    }
    case 0x84:
        for (const Control& c : kControls) {
            // The size is tested inside the loop because a payload of the single byte 84 has no
            // code to compare.
            if (p.size() < 2 || Byte(p, 1) != c.code)
                continue;
            if (p.size() != (c.valueBytes == 2 ? 5 : 4) || (c.valueBytes == 0 && Byte(p, 2) != 0))
                return false;
            out->kind = Kind::Control;
            out->command = c.command;
            // 84 C0 01 2C and one more byte is command 111 with value 300. Codes without a value
            // were checked for a zero byte, so they yield 0.
            out->value = c.valueBytes == 2 ? word(2) : Byte(p, 2);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- protocol 3: "*8" d1 d2, then "K0," key "," value, or "Z"; CR ----

Session::CutResult CutProtocol3(const QByteArray& bytes)
{
    if (bytes.at(0) != '*')
        return SkipTo('*', bytes);
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        if (bytes.at(i) == kCr)
            return Cut(CutKind::Request, i + 1, bytes);
        // A new frame began before the old one ended: the old is rejected and the '*' stays for
        // the next cut.
        if (bytes.at(i) == '*')
            return Cut(CutKind::Reject, i);
    }
    return {};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool DecodeProtocol3(const QByteArray& frame, MonitoringCommand* out)
{
    const QByteArrayView f(frame);
    // Six bytes is the shortest frame, "*801Z" and CR. The size test comes first, as the indexes
    // and the slice below depend on it. The two digits must be there, but they are not kept.
    if (f.size() < 6 || !f.startsWith("*8") || !IsDigit(f[2]) || !IsDigit(f[3]))
        return false;
    const QByteArrayView rest = f.sliced(4, f.size() - 5);  // without the CR
    if (rest == QByteArrayView("Z")) {
        out->kind = Kind::Login;
        return true;
    }
    // K0,key,value: the key one digit, or two without a leading zero; the value one digit.
    if (!rest.startsWith("K0,"))
        return false;
    qsizetype pos = 3;
    // "K0,62,1" leaves pos at 5, and its size of 7 is exactly pos + 2. That test must precede the
    // two index reads after it, which would otherwise pass the end.
    if (!ReadNumber(rest, &pos, &out->key) || out->key > 99 || rest.size() != pos + 2 || rest[pos] != ',' ||
        !IsDigit(rest[pos + 1]))
        return false;
    out->kind = Kind::Key;
    out->value = rest[pos + 1] - '0';
    return true;
}

// Maps a key number to a digit or command. The numbers are neither contiguous nor in one order, so
// they are listed.
struct KeyDigit {
    int key, digit;
};
const KeyDigit kDigitKeys[] = {{62, 1}, {63, 2}, {64, 3}, {66, 4}, {67, 5},
                               {68, 6}, {70, 7}, {71, 8}, {72, 9}, {75, 0}};
const KeyDigit kFunctionKeys[] = {{96, 0}, {97, 1}, {98, 2}, {99, 3}, {89, 8},
                                  {88, 9}, {86, 10}, {87, 11}, {90, 12}, {91, 13}};

// Returns -1 for a key outside the table, since 0 is a regular result: key 75 gives digit 0. Both
// tables must have exactly ten rows to fit the parameter.
int Lookup(const KeyDigit (&table)[10], int key)
{
    for (const KeyDigit& k : table)
        if (k.key == key)
            return k.digit;
    return -1;
}

}  // namespace

Session::CutResult CutMonitoringFrame(int protocol, const QByteArray& bytes)
{
    // Numbers other than 1 and 2 are cut as protocol 3, but decoding refuses those that are not 3,
    // so their frames end up rejected.
    Session::CutResult cut = protocol == 1   ? CutProtocol1(bytes)
                             : protocol == 2 ? CutProtocol2(bytes)
                                             : CutProtocol3(bytes);
    if (cut.kind != CutKind::Request)
        return cut;
    MonitoringCommand command;
    // Consumes the same length as a good frame would, so the stream stays in step after a rejected
    // one.
    if (!DecodeMonitoringFrame(protocol, cut.request.body, &command))
        return Cut(CutKind::Reject, cut.consumed);
    cut.request.call = MonitoringCallName(command);
    return cut;
}

bool DecodeMonitoringFrame(int protocol, const QByteArray& frame, MonitoringCommand* command)
{
    *command = MonitoringCommand();
    // The command was reset above, so no field of an earlier frame survives in it. Its contents
    // count only when the result is true.
    switch (protocol) {
    case 1:
        return DecodeProtocol1(frame, command);
    case 2:
        return DecodeProtocol2(frame, command);
    case 3:
        return DecodeProtocol3(frame, command);
    default:
        return false;
    }
}

// Several kinds share a name: moving, stopping and setting a value are all the camera call, so a
// handler has to look at the kind to tell them apart.
QString MonitoringCallName(const MonitoringCommand& command)
{
    switch (command.kind) {
    case Kind::Switch:
        return QStringLiteral("MatrixSwitch");
    case Kind::Motion:
    case Kind::Stop:
    case Kind::Value:
        return QStringLiteral("MatrixCamera");
    case Kind::Control:
        return QStringLiteral("MatrixControl");
    case Kind::Login:
        return QStringLiteral("MatrixLogin");
    case Kind::Logout:
        return QStringLiteral("MatrixLogout");
    case Kind::Key:
        return QStringLiteral("MatrixKey");
    }
    return {};
}

int FunctionKeyCommand(int key)
{
    return Lookup(kFunctionKeys, key);
}

int DigitOfKey(int key)
{
    return Lookup(kDigitKeys, key);
}
