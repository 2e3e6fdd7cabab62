#pragma once
// Background pictures without their dialogs: which files the processor's picture memory takes,
// and whether a picture is too large for the screens it covers.

#include <QString>

#include <vector>

// A file of at least 54 bytes whose file header says "BM" and whose information header says 24
// bits per pixel (the compression is not looked at). Unreadable files are not.
bool IsBitmap24(const QString& path);

// The uploads' own limit on files of those sizes: each counted in 2048-byte blocks rounded up to
// a multiple of 64 blocks, all of them below 65536 blocks, and none above 134217727 bytes.
bool UploadSizesFit(const std::vector<qint64>& sizes);

// A picture over a block of width x height screens is too large when a screen would get more than
// 1920 x 1200 of it (integer division); a block of no screens never is.
bool PictureTooLargeForBlock(int nPictureWidth, int nPictureHeight, int nWidth, int nHeight);

// The size check before a wall's background is sent over the processor library on
// g_lDeviceHandle: the picture's size from the picture list (number nPicture, 1-based), else the
// size of the picture the wall shows now; too large for an enabled block asks the operator (wall
// + 1 in the question). 1 to send, 0 not: declined, or neither read answered (which is told to the
// operator as a wall that did not take its background, and logged).
int CheckPictureSize(int nWall, int nPicture, int bEnable, int nHeight, int nWidth);

// A wall's background (the picture's index from 0, -1 for none) sent over the processor library
// on g_lDeviceHandle: 1 when the processor took it. A refusal or no answer is told to the operator,
// naming the wall (wall + 1), and logged; a success clears the wall's notice.
int SendWallBackground(int nWall, int nPictureIndex, int bEnable, int nStartRow, int nStartCol, int nHeight,
                       int nWidth);
