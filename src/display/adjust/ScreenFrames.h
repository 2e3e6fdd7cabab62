#pragma once
// The binary frames of the screen protocols 1, 2, 3, 6, 7, 8 and 9: one frame per chosen screen,
// addressed by its number (protocols 1 and 2), or one frame for the block of chosen screens,
// addressed by its first and last row and column (the others).
//
//   1  per screen  D5 EE N a b A8
//   2  per screen  AA 14 N a b sum            sum = 14 + N + a + b, modulo 256
//   3  block       F5 B0 S E a b AE
//   6  block       02 04 S E a b value 03
//   7  block       D5 S E a b AA
//   8  block       F5 B0 S E a b value AE
//   9  block       89 08 S E a b value xor    a = A1; xor of bytes 1 to 6
//                  89 07 S E a b xor          any other a; xor of bytes 1 to 5
//
// a, b and value are taken as their low bytes. S = (first column << 4) | first row, E = (last
// end column << 4) | last end row: each number has a nibble, so a block reaches at most row and
// column 15.

#include "display/walls/ScreenCell.h"

#include <cstdint>
#include <vector>

namespace display {

using ScreenFrame = std::vector<std::uint8_t>;

constexpr int kMaxBlockIndex = 15;
constexpr int kMaxScreenNumber = 255;

bool IsPerScreenProtocol(int protocol);
bool IsBlockProtocol(int protocol);

// The frame of a per-screen protocol for one screen; empty for another protocol.
ScreenFrame BuildScreenFrame(int protocol, int screen, int a, int b);
// The frame of a block protocol; empty for another protocol.
ScreenFrame BuildBlockFrame(int protocol, std::uint8_t start, std::uint8_t end, int a, int b, int value);

// Over the chosen cells: the smallest column, the largest end column, the smallest row and the
// largest end row. False without a chosen cell; the outputs then hold 100, 0, 100, 0.
bool GetSelectedRange(const ScreenCellList& cells, int& firstCol, int& lastCol, int& firstRow, int& lastRow);

enum class ScreenFramesResult {
    Built,          // frames holds at least one frame
    NoFrames,       // the protocol has no frames, or no screen is chosen
    BlockTooLarge,  // the block reaches beyond row or column 15
};

// The frames of one command for the chosen cells, in cell order. Screens numbered above 255 get
// no frame of a per-screen protocol; their numbers go to *skipped.
ScreenFramesResult BuildCommandFrames(int protocol, int a, int b, int value, const ScreenCellList& cells,
                                      std::vector<ScreenFrame>* frames, std::vector<int>* skipped);

}  // namespace display
