#pragma once
// The trackbar of a toolbar slider button. A drag with the left button, a key and the release of
// the left button that move it report the new position through the button, which keeps the other
// copies in step and tells the owner; the release always reports.
//
// User-interface thread only.

#include <QPointer>
#include <QSlider>

class CBCGPSliderButton;

class CToolbarSliderCtrl : public QSlider {
    Q_OBJECT
public:
    explicit CToolbarSliderCtrl(CBCGPSliderButton& button, QWidget* parent = nullptr);

    // The window told of changes; the parent when none is set.
    void SetOwner(QWidget* owner) { m_pOwner = owner; }
    QWidget* GetOwner() const;
    uint GetControlId() const { return m_nControlId; }
    void SetControlId(uint id) { m_nControlId = id; }

    // Painted in the bars' colours rather than the ordinary widgets' (always on for toolbars).
    bool m_bVisualManagerStyle = true;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CBCGPSliderButton& m_button;
    QPointer<QWidget> m_pOwner;
    uint m_nControlId = 0;
};
