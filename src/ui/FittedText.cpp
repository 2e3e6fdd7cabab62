#include "ui/FittedText.h"

QString FittedText(const QString& text, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString elided = metrics.elidedText(text, Qt::ElideRight, qMax(room, 0));
    // However narrow the room, the text never shows as nothing.
    return elided.isEmpty() || elided == QString(QChar(0x2026)) ? text.left(1) + QChar(0x2026) : elided;
}
