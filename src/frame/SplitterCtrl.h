#pragma once
// The grid splitter as the program shows it: bars two pixels thicker than the default rules,
// filled in the window colour, with a shadow line along every pane edge that faces another
// pane, a one-pixel border and a halftone tracker while a bar is dragged. It is its own size
// rules and draw object.

#include "frame/SplitterCtrlBase.h"

#include <QColor>

class SplitterCtrl : public SplitterCtrlBase, public ISplitterCtrlRecalc, public SplitterCtrlDraw {
    Q_OBJECT
public:
    explicit SplitterCtrl(QWidget* parent = nullptr);

    int GetColumnBarWidth(const ISplitterCtrlRecalc* base) const override;
    int GetRowBarHeight(const ISplitterCtrlRecalc* base) const override;
    int GetBorderWidth(const ISplitterCtrlRecalc* base) const override;

    virtual QColor GetBarColor() const;
    virtual QColor GetLineColor() const;
    virtual QColor GetBorderColor() const;

    void DrawBegin(QPainter* pDC) override;
    void DrawBar(QPainter* pDC, bool bRowBar, int index, const CRect& rect) override;
    void DrawDragTracker(QPainter* pDC, bool bRowBar, bool bFirst, const CRect& last, const CRect& rect) override;
    void DrawBorder(QPainter* pDC, const CRect& rect) override;
    void DrawEnd(QPainter* pDC) override;
};
