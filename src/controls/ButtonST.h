#pragma once
// The picture button of the dialogs: a push button that paints itself. It shows an icon or a
// bitmap per state (slot 0 the active picture, slot 1 the idle one) with one transparent colour
// per bitmap, places picture and caption side by side or one above the other, looks flat or
// raised, works as a check box when it was made checkable, shows one tooltip over its whole face,
// and on a click can open a link target or drop down an owner-drawn menu. Subclasses paint their
// own background and border (PaintBackground, PaintBorder).
//
// The button is owner-drawn from the moment it is attached (PreSubclassWindow, run when it is
// first polished, or by its maker once the button is set up): attaching reads whether the Qt
// button is the default button and whether it is checkable; a checkable button then keeps its
// check state itself.
//
// The button does not follow the mouse: the looks the designs give a button under the mouse (the
// active picture, the hover colours, the flat border) show while it is pressed.
//
// Setters give 0 or one of the result codes below. User-interface thread only.

#include "controls/BCMenu.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class CButtonST : public QPushButton {
    Q_OBJECT
public:
    // Setter results.
    enum {
        BTNST_OK = 0,
        BTNST_INVALIDRESOURCE = 1,  // a picture without a size (all pictures freed)
        BTNST_FAILEDMASK = 2,       // a mask could not be made (all pictures freed)
        BTNST_INVALIDINDEX = 3,     // a colour slot outside 0..5
        BTNST_INVALIDALIGN = 4,     // an alignment outside 0..2
        BTNST_BADPARAM = 5,         // a colour delta outside -255..255
    };
    // Where the picture goes: left of the caption, above it, right of it.
    enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };
    // Colour slots: background and text pressed, normal and focused.
    enum {
        BTNST_COLOR_BK_IN = 0,
        BTNST_COLOR_FG_IN = 1,
        BTNST_COLOR_BK_OUT = 2,
        BTNST_COLOR_FG_OUT = 3,
        BTNST_COLOR_BK_FOCUS = 4,
        BTNST_COLOR_FG_FOCUS = 5,
        BTNST_MAX_COLORS = 6,
    };
    // As idle icon: a grey copy of the active one.
    static constexpr int BTNST_AUTO_GRAY = -2;

    // The messages answered through SendMessage, and the button types of BM_SETSTYLE.
    static constexpr unsigned BM_GETCHECK = 0x00F0;
    static constexpr unsigned BM_SETCHECK = 0x00F1;
    static constexpr unsigned BM_SETSTYLE = 0x00F4;
    static constexpr unsigned BS_PUSHBUTTON = 0x0;
    static constexpr unsigned BS_DEFPUSHBUTTON = 0x1;
    static constexpr unsigned BS_AUTOCHECKBOX = 0x3;
    static constexpr unsigned BS_OWNERDRAW = 0xB;
    static constexpr unsigned BS_TYPEMASK = 0x1F;

    static constexpr int kTooltipWidth = 400;
    static constexpr int kLinkTargetChars = 259;

    explicit CButtonST(QWidget* parent = nullptr);
    ~CButtonST() override;

    // Reads the Qt button (default, checkable) and makes the button owner-drawn; later calls
    // change nothing.
    void PreSubclassWindow();
    bool IsAttached() const { return m_bAttached; }
    // The button's type bits as attaching found them; 31 until then.
    unsigned ButtonType() const { return m_nButtonType; }

    // ---- pictures ----
    // Icon resources (controls/ControlResources.h) at their own size; idle 0: none,
    // BTNST_AUTO_GRAY: a grey copy of the active icon. An id that does not load gives
    // BTNST_INVALIDRESOURCE and leaves the button without pictures.
    int SetIconsById(int nIconIn, int nIconOut = 0);
    // Frees every picture and keeps the icons (a null active icon: none at all).
    int SetIconImages(const QImage& iconIn, const QImage& iconOut = QImage());
    int SetIconImages(const QImage& iconIn, int nAutoGray);
    // Bitmap resources with their transparent colours; idle 0: none. An id that does not load
    // gives BTNST_INVALIDRESOURCE and leaves the button without pictures.
    int SetBitmapsById(unsigned nBitmapIn, COLORREF crTransIn, unsigned nBitmapOut = 0, COLORREF crTransOut = 0);
    // Frees every picture and keeps the bitmaps with a mask of each one's transparent colour (a
    // null active bitmap: none at all).
    int SetBitmapImages(const QImage& bitmapIn, COLORREF crTransIn, const QImage& bitmapOut = QImage(),
                        COLORREF crTransOut = 0);
    bool HasIcon(int slot = 0) const;
    bool HasBitmap(int slot = 0) const;
    QImage Icon(int slot) const;
    QImage Bitmap(int slot) const;
    // 1 bit per pixel, white (1) where the bitmap has the colour; null when it cannot be made.
    static QImage MakeMaskBitmap(const QImage& bitmap, int width, int height, COLORREF crTransparent);
    // Every pixel that is not black becomes grey (0.299 R + 0.587 G + 0.114 B, truncated); the
    // transparency stays. Null for a null icon.
    static QImage MakeGrayIcon(const QImage& icon);

    // ---- looks ----
    int SetImageTextAlign(int nAlign, bool bRepaint = true);
    int GetImageTextAlign() const { return m_nAlign; }
    void SetFlatLook(bool bFlat, bool bRepaint = true);
    bool IsFlatLook() const { return m_bIsFlat; }
    void SetBorderDrawn(bool bDraw, bool bRepaint = true);
    void SetFocusDrawnWhenFlat(bool bDraw, bool bRepaint = true);
    void SetShowDisabledBitmap(bool bShow, bool bRepaint = true);
    void ResetColors(bool bRepaint = true);
    int SetColorSlot(int nSlot, COLORREF crColor, bool bRepaint = true);
    int GetColorSlot(int nSlot, COLORREF* crpColor) const;
    // Adds the delta to red, green and blue of the slot, the delta first cut so that no channel
    // leaves 0..255.
    int ShiftColorSlot(int nSlot, int nDelta, bool bRepaint = true);
    // The saved pixels of the parent under the button become its background.
    void UseParentBackground(bool bRepaint = true);
    bool IsDefaultButton() const { return m_bIsDefault; }

    // ---- check box ----
    // Only a check-box button changes; any non-zero check is 1.
    void SetCheckState(int nCheck, bool bRepaint = true);
    int GetCheckState() const { return m_nCheck; }
    bool IsCheckBox() const { return m_bIsCheckBox; }
    // BM_SETCHECK (1 or 2 check it, anything else clears it; 0), BM_GETCHECK (the state) and
    // BM_SETSTYLE (the default flag from the type; 0); 0 for any other message.
    std::intptr_t SendMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // ---- cursor, tooltip, link ----
    // The cursor resource shown over the button (0: the parent's cursor); 1 when it does not load.
    int SetCursorById(int nCursorId, bool bRepaint = false);
    bool HasOwnCursor() const { return m_bOwnCursor; }
    // A null text changes nothing; the first text makes the button's one tool.
    void SetTooltip(const QString& text, bool bActivate = true);
    // The string of the id; an empty string changes nothing.
    void SetTooltipById(int nId, bool bActivate = true);
    // Activates or deactivates the tooltip once it has a tool.
    void ShowTooltip(bool bActivate);
    bool HasTooltipTool() const { return m_bTooltipTool; }
    bool IsTooltipActive() const { return m_bTooltipActive; }
    QString TooltipText() const { return m_strTooltip; }
    // A null target clears it; a longer one keeps its first kLinkTargetChars characters.
    void SetLinkTarget(const QString& target);
    QString LinkTarget() const { return m_strLinkTarget; }
    // How a link target opens (the desktop's opener unless replaced; null restores it); returns
    // the opener replaced.
    using LinkOpener = std::function<bool(const QString& target)>;
    static LinkOpener SetLinkOpener(LinkOpener opener);

    // ---- drop-down menu ----
    // The menu template's first popup drops down under the button on a click and the chosen
    // command goes to pNotify's command router, queued. Menu 0 removes the menu. Draw mode 1
    // selects the menu's XP look. With a toolbar its pictures go on the items. 1 when the menu
    // or the toolbar does not load (no menu then).
    int SetDropDownMenu(unsigned nMenu, QWidget* pNotify, int nDrawMode = 1, unsigned nToolbarId = 0,
                        int nToolbarImageWidth = 16, int nToolbarImageHeight = 15,
                        COLORREF crToolbarBk = 0xFF00FF, bool bRepaint = true);
    bool HasDropDownMenu() const { return m_menu.GetSafeHmenu() != nullptr; }
    BCMenu& DropDownMenu() { return m_menu; }
    bool IsMenuShown() const { return m_bMenuShown; }

    // ---- what a click does ----
    // A check box toggles; else the drop-down menu opens; else the link target opens.
    void OnClicked();

    // ---- painting ----
    // Where the picture of w x h goes (the item rectangle narrowed), and the caption's rectangle
    // narrowed for it.
    QRect PlaceImage(bool bHasTitle, const QRect& rpItem, QRect* rpTitle, bool bIsPressed, int nWidth,
                     int nHeight) const;
    // The slot shown now: 0 while pressed, else 1 when it is set.
    int ShownSlot(bool bIdleSet) const;
    // Clears the hover state (nothing sets it) and repaints a flat button that had it.
    void EndHover();

protected:
    // The button's background inside the rectangle; nothing here.
    virtual void PaintBackground(QPainter* dc, const QRect& rect);
    // The flat button's border: sunken while pressed, raised otherwise.
    virtual void PaintBorder(QPainter* dc, const QRect& rect);
    void PaintParentBackground(QPainter* dc);
    void PaintIcon(QPainter* dc, bool bHasTitle, const QRect& rpItem, QRect* rpTitle);
    void PaintBitmap(QPainter* dc, bool bHasTitle, const QRect& rpItem, QRect* rpTitle);
    void PaintText(QPainter* dc, const QString& title, QRect rpTitle);
    void DrawItem(QPainter* dc);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // The state of the paint under way, and the settings the subclasses read.
    bool m_bShowDisabledBitmap = true;
    bool m_bIsFlat = true;
    bool m_bHover = false;
    bool m_bUseParentBackground = false;
    bool m_bIsPressed = false;
    bool m_bIsFocused = false;
    bool m_bIsDisabled = false;
    bool m_bIsDefault = false;
    bool m_bIsCheckBox = false;
    int m_nAlign = ST_ALIGN_HORIZ;
    bool m_bDrawBorder = true;
    bool m_bDrawFlatFocus = false;
    std::array<COLORREF, BTNST_MAX_COLORS> m_crColors{};

private:
    struct tagIconSlot {
        QImage image;
        int width = 0;
        int height = 0;
    };
    struct tagBitmapSlot {
        QImage image;   // as given
        QImage shown;   // the transparent colour cleared
        QImage mask;
        COLORREF crTransparent = 0;
        int width = 0;
        int height = 0;
    };

    void FreeResources();
    void Repaint(bool bRepaint);
    void ShowOwnTooltip(const QPoint& global);
    void PostMenuCommand(unsigned id);

    bool m_bAttached = false;
    unsigned m_nButtonType = 31;
    int m_nCheck = 0;
    std::array<tagIconSlot, 2> m_icons;
    std::array<tagBitmapSlot, 2> m_bitmaps;
    QImage m_parentBackground;
    bool m_bOwnCursor = false;
    QString m_strTooltip;
    bool m_bTooltipTool = false;
    bool m_bTooltipActive = false;
    QString m_strLinkTarget;
    BCMenu m_menu;
    QPointer<QWidget> m_pMenuNotify;
    bool m_bMenuShown = false;
};
