/*
 * Encodes one command record as the bytes a matrix expects and plays the resulting frames to a
 * sender. EncodeMatrixCommand picks the encoder by protocol number: protocols 1 and 2 give at most
 * one frame, protocol 3 a series of key presses and releases. An empty result means there is
 * nothing to send. The caller owns the login state and passes it in; encoding a login or a
 * protocol 2 logout changes it. PlayMatrixFrames does the sending and waiting through the caller's
 * functions, so the encoders themselves touch no channel.
 */
#include "matrix/keyboard/MatrixTranscode.h"

#include "app/Log.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr char kCR = '\r';
constexpr qint64 kNoPasswordLogEveryMs = 60'000;

// Numbers go out as unsigned decimal digits without leading zeros.
QByteArray Number(int value)
{
    // The cast means a minus sign can never appear: -1 becomes 4294967295. KeyPresses::Digits
    // relies on this when it uses each character as an index.
    return QByteArray::number(static_cast<uint>(value));
}

int ClampSpeed(int speed)
{
    // A speed of 0 becomes 1 and 9 becomes 5, so an unset speed still moves.
    return std::clamp(speed, 1, 5);
}

qint64 SteadyMs()
{
    // The steady clock does not jump when the system time is set, so the wait between log lines
    // stays true.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- protocol 1 --------------------------------------------------------------------------------

QByteArray Protocol1Code(const tagPtzCommand& cmd)
{
    // Commands 0 and 1 share the stop code y1, 2 and 3 share t0, 10 and 11 share o0. The others
    // ignore the stop flag and give the same code either way.
    const QByteArray speed = Number(ClampSpeed(cmd.nSpeed));
    const bool stop = cmd.nStop == 1;
    switch (cmd.nCommand) {
    case 0: return stop ? "y1" : "k" + speed;
    case 1: return stop ? "y1" : "j" + speed;
    case 2: return stop ? "t0" : "d" + speed;
    case 3: return stop ? "t0" : "c" + speed;
    case 8: return "a1";
    case 9: return "b1";
    case 10: return stop ? "o0" : "g3";
    case 11: return stop ? "o0" : "h1";
    case 12: return "i1";
    case 13: return "e1";
    case 15: return "O" + Number(cmd.nReserved2);
    case 17: return "v" + Number(cmd.nReserved2);
    default: return QByteArray();
    }
}

// ---- protocol 2 --------------------------------------------------------------------------------

void Append16(QByteArray& out, int value)
{
    // High byte first: 300 goes out as 01 2C. Bits above the low sixteen are dropped.
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

struct Motion {
    int command;
    char a, b, c;
};
// The bytes are fixed per command, so protocol 2 ignores the record's speed. Commands 9 and 11
// send the same motion, as do 8 and 10.
constexpr Motion kMotions[] = {
    {0, 0x04, 0x00, 0x3F}, {1, 0x08, 0x00, 0x3F}, {2, 0x02, 0x3F, 0x00}, {3, 0x01, 0x3F, 0x00},
    {9, 0x10, 0x00, 0x00}, {11, 0x10, 0x00, 0x00}, {8, 0x20, 0x00, 0x00}, {10, 0x20, 0x00, 0x00},
};

QByteArray Protocol2Payload(const tagPtzCommand& cmd, const tagTranscodeSettings& settings, tagTranscodeState& state)
{
    const char u = static_cast<char>(settings.nUserId & 0xFF);
    const char lowCamera = static_cast<char>(cmd.nCamera & 0xFF);
    QByteArray p;
    switch (cmd.nCommand) {
    case 103: {
        if (settings.strPassword.isEmpty()) {
            // The next log time starts at 0, so the first refused login is logged at once and
            // later ones wait for the minute to pass. The login flag is left as it was.
            const qint64 now = SteadyMs();
            if (now >= state.nNextNoPasswordLogMs) {
                state.nNextNoPasswordLogMs = now + kNoPasswordLogEveryMs;
                WriteLog(GetLogDir(), 0, "Keyboard bridge: no matrix login sent, the keyboard configuration has no [LogIn] password");
            }
            return QByteArray();
        }
        p = QByteArray("\xC0", 1) + u;
        // The low byte of each of the first six characters; a shorter password is padded with zeros.
        for (int i = 0; i < 6; ++i)
            p += i < settings.strPassword.size() ? static_cast<char>(settings.strPassword.at(i).unicode() & 0xFF) : '\0';
        // Set as the frame is built, before it is sent; no answer from the matrix is awaited here.
        state.bLoggedIn = 1;
        return p;
    }
    case 104:
        state.bLoggedIn = 0;
        return QByteArray("\xD2", 1);
    // Both commands give the same frame. With nReserved1 5, camera 300 and user 1 the payload is
    // 81 C0 00 05 01 2C 01.
    case 101:
    case 102:
        p = QByteArray("\x81\xC0", 2);
        Append16(p, cmd.nReserved1);
        Append16(p, cmd.nCamera);
        return p + u;
    case 111:
    case 112:
        p = QByteArray("\x84", 1) + (cmd.nCommand == 111 ? '\xC0' : '\xC1');
        Append16(p, cmd.nCamera);
        return p + u;
    // The explicit length is needed because the last byte is zero: read as a plain C string, the
    // literal would lose it.
    case 107: return QByteArray("\x84\xC2\x00", 3) + u;
    case 108: return QByteArray("\x84\xC4\x00", 3) + u;
    case 109: return QByteArray("\x84\xC3", 2) + lowCamera + u;
    case 110: return QByteArray("\x84\xC5", 2) + lowCamera + u;
    case 113: return QByteArray("\x84\xC8\x00", 3) + u;
    case 114: return QByteArray("\x84\xC7", 2) + static_cast<char>(cmd.nReserved1 & 0xFF) + u;
    case 115:
        p = QByteArray("\x84\xC6", 2);
        Append16(p, cmd.nReserved1);
        return p + u;
    default:
        break;
    }
    for (const Motion& m : kMotions) {
        if (m.command != cmd.nCommand)
            continue;
        p = QByteArray("\x83\xC0", 2);
        Append16(p, cmd.nCamera);
        // A stop sends the motion bytes all zero.
        const bool stop = cmd.nStop == 1;
        // Command 0 for camera 1 and user 1 gives 83 C0 00 01 04 00 00 3F 00 01. A stop keeps the
        // length, the camera and the user byte.
        for (const char byte : {m.a, '\0', m.b, m.c, '\0'})
            p += stop ? '\0' : byte;
        return p + u;
    }
    return QByteArray();
}

// ---- protocol 3 --------------------------------------------------------------------------------

constexpr int kDigitKeys[10] = {75, 62, 63, 64, 66, 67, 68, 70, 71, 72};  // by digit 0..9

bool IsFunctionKey(int key)
{
    // These ranges are exactly the keys Protocol3FunctionKey returns. A key added there must be
    // covered here too, or it is sent with value 1 and no hold.
    return (key >= 86 && key <= 91) || (key >= 96 && key <= 99);
}

// Collects the frames of one command in order, all with the same station prefix; the default
// digits 0 and 1 give "*801".
class KeyPresses {
public:
    KeyPresses(const tagTranscodeSettings& settings, int speed)
        : m_prefix("*8" + Number(settings.nDisk1) + Number(settings.nDisk2)), m_hold(settings.nFunCodeDelayTime),
          m_speed(ClampSpeed(speed))
    {
    }

    void Key(int key)
    {
        const bool function = IsFunctionKey(key);
        // The hold belongs to the press frame, so the wait falls between press and release. A
        // function key carries the speed as its press value, other keys 1; value 0 is the release.
        m_frames.push_back({Frame(key, function ? m_speed : 1), function ? m_hold : 0});
        m_frames.push_back({Frame(key, 0), 0});
    }
    void Digits(int value)
    {
        // Camera 12 becomes keys 62 and 63, each pressed and released: four frames.
        for (const char digit : Number(value))
            Key(kDigitKeys[digit - '0']);
    }
    void Login()
    {
        m_frames.push_back({m_prefix + "Z" + kCR, 10});
        m_frames.push_back({Frame(47, 1), 10});
        // The log line hangs on the last frame, so it is written once the whole login has been
        // sent.
        m_frames.push_back({Frame(47, 0), 0, "向矩阵发送登陆命令"});
    }
    std::vector<tagMatrixFrame> Take() { return std::move(m_frames); }

private:
    // Key 62 pressed with the default digits is "*801K0,62,1" and CR.
    QByteArray Frame(int key, int value) const { return m_prefix + "K0," + Number(key) + "," + Number(value) + kCR; }

    QByteArray m_prefix;
    int m_hold;
    int m_speed;
    std::vector<tagMatrixFrame> m_frames;
};

int Protocol3FunctionKey(int command)
{
    switch (command) {
    case 0: return 96;
    case 1: return 97;
    case 2: return 98;
    case 3: return 99;
    case 8: return 89;
    case 9: return 88;
    case 10: return 86;
    case 11: return 87;
    case 12: return 90;
    case 13: return 91;
    default: return -1;
    }
}

}  // namespace

QByteArray EncodeProtocol1(const tagPtzCommand& cmd)
{
    // These two name a second number instead of a code, so they are built apart: nReserved1 5 and
    // camera 12 give "#0[M5=C12]" and CR.
    if (cmd.nCommand == 101 || cmd.nCommand == 102)
        return "#0[M" + Number(cmd.nReserved1) + "=C" + Number(cmd.nCamera) + "]" + kCR;
    const QByteArray code = Protocol1Code(cmd);
    // An unknown command has to leave here, before the wrapping would turn it into a frame with no
    // code. Command 0 at speed 3 for camera 12 gives "#0[C12=k3]" and CR.
    if (code.isEmpty())
        return code;
    return "#0[C" + Number(cmd.nCamera) + "=" + code + "]" + kCR;
}

QByteArray EncodeProtocol2(const tagPtzCommand& cmd, const tagTranscodeSettings& settings, tagTranscodeState& state)
{
    const QByteArray payload = Protocol2Payload(cmd, settings, state);
    if (payload.isEmpty())
        return payload;
    QByteArray frame("\xFA\xFA", 2);
    // The length counts the whole frame: two bytes before it, itself, the payload and two after. A
    // payload of 10 gives 15.
    frame += static_cast<char>(payload.size() + 5);
    frame += payload;
    frame += QByteArray("\xFD\xFD", 2);
    return frame;
}

std::vector<tagMatrixFrame> EncodeProtocol3(const tagPtzCommand& cmd, const tagTranscodeSettings& settings,
                                            tagTranscodeState& state)
{
    // Every command is a whole press and release: the stop flag means nothing here.
    KeyPresses keys(settings, cmd.nSpeed);
    const int function = Protocol3FunctionKey(cmd.nCommand);
    if (function >= 0) {
        // The camera is keyed in before the function key. For camera 12 this makes ten frames: two
        // each for 73, 62, 63, 76 and the function key.
        keys.Key(73);
        keys.Digits(cmd.nCamera);
        keys.Key(76);
        keys.Key(function);
    } else if (cmd.nCommand == 102 || cmd.nCommand == 101) {
        keys.Key(cmd.nCommand == 102 ? 73 : 61);
        keys.Digits(cmd.nCommand == 102 ? cmd.nCamera : cmd.nReserved1);
        keys.Key(76);
    } else if (cmd.nCommand == 15 || cmd.nCommand == 17) {
        keys.Key(74);
        // Command 15 differs from 17 by this one extra key ahead of the digits.
        if (cmd.nCommand == 15)
            keys.Key(15);
        keys.Digits(cmd.nReserved2);
        keys.Key(76);
    } else if (cmd.nCommand == 103) {
        keys.Login();
        state.bLoggedIn = 1;
    }
    // A command that matched no branch has added no keys, so the list is empty.
    return keys.Take();
}

std::vector<tagMatrixFrame> EncodeMatrixCommand(int protocol, const tagPtzCommand& cmd, const tagTranscodeSettings& settings,
                                                tagTranscodeState& state)
{
    QByteArray single;
    switch (protocol) {
    case 1: single = EncodeProtocol1(cmd); break;
    case 2: single = EncodeProtocol2(cmd, settings, state); break;
    case 3: return EncodeProtocol3(cmd, settings, state);
    default: break;
    }
    // Without this check an unknown command or a refused login would become a frame of zero bytes,
    // and PlayMatrixFrames would still call send for it.
    if (single.isEmpty())
        return {};
    return {tagMatrixFrame{single, 0, nullptr}};
}

void PlayMatrixFrames(const std::vector<tagMatrixFrame>& frames, const std::function<void(const QByteArray&)>& send,
                      const std::function<void(int)>& sleepMs)
{
    for (const tagMatrixFrame& frame : frames) {
        send(frame.bytes);
        // The wait blocks the calling thread and comes before the log line and the next frame.
        // With a hold of 0, sleepMs is not called at all.
        if (frame.nHoldMs > 0)
            sleepMs(frame.nHoldMs);
        if (frame.szLogAfter)
            WriteLog(GetLogDir(), 0, "%s", frame.szLogAfter);
    }
}
