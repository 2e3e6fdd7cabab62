/*
 * Paints and runs a push button that can also act as a check box, open a menu or open a link.
 * Setters store pictures, colours and options and then ask for a repaint. DrawItem first derives
 * the pressed, focused and disabled state that the other painting methods read, then draws ground,
 * edges, picture, title and focus mark in that order. A click reaches OnClicked, which tries check
 * box, menu and link in turn. The Polish event settles whether the button is a check box, so that
 * must come before its state is used.
 */
#include "controls/ButtonST.h"

#include "app/Language.h"
#include "controls/ControlResources.h"
#include "ui/CommandRouter.h"
#include "ui/PopupMenu.h"
#include "ui/SystemMetrics.h"

#include <QDesktopServices>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

// One opener is shared by all buttons. It is returned by reference so that SetLinkOpener can
// exchange it in place.
CButtonST::LinkOpener& ButtonLinkOpenerSlot()
{
    static CButtonST::LinkOpener opener;
    return opener;
}

bool OpenButtonLink(const QString& target)
{
    // An opener that was never set, or was set empty, tests as false, and the desktop opens the
    // target instead.
    if (const CButtonST::LinkOpener& opener = ButtonLinkOpenerSlot())
        return opener(target);
    return QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

// One past the last pixel, unlike QRect::right(): x = 10 with width 5 gives 15, where right()
// gives 14. The edge arithmetic in this class counts on this form.
int ButtonRightEdge(const QRect& r)
{
    return r.x() + r.width();
}

int ButtonBottomEdge(const QRect& r)
{
    return r.y() + r.height();
}

// The inverse of the two edge helpers: right and bottom lie just outside the rectangle.
QRect ButtonEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// A line as the classic drawing calls draw it: from its start up to, not including, its end.
// Only level and upright lines are drawn here.
void ButtonLineTo(QPainter* dc, QPoint from, QPoint to, const QColor& colour)
{
    if (from.y() == to.y()) {
        const int step = to.x() >= from.x() ? 1 : -1;
        for (int x = from.x(); x != to.x(); x += step)
            dc->fillRect(x, from.y(), 1, 1, colour);
    } else if (from.x() == to.x()) {
        const int step = to.y() >= from.y() ? 1 : -1;
        for (int y = from.y(); y != to.y(); y += step)
            dc->fillRect(from.x(), y, 1, 1, colour);
    }
}

// Each segment leaves out its end, which the next segment paints as its start. Only the very last
// point stays unpainted, so callers give a last point one step beyond the line they want.
void ButtonPolyline(QPainter* dc, std::initializer_list<QPoint> points, int colourIndex)
{
    const QColor colour = SysColor(colourIndex);
    const QPoint* previous = nullptr;
    for (const QPoint& p : points) {
        if (previous)
            ButtonLineTo(dc, *previous, p, colour);
        previous = &p;
    }
}

// A one-pixel frame inside the rectangle.
void ButtonFrameRect(QPainter* dc, const QRect& r, const QColor& colour)
{
    if (r.width() < 1 || r.height() < 1)
        return;
    dc->fillRect(r.x(), r.y(), r.width(), 1, colour);
    dc->fillRect(r.x(), ButtonBottomEdge(r) - 1, r.width(), 1, colour);
    dc->fillRect(r.x(), r.y(), 1, r.height(), colour);
    dc->fillRect(ButtonRightEdge(r) - 1, r.y(), 1, r.height(), colour);
}

// Top and left in one colour, bottom and right in the other.
void ButtonDraw3dRect(QPainter* dc, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    if (r.width() < 1 || r.height() < 1)
        return;
    // Top and left stop one pixel short, which leaves the top right and bottom left corners to the
    // second colour.
    dc->fillRect(r.x(), r.y(), r.width() - 1, 1, topLeft);
    dc->fillRect(r.x(), r.y(), 1, r.height() - 1, topLeft);
    dc->fillRect(ButtonRightEdge(r) - 1, r.y(), 1, r.height(), bottomRight);
    dc->fillRect(r.x(), ButtonBottomEdge(r) - 1, r.width(), 1, bottomRight);
}

// The disabled look of a picture: its dark pixels embossed as the owner-drawn menus emboss a
// disabled item's image, on a clear ground.
QImage EmbossedButtonPicture(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    // Clear pixels count as white, so only what the picture shows is embossed.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
    }
    // A marker colour for the ground, turned into clear pixels after the embossing.
    constexpr COLORREF kGround = 0xFF00FF;
    QImage out(picture.size(), QImage::Format_RGB32);
    {
        QPainter p(&out);
        BCMenu::EmbossDib(&p, 0, 0, picture.width(), picture.height(), flat, kGround);
    }
    out = out.convertToFormat(QImage::Format_ARGB32);
    // rgb() has an alpha of 255, and so has each pixel converted from RGB32, so the full 32-bit
    // values can be compared.
    const QRgb ground = ColorrefToQColor(kGround).rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == ground)
                line[x] = 0;
    }
    return out;
}

// The tooltip's text broken into lines of at most kTooltipWidth pixels in the tooltip's font.
QString WrapButtonTooltip(const QString& text)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, QToolTip::font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the line's
            // start and length are read.
            line.setLineWidth(CButtonST::kTooltipWidth);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            any = true;
        }
        layout.endLayout();
        // A paragraph that yields no line still adds an empty one, which keeps blank lines in the
        // tooltip.
        if (!any)
            lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

CButtonST::CButtonST(QWidget* parent) : QPushButton(parent)
{
    // Gives the colour slots their system values before the first painting; no repaint is needed
    // yet.
    ResetColors(false);
    // Runs before the handlers of the parent, which gets the click as well.
    connect(this, &QPushButton::clicked, this, &CButtonST::OnClicked);
}

CButtonST::~CButtonST()
{
    FreeResources();
    if (m_menu.GetSafeHmenu())
        m_menu.Destroy();
}

void CButtonST::PreSubclassWindow()
{
    // Polish can arrive more than once, but the style may be taken over only once: a second pass
    // would no longer find the button checkable.
    if (m_bAttached)
        return;
    m_bAttached = true;
    m_nButtonType = isCheckable() ? BS_AUTOCHECKBOX : (isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // The default style becomes a plain push button plus a flag, which BM_SETSTYLE can later
    // change without touching the type.
    if (m_nButtonType == BS_DEFPUSHBUTTON) {
        m_bIsDefault = true;
        m_nButtonType = BS_PUSHBUTTON;
    }
    // BS_AUTOCHECKBOX is 3 and has this bit; BS_PUSHBUTTON is 0 and does not.
    if (m_nButtonType & 0x2) {
        m_bIsCheckBox = true;
        // The button keeps the state itself from now on; Qt's own toggle would flip it twice.
        m_nCheck = isChecked() ? 1 : 0;
        // Qt's state is cleared only after it has been saved in m_nCheck.
        setChecked(false);
        setCheckable(false);
    }
    update();
}

// ---- pictures ----------------------------------------------------------------------------------

void CButtonST::FreeResources()
{
    // Icons and bitmaps go together, so setting one kind removes the other and a button never
    // holds both.
    m_icons = {};
    m_bitmaps = {};
}

int CButtonST::SetIconsById(int nIconIn, int nIconOut)
{
    QImage in;
    // Id 0 means no picture and is no error. An id that fails to load clears whatever pictures the
    // button had.
    if (nIconIn != 0) {
        in = LoadIconResource(static_cast<unsigned>(nIconIn));
        if (in.isNull()) {
            FreeResources();
            Repaint(true);
            return BTNST_INVALIDRESOURCE;
        }
    }
    // Here the second argument is a marker and not a resource id, so it must be caught before the
    // load below.
    if (nIconOut == BTNST_AUTO_GRAY)
        return SetIconImages(in, BTNST_AUTO_GRAY);
    QImage out;
    if (nIconOut != 0) {
        out = LoadIconResource(static_cast<unsigned>(nIconOut));
        if (out.isNull()) {
            FreeResources();
            Repaint(true);
            return BTNST_INVALIDRESOURCE;
        }
    }
    return SetIconImages(in, out);
}

int CButtonST::SetIconImages(const QImage& iconIn, int nAutoGray)
{
    // Any value other than BTNST_AUTO_GRAY gives a null second icon, and the first one then serves
    // for both states.
    return SetIconImages(iconIn, nAutoGray == BTNST_AUTO_GRAY ? MakeGrayIcon(iconIn) : QImage());
}

int CButtonST::SetIconImages(const QImage& iconIn, const QImage& iconOut)
{
    // The old pictures go first, so a null first icon is the way to remove them. A second icon
    // without a first is ignored.
    FreeResources();
    if (iconIn.isNull()) {
        Repaint(true);
        return BTNST_OK;
    }
    const QImage* icons[2] = {&iconIn, &iconOut};
    for (int i = 0; i < 2; ++i) {
        // Slot 0 is the picture for the pressed or hovered button and slot 1 the idle one. An
        // empty slot 1 makes ShownSlot fall back to slot 0.
        if (icons[i]->isNull())
            continue;
        m_icons[i].image = icons[i]->convertToFormat(QImage::Format_ARGB32);
        m_icons[i].width = icons[i]->width();
        m_icons[i].height = icons[i]->height();
    }
    Repaint(true);
    return BTNST_OK;
}

int CButtonST::SetBitmapsById(unsigned nBitmapIn, COLORREF crTransIn, unsigned nBitmapOut, COLORREF crTransOut)
{
    QImage in;
    QImage out;
    if (nBitmapIn != 0)
        in = LoadBitmapResource(nBitmapIn);
    if (nBitmapOut != 0)
        out = LoadBitmapResource(nBitmapOut);
    // Both are loaded before either is judged, so a pair with one bad id never ends up half set.
    if ((nBitmapIn != 0 && in.isNull()) || (nBitmapOut != 0 && out.isNull())) {
        FreeResources();
        Repaint(true);
        return BTNST_INVALIDRESOURCE;
    }
    return SetBitmapImages(in, crTransIn, out, crTransOut);
}

int CButtonST::SetBitmapImages(const QImage& bitmapIn, COLORREF crTransIn, const QImage& bitmapOut,
                               COLORREF crTransOut)
{
    FreeResources();
    if (bitmapIn.isNull()) {
        Repaint(true);
        return BTNST_OK;
    }
    const QImage* bitmaps[2] = {&bitmapIn, &bitmapOut};
    const COLORREF keys[2] = {crTransIn, crTransOut};
    for (int i = 0; i < 2; ++i) {
        if (bitmaps[i]->isNull())
            continue;
        tagBitmapSlot& slot = m_bitmaps[i];
        // RGB32 drops any alpha of the source: what is clear is decided by the key colour alone.
        slot.image = bitmaps[i]->convertToFormat(QImage::Format_RGB32);
        slot.width = slot.image.width();
        slot.height = slot.image.height();
        slot.crTransparent = keys[i];
        slot.mask = MakeMaskBitmap(slot.image, slot.width, slot.height, keys[i]);
        // A failure on the second bitmap also discards the first, which was already stored.
        if (slot.mask.isNull()) {
            FreeResources();
            Repaint(true);
            return BTNST_FAILEDMASK;
        }
        // The transparent colour lets the button's background through; the bitmap itself keeps
        // its pixels.
        slot.shown = slot.image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < slot.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(slot.shown.scanLine(y));
            for (int x = 0; x < slot.width; ++x)
                if (slot.mask.pixelIndex(x, y) == 1)
                    line[x] = 0;
        }
    }
    Repaint(true);
    return BTNST_OK;
}

bool CButtonST::HasIcon(int slot) const
{
    // The range test comes first, so a slot outside 0 and 1 is answered with false instead of
    // reading past the array.
    return slot >= 0 && slot < 2 && !m_icons[slot].image.isNull();
}

bool CButtonST::HasBitmap(int slot) const
{
    return slot >= 0 && slot < 2 && !m_bitmaps[slot].image.isNull();
}

QImage CButtonST::Icon(int slot) const
{
    return HasIcon(slot) ? m_icons[slot].image : QImage();
}

QImage CButtonST::Bitmap(int slot) const
{
    return HasBitmap(slot) ? m_bitmaps[slot].image : QImage();
}

// Builds a one-bit mask with 1 where the bitmap has exactly the key colour and 0 elsewhere. If the
// mask is larger than the bitmap, the extra part stays 0 and so counts as opaque.
QImage CButtonST::MakeMaskBitmap(const QImage& bitmap, int width, int height, COLORREF crTransparent)
{
    if (bitmap.isNull() || width < 1 || height < 1)
        return QImage();
    QImage mask(width, height, QImage::Format_Mono);
    if (mask.isNull())
        return QImage();
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    mask.fill(0);
    // A COLORREF has red in its low byte while a QRgb has blue there, so the key is converted
    // before comparing: COLORREF 0x0000FF, pure red, becomes 0xFF0000. The alpha byte is masked
    // off on both sides.
    const QRgb key = ColorrefToQColor(crTransparent).rgb() & 0xFFFFFF;
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(height, source.height()); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < std::min(width, source.width()); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                mask.setPixel(x, y, 1);
    }
    return mask;
}

QImage CButtonST::MakeGrayIcon(const QImage& icon)
{
    if (icon.isNull())
        return QImage();
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            // Black would come out as black with the same alpha, so it can be skipped; this covers
            // fully cleared pixels too.
            if ((p & 0xFFFFFF) == 0)
                continue;
            // Weighted brightness: (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, cut to 124.
            // Alpha is kept, so the outline of the icon does not change.
            const int g = static_cast<int>(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return grey;
}

// ---- looks -------------------------------------------------------------------------------------

void CButtonST::Repaint(bool bRepaint)
{
    // update() only schedules the painting. Callers that change several settings can pass false
    // for all but the last.
    if (bRepaint)
        update();
}

int CButtonST::SetImageTextAlign(int nAlign, bool bRepaint)
{
    // A value outside the range is refused and the old alignment stays.
    if (nAlign < ST_ALIGN_HORIZ || nAlign > ST_ALIGN_HORIZ_RIGHT)
        return BTNST_INVALIDALIGN;
    m_nAlign = nAlign;
    Repaint(bRepaint);
    return BTNST_OK;
}

void CButtonST::SetFlatLook(bool bFlat, bool bRepaint)
{
    m_bIsFlat = bFlat;
    Repaint(bRepaint);
}

void CButtonST::SetBorderDrawn(bool bDraw, bool bRepaint)
{
    m_bDrawBorder = bDraw;
    Repaint(bRepaint);
}

void CButtonST::SetFocusDrawnWhenFlat(bool bDraw, bool bRepaint)
{
    m_bDrawFlatFocus = bDraw;
    Repaint(bRepaint);
}

void CButtonST::SetShowDisabledBitmap(bool bShow, bool bRepaint)
{
    m_bShowDisabledBitmap = bShow;
    Repaint(bRepaint);
}

void CButtonST::ResetColors(bool bRepaint)
{
    // Slots come in pairs, background at the even index and text at the odd one. Writing slot + 1
    // needs BTNST_MAX_COLORS to be even.
    for (int slot = 0; slot < BTNST_MAX_COLORS; slot += 2) {
        m_crColors[slot] = GetSysColor(COLOR_BTNFACE);
        m_crColors[slot + 1] = GetSysColor(COLOR_BTNTEXT);
    }
    Repaint(bRepaint);
}

int CButtonST::SetColorSlot(int nSlot, COLORREF crColor, bool bRepaint)
{
    if (nSlot < 0 || nSlot >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    m_crColors[nSlot] = crColor;
    Repaint(bRepaint);
    return BTNST_OK;
}

int CButtonST::GetColorSlot(int nSlot, COLORREF* crpColor) const
{
    if (nSlot < 0 || nSlot >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    // The pointer may be null, in which case the call only checks the index.
    if (crpColor)
        *crpColor = m_crColors[nSlot];
    return BTNST_OK;
}

int CButtonST::ShiftColorSlot(int nSlot, int nDelta, bool bRepaint)
{
    if (nSlot < 0 || nSlot >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    if (nDelta < -255 || nDelta > 255)
        return BTNST_BADPARAM;
    const COLORREF c = m_crColors[nSlot];
    const int channels[3] = {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                             static_cast<int>((c >> 16) & 0xFF)};
    // One common step is used for all three channels, cut down until none leaves 0 to 255, so the
    // differences between them survive. With channels 250, 100, 0 and +20 the first allows only 5,
    // giving 255, 105, 5. With -20 the channel at 0 allows nothing and the colour stays.
    int delta = nDelta;
    for (int channel : channels)
        delta = delta > 0 ? std::min(delta, 255 - channel) : std::max(delta, -channel);
    m_crColors[nSlot] = static_cast<COLORREF>(channels[0] + delta) |
                        (static_cast<COLORREF>(channels[1] + delta) << 8) |
                        (static_cast<COLORREF>(channels[2] + delta) << 16);
    Repaint(bRepaint);
    return BTNST_OK;
}

void CButtonST::UseParentBackground(bool bRepaint)
{
    m_bUseParentBackground = true;
    // Dropping the capture makes the next painting take a fresh one.
    m_parentBackground = QImage();
    Repaint(bRepaint);
}

// ---- check box ---------------------------------------------------------------------------------

void CButtonST::SetCheckState(int nCheck, bool bRepaint)
{
    // Ignored unless PreSubclassWindow has found the button to be a check box.
    if (!m_bIsCheckBox)
        return;
    m_nCheck = nCheck != 0 ? 1 : 0;
    Repaint(bRepaint);
}

std::intptr_t CButtonST::SendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t /*lParam*/)
{
    switch (message) {
    case BM_SETCHECK:
        // Both 1 (checked) and 2 (indeterminate) count as checked; any other value clears the
        // check.
        SetCheckState(wParam == 1 || wParam == 2 ? 1 : 0, true);
        return 0;
    case BM_GETCHECK:
        return m_nCheck;
    case BM_SETSTYLE: {
        // Only the type bits matter here, and only the two push button types have an effect: they
        // switch the default mark, while a check box stays one.
        const unsigned type = static_cast<unsigned>(wParam) & BS_TYPEMASK;
        if (type == BS_DEFPUSHBUTTON)
            m_bIsDefault = true;
        else if (type == BS_PUSHBUTTON)
            m_bIsDefault = false;
        Repaint(true);
        return 0;
    }
    default:
        return 0;
    }
}

// ---- cursor, tooltip, link ---------------------------------------------------------------------

int CButtonST::SetCursorById(int nCursorId, bool bRepaint)
{
    // The old cursor is removed before the new one is loaded, so after a failure, or with id 0,
    // the button shows the cursor it inherits.
    unsetCursor();
    m_bOwnCursor = false;
    if (nCursorId != 0) {
        QImage picture;
        QPoint hotSpot;
        if (!LoadCursorResource(static_cast<unsigned>(nCursorId), &picture, &hotSpot))
            return BTNST_INVALIDRESOURCE;
        setCursor(QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y()));
        m_bOwnCursor = true;
    }
    Repaint(bRepaint);
    return BTNST_OK;
}

void CButtonST::SetTooltip(const QString& text, bool bActivate)
{
    // A null string changes nothing, while an empty one is stored and silences the tooltip, since
    // ShowOwnTooltip shows no empty text.
    if (text.isNull())
        return;
    m_bTooltipTool = true;
    m_strTooltip = text;
    m_bTooltipActive = bActivate;
}

void CButtonST::SetTooltipById(int nId, bool bActivate)
{
    const QString text = LoadResourceString(static_cast<uint>(nId));
    // A string that is missing or empty leaves the earlier tooltip in place.
    if (text.isEmpty())
        return;
    SetTooltip(text, bActivate);
}

void CButtonST::ShowTooltip(bool bActivate)
{
    if (m_bTooltipTool)
        m_bTooltipActive = bActivate;
    // Switching off also hides a tooltip that is on the screen at the moment.
    if (!bActivate)
        QToolTip::hideText();
}

void CButtonST::ShowOwnTooltip(const QPoint& global)
{
    // Passing rect() makes Qt hide the tooltip once the mouse leaves the button.
    if (m_bTooltipTool && m_bTooltipActive && !m_strTooltip.isEmpty())
        QToolTip::showText(global, WrapButtonTooltip(m_strTooltip), this, rect());
    else
        QToolTip::hideText();
}

void CButtonST::SetLinkTarget(const QString& target)
{
    // Longer targets are cut to the limit without notice.
    m_strLinkTarget = target.left(kLinkTargetChars);
}

CButtonST::LinkOpener CButtonST::SetLinkOpener(LinkOpener opener)
{
    // The previous opener is handed back so that a caller can restore it later.
    LinkOpener previous = std::move(ButtonLinkOpenerSlot());
    ButtonLinkOpenerSlot() = std::move(opener);
    return previous;
}

// ---- drop-down menu ----------------------------------------------------------------------------

int CButtonST::SetDropDownMenu(unsigned nMenu, QWidget* pNotify, int nDrawMode, unsigned nToolbarId,
                               int nToolbarImageWidth, int nToolbarImageHeight, COLORREF crToolbarBk,
                               bool bRepaint)
{
    // The old menu goes first, so every failure below leaves the button without a menu, and menu
    // id 0 simply removes it.
    if (m_menu.GetSafeHmenu())
        m_menu.Destroy();
    m_pMenuNotify = nullptr;
    m_bMenuShown = false;
    if (nMenu != 0) {
        BCMenu::SetDrawModes(nDrawMode);
        if (!m_menu.LoadMenuById(nMenu)) {
            // A failed load can still leave a menu handle behind, which is released before
            // returning.
            if (m_menu.GetSafeHmenu())
                m_menu.Destroy();
            return BTNST_INVALIDRESOURCE;
        }
        if (nToolbarId != 0) {
            // Mask colour and image size are set before LoadToolbar, so they are in place when it
            // takes in the pictures.
            m_menu.SetMaskColor(crToolbarBk);
            m_menu.SetImageSize(nToolbarImageWidth, nToolbarImageHeight);
            if (!m_menu.LoadToolbar(nToolbarId)) {
                m_menu.Destroy();
                return BTNST_INVALIDRESOURCE;
            }
        }
        // Set only after everything has loaded, so a failed call leaves no receiver.
        m_pMenuNotify = pNotify;
    }
    Repaint(bRepaint);
    return BTNST_OK;
}

void CButtonST::PostMenuCommand(unsigned id)
{
    // Without a receiver the menu still opens, but the choice goes nowhere.
    if (!m_pMenuNotify)
        return;
    // The command runs once the click has finished, as a posted command does.
    QPointer<QWidget> notify = m_pMenuNotify;
    // The receiver may be deleted before the queued call runs. As the context object it takes the
    // call with it, and the QPointer inside the lambda is tested once more before use.
    QMetaObject::invokeMethod(
        notify.data(),
        [notify, id] {
            if (!notify)
                return;
            if (CCommandRouter* router = CCommandRouter::ForWidget(notify))
                router->SendCommand(id);
        },
        Qt::QueuedConnection);
}

// ---- the click ---------------------------------------------------------------------------------

void CButtonST::OnClicked()
{
    // The check box returns early, so a menu or link set on the same button is not used.
    if (m_bIsCheckBox) {
        m_nCheck = m_nCheck ? 0 : 1;
        update();
        return;
    }
    // The loaded menu is only a container; its first submenu is what pops up.
    if (HMENU popup = m_menu.GetSafeHmenu() ? GetSubMenu(m_menu.GetSafeHmenu(), 0) : nullptr) {
        m_bMenuShown = true;
        // repaint() shows the pressed look before the popup opens, since DrawItem counts a shown
        // menu as pressed.
        repaint();
        const int chosen = TrackPopupMenu(*popup, mapToGlobal(QPoint(0, height())));
        m_bMenuShown = false;
        update();
        // A result of 0 means the popup was closed without a choice.
        if (chosen > 0)
            PostMenuCommand(static_cast<unsigned>(chosen));
        return;
    }
    // A target that does not open shows nothing.
    if (!m_strLinkTarget.isEmpty())
        OpenButtonLink(m_strLinkTarget);
}

// ---- painting ----------------------------------------------------------------------------------

int CButtonST::ShownSlot(bool bIdleSet) const
{
    // A check box ignores hover for its picture: slot 0 stands for checked or held down, slot 1
    // for unchecked.
    const bool active = m_bIsCheckBox ? m_bIsPressed : (m_bIsPressed || m_bHover);
    if (active)
        return 0;
    return bIdleSet ? 1 : 0;
}

void CButtonST::EndHover()
{
    // Reached on deactivation, loss of focus and disabling, often with no hover to end; returning
    // here avoids needless painting.
    if (!m_bHover)
        return;
    m_bHover = false;
    if (m_bIsFlat)
        update();
}

// Returns where the picture goes and moves the title's edges out of its way. Only the top left
// corner of the result is used for drawing; its right and bottom remain those of the item. In a
// 100 x 30 button with a title, a 16 x 16 icon aligned ST_ALIGN_HORIZ lands at (3, 7) and the
// title starts at 19.
QRect CButtonST::PlaceImage(bool bHasTitle, const QRect& rpItem, QRect* rpTitle, bool bIsPressed, int nWidth,
                            int nHeight) const
{
    int left = rpItem.x();
    int top = rpItem.y();
    const int right = ButtonRightEdge(rpItem);
    const int bottom = ButtonBottomEdge(rpItem);
    QRect title = rpTitle ? *rpTitle : rpItem;
    int tLeft = title.x();
    int tTop = title.y();
    int tRight = ButtonRightEdge(title);
    const int tBottom = ButtonBottomEdge(title);
    switch (m_nAlign) {
    case ST_ALIGN_HORIZ:
        if (bHasTitle) {
            left += 3;
            tLeft += nWidth + 3;
        } else {
            left += (right - left - nWidth) / 2;
        }
        top += (bottom - top - nHeight) / 2;
        break;
    case ST_ALIGN_VERT:
        left += (right - left - nWidth) / 2;
        if (bHasTitle) {
            // With a title the picture sits 3 pixels from the top, and the title gets the room
            // left below by moving its top down by the picture's height.
            top = 3;
            tTop += nHeight;
        } else {
            top += (bottom - top - nHeight) / 2;
        }
        break;
    case ST_ALIGN_HORIZ_RIGHT:
        if (bHasTitle) {
            // The right edge is worked out from the old left edge, so it must come before tLeft
            // changes. With a width of 100 and a picture 16 wide, the title runs from 3 to 81 and
            // the picture starts at 81.
            tRight = (tRight - tLeft) - nWidth - 3;
            tLeft = 3;
            left = width() - nWidth - 3;
            top += (bottom - top - nHeight) / 2;
        } else {
            left += (right - left - nWidth) / 2;
        }
        break;
    default:
        break;
    }
    if (rpTitle)
        *rpTitle = ButtonEdges(tLeft, tTop, tRight, tBottom);
    QRect image = ButtonEdges(left, top, right, bottom);
    // A pressed button shifts its picture by one pixel; PaintText shifts the title the same way. A
    // check box stays still, because for it pressed also means checked.
    if (bIsPressed && !m_bIsCheckBox)
        image.translate(1, 1);
    return image;
}

void CButtonST::PaintBackground(QPainter* /*dc*/, const QRect& /*rect*/) {}

void CButtonST::PaintBorder(QPainter* dc, const QRect& rect)
{
    // Swapping the two colours turns the raised edge into a sunken one.
    if (m_bIsPressed)
        ButtonDraw3dRect(dc, rect, SysColor(COLOR_3DSHADOW), SysColor(COLOR_3DHILIGHT));
    else
        ButtonDraw3dRect(dc, rect, SysColor(COLOR_3DHILIGHT), SysColor(COLOR_3DSHADOW));
}

void CButtonST::PaintParentBackground(QPainter* dc)
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The capture is kept between paintings. Moving, resizing and palette or style changes clear
    // it; a change in what the parent paints does not by itself.
    if (m_parentBackground.isNull() || m_parentBackground.size() != size()) {
        // The parent's own painting under the button, without its children (this button among
        // them), captured once.
        QImage capture(size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the parent may not paint all of them.
        capture.fill(Qt::transparent);
        // The region is in the parent's coordinates; its top left corner lands at (0, 0) of the
        // capture.
        parent->render(&capture, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        m_parentBackground = capture;
    }
    dc->drawImage(0, 0, m_parentBackground);
}

void CButtonST::PaintIcon(QPainter* dc, bool bHasTitle, const QRect& rpItem, QRect* rpTitle)
{
    const int slot = ShownSlot(HasIcon(1));
    const tagIconSlot& icon = m_icons[slot];
    if (icon.image.isNull())
        return;
    // Besides placing the icon this narrows rpTitle, so it has to run before the title is drawn.
    const QRect at = PlaceImage(bHasTitle, rpItem, rpTitle, m_bIsPressed, icon.width, icon.height);
    const QImage picture = m_bIsDisabled ? EmbossedButtonPicture(icon.image) : icon.image;
    dc->drawImage(at.topLeft(), picture);
}

void CButtonST::PaintBitmap(QPainter* dc, bool bHasTitle, const QRect& rpItem, QRect* rpTitle)
{
    const int slot = ShownSlot(HasBitmap(1));
    const tagBitmapSlot& bitmap = m_bitmaps[slot];
    if (bitmap.image.isNull())
        return;
    QRect at = PlaceImage(bHasTitle, rpItem, rpTitle, m_bIsPressed, bitmap.width, bitmap.height);
    at = ButtonEdges(at.x() - 4, at.y(), ButtonRightEdge(at) - 3, ButtonBottomEdge(at));
    // Over the bitmap's own size, no further.
    if (m_bIsDisabled && m_bShowDisabledBitmap)
        dc->drawImage(at.topLeft(), EmbossedButtonPicture(bitmap.shown));
    else
        dc->drawImage(at.topLeft(), bitmap.shown);
}

void CButtonST::PaintText(QPainter* dc, const QString& title, QRect rpTitle)
{
    // The rectangle is a copy, so the shift does not reach the caller.
    if (m_bIsPressed && !m_bIsCheckBox)
        rpTitle.translate(1, 1);
    constexpr int kFlags = Qt::TextWordWrap | Qt::AlignHCenter;
    // The wrapped text is measured first and its block then centred both ways. Text 41 x 14 in a
    // title rectangle at x = 19, 81 wide and 30 high, starts at (39, 8).
    const QRect measured = dc->fontMetrics().boundingRect(rpTitle, kFlags, title);
    const QRect centred(rpTitle.x() + (rpTitle.width() - measured.width()) / 2,
                        rpTitle.y() + (rpTitle.height() - measured.height()) / 2, measured.width(),
                        measured.height());
    if (m_bIsDisabled) {
        // The light copy, one pixel down and right, must be drawn first so that the dark text lies
        // over it and looks engraved.
        dc->setPen(SysColor(COLOR_3DHILIGHT));
        dc->drawText(centred.translated(1, 1), kFlags, title);
        dc->setPen(SysColor(COLOR_3DSHADOW));
        dc->drawText(centred, kFlags, title);
        return;
    }
    const int slot = m_bHover || m_bIsPressed ? BTNST_COLOR_FG_IN : BTNST_COLOR_FG_OUT;
    dc->setPen(ColorrefToQColor(m_crColors[slot]));
    dc->drawText(centred, kFlags, title);
}

void CButtonST::DrawItem(QPainter* dc)
{
    // Worked out afresh at each painting; the picture, border and title code reads m_bIsPressed. A
    // checked check box stays pressed, and a menu button stays pressed while its menu is open.
    m_bIsPressed = m_bIsCheckBox ? (isDown() || m_nCheck != 0) : (isDown() || (HasDropDownMenu() && m_bMenuShown));
    m_bIsFocused = hasFocus();
    m_bIsDisabled = !isEnabled();
    dc->setFont(font());
    const QRect item = rect();
    QRect r = item;

    // Focus or the default mark costs one pixel all round: the edges below are drawn inside the
    // black frame. Flat buttons have no such frame.
    if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
        ButtonFrameRect(dc, r, Qt::black);
        r.adjust(1, 1, -1, -1);
    }

    if (m_bUseParentBackground)
        PaintParentBackground(dc);
    else
        PaintBackground(dc, r);

    const int left = r.x();
    const int top = r.y();
    const int right = ButtonRightEdge(r);
    const int bottom = ButtonBottomEdge(r);
    if (m_bIsPressed) {
        if (!m_bIsFlat)
            ButtonFrameRect(dc, r, SysColor(COLOR_3DSHADOW));
        else if (m_bDrawBorder)
            PaintBorder(dc, r);
    } else if (!m_bIsFlat) {
        // Light lines first, dark ones after: the outer pair shares the top right and bottom left
        // corners, and the later dark line must win there.
        ButtonPolyline(dc, {{left, bottom - 1}, {left, top}, {right, top}}, COLOR_3DHILIGHT);
        ButtonPolyline(dc, {{left + 1, bottom - 1}, {left + 1, top + 1}, {right, top + 1}}, COLOR_3DLIGHT);
        // The last point is left out when drawing, so ending at top - 1 is what gets the pixel at
        // top painted.
        ButtonPolyline(dc, {{left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top - 1}}, COLOR_3DDKSHADOW);
        ButtonPolyline(dc, {{left + 1, bottom - 2}, {right - 2, bottom - 2}, {right - 2, top}}, COLOR_3DSHADOW);
    } else if (m_bHover && m_bDrawBorder) {
        PaintBorder(dc, r);
    }

    const QString title = text();
    // Starts as the whole button, not the reduced r. The picture methods then narrow it, so they
    // must run before PaintText.
    QRect titleRect = item;
    if (HasIcon(0))
        PaintIcon(dc, !title.isEmpty(), item, &titleRect);
    if (HasBitmap(0))
        PaintBitmap(dc, !title.isEmpty(), item, &titleRect);
    if (!title.isEmpty())
        PaintText(dc, title, titleRect);

    if ((m_bIsFocused && !m_bIsFlat) || (m_bIsFocused && m_bIsFlat && m_bDrawFlatFocus)) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Three pixels in, the focus mark clears the black frame and the two-pixel edge.
        option.rect = item.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, dc, this);
    }
}

// ---- events ------------------------------------------------------------------------------------

bool CButtonST::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // Qt sends Polish before the widget is first shown, when its creator has had the chance to
        // make it checkable or default.
        PreSubclassWindow();
        break;
    case QEvent::ToolTip:
        ShowOwnTooltip(static_cast<QHelpEvent*>(event)->globalPos());
        // Reported as handled, so the default tooltip handling does not run as well.
        return true;
    case QEvent::WindowDeactivate:
        EndHover();
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void CButtonST::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // QPushButton's painting is not called: DrawItem draws everything.
    DrawItem(&painter);
}

void CButtonST::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // The parent may look different under the new palette or style, so the capture is out of
        // date.
        m_parentBackground = QImage();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            // A disabled button gives its focus to the parent's next tab item, or the parent.
            if (hasFocus() && parentWidget()) {
                QWidget* next = nextInFocusChain();
                // The focus chain is a ring, so arriving back at this button means there is no
                // candidate. Those that are disabled, hidden, not reachable by Tab or outside the
                // parent are passed over.
                while (next && next != this &&
                       (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus) ||
                        !parentWidget()->isAncestorOf(next)))
                    next = next->nextInFocusChain();
                if (next && next != this)
                    next->setFocus(Qt::TabFocusReason);
                else
                    parentWidget()->setFocus(Qt::OtherFocusReason);
            }
            EndHover();
        }
        break;
    default:
        break;
    }
    QPushButton::changeEvent(event);
}

void CButtonST::resizeEvent(QResizeEvent* event)
{
    // The saved pixels lay under the old place.
    m_parentBackground = QImage();
    QPushButton::resizeEvent(event);
}

void CButtonST::moveEvent(QMoveEvent* event)
{
    // A move keeps the size, so the size test in PaintParentBackground would not notice that the
    // capture shows the old place.
    m_parentBackground = QImage();
    QPushButton::moveEvent(event);
}

void CButtonST::focusOutEvent(QFocusEvent* event)
{
    EndHover();
    QPushButton::focusOutEvent(event);
}

// Two quick clicks therefore count as two: a check box toggles and toggles back.
void CButtonST::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is one more press.
    mousePressEvent(event);
}
