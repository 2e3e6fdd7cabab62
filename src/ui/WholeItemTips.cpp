/*
 * Adds tool tips with the full text to items whose text does not fit. ShowWholeItemTips puts an
 * event filter on the view's viewport; on each tool tip request the filter finds the item under
 * the pointer and asks IsItemTextShortened, which measures the text against the rectangle from
 * ItemTextRect. Nothing is cached, so a resized column or a changed text counts at the next
 * request.
 */
#include "ui/WholeItemTips.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace {

class CWholeItemTipFilter : public QObject {
public:
    explicit CWholeItemTipFilter(QAbstractItemView* view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty() ||
            !IsItemTextShortened(*m_view, index))
            return false;
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), m_view->viewport(),
                           m_view->visualRect(index));
        // Consuming the event keeps the view's own tool tip handling from running after this one.
        return true;
    }

private:
    QAbstractItemView* m_view;
};

}  // namespace

void ShowWholeItemTips(QAbstractItemView* view)
{
    if (!view || view->property("wholeItemTips").toBool())
        return;
    // The filter is a child of the view and goes with it. The property is also the guard at the
    // top: a second call installs no second filter.
    view->viewport()->installEventFilter(new CWholeItemTipFilter(view));
    view->setProperty("wholeItemTips", true);
}

QRect ItemTextRect(const QAbstractItemView& view, const QModelIndex& index, QFont* font)
{
    // The option has to carry the item's font, icon and check box, because the style takes their
    // space off the text rectangle.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.text = index.data(Qt::DisplayRole).toString();
    option.features = QStyleOptionViewItem::HasDisplay;
    const QVariant itemFont = index.data(Qt::FontRole);
    option.font = itemFont.isValid() ? itemFont.value<QFont>() : view.font();
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid() && !decoration.isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        const int small = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(small, small);
    }
    if (index.data(Qt::CheckStateRole).isValid())
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    if (font)
        *font = option.font;
    return view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
}

bool IsItemTextShortened(const QAbstractItemView& view, const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty() || view.visualRect(index).isEmpty())
        return false;
    QFont font;
    const QRect textRect = ItemTextRect(view, index, &font);
    // The style draws the text inside its rectangle, a margin in from each side.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    // With a text rectangle 100 wide and a margin of 3, 94 pixels are left: a text of 94 fits, one
    // of 95 counts as shortened.
    return QFontMetrics(font).horizontalAdvance(text) > textRect.width() - 2 * margin;
}
