#pragma once
// A progress bar element for the status bar: a range, a position inside it and a filled part
// that shows how far the position is into the range.

#include "ui/RibbonElement.h"

class CRibbonProgressBar : public CRibbonElement {
    Q_OBJECT
public:
    CRibbonProgressBar(uint id, int nWidth = 90, int nHeight = 22);

    // A range whose ends are given the wrong way round is taken the right way round.
    void SetRange(int nMin, int nMax);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    // Kept inside the range.
    void SetPos(int nPos, bool bRedraw = true);
    int GetPos() const { return m_nPos; }

    // The filled part, in widget coordinates; empty at the start of the range.
    QRect GetChunkRect() const;

    QSize GetLayoutSize(bool bCompact) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect BarRect() const;

    int m_nWidth;
    int m_nHeight;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
};
