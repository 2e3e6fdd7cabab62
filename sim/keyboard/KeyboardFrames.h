#pragma once
// What the simulated keyboard-side devices read and write (docs/keyboard-protocols.md): the
// bridge's replies to a keyboard and the control commands' frames in hexadecimal.

#include "Session.h"

#include <QByteArray>
#include <QString>

// The most a keyboard, a station or a monitoring matrix reads as one frame.
constexpr qsizetype kMaxKeyboardFrame = 1024;

// "0701..." (pairs of hexadecimal digits, 1 to kMaxKeyboardFrame bytes).
bool ParseHexFrame(const QString& text, QByteArray* frame);

// One reply of the bridge, F3 A B 01 or F3 A B 51; any other code is refused, bytes before an
// F3 are skipped.
Session::CutResult CutKeyboardReply(const QByteArray& bytes);
