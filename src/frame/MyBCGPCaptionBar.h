#pragma once
// The scene caption bar: a row of up to 40 quick-call buttons under the ribbon, one per scene of
// a bank of the processor. A click on a button calls its scene on the current screen group and
// marks the button as the current scene.

#include "ui/CaptionBar.h"

#include <QColor>
#include <QImage>

struct tagSceneButton {
    int nIndex = 0;  // 0..39
    // The button's rectangle; right and bottom are outside it.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int nState = 0;  // 0 normal, 1 current scene, 2 under the mouse
};

class CMyBCGPCaptionBar : public CCaptionBar {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 40;
    static constexpr int kButtonWidth = 32;
    static constexpr int kButtonPitch = 30;

    explicit CMyBCGPCaptionBar(QWidget* parent = nullptr);

    // Button 1..40 becomes the current scene's, every other one normal; any other value changes
    // no state. Nothing while the bar has not been created in a frame.
    void SetActiveButton(int button);
    // No button is the current scene's (none is known for the group the wall shows).
    void ClearActiveButton();

    // index 0..39.
    const tagSceneButton& GetButton(int index) const { return m_buttons[index]; }
    QRect GetButtonRect(int index) const;
    // Where the button answers the mouse: its image's size, centred in its rectangle.
    QRect GetHotRect(int index) const;
    // The buttons of the scenes of one bank of the processor (at most 40): the same ones are
    // shown and answer clicks.
    int GetSceneButtonCount() const;
    // Shown, and so clickable: one of the bank's buttons that fits left of the close box.
    bool IsButtonShown(int index) const;

    // The images of a normal button, of the button under the mouse and of the current scene's.
    const QImage& GetButtonImage(int nState) const;
    // The colour of the number drawn on the button's face in that state.
    QColor GetDigitColor(int nState) const;

protected:
    void OnDrawAfter(QPainter& painter, const QRect& rectClient) override;
    void OnMouseMove(const QPoint& point) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnMouseLeave() override;

private:
    void DrawSceneButtons(QPainter& painter);
    void RepaintButton(int index);

    tagSceneButton m_buttons[kButtonCount];
    QImage m_bmpNormal;
    QImage m_bmpHover;
    QImage m_bmpCurrent;
    QColor m_clrNormalDigits;
    QColor m_clrHoverDigits;
    QColor m_clrCurrentDigits;
};
