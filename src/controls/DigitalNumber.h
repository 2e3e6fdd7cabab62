#pragma once
// A time shown as six seven-segment digits: hours and minutes split by a colon of two dots,
// then the seconds after a blank. The display is drawn into an image by every setter and the
// image is copied on every paint; setters called before the first paint draw nothing (the
// control shows white until the next setter after it).

#include "app/Colorref.h"

#include <QImage>
#include <QWidget>

class CDigitalNumber : public QWidget {
    Q_OBJECT
public:
    explicit CDigitalNumber(QWidget* parent = nullptr);

    // 0 to 99 are shown in full, a larger value by its first two decimal digits.
    void SetTime(int nHour, int nMinute, int nSecond);
    void SetSegmentColor(COLORREF cr);
    COLORREF GetSegmentColor() const { return m_crSegment; }
    void SetBackColor(COLORREF cr);
    COLORREF GetBackColor() const { return m_crBack; }
    // 0 left, 1 centre, 2 right.
    void SetAlignment(int nAlign);
    int GetAlignment() const { return m_nAlign; }
    // Pixels between neighbouring digits.
    void SetGap(int nGap);
    int GetGap() const { return m_nGap; }

    // The drawn display (null before the first paint), the segment unit L, the first digit's x
    // and the top margin T as the last redraw had them.
    const QImage& GetImage() const { return m_image; }
    int GetUnit() const { return m_nUnit; }
    int GetLeft() const { return m_nLeft; }
    int GetMargin() const { return m_nMargin; }

    // Segments a..g lit by a digit 0..9 (bit 0 a ... bit 6 g); 0 for any other value.
    static int Segments(int nDigit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Redraw();
    void DrawDigit(QPainter& painter, int x, int nDigit) const;
    void DrawColon(QPainter& painter, int x) const;
    // A value's two digits: the first two characters of a value above 9, else 0 and the value.
    static void TwoDigits(int nValue, int* pFirst, int* pSecond);

    COLORREF m_crSegment;
    COLORREF m_crBack;
    QRect m_rcClient;
    QImage m_image;
    int m_nAlign = 1;
    int m_nUnit = 0;
    int m_nHour = 0;
    int m_nMinute = 0;
    int m_nSecond = 0;
    int m_nGap = 5;
    int m_nLeft = 10;
    int m_nMargin = 4;
};
