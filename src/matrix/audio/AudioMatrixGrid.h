#pragma once
// Where everything of the audio crossbar lies: inputs are rows, outputs columns, with the row
// headers in a band of 180 pixels on the left, the column headers in a band of 40 pixels on top,
// and the cells sharing what is left of the client area but 100 pixels on the right (the button
// column) and 20 at the bottom. Each cell's switch square is its middle half.
//
// Rectangles are half-open (right and bottom outside), as the hit tests take them. Inputs and
// outputs are 1-based; the counts are held to 1..16, so a card that reports none, or more than
// its channels, still gives a grid to draw and nothing divides by zero.

#include "app/Rect.h"

class CAudioMatrixGrid {
public:
    static constexpr int kMaxChannels = 16;
    static constexpr int kRowHeaderWidth = 180;
    static constexpr int kColumnHeaderHeight = 40;
    // The client area the cells leave free: 100 pixels right of them, 20 below them.
    static constexpr int kFreeWidth = 280;
    static constexpr int kFreeHeight = 60;
    // The information box: its least size, its distance from the cursor and its text margin.
    static constexpr int kBoxWidth = 260;
    static constexpr int kBoxHeight = 100;
    static constexpr int kBoxOffset = 20;
    static constexpr int kBoxMargin = 10;
    // The button column: its distance from the grid and between two buttons.
    static constexpr int kButtonGap = 20;
    static constexpr int kButtonSpacing = 10;

    // Counts held to 1..16.
    static int ClampCount(int count);

    // Lays the grid out for a client area and the card's counts.
    void Layout(int clientWidth, int clientHeight, int inputs, int outputs);

    int Inputs() const { return m_nInputs; }
    int Outputs() const { return m_nOutputs; }
    int CellWidth() const { return m_nCellWidth; }
    int CellHeight() const { return m_nCellHeight; }

    CRect Cell(int input, int output) const;
    CRect SwitchSquare(int input, int output) const;
    CRect RowHeader(int input) const;
    CRect ColumnHeader(int output) const;
    static CRect Corner() { return {0, 0, kRowHeaderWidth, kColumnHeaderHeight}; }
    // The cells together.
    CRect GridRect() const;
    // What a hover repaints: from the client's origin to the last cell's right and bottom edges.
    CRect RepaintRect() const;

    // The first cell holding the point, walking row by row: true with its input and output.
    bool CellAt(const CPoint& pt, int* input, int* output) const;
    // The row (column) whose header holds the point; 0 when none.
    int RowHeaderAt(const CPoint& pt) const;
    int ColumnHeaderAt(const CPoint& pt) const;

    // The information box of that width at the cursor: 20 pixels right of and below it, or left
    // of (above) it where it would pass the grid's right (bottom) edge.
    CRect InfoBox(const CPoint& cursor, int width) const;
    // The button `place` steps above the lowest (0), of that size, in the column right of the grid.
    CRect Button(int place, int width, int height) const;

private:
    int m_nInputs = 1;
    int m_nOutputs = 1;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
};
