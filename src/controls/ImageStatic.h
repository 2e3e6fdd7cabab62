#pragma once
// A static control that stretches one of two pictures over its whole area: the first, or the
// second while ShowSecond is on.

#include <QPixmap>
#include <QWidget>

class CImageStatic : public QWidget {
    Q_OBJECT
public:
    explicit CImageStatic(QWidget* parent = nullptr);

    // Bitmap resources (controls/ControlResources.h); a missing one shows nothing.
    void SetBitmaps(int first, int second);
    // The same with pictures the caller made.
    void SetImages(const QPixmap& first, const QPixmap& second);
    void ShowSecond(bool show);
    bool IsSecondShown() const { return bShowSecond; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap bmFirst;
    QPixmap bmSecond;
    bool bShowSecond = false;
};
