#pragma once

#include <QFontMetrics>
#include <QString>

// The text as it fits room pixels in the font: whole, or shortened with an ellipsis; never
// nothing (at least its first character and the ellipsis).
QString FittedText(const QString& text, const QFontMetrics& metrics, int room);
