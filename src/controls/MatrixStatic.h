#pragma once
// A static control on a light grey ground that shows its window text at the top and keeps a
// second, scrolling text which a timer turns one character (or one line) per tick. The
// scrolling text is kept for its reader (GetText); the painting shows the window text.

#include "app/Colorref.h"

#include <QLabel>
#include <QString>

class CMatrixStatic : public QLabel {
    Q_OBJECT
public:
    explicit CMatrixStatic(QWidget* parent = nullptr);

    // A new text is stored; a column count of 0 then becomes the text's length and a line count
    // of 0 the lines the columns give.
    void SetText(const QString& text);
    // Copies the text and its terminating zero when the buffer holds more than its length; the
    // length, or 0 with nothing copied.
    int GetText(char16_t* buffer, int size) const;
    const QString& Text() const { return strText; }
    // 0: the text's length.
    void SetColumns(int n);
    // 0: the text's length over the columns, or 1 without columns.
    void SetLines(int n);
    // 0: cells 14 x 20, gaps 2; 2: cells 10 x 14, gaps 1; any other: cells 19 x 27, gaps 3.
    void SetSizeMode(int mode);
    void SetCellSize(int width, int height, int gapX, int gapY);
    // Sizes the control (without moving it) to n cells across, or n lines down.
    void AdjustWidth(int n);
    void AdjustHeight(int n);
    void SetColors(COLORREF back, COLORREF on, COLORREF off);
    // With pad set, each tick first fills the lines up with the character.
    void SetPadding(bool pad, char ch);
    // Direction 0 left, 1 right, 2 up, 3 down (up and down for several lines).
    void StartScroll(int intervalMs, int direction);
    void StopScroll();
    bool IsScrolling() const { return bScrolling != 0; }
    // A highlighted control is painted in its "off" colour with its text in its "on" colour.
    void SetHighlight(int highlight);
    int IsHighlighted() const { return bHighlight; }

    // One tick of the scroll timer.
    void ScrollTick();

    int Columns() const { return nColumns; }
    int Lines() const { return nLines; }
    int CellWidth() const { return nCellWidth; }
    int CellHeight() const { return nCellHeight; }
    int GapX() const { return nGapX; }
    int GapY() const { return nGapY; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    char chPad = 0;
    QString strText;
    unsigned char bScrolling = 0;
    unsigned char bPad = 0;
    COLORREF crOff = 0x674017;
    COLORREF crOn = 0xFFB53F;
    COLORREF crBack = 0;
    int nTimerId = 0;
    int nCellWidth = 0, nCellHeight = 0;
    int nGapX = 0, nGapY = 0;
    int nLines = 1;
    int nColumns = 0;
    int nDirection = 0;
    int bHighlight = 0;
};
