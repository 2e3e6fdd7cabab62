#pragma once
// A picture button in the flat look of the XP toolbars: while pressed its face is filled with the
// pressed background colour (colour slot 0) and outlined in black, as a plain or a rounded
// rectangle; it draws no border of its own. User-interface thread only.

#include "controls/ButtonST.h"

class CWinXPButtonST : public CButtonST {
    Q_OBJECT
public:
    explicit CWinXPButtonST(QWidget* parent = nullptr);

    void SetRoundCorners(bool bRound, bool bRepaint = true);
    bool HasRoundCorners() const { return m_bRoundCorners; }

protected:
    void PaintBackground(QPainter* dc, const QRect& rect) override;
    void PaintBorder(QPainter* dc, const QRect& rect) override;

private:
    bool m_bRoundCorners = false;
};
