#pragma once
// A keyboard or PTZ-pad record in the command language of the monitoring matrix: protocol 1
// (ASCII "#0[...]" CR), protocol 2 (binary FA FA L payload FD FD) or protocol 3 (key presses
// "*8 d1 d2 K0,key,value" CR). Commands a protocol does not know give no frame.
//
// Nothing sent to the matrix is ever logged: a protocol-2 login carries the matrix password.

#include "app/CommandQueue.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// What the encoders read of the keyboard configuration.
struct tagTranscodeSettings {
    int nUserId = 1;          // [LogIn] userid
    QString strPassword;      // [LogIn] password; empty: protocol 2 sends no login (no built-in one)
    int nFunCodeDelayTime = 10;  // ms a protocol-3 function key is held
    int nDisk1 = 0;           // the station digits of protocol-3 frames
    int nDisk2 = 1;
};

// The matrix login of one send thread.
struct tagTranscodeState {
    int bLoggedIn = 0;  // set by a login frame, cleared by a logout frame
    qint64 nNextNoPasswordLogMs = 0;  // the missing password is logged at most once a minute
};

// One frame for the matrix, and how long to wait after sending it.
struct tagMatrixFrame {
    QByteArray bytes;
    int nHoldMs = 0;
    const char* szLogAfter = nullptr;  // a daily-log line once it is sent (UTF-8)
};

QByteArray EncodeProtocol1(const tagPtzCommand& cmd);
QByteArray EncodeProtocol2(const tagPtzCommand& cmd, const tagTranscodeSettings& settings, tagTranscodeState& state);
std::vector<tagMatrixFrame> EncodeProtocol3(const tagPtzCommand& cmd, const tagTranscodeSettings& settings,
                                            tagTranscodeState& state);
// The frames of a record in protocol 1, 2 or 3 (none for another protocol).
std::vector<tagMatrixFrame> EncodeMatrixCommand(int protocol, const tagPtzCommand& cmd, const tagTranscodeSettings& settings,
                                                tagTranscodeState& state);

// Sends the frames in order, waiting each one's hold time after it and writing its log line.
// send gets the bytes of one frame; sleepMs waits (the bridge's stop-aware sleep).
void PlayMatrixFrames(const std::vector<tagMatrixFrame>& frames, const std::function<void(const QByteArray&)>& send,
                      const std::function<void(int)>& sleepMs);
