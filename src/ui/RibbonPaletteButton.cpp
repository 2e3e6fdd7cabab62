/*
 * Implements a button that offers a gallery of icons, either as a plain button with a drop-down or
 * as a strip of the first icons in the ribbon itself. The button owns the item count, groups,
 * images and checked index; the popup works out its rectangles from them once, when it is
 * constructed, and calls back into the button to draw and to report clicks. A left press opens the
 * popup, and releasing over an item closes it, checks the item and sends the button's id.
 * Sub-items send their own ids instead.
 */
#include "ui/RibbonPaletteButton.h"

#include "ui/BarFonts.h"
#include "ui/CommandRouter.h"
#include "ui/UiPalette.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPaletteArrowWidth = 12;
constexpr int kTitleHeightExtra = 6;

// Draws a small downward triangle around the centre, 7 px wide and 4 px high. The painter's state
// is saved and restored, so callers keep their pen and brush.
void DrawPaletteArrow(QPainter& painter, const QPointF& centre, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({centre + QPointF(-3.5, -1.5), centre + QPointF(3.5, -1.5), centre + QPointF(0, 2.5)}));
    painter.restore();
}

}  // namespace

CRibbonPaletteButton::CRibbonPaletteButton() : CRibbonButton(0, QString()) {}

CRibbonPaletteButton::CRibbonPaletteButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex,
                                           QSize sizeIcon, int nIconsInRow, bool bDefaultButtonStyle)
    : CRibbonButton(id, text, nSmallImageIndex, nLargeImageIndex), m_bIsButtonMode(bDefaultButtonStyle),
      m_nIconsInRow(nIconsInRow), m_sizeIcon(sizeIcon)
{
    m_images.SetImageSize(sizeIcon);
}

CRibbonPaletteButton::~CRibbonPaletteButton()
{
    // The popup draws and reports through this button, so it goes first, while the button's own
    // members still exist. Left to the child clean-up of QWidget, it would outlive them.
    delete m_pPopup.data();
}

void CRibbonPaletteButton::SetButtonMode(bool bSet)
{
    m_bIsButtonMode = bSet;
    RequestLayout();
    update();
}

void CRibbonPaletteButton::SetIconsInRow(int nIconsInRow)
{
    // Zero or a negative number is kept as given and read as the default count by InRibbonCount()
    // and the popup.
    m_nIconsInRow = nIconsInRow;
    RequestLayout();
}

void CRibbonPaletteButton::AddGroup(const QString& title, int nItems)
{
    // A negative count becomes 0, which leaves a group with a title but no items. Groups take
    // items in the order they are added, each starting where the previous one ended.
    m_groups.push_back(Group{title, std::max(nItems, 0)});
}

QString CRibbonPaletteButton::GetGroupTitle(int group) const
{
    return group >= 0 && group < GetGroupCount() ? m_groups[static_cast<size_t>(group)].title : QString();
}

int CRibbonPaletteButton::GetGroupItemCount(int group) const
{
    return group >= 0 && group < GetGroupCount() ? m_groups[static_cast<size_t>(group)].nItems : 0;
}

void CRibbonPaletteButton::SetItemCount(int nItems)
{
    m_nItems = std::max(nItems, 0);
    // A checked index past the new end is dropped: with item 7 checked, shrinking to 5 items
    // leaves none checked. The cells are not touched here; BuildCells() notices the different
    // count.
    if (m_nChecked >= m_nItems)
        m_nChecked = -1;
    RequestLayout();
    update();
}

void CRibbonPaletteButton::SetCheckedItem(int index)
{
    // An index outside the list clears the check. Cell indices start at 0, so -1 matches no cell
    // and all of them become unchecked. No command is sent from here.
    m_nChecked = index >= 0 && index < m_nItems ? index : -1;
    for (CRibbonPaletteIcon& cell : m_cells)
        cell.bChecked = cell.nIndex == m_nChecked;
    update();
}

void CRibbonPaletteButton::RemoveAll()
{
    // Drops only the cached cells; the item count and the checked index stay, and BuildCells()
    // makes the cells anew at the next paint or opening.
    m_cells.clear();
}

void CRibbonPaletteButton::Clear()
{
    // Empties the gallery's contents but leaves images, icon size and sub-items in place.
    RemoveAll();
    m_groups.clear();
    m_nItems = 0;
    m_nChecked = -1;
    update();
}

void CRibbonPaletteButton::CopyFrom(const CRibbonPaletteButton& src)
{
    // Copying from itself would lose the sub-items, since they are removed before the source's
    // menu is read.
    if (&src == this)
        return;
    SetID(src.GetID());
    SetText(src.GetText());
    SetImageIndex(src.GetImageIndex(false), false);
    SetImageIndex(src.GetImageIndex(true), true);
    m_bIsButtonMode = src.m_bIsButtonMode;
    m_nIconsInRow = src.m_nIconsInRow;
    m_nItems = src.m_nItems;
    m_nChecked = src.m_nChecked;
    m_sizeIcon = src.m_sizeIcon;
    m_images = src.m_images;
    m_groups = src.m_groups;
    // BuildCells() compares only counts, so cells of the old contents would survive when both
    // galleries have, say, 12 items, and would show the old checked item.
    RemoveAll();
    RemoveAllSubItems();
    // The sub-items are created afresh from the source's actions, separators included, so the two
    // buttons share no action.
    if (const QMenu* menu = src.GetMenu()) {
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                AddSubSeparator();
            else
                AddSubItem(CCommandRouter::GetActionID(action), action->text());
        }
    }
    RequestLayout();
    update();
}

void CRibbonPaletteButton::BuildCells()
{
    // Cells are rebuilt only when their number differs from the item count. A change that keeps
    // the count must update the cells itself, as SetCheckedItem() does, or clear them first.
    if (static_cast<int>(m_cells.size()) == m_nItems)
        return;
    m_cells.clear();
    for (int i = 0; i < m_nItems; ++i) {
        CRibbonPaletteIcon cell;
        cell.nIndex = i;
        cell.bChecked = i == m_nChecked;
        m_cells.push_back(cell);
    }
}

void CRibbonPaletteButton::OnShowPopupMenu()
{
    if (IsRemoved())
        return;
    BuildCells();
    // Each opening makes a new popup, because its layout is fixed at construction; changes to
    // items, groups or sub-items therefore show at the next opening.
    delete m_pPopup.data();
    m_pPopup = new CRibbonPalettePopup(*this);
    // The popup is a top-level window, so its position is given in screen coordinates: its top
    // left corner at the button's bottom left.
    m_pPopup->move(mapToGlobal(QPoint(0, height())));
    m_pPopup->show();
    update();
}

void CRibbonPaletteButton::ShowDropDown()
{
    OnShowPopupMenu();
}

void CRibbonPaletteButton::DrawPaletteItem(QPainter* dc, const QRect& rect, int index, const CRibbonPaletteIcon& item,
                                           const QColor&)
{
    if (!dc)
        return;
    // A checked item keeps the checked fill even under the mouse; the frame is the same for both
    // states.
    if (item.IsChecked() || item.IsHighlighted()) {
        const CUiPalette& colours = CUiPalette::Current();
        dc->save();
        dc->setPen(colours.clrHotBorder);
        dc->setBrush(item.IsChecked() ? colours.clrCheckedFill : colours.clrHotFill);
        // The half-pixel inset puts the one-pixel pen on pixel centres: a 20 px cell is outlined
        // from 0.5 to 19.5, within its own bounds.
        dc->drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
        dc->restore();
    }
    const QPixmap image = m_images.GetImage(index);
    // The image is centred at its own size, not scaled: 16 px in a cell of 20 leaves 2 px on each
    // side. An item without an image shows just its state.
    if (!image.isNull())
        dc->drawPixmap(rect.left() + (rect.width() - image.width()) / 2, rect.top() + (rect.height() - image.height()) / 2,
                       image);
}

void CRibbonPaletteButton::OnClickPaletteItem(int index)
{
    // The popup is created with WA_DeleteOnClose, and close() defers that deletion to the event
    // loop, so the popup's mouse handler that called this can still return.
    if (m_pPopup)
        m_pPopup->close();
    if (index < 0 || index >= m_nItems)
        return;
    // The check is set before the command goes out, so a handler that asks for the checked item
    // gets the one just picked. Picking the item already checked sends the command again.
    SetCheckedItem(index);
    NotifyCommand(GetID());
}

void CRibbonPaletteButton::OnClickSubItem(uint id)
{
    if (m_pPopup)
        m_pPopup->close();
    NotifyCommand(id);
}

bool CRibbonPaletteButton::IsLarge() const
{
    // The gallery strip needs a whole column, so only button mode leaves the choice to the base
    // class.
    return !m_bIsButtonMode || CRibbonButton::IsLarge();
}

int CRibbonPaletteButton::InRibbonCount() const
{
    const int inRow = m_nIconsInRow > 0 ? m_nIconsInRow : kDefaultIconsInRow;
    // At most one row shows in the ribbon: 10 items with 4 in a row give 4, and 3 items give 3.
    return std::min(m_nItems, inRow);
}

QSize CRibbonPaletteButton::GetLayoutSize(bool bCompact) const
{
    if (m_bIsButtonMode) {
        QSize size = CRibbonButton::GetLayoutSize(bCompact);
        // Room for the arrow is added at the right only when the button is not laid out large; a
        // large one has its arrow at the bottom. With a menu, paintEvent() draws no arrow here, so
        // no width is added.
        if (!HasMenu() && !(IsLarge() && !bCompact))
            size.rwidth() += kPaletteArrowWidth;
        return size;
    }
    const QSize cell = GetIconSize();
    // An empty gallery still takes the width of one cell. Four cells of 20 px take 80, plus both
    // margins and 12 for the arrow.
    return QSize(std::max(1, InRibbonCount()) * cell.width() + 2 * kPopupMargin + kPaletteArrowWidth, LargeHeight(fontMetrics()));
}

void CRibbonPaletteButton::paintEvent(QPaintEvent* event)
{
    const CUiPalette& colours = CUiPalette::Current();
    if (m_bIsButtonMode) {
        CRibbonButton::paintEvent(event);
        if (!HasMenu()) {
            QPainter painter(this);
            // The arrow's place must agree with GetLayoutSize(): bottom centre when large,
            // otherwise the middle of the strip added at the right.
            const QPointF at = IsLarge() && !IsCompact() ? QPointF(width() / 2.0, height() - 6)
                                                         : QPointF(width() - kPaletteArrowWidth / 2.0, height() / 2.0);
            DrawPaletteArrow(painter, at, isEnabled() ? colours.clrText : colours.clrTextDisabled);
        }
        return;
    }
    // The first items in the ribbon itself, each in its whole cell.
    QPainter painter(this);
    const QSize cell = GetIconSize();
    const int top = (height() - cell.height()) / 2;
    // Must come before the loop, which indexes the cells: afterwards there are as many cells as
    // items, and InRibbonCount() never exceeds that.
    BuildCells();
    // Set only around the item draws in the ribbon; the popup calls the same DrawPaletteItem()
    // without setting it.
    m_bDrawingInRibbon = true;
    for (int i = 0; i < InRibbonCount(); ++i) {
        CRibbonPaletteIcon& item = m_cells[static_cast<size_t>(i)];
        item.rect = QRect(kPopupMargin + i * cell.width(), top, cell.width(), cell.height());
        // Each item gets a saved painter, so a pen or clip changed while drawing one does not
        // reach the next.
        painter.save();
        painter.setPen(colours.clrText);
        DrawPaletteItem(&painter, item.rect, i, item, QColor());
        painter.restore();
    }
    m_bDrawingInRibbon = false;
    painter.setPen(colours.clrPanelBorder);
    const int arrowLeft = width() - kPaletteArrowWidth;
    painter.drawLine(arrowLeft, 2, arrowLeft, height() - 3);
    DrawPaletteArrow(painter, QPointF(arrowLeft + kPaletteArrowWidth / 2.0, height() / 2.0),
                     isEnabled() ? colours.clrText : colours.clrTextDisabled);
}

void CRibbonPaletteButton::mousePressEvent(QMouseEvent* event)
{
    // The whole gallery opens its drop-down.
    if (event->button() == Qt::LeftButton && isEnabled()) {
        ShowDropDown();
        return;
    }
    CRibbonButton::mousePressEvent(event);
}

void CRibbonPaletteButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The left press has already opened the drop-down, so its release is swallowed and does not
    // reach the base button's handling.
    if (event->button() == Qt::LeftButton)
        return;
    CRibbonButton::mouseReleaseEvent(event);
}

// ---- The drop-down ----

CRibbonPalettePopup::CRibbonPalettePopup(CRibbonPaletteButton& button)
    : QWidget(&button, Qt::Popup | Qt::FramelessWindowHint), m_pButton(&button)
{
    // The popup deletes itself once closed, whether by a pick or by a click outside it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, move events would arrive only while a button is held, and items would not
    // highlight under the mouse.
    setMouseTracking(true);
    // The font is set before anything is measured, as title heights and sub-item widths come from
    // its metrics.
    setFont(GetBarsRegularFont());
    // Cells here are larger than those in the ribbon by the padding on all four sides.
    const QSize cell = button.GetIconSize() +
                       QSize(2 * CRibbonPaletteButton::kItemPadding, 2 * CRibbonPaletteButton::kItemPadding);
    const int inRow = button.GetIconsInRow() > 0 ? button.GetIconsInRow() : CRibbonPaletteButton::kDefaultIconsInRow;
    const int titleHeight = fontMetrics().height() + kTitleHeightExtra;
    const int margin = CRibbonPaletteButton::kPopupMargin;
    int y = margin;
    int width = inRow * cell.width();
    int item = 0;
    // Items in rows under their groups' titles; items no group names follow in rows of their own.
    auto layItems = [&](int count) {
        // The running item index carries over from group to group, while columns restart at 0 in
        // each. With 4 in a row, a group of 6 fills one row and puts two items in the next. Groups
        // that claim more items than exist stop at the last one.
        for (int i = 0; i < count && item < button.GetItemCount(); ++i, ++item) {
            const int column = i % inRow;
            if (i > 0 && column == 0)
                y += cell.height();
            m_items.push_back(QRect(margin + column * cell.width(), y, cell.width(), cell.height()));
        }
        // The loop moves down only between rows, so the last row's height is added here.
        if (count > 0)
            y += cell.height();
    };
    for (int g = 0; g < button.GetGroupCount(); ++g) {
        const QString title = button.GetGroupTitle(g);
        if (!title.isEmpty()) {
            m_titles.push_back(Title{title, QRect(0, y, 0, titleHeight)});
            y += titleHeight;
        }
        layItems(button.GetGroupItemCount(g));
    }
    // Without groups this lays out all the items; when the groups have used them all, the count is
    // 0 and nothing is added.
    layItems(button.GetItemCount() - item);
    if (const QMenu* menu = button.GetMenu()) {
        y += margin;
        for (const QAction* action : menu->actions()) {
            // Separators take no space and get no entry, so sub-item indices here can differ from
            // the positions in the menu.
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            // The 24 px match the left inset at which paintEvent() draws the text, so the longest
            // text just fits.
            width = std::max(width, fontMetrics().horizontalAdvance(text) + 24);
            m_subItems.push_back(SubItem{CCommandRouter::GetActionID(action), text,
                                         QRect(margin, y, 0, CRibbonPaletteButton::kSubItemHeight)});
            y += CRibbonPaletteButton::kSubItemHeight;
        }
    }
    // Titles and sub-items were laid out with width 0, because a later sub-item could still widen
    // the popup; the final width is known only now.
    for (Title& title : m_titles)
        title.rect.setWidth(width + 2 * margin);
    for (SubItem& sub : m_subItems)
        sub.rect.setWidth(width);
    resize(width + 2 * margin, y + margin);
}

QRect CRibbonPalettePopup::ItemRect(int index) const
{
    return index >= 0 && index < ItemCount() ? m_items[static_cast<size_t>(index)] : QRect();
}

QRect CRibbonPalettePopup::SubItemRect(int index) const
{
    return index >= 0 && index < SubItemCount() ? m_subItems[static_cast<size_t>(index)].rect : QRect();
}

int CRibbonPalettePopup::ItemAt(const QPoint& point) const
{
    // Rectangles are tested in index order; a point on a title, margin or sub-item gives -1.
    for (int i = 0; i < ItemCount(); ++i) {
        if (m_items[static_cast<size_t>(i)].contains(point))
            return i;
    }
    return -1;
}

int CRibbonPalettePopup::SubItemAt(const QPoint& point) const
{
    for (int i = 0; i < SubItemCount(); ++i) {
        if (m_subItems[static_cast<size_t>(i)].rect.contains(point))
            return i;
    }
    return -1;
}

void CRibbonPalettePopup::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.fillRect(rect(), colours.clrBase);
    painter.setPen(colours.clrPanelBorder);
    // drawRect() with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
    // hence the smaller size to keep the border inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (const Title& title : m_titles) {
        // Titles span the full width, so one pixel is left at each side for the border.
        painter.fillRect(title.rect.adjusted(1, 0, -1, 0), colours.clrPanelCaption);
        painter.setPen(colours.clrPanelCaptionText);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(title.rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, title.text);
    }
    // The titles switched the painter to bold; the items and sub-items need the normal font again.
    painter.setFont(font());
    if (m_pButton) {
        for (int i = 0; i < ItemCount(); ++i) {
            CRibbonPaletteIcon item;
            item.nIndex = i;
            item.rect = m_items[static_cast<size_t>(i)];
            // The state is read from the button at each paint rather than from its cells, and the
            // highlight belongs to this popup alone.
            item.bChecked = i == m_pButton->GetCheckedItem();
            item.bHighlighted = i == m_nHot;
            painter.save();
            painter.setPen(colours.clrText);
            m_pButton->DrawPaletteItem(&painter, item.rect, i, item, QColor());
            painter.restore();
        }
    }
    for (int i = 0; i < SubItemCount(); ++i) {
        const SubItem& sub = m_subItems[static_cast<size_t>(i)];
        if (i == m_nHotSub)
            painter.fillRect(sub.rect, colours.clrHotFill);
        painter.setPen(colours.clrText);
        painter.drawText(sub.rect.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sub.text);
    }
}

void CRibbonPalettePopup::mouseMoveEvent(QMouseEvent* event)
{
    const int hot = ItemAt(event->position().toPoint());
    const int hotSub = SubItemAt(event->position().toPoint());
    // Repaints only when the mouse enters another item or sub-item, not on every move within one.
    if (hot != m_nHot || hotSub != m_nHotSub) {
        m_nHot = hot;
        m_nHotSub = hotSub;
        update();
    }
}

void CRibbonPalettePopup::leaveEvent(QEvent*)
{
    m_nHot = m_nHotSub = -1;
    update();
}

void CRibbonPalettePopup::mouseReleaseEvent(QMouseEvent* event)
{
    // The button is checked because a pick is passed on to it; without it there is nothing to
    // report to.
    if (event->button() != Qt::LeftButton || !m_pButton)
        return;
    const QPoint point = event->position().toPoint();
    if (const int item = ItemAt(point); item >= 0) {
        // An item click goes back as an index and a sub-item click as a command id. The button
        // closes this popup in both cases, so nothing here touches it afterwards.
        m_pButton->OnClickPaletteItem(item);
        return;
    }
    if (const int sub = SubItemAt(point); sub >= 0)
        m_pButton->OnClickSubItem(m_subItems[static_cast<size_t>(sub)].id);
}
