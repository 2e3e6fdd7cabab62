#pragma once
// A toolbar button that hosts a trackbar. Every slider button of one command id, on any toolbar,
// shows the same range and position: setting one sets them all, and only the one set tells its
// owner (the command id through the owner's command router). The trackbar exists while the
// button sits on a toolbar window; width, style, range and position live without it and are what
// the button's record saves after the toolbar button's own part, as five 32-bit integers.
//
// User-interface thread only.

#include "ui/ToolbarButton.h"

#include <QPointer>

class CToolbarSliderCtrl;

class CBCGPSliderButton : public CToolbarButton {
public:
    // Trackbar window styles (the bits the button combines and tests).
    static constexpr quint32 WS_CHILD = 0x40000000;
    static constexpr quint32 WS_VISIBLE = 0x10000000;
    static constexpr quint32 TBS_VERT = 0x0002;
    static constexpr quint32 TBS_NOTICKS = 0x0010;
    static constexpr int kDefaultWidth = 100;
    // The trackbar's thickness across the toolbar.
    static constexpr int kThickness = 25;
    static constexpr int kSchema = 1;

    CBCGPSliderButton();
    // A width of 0 means the default 100.
    CBCGPSliderButton(uint id, int image = -1, quint32 style = 0, int width = 0);
    ~CBCGPSliderButton() override;

    QString GetRuntimeClassName() const override { return QStringLiteral("CBCGPSliderButton"); }
    int GetSchema() const override { return kSchema; }
    void Serialize(QDataStream& ar, bool bStoring) override;
    void CopyFrom(const CToolbarButton& src) override;
    // The trackbar paints itself.
    void OnDraw(QPainter* dc, const QRect& rect, bool bHorz) override;
    QSize OnCalculateSize(QPainter* dc, const QSize& sizeDefault, bool bHorz) override;
    void OnChangeParentWnd(QWidget* pWndParent) override;
    void OnMove() override;
    void OnSize(int iSize) override;
    QWidget* GetHwnd() override;
    bool IsStretchable() const override { return true; }
    bool HaveHotBorder() const override { return false; }
    void OnShow(bool bShow) override;

    // Sets the range here and on every other slider button of the id.
    void SetRange(int iMin, int iMax);
    // Sets the position here and on every other slider button of the id; with notify, the owner
    // of this button's trackbar gets the command id.
    void SetValue(int iValue, bool bNotify = true);
    // The position of the first slider button of the id that has a trackbar; -1 when none has.
    static int GetPos(uint id);

    CToolbarSliderCtrl* Slider() const { return wndSlider; }

    int nWidth = kDefaultWidth;
    quint32 dwStyle = WS_CHILD | WS_VISIBLE | TBS_NOTICKS;
    int nMin = 0;
    int nMax = 0;
    int nSliderPos = 0;

private:
    void ApplyRange(int iMin, int iMax);
    void ApplyValue(int iValue);
    void DestroySlider();

    QPointer<CToolbarSliderCtrl> wndSlider;
};
