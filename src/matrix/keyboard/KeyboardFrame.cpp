/*
 * Turns the bytes of one keyboard frame into a kind, an address pair and, for camera and switch
 * functions, a command record. DecodeKeyboardFrame looks for a log-in first, then settles the
 * length, and only then picks the camera or the switch decoder by the function code in byte N.
 * Both decoders rely on those length checks to stay inside the received bytes. The caller's state
 * carries the last camera command to a later stop, so frames must be decoded in the order they
 * came.
 */
#include "matrix/keyboard/KeyboardFrame.h"

#include "app/Log.h"

#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kLoginByte = 6;
constexpr int kLoginFunction = 103;

// A refused frame's line, unless the decoder's burst of them is spent.
__attribute__((format(printf, 2, 3))) void LogRefusal(tagKeyboardDecodeState& state, const char* fmt, ...)
{
    int heldBack = 0;
    if (!state.refusalLog.Allow(&heldBack))
        return;
    if (heldBack > 0)
        WriteLog(GetLogDir(), 0, "Keyboard frames: %d line(s) about refused frames were not logged", heldBack);
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    WriteLog(GetLogDir(), 0, "%s", text);
}

// Base-100 digits, most significant first; false (and a log line) past INT_MAX. Ten digits pass
// even 64 bits, so every digit is checked.
bool ReadBase100(const std::uint8_t* bytes, int first, int last, int& value, tagKeyboardDecodeState& state)
{
    // A byte is not limited to 99 here; 1, 23 gives 123. The test after each step keeps x within
    // INT_MAX before the next multiplication, so the 64-bit sum cannot overflow. An empty range
    // gives 0.
    long long x = 0;
    for (int i = first; i <= last; ++i) {
        x = x * 100 + bytes[i];
        if (x > INT_MAX) {
            LogRefusal(state, "Keyboard frame: the number from bytes %d to %d passes %d; frame refused", first, last, INT_MAX);
            return false;
        }
    }
    value = static_cast<int>(x);
    return true;
}

// A speedByte of zero or more is itself the value: after DecodeCamera's division by 10, 10 gives
// speed 1 and 50 gives speed 5.
struct CameraFunction {
    int f;
    int command;
    int speedByte;  // -1: S1 (byte N-2), -2: S2 (byte N-1)
};
constexpr int kS1 = -1;
constexpr int kS2 = -2;
constexpr CameraFunction kCameraFunctions[] = {
    {1, 2, kS1},  {2, 3, kS1},  {3, 1, kS2},   {4, 0, kS2},   {5, 6, kS1},   {6, 4, kS1},
    {7, 7, kS1},  {8, 5, kS1},  {9, 9, 10},    {10, 8, 10},   {11, 13, 10},  {12, 12, 10},
    {13, 11, 50}, {14, 10, 50}, {55, 15, kS2}, {56, 16, kS2}, {57, 17, kS2},
};

// Wider than kCameraFunctions: 15 to 20, 23 to 27 and 61 pass here but find no table entry, so
// they give no command.
bool IsCameraFunction(int f)
{
    return (f >= 0 && f <= 20) || (f >= 23 && f <= 27) || (f >= 55 && f <= 57) || f == 61;
}

bool IsSwitchFunction(int f)
{
    return f == 30 || f == 31 || f == 34 || (f >= 36 && f <= 41) || f == 43 || (f >= 45 && f <= 48)
        || (f >= 51 && f <= 53) || f == 81;
}

tagKeyboardFrame Refuse(tagKeyboardFrame frame)
{
    frame.kind = KeyboardFrameKind::Refused;
    return frame;
}

tagKeyboardFrame DecodeCamera(const std::uint8_t* b, tagKeyboardFrame frame, int f, tagKeyboardDecodeState& state)
{
    const int n = frame.nLength;
    int x = 0;
    // With N = 7 and 1, 23, 40, 0 from byte 3 on, the camera is 123, S1 is 40 and S2 is 0;
    // function 1 then gives command 2 at speed 4. N below 6 leaves no digits, hence camera 0.
    if (!ReadBase100(b, 3, n - 3, x, state))
        return Refuse(frame);
    const int s1 = b[n - 2];
    const int s2 = b[n - 1];
    tagPtzCommand& r = frame.record;
    r.nCamera = x;
    r.nReserved2 = s2;
    if (f == 0) {
        // A stop before any movement has nothing to stop.
        if (state.nLastCameraCommand < 0)
            return frame;
        // The remembered command is not cleared, so a second stop repeats it.
        r.nCommand = state.nLastCameraCommand;
        r.nStop = 1;
        r.nSpeed = 5;
        frame.kind = KeyboardFrameKind::Camera;
        return frame;
    }
    for (const CameraFunction& c : kCameraFunctions) {
        if (c.f != f)
            continue;
        const int speedByte = c.speedByte == kS1 ? s1 : c.speedByte == kS2 ? s2 : c.speedByte;
        r.nCommand = c.command;
        r.nSpeed = speedByte / 10;
        state.nLastCameraCommand = c.command;
        frame.kind = KeyboardFrameKind::Camera;
        return frame;
    }
    return frame;
}

tagKeyboardFrame DecodeSwitch(const std::uint8_t* b, tagKeyboardFrame frame, int f, tagKeyboardDecodeState& state)
{
    const int n = frame.nLength;
    int m = 0;
    int x = 0;
    if (n == 6) {
        m = b[3];
        x = b[4] * 100 + b[5];
    } else if (n == 7) {
        // The monitor's high byte weighs 200, the number's 100: 1, 5, 2, 30 means monitor 205,
        // number 230.
        m = b[3] * 200 + b[4];
        x = b[5] * 100 + b[6];
    } else if (n >= 8) {
        m = b[3] * 200 + b[4];
        if (!ReadBase100(b, 5, n - 1, x, state))
            return Refuse(frame);
    }
    int command = 0;
    switch (f) {
    case 81:
        frame.kind = KeyboardFrameKind::Logout;
        return frame;
    case 45:
    case 46:
        if (n < 4) {
            LogRefusal(state, "Keyboard frame: function %d of %d byte(s) has no arguments; frame refused", f, n + 1);
            return Refuse(frame);
        }
        // Replaces the base-100 number with a 16-bit one, high byte first: 1, 4 gives 260.
        x = b[3] * 256 + b[4];
        command = f == 45 ? 111 : 112;
        break;
    case 47:
    case 48:
        x = b[3];
        command = f == 47 ? (x == 0 ? 107 : 109) : (x == 0 ? 108 : 110);
        break;
    case 30: command = 101; break;
    case 31: command = 102; break;
    case 36: command = 105; break;
    case 37: command = 106; break;
    default:
        return frame;  // known functions without a command
    }
    frame.kind = KeyboardFrameKind::Switch;
    frame.record = tagPtzCommand{0, m, x, command, 0, 0, 1};
    return frame;
}

}  // namespace

tagKeyboardFrame DecodeKeyboardFrame(const std::uint8_t* bytes, int count, tagKeyboardDecodeState& state)
{
    tagKeyboardFrame frame;
    if (!bytes || count <= 0)
        return frame;
    // Has to precede the length checks, because a log-in counts even when its low nibble is below
    // 3 or announces more bytes than came.
    if (count > kLoginByte && bytes[kLoginByte] == kLoginFunction) {
        frame.kind = KeyboardFrameKind::Login;
        frame.nAddr = bytes[1];
        frame.nSubAddr = bytes[2];
        return frame;
    }
    const int n = bytes[0] & 0x0F;
    frame.nLength = n;
    if (n < 3) {
        LogRefusal(state, "\n本地收到键盘的消息(错误):格式|长度=%d", n);
        frame.kind = KeyboardFrameKind::TooShort;
        return frame;
    }
    // Bytes beyond N + 1 are ignored; past this test, indexes 0 to N can be read.
    if (count < n + 1) {
        LogRefusal(state, "Keyboard frame: %d byte(s) came of the %d it announces; frame refused", count, n + 1);
        return Refuse(frame);
    }
    frame.nAddr = bytes[1];
    frame.nSubAddr = bytes[2];
    const int f = bytes[n];
    if (IsCameraFunction(f))
        return DecodeCamera(bytes, frame, f, state);
    if (IsSwitchFunction(f))
        return DecodeSwitch(bytes, frame, f, state);
    return frame;
}
