#pragma once
// The three command languages of the monitoring matrix behind the keyboard bridge, as the
// matrix reads them (docs/keyboard-protocols.md). These tables are the matrix's own: they check
// what the client writes, so they share nothing with the client's encoders.

#include "Session.h"

#include <QByteArray>

// One command the matrix understood.
struct MonitoringCommand {
    enum class Kind {
        Switch,   // show camera on monitor
        Motion,   // camera starts command at speed (0 when the protocol sends none)
        Stop,     // camera stops moving
        Value,    // the value of command 15 or 17 for camera
        Control,  // a protocol-2 control frame (commands 107 to 115) with its value
        Login,    // protocol 2: user and the six password bytes; protocol 3: no credentials
        Logout,
        Key,      // protocol 3: key pressed with value (0: released)
    };
    Kind kind = Kind::Switch;
    int monitor = 0, camera = 0;
    int command = 0, speed = 0, value = 0;
    int user = 0;
    QByteArray password;
    int key = 0;
};

// Cuts one frame of protocol 1, 2 or 3 from the bytes: a Request whose body is the frame,
// Reject for a frame that is whole but wrong, Garbage for bytes that start none.
Session::CutResult CutMonitoringFrame(int protocol, const QByteArray& bytes);
// Reads a frame CutMonitoringFrame gave as a Request.
bool DecodeMonitoringFrame(int protocol, const QByteArray& frame, MonitoringCommand* command);
// The name faults and call counts give the command.
QString MonitoringCallName(const MonitoringCommand& command);

// Protocol 3: the command the function key makes a camera do; -1 for another key.
int FunctionKeyCommand(int key);
// Protocol 3: the digit of a digit key; -1 for another key.
int DigitOfKey(int key);
