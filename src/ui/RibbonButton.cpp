/*
 * Paints the button and turns mouse events into its own command or its drop-down menu. GetFaceRect
 * and GetMenuRect divide the widget, HitTest maps a point to one of the two, and the mouse
 * handlers keep the result in m_hot and m_pressed, which paintEvent reads with the same
 * rectangles. GetLayoutSize reserves the room that paintEvent and the row helpers later use, so
 * their measures have to change together. Changes to the images or the menu items ask for a new
 * layout.
 */
#include "ui/RibbonButton.h"

#include "ui/CommandRouter.h"
#include "ui/FittedText.h"
#include "ui/RibbonCategory.h"
#include "ui/UiPalette.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kArrowWidth = 12;
constexpr int kLargeFaceHeight = 38;  // the image part of a large split button
constexpr int kWrapWidth = 64;        // a large label wider than this takes two lines

// The triangle is 7 wide and 4 high, pointing down. Saving and restoring the painter gives the
// caller back its pen for any text that follows.
void DrawArrow(QPainter& painter, const QPointF& centre, const QColor& colour)
{
    const QPolygonF arrow({centre + QPointF(-3.5, -1.5), centre + QPointF(3.5, -1.5),
                           centre + QPointF(0, 2.5)});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(arrow);
    painter.restore();
}

}  // namespace

CRibbonButton::CRibbonButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex,
                             bool bAlwaysShowDescription)
    : CRibbonElement(id, text)
    , m_nSmallImage(nSmallImageIndex)
    , m_nLargeImage(nLargeImageIndex)
    , m_bAlwaysShowDescription(bAlwaysShowDescription)
{
    // Without tracking, Qt sends move events only while a button is held, and m_hot would not
    // follow the pointer.
    setMouseTracking(true);
}

void CRibbonButton::SetImageIndex(int index, bool bLarge)
{
    (bLarge ? m_nLargeImage : m_nSmallImage) = index;
    // A large index going from -1 to 0 or more makes a small button large, so the size can change
    // along with the picture.
    RequestLayout();
    update();
}

void CRibbonButton::AddSubItem(uint id, const QString& text)
{
    // The menu is made with the first item and then kept, so its signals are connected once.
    if (!m_pMenu) {
        m_pMenu = new QMenu(this);
        // The minimised ribbon's popup closes before the item's command runs.
        connect(m_pMenu, &QMenu::triggered, this, [this](QAction*) { CloseBarPopup(); });
        // Qt runs slots in the order they were connected, so routing comes after the connection
        // that closes the popup.
        CCommandRouter::RouteMenu(m_pMenu);
        // The arrow part is painted pressed while the menu is open, so closing it needs a repaint.
        connect(m_pMenu, &QMenu::aboutToHide, this, [this] { update(); });
    }
    QAction* action = m_pMenu->addAction(text);
    CCommandRouter::SetActionID(action, id);
    RequestLayout();
}

void CRibbonButton::AddSubSeparator()
{
    // A separator added before the first item is dropped, as there is no menu yet to hold it.
    if (m_pMenu)
        m_pMenu->addSeparator();
}

void CRibbonButton::RemoveAllSubItems()
{
    // Only the entries go: the menu and its connections stay for items added later.
    if (m_pMenu)
        m_pMenu->clear();
    RequestLayout();
}

int CRibbonButton::GetSubItemCount() const
{
    if (!m_pMenu)
        return 0;
    // Separators do not count, so a menu holding nothing else leaves HasMenu false and the button
    // without an arrow part.
    int count = 0;
    for (const QAction* action : m_pMenu->actions()) {
        if (!action->isSeparator())
            ++count;
    }
    return count;
}

void CRibbonButton::ShowDropDown()
{
    if (!HasMenu() || IsRemoved())
        return;
    // popup() takes screen coordinates and returns at once, so the repaint below is queued while
    // the menu is open.
    m_pMenu->popup(mapToGlobal(QPoint(0, height())));
    update();
}

bool CRibbonButton::IsDropDownShown() const
{
    return m_pMenu && m_pMenu->isVisible();
}

void CRibbonButton::MarkRemoved()
{
    CRibbonElement::MarkRemoved();
    // An open menu is a window of its own and would otherwise stay on screen after the button is
    // gone.
    if (m_pMenu)
        m_pMenu->hide();
}

bool CRibbonButton::IsLarge() const
{
    return m_nLargeImage >= 0;
}

// Breaks a wide label at the space nearest its middle. "Save As Copy" has 12 characters, so the
// middle is 6; the space at 7 beats the one at 4, giving "Save As" and "Copy". On a tie the
// earlier space wins, and a space at index 0 is refused because the first line would be empty.
QStringList CRibbonButton::LabelLines() const
{
    const QString text = DisplayText();
    if (text.size() < 2 || fontMetrics().horizontalAdvance(text) <= kWrapWidth)
        return {text};
    const int middle = text.size() / 2;
    int best = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    }
    // A label breaks only where its text has a space: a Chinese word stays whole on one line.
    if (best > 0)
        return {text.left(best), text.mid(best + 1)};
    return {text};
}

QSize CRibbonButton::GetLayoutSize(bool bCompact) const
{
    const QFontMetrics fm = fontMetrics();
    if (IsLarge() && !bCompact) {
        int textWidth = 0;
        const QStringList lines = LabelLines();
        for (int i = 0; i < lines.size(); ++i) {
            int w = fm.horizontalAdvance(lines[i]);
            // In a two-line label the arrow follows the second line and widens it; under a single
            // line it stands in the free second row and needs no width.
            if (HasMenu() && i == lines.size() - 1 && lines.size() == 2)
                w += kArrowWidth;
            textWidth = qMax(textWidth, w);
        }
        // Lines of 40 and 35 with a menu give max(40, 35 + 12) + 10 = 57; a short label still gets
        // 44, the icon and its margins.
        return QSize(qMax(kLargeIcon + 12, textWidth + 10), LargeHeight(fm));
    }
    const bool hasImage = (m_nSmallImage >= 0 || m_nLargeImage >= 0);
    const QString text = DisplayText();
    // With an image, a text 50 wide and a menu, the row comes to 3 + 19 + 54 + 12 + 2 = 90.
    int width = 3 + (hasImage ? kSmallIcon + 3 : 1);
    if (!text.isEmpty())
        width += fm.horizontalAdvance(text) + 4;
    if (HasMenu())
        width += kArrowWidth;
    return QSize(width + 2, kRowHeight);
}

int CRibbonButton::RowTextLeft() const
{
    // The same sum starts the row width in GetLayoutSize: 22 with an image, 4 without.
    return 3 + (m_nSmallImage >= 0 || m_nLargeImage >= 0 ? kSmallIcon + 3 : 1);
}

int CRibbonButton::RowTextRoom() const
{
    // A row 90 wide with an image and a menu leaves 90 - 22 - 12 = 56 for the text.
    return width() - RowTextLeft() - (HasMenu() ? kArrowWidth : 0);
}

QString CRibbonButton::RowText() const
{
    const QString text = DisplayText();
    // The row is as wide as the label unless a narrow page squeezed it: the label then shows its
    // start and an ellipsis, its whole text in the tooltip.
    return text.isEmpty() ? text : FittedText(text, fontMetrics(), RowTextRoom());
}

QSize CRibbonButton::sizeHint() const
{
    return GetLayoutSize(IsCompact());
}

QPixmap CRibbonButton::GetToolTipIcon() const
{
    const CRibbonCategory* category = GetParentCategory();
    // The choice follows IsLarge, not ShowsLarge, so a large button keeps its large picture here
    // even on a compact page.
    const int image = IsLarge() ? m_nLargeImage : m_nSmallImage;
    return category && image >= 0 ? category->GetImages(IsLarge()).GetImage(image) : QPixmap();
}

// Face and menu parts meet without overlapping: a large button is cut across below its image, a
// row button down its right edge.
QRect CRibbonButton::GetFaceRect() const
{
    if (!HasMenu())
        return rect();
    if (ShowsLarge())
        return QRect(0, 0, width(), kLargeFaceHeight);
    return QRect(0, 0, width() - kArrowWidth, height());
}

QRect CRibbonButton::GetMenuRect() const
{
    if (!HasMenu())
        return QRect();
    if (ShowsLarge())
        return QRect(0, kLargeFaceHeight, width(), height() - kLargeFaceHeight);
    return QRect(width() - kArrowWidth, 0, kArrowWidth, height());
}

CRibbonButton::Part CRibbonButton::HitTest(const QPoint& point) const
{
    // Without a menu this rectangle is empty and contains no point, so the whole button answers as
    // the face.
    if (GetMenuRect().contains(point))
        return Part::Menu;
    if (GetFaceRect().contains(point))
        return Part::Face;
    return Part::None;
}

void CRibbonButton::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    const bool enabled = isEnabled();
    const bool menuOpen = IsDropDownShown();

    auto fillPart = [&](const QRect& part, const QColor& fill, const QColor& border) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(border);
        painter.setBrush(fill);
        // The half-pixel inset puts the one-pixel border on pixel centres and keeps it inside the
        // part.
        painter.drawRoundedRect(QRectF(part).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
        painter.restore();
    };
    if (IsChecked())
        fillPart(rect(), colours.clrCheckedFill, colours.clrCheckedBorder);
    // The layers go from the whole button to the single part, so the later fill shows on top. A
    // disabled button gets no hot or pressed look.
    if (enabled && (m_hot != Part::None || menuOpen || m_pressed != Part::None)) {
        if (!IsChecked())
            fillPart(rect(), colours.clrHotFill.lighter(108), colours.clrHotBorder);
        // mousePressEvent has already cleared m_pressed when the menu opens, so menuOpen is what
        // keeps the arrow part looking pressed.
        if (menuOpen || m_pressed == Part::Menu)
            fillPart(GetMenuRect(), colours.clrPressedFill, colours.clrHotBorder);
        else if (m_pressed == Part::Face)
            fillPart(GetFaceRect(), colours.clrPressedFill, colours.clrHotBorder);
        else if (HasMenu() && m_hot != Part::None)
            fillPart(m_hot == Part::Menu ? GetMenuRect() : GetFaceRect(), colours.clrHotFill,
                     colours.clrHotBorder);
    }

    const QColor textColour = enabled ? colours.clrText : colours.clrTextDisabled;
    painter.setPen(textColour);
    const CRibbonCategory* category = GetParentCategory();
    const QFontMetrics fm = fontMetrics();

    if (ShowsLarge()) {
        if (category) {
            const QPixmap image = category->GetImages(true).GetImage(m_nLargeImage, !enabled);
            painter.drawPixmap((width() - kLargeIcon) / 2, 3, image);
        }
        const QStringList lines = LabelLines();
        int y = kLargeLabelTop;
        for (int i = 0; i < lines.size(); ++i) {
            const bool arrowHere = HasMenu() && lines.size() == 2 && i == 1;
            const int w = fm.horizontalAdvance(lines[i]) + (arrowHere ? kArrowWidth : 0);
            const int x = (width() - w) / 2;
            painter.drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
            if (arrowHere)
                DrawArrow(painter, QPointF(x + w - kArrowWidth / 2.0 + 1, y + fm.height() / 2.0), textColour);
            y += fm.height();
        }
        // After the loop y is one line below the label, where a second line would stand, so the
        // arrow is centred there.
        if (HasMenu() && lines.size() < 2)
            DrawArrow(painter, QPointF(width() / 2.0, y + fm.height() / 2.0), textColour);
        return;
    }

    const int x = RowTextLeft();
    // A large button without a small image, shown as a row, uses its large index in the small
    // strip.
    const int image = m_nSmallImage >= 0 ? m_nSmallImage : m_nLargeImage;
    if (image >= 0 && category) {
        const QPixmap pixmap = category->GetImages(false).GetImage(image, !enabled);
        painter.drawPixmap(3, (height() - kSmallIcon) / 2, pixmap);
    }
    const QString text = RowText();
    if (!text.isEmpty())
        painter.drawText(QRect(x, 0, RowTextRoom(), height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (HasMenu())
        DrawArrow(painter, QPointF(width() - kArrowWidth / 2.0, height() / 2.0), textColour);
}

void CRibbonButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CRibbonElement::mousePressEvent(event);
        return;
    }
    m_pressed = HitTest(event->position().toPoint());
    update();
    if (m_pressed == Part::Menu) {
        // The open menu takes the mouse, so the press is ended here without waiting for a release.
        m_pressed = Part::None;
        ShowDropDown();
    }
}

void CRibbonButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CRibbonElement::mouseReleaseEvent(event);
        return;
    }
    // The pressed state is cleared before the command is sent. The id goes out only when press and
    // release both hit the face, so dragging off the button cancels the click.
    const Part pressed = m_pressed;
    m_pressed = Part::None;
    update();
    if (pressed == Part::Face && HitTest(event->position().toPoint()) == Part::Face)
        NotifyCommand(GetID());
}

void CRibbonButton::mouseMoveEvent(QMouseEvent* event)
{
    const Part hot = HitTest(event->position().toPoint());
    // Moves within one part cause no repaint.
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
    CRibbonElement::mouseMoveEvent(event);
}

void CRibbonButton::leaveEvent(QEvent* event)
{
    // m_pressed stays, so a press dragged out and back onto the face still counts as a click.
    m_hot = Part::None;
    update();
    CRibbonElement::leaveEvent(event);
}
