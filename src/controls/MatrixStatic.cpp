/*
 * Keeps a text as lines of nColumns characters in one string and rotates it in place on a timer.
 * SetText, SetColumns and SetLines define that layout, StartScroll and StopScroll own the timer,
 * and timerEvent passes its ticks to ScrollTick. The painting takes its text from QLabel's text(),
 * so a tick changes what Text and GetText return, not what is drawn.
 */
#include "controls/MatrixStatic.h"

#include <QImage>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

CMatrixStatic::CMatrixStatic(QWidget* parent) : QLabel(parent)
{
    // The painting covers the whole control; nothing is erased before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMatrixStatic::SetText(const QString& text)
{
    if (text == strText)
        return;
    strText = text;
    // Columns come before lines because SetLines divides by them. A count already set is kept, so
    // a later text of another length is cut into lines of the same width.
    if (nColumns == 0)
        SetColumns(0);
    if (nLines == 0)
        SetLines(0);
    update();
}

int CMatrixStatic::GetText(char16_t* buffer, int size) const
{
    const int length = static_cast<int>(strText.size());
    // The buffer needs one unit more than the text: five characters need a size of at least 6.
    if (!buffer || strText.isEmpty() || size <= length)
        return 0;
    std::copy(strText.utf16(), strText.utf16() + length, buffer);
    buffer[length] = 0;
    return length;
}

void CMatrixStatic::SetColumns(int n)
{
    nColumns = n == 0 ? static_cast<int>(strText.size()) : n;
}

void CMatrixStatic::SetLines(int n)
{
    // Whole lines count: 10 characters in 4 columns give 2.
    if (n == 0)
        nLines = nColumns == 0 ? 1 : static_cast<int>(strText.size()) / nColumns;
    else
        nLines = n;
}

void CMatrixStatic::SetSizeMode(int mode)
{
    switch (mode) {
    case 0: SetCellSize(14, 20, 2, 2); break;
    case 2: SetCellSize(10, 14, 1, 1); break;
    default: SetCellSize(19, 27, 3, 3); break;
    }
}

void CMatrixStatic::SetCellSize(int width, int height, int gapX, int gapY)
{
    nCellWidth = width;
    nCellHeight = height;
    nGapX = gapX;
    nGapY = gapY;
}

void CMatrixStatic::AdjustWidth(int n)
{
    if (nColumns == 0)
        nColumns = n;
    resize(n * (nCellWidth + nGapX) + 4, height() + 4);
}

void CMatrixStatic::AdjustHeight(int n)
{
    if (nLines == 0)
        nLines = n;
    resize(width() + 4, n * (nCellHeight + nGapY) + 4);
}

void CMatrixStatic::SetColors(COLORREF back, COLORREF on, COLORREF off)
{
    crBack = back;
    crOn = on;
    crOff = off;
    update();
}

void CMatrixStatic::SetPadding(bool pad, char ch)
{
    bPad = pad ? 1 : 0;
    chPad = ch;
}

void CMatrixStatic::StartScroll(int intervalMs, int direction)
{
    // While a scroll runs, a new interval or direction is ignored until StopScroll.
    if (bScrolling)
        return;
    bScrolling = 1;
    nDirection = direction;
    nTimerId = startTimer(intervalMs);
}

void CMatrixStatic::StopScroll()
{
    if (!bScrolling)
        return;
    killTimer(nTimerId);
    nTimerId = 0;
    bScrolling = 0;
}

void CMatrixStatic::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == nTimerId)
        ScrollTick();
    else
        QLabel::timerEvent(event);
}

void CMatrixStatic::ScrollTick()
{
    const QChar pad = QLatin1Char(chPad);
    if (nLines <= 1) {
        // The padding stays in strText and turns with it, so the next tick finds the line already
        // full.
        if (bPad)
            while (strText.size() < nColumns)
                strText += pad;
        // ABCD becomes BCDA to the left and DABC to the right; any direction other than 0 counts
        // as right here.
        if (!strText.isEmpty()) {
            if (nDirection == 0)
                strText = strText.mid(1) + strText.at(0);
            else
                strText = strText.back() + strText.left(strText.size() - 1);
        }
    } else {
        if (bPad)
            while (strText.size() < static_cast<qsizetype>(nLines) * nColumns)
                strText += pad;
        const qsizetype n = nColumns;
        // With 3 columns, ABCDEFGHI becomes GHIABCDEF when moved down and DEFGHIABC when moved up.
        if (nDirection == 3) {
            if (strText.size() >= n)
                strText = strText.right(n) + strText.left(strText.size() - n);
        } else if (nDirection == 2) {
            if (strText.size() >= n)
                strText = strText.mid(n) + strText.left(n);
        } else {
            if (n <= 0 || strText.isEmpty() || (nDirection != 0 && strText.size() < n))
                return;  // not one whole line to turn right: the tick ends without a repaint
            // Characters after the last whole line stay put: 8 in 3 columns turn as two lines and
            // leave 2. A text shorter than one line is turned as a single line, to the left only.
            const qsizetype lines = std::max<qsizetype>(1, strText.size() / n);
            for (qsizetype l = 0; l < lines; ++l) {
                QString line = strText.mid(l * n, n);
                line = nDirection == 0 ? line.mid(1) + line.at(0) : line.back() + line.left(line.size() - 1);
                strText.replace(l * n, line.size(), line);
            }
        }
    }
    update();
}

void CMatrixStatic::SetHighlight(int highlight)
{
    if (bHighlight == highlight)
        return;
    bHighlight = highlight;
    update();
}

void CMatrixStatic::paintEvent(QPaintEvent*)
{
    // Drawn into an image first and copied in one step, so that the ground does not show before
    // its text.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(bHighlight ? ColorrefToQColor(crOff) : QColor(0xDC, 0xDC, 0xDC));
    {
        QPainter p(&image);
        p.setFont(font());
        p.setPen(bHighlight ? ColorrefToQColor(crOn) : palette().color(QPalette::WindowText));
        const QString shown = text();
        const int x = (width() - p.fontMetrics().horizontalAdvance(shown)) / 2;
        p.drawText(x, p.fontMetrics().ascent(), shown);
    }
    QPainter(this).drawImage(0, 0, image);
}
