#pragma once
// One frame of a control keyboard, decoded into what the bridge does with it.
//
// Frame (keyboard to bridge): byte 0's low four bits are N, the number of bytes that follow;
// byte 1 is A, the keyboard's address (the operator station it belongs to); byte 2 is B, its
// sub-address; bytes 3 .. N-1 are the function's arguments; byte N is F, the function code.
// A frame whose byte 6 is 103 is a keyboard log-in, whatever its N and F.
//
// Only the bytes received are read, and of them only the frame's N + 1 (the log-in test reads
// byte 6 only when 7 bytes came). Whatever is refused is logged here, a burst at a time (a
// flooding sender must not fill the log); callers log nothing more.

#include "app/CommandQueue.h"
#include "app/LogThrottle.h"

#include <cstdint>

enum class KeyboardFrameKind {
    None,      // nothing to do: no bytes, a function without a command, a stop with nothing to stop
    Login,     // keyboard log-in: answer F3 A B 01
    TooShort,  // N below 3 (logged)
    Camera,    // record: {0, 0, camera, command 0..17, stop, speed, value}
    Switch,    // record: {0, monitor, number, command 101..112, 0, 0, 1}
    Logout,    // function 81: queue a matrix logout
    Refused,   // incomplete, or a number past int, or arguments outside the frame (logged)
};

struct tagKeyboardFrame {
    KeyboardFrameKind kind = KeyboardFrameKind::None;
    int nAddr = 0;     // A
    int nSubAddr = 0;  // B
    int nLength = 0;   // N; a frame forwarded to another station is its N + 1 bytes
    tagPtzCommand record;
};

// What a decoder keeps between frames: each caller (the bridge, the peer link) has its own.
struct tagKeyboardDecodeState {
    int nLastCameraCommand = -1;  // the command a stop function repeats; -1 before the first
    CLogThrottle refusalLog;      // the lines of refused frames
};

// Decodes one frame from the first count bytes (a datagram, or a frame the reassembler gathered).
tagKeyboardFrame DecodeKeyboardFrame(const std::uint8_t* bytes, int count, tagKeyboardDecodeState& state);
