/*
 * Turns one command and the chosen cells into the bytes to send. BuildCommandFrames is the entry:
 * it sorts the protocol into per-screen or block, finds the screens or their bounding block, and
 * lets BuildScreenFrame or BuildBlockFrame lay out the bytes. Nothing here keeps state or sends.
 */
#include "display/adjust/ScreenFrames.h"

#include <algorithm>

namespace display {

namespace {

std::uint8_t Low(int value)
{
    // Wraps instead of clamping: 256 becomes 00 and -1 becomes FF.
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Both ends are included, and last must lie inside the frame.
std::uint8_t XorOf(const ScreenFrame& frame, size_t first, size_t last)
{
    std::uint8_t x = 0;
    for (size_t i = first; i <= last; ++i)
        x ^= frame[i];
    return x;
}

}  // namespace

bool IsPerScreenProtocol(int protocol)
{
    return protocol == 1 || protocol == 2;
}

bool IsBlockProtocol(int protocol)
{
    return protocol == 3 || (protocol >= 6 && protocol <= 9);
}

ScreenFrame BuildScreenFrame(int protocol, int screen, int a, int b)
{
    const std::uint8_t n = Low(screen);
    switch (protocol) {
    case 1:
        return {0xD5, 0xEE, n, Low(a), Low(b), 0xA8};
    case 2: {
        ScreenFrame frame{0xAA, 0x14, n, Low(a), Low(b), 0};
        // The leading AA is not summed. Screen 3 with a = 10 and b = 20 (hex) gives 14 + 03 + 10 +
        // 20 = 47.
        frame[5] = Low(frame[1] + frame[2] + frame[3] + frame[4]);
        return frame;
    }
    default:
        return {};
    }
}

ScreenFrame BuildBlockFrame(int protocol, std::uint8_t start, std::uint8_t end, int a, int b, int value)
{
    switch (protocol) {
    case 3:
        return {0xF5, 0xB0, start, end, Low(a), Low(b), 0xAE};
    case 6:
        return {0x02, 0x04, start, end, Low(a), Low(b), Low(value), 0x03};
    case 7:
        return {0xD5, start, end, Low(a), Low(b), 0xAA};
    case 8:
        return {0xF5, 0xB0, start, end, Low(a), Low(b), Low(value), 0xAE};
    case 9: {
        // The low byte decides, as it is what goes out. With S = 11, E = 22, b = 01 and value = 05
        // (hex) the xor of 08 11 22 A1 01 05 is 9E.
        if (Low(a) == 0xA1) {
            ScreenFrame frame{0x89, 0x08, start, end, Low(a), Low(b), Low(value), 0};
            frame[7] = XorOf(frame, 1, 6);
            return frame;
        }
        ScreenFrame frame{0x89, 0x07, start, end, Low(a), Low(b), 0};
        frame[6] = XorOf(frame, 1, 5);
        return frame;
    }
    default:
        return {};
    }
}

bool GetSelectedRange(const ScreenCellList& cells, int& firstCol, int& lastCol, int& firstRow, int& lastRow)
{
    firstCol = 100;
    lastCol = 0;
    firstRow = 100;
    lastRow = 0;
    bool any = false;
    // The result is a bounding box, so cells inside it that are not chosen are covered too.
    // Choosing only column 1, row 1 and column 3, row 2 gives columns 1 to 3 and rows 1 to 2: six
    // positions for two cells.
    for (const tagScreenCell& cell : cells) {
        if (!cell.IsChosen())
            continue;
        any = true;
        firstCol = std::min(firstCol, cell.nCol);
        lastCol = std::max(lastCol, cell.nEndCol);
        firstRow = std::min(firstRow, cell.nRow);
        lastRow = std::max(lastRow, cell.nEndRow);
    }
    return any;
}

ScreenFramesResult BuildCommandFrames(int protocol, int a, int b, int value, const ScreenCellList& cells,
                                      std::vector<ScreenFrame>* frames, std::vector<int>* skipped)
{
    // Only frames is cleared; skipped numbers are added to what the caller's list already holds.
    frames->clear();
    if (IsPerScreenProtocol(protocol)) {
        for (const tagScreenCell& cell : cells) {
            if (!cell.IsChosen())
                continue;
            // Cut to a byte, 257 would become 1 and reach another screen.
            if (cell.nScreenId > kMaxScreenNumber) {
                if (skipped)
                    skipped->push_back(cell.nScreenId);
                continue;
            }
            frames->push_back(BuildScreenFrame(protocol, cell.nScreenId, a, b));
        }
        // NoFrames also covers the case that every chosen screen was skipped.
        return frames->empty() ? ScreenFramesResult::NoFrames : ScreenFramesResult::Built;
    }
    if (!IsBlockProtocol(protocol))
        return ScreenFramesResult::NoFrames;
    int firstCol = 0;
    int lastCol = 0;
    int firstRow = 0;
    int lastRow = 0;
    if (!GetSelectedRange(cells, firstCol, lastCol, firstRow, lastRow))
        return ScreenFramesResult::NoFrames;
    // A number past the nibble would spill into the other one and address other screens.
    if (lastRow > kMaxBlockIndex || lastCol > kMaxBlockIndex)
        return ScreenFramesResult::BlockTooLarge;
    // Columns 2 to 3 and rows 1 to 4 give start 21 and end 34 (hex).
    const auto start = static_cast<std::uint8_t>((firstCol << 4) | firstRow);
    const auto end = static_cast<std::uint8_t>((lastCol << 4) | lastRow);
    frames->push_back(BuildBlockFrame(protocol, start, end, a, b, value));
    return ScreenFramesResult::Built;
}

}  // namespace display
