#pragma once
// A progress bar that paints itself: a flat sunken frame, the bar, the background and a text
// over them (the window text, optionally followed by the percentage) whose colour changes where
// it crosses the bar. It has a marquee mode (a segment moving back and forth) and a vertical
// orientation with the text turned by 90 degrees.
//
// It answers the progress-bar messages through SendMessage as well as through the named calls.
// Every colour setter, the position, the range-free setters and the text options repaint at once
// and return the old value unless said otherwise.

#include "app/Colorref.h"

#include <QBasicTimer>
#include <QWidget>

#include <cstdint>

class CTextProgressCtrl : public QWidget {
    Q_OBJECT
public:
    // The progress-bar messages and the control's own ones.
    enum : unsigned {
        PBM_SETRANGE = 0x0400 + 1,
        PBM_SETPOS = 0x0400 + 2,
        PBM_DELTAPOS = 0x0400 + 3,
        PBM_SETSTEP = 0x0400 + 4,
        PBM_STEPIT = 0x0400 + 5,
        PBM_SETRANGE32 = 0x0400 + 6,
        PBM_GETRANGE = 0x0400 + 7,
        PBM_GETPOS = 0x0400 + 8,
        PBM_SETBARCOLOR = 0x0400 + 9,
        PBM_SETMARQUEE = 0x0400 + 10,
        CCM_SETBKCOLOR = 0x2001,
        PBM_GETBARCOLOR = 0x0400 + 100,
        PBM_GETBKCOLOR = 0x0400 + 101,
        PBM_SETTEXTCOLOR = 0x0400 + 102,
        PBM_GETTEXTCOLOR = 0x0400 + 103,
        PBM_SETTEXTBKCOLOR = 0x0400 + 104,
        PBM_GETTEXTBKCOLOR = 0x0400 + 105,
        PBM_SETSHOWTEXT = 0x0400 + 106,
        PBM_SETTEXTALIGN = 0x0400 + 107,
        PBM_SETMARQUEESIZE = 0x0400 + 108,
    };
    // A colour with this value is "not set": the system colour of its role is used.
    static constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

    struct PBRANGE {
        int iLow = 0;
        int iHigh = 0;
    };

    explicit CTextProgressCtrl(QWidget* parent = nullptr, bool vertical = false);

    // The message interface: lParam carries colours and pointers as the messages define.
    std::intptr_t SendMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    int SetPos(int pos);
    int GetPos() const { return m_nPos; }
    int OffsetPos(int delta) { return SetPos(m_nPos + delta); }
    int SetStep(int step);
    // Adds the step, wrapping around the range, and returns the old position.
    int StepIt();
    // Returns the old range packed as (old maximum << 16) | (old minimum & 0xFFFF); no repaint.
    std::uint32_t SetRange32(int minimum, int maximum);
    int GetRange(bool low, PBRANGE* range = nullptr) const;

    COLORREF SetBarColor(COLORREF color);
    COLORREF GetBarColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetTextBkColor(COLORREF color);
    COLORREF GetTextBkColor() const;
    bool SetShowText(bool show);
    // 0 at the start (left, or bottom when vertical), 1 centred, 2 at the end.
    int SetTextAlign(int align);
    // Returns the new size.
    int SetMarqueeSize(int percent);
    // Switches the percentage text off; on starts the movement every intervalMs.
    bool SetMarquee(bool on, int intervalMs);
    bool IsMarquee() const { return m_bMarquee; }

    // The text drawn over the bar: the window text, and the percentage when shown.
    QString DisplayText() const;
    void SetWindowText(const QString& text);
    // The end of the marquee's travel: maximum * (100 + marquee size) / 100, rounded.
    int MarqueeEnd() const;
    // One step of the marquee, as its timer makes it.
    void MoveMarquee();

    // The areas as a paint lays them out: the background before the bar (empty without a
    // marquee), the bar, the background after it.
    struct Areas {
        QRect before, bar, after;
    };
    Areas Layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Repaint();
    static COLORREF Or(COLORREF value, QPalette::ColorRole role);

    bool m_bShowText = true;
    bool m_bVertical = false;
    COLORREF m_crBar = CLR_DEFAULT;
    COLORREF m_crBk = CLR_DEFAULT;
    COLORREF m_crText = CLR_DEFAULT;
    COLORREF m_crTextBk = CLR_DEFAULT;
    int m_nAlign = 1;
    int m_nPos = 0;
    int m_nStep = 10;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nMarqueeSize = 20;
    bool m_bMarquee = false;
    QString m_strText;
    QBasicTimer m_timer;

    // The marquee's direction, shared by every bar of the program as the original did.
    static int s_nDirection;
};
