#pragma once
// The marks the look draws for controls that are not bars themselves: the frame around a checked
// menu-look item and the check mark of a checked item, in the current palette's colours.

class CRibbonButton;
class QPainter;
class QRect;

class CUiVisualManager {
public:
    // The frame of a checked item of a ribbon button's menu, around the rectangle.
    static void OnDrawRibbonMenuCheckFrame(QPainter* dc, const CRibbonButton* button, const QRect& rect);
    // A check mark (or a radio dot) centred in the rectangle; highlighted on a highlighted item.
    static void OnDrawMenuCheck(QPainter* dc, const QRect& rect, bool bHighlight, bool bIsRadio);
};
