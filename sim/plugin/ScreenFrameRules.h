#pragma once
// How a display wall of one of the screen protocols 1, 2, 3, 6, 7, 8 and 9 reads the frames it
// receives (docs/screen-frames.md): where a frame ends, whether it is well formed, and which
// screens of a grid it addresses with which command.

#include <QByteArray>
#include <QList>

namespace screenframes {

bool KnownProtocol(int protocol);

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

}  // namespace screenframes
