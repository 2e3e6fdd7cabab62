#pragma once
// Bitmap files for tests: a header as Windows writes it, rows padded to four bytes, and pixels
// that are not all one value.

#include <QByteArray>

namespace testsupport {

// A bitmap of bitCount 24 or 8; 8 bits bring a grey palette.
inline QByteArray Bitmap(int width, int height, int bitCount = 24)
{
    const int row = ((width * bitCount / 8) + 3) & ~3;
    const int palette = bitCount == 8 ? 1024 : 0;
    const int offset = 54 + palette;
    QByteArray bytes(offset + row * height, '\0');
    const auto put = [&](int at, qint64 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, bytes.size(), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, bitCount, 2);
    for (int i = offset; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

}  // namespace testsupport
