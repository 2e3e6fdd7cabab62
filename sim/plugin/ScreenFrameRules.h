#pragma once
// How a display wall of one of the screen protocols 1, 2, 3, 6, 7, 8 and 9, or of the Corvane
// protocols 21, 23 and 47, reads the frames it receives (docs/screen-frames.md): where a frame
// ends, whether it is well formed, and which screens of a grid it addresses with which command.

#include <QByteArray>
#include <QList>

namespace screenframes {

bool KnownProtocol(int protocol);
// 21, 23 and 47: the screens a command reaches are those selected before it.
bool IsCorvane(int protocol);

enum class Check {
    NeedMore,  // the bytes so far start a frame of the protocol
    Ok,        // *length bytes are a well-formed frame
    Bad,       // *length bytes are no frame of the protocol (a wrong lead, length, end, sum or xor)
};
// Looks at the bytes from the start; for Bad, *length covers the bytes to drop (up to the next
// lead byte, or all of them when no whole frame could be told).
Check CheckFrame(int protocol, const QByteArray& bytes, qsizetype* length);

struct Command {
    int a = 0;
    int b = 0;
    int value = 0;
};
// The command of a well-formed frame and the screens (numbered columns x (row - 1) + column) of
// a cols x rows grid it addresses; no screens when it addresses none of the grid.
Command Decode(int protocol, const QByteArray& frame, int cols, int rows, QList<int>* screens);

// What a well-formed Corvane frame does: select or release screens, or command the selected ones.
enum class CorvaneAction {
    Select,           // screen
    SelectAll,
    Release,          // screen
    ReleaseAll,       // the whole wall's release
    ReleaseSelected,  // the release that names no screen: every selected screen lets go
    Command,
};
struct CorvaneFrame {
    CorvaneAction action = CorvaneAction::Command;
    int screen = 0;
    Command command;  // short 94 a b FF: a, b; long 80 v a b c: a, b, value v
};
CorvaneFrame DecodeCorvane(const QByteArray& frame);

}  // namespace screenframes
