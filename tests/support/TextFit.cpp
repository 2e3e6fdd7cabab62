#include "support/TextFit.h"

#include "ui/NavigationTabWnd.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonPanelButton.h"
#include "ui/RibbonSeparator.h"
#include "ui/RibbonStatusBar.h"
#include "ui/RibbonStatusPane.h"
#include "ui/TabWnd.h"
#include "ui/WholeItemTips.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <QtMath>

#include <functional>

namespace testsupport {

namespace {

// The smallest screen the program is laid out for.
constexpr int kSmallestScreenWidth = 1280;
constexpr int kSmallestScreenHeight = 800;
// Room a text keeps between itself and a button's frame, each side.
constexpr int kButtonTextClearance = 2;
// What an item of a combo box's drop-down list keeps beside its text: the check column and the
// margins each side.
constexpr int kListItemMargins = 24;

// Room a line edit keeps between its frame and its text, each side.
constexpr int kLineEditTextMargin = 2;

// A menu item's or a status pane's text without its mnemonic ampersands: the label, and the key after a tab.
QString MenuLabel(const QString& text)
{
    QString label = text.section(QLatin1Char('\t'), 0, 0);
    label.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    label.remove(QLatin1Char('&'));
    label.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return label;
}

// How far the ink of a line drawn from lineTop (one line of the font high, as a line edit and
// the styles draw a combo box's text) reaches past the rows top..bottom (bottom outside): 0
// when it lies inside.
int InkPast(const QFontMetrics& fm, const QString& text, int lineTop, int top, int bottom)
{
    if (text.isEmpty())
        return 0;
    const QRect ink = fm.tightBoundingRect(text);
    const int inkTop = lineTop + fm.ascent() + ink.top();
    const int inkBottom = lineTop + fm.ascent() + ink.bottom() + 1;
    return qMax(0, top - inkTop) + qMax(0, inkBottom - bottom);
}

class FitCollector {
public:
    explicit FitCollector(const QStringList& data) : m_data(data) {}

    void Widget(QWidget* widget, const QString& where)
    {
        // A widget its parents keep wholly out of sight (the folded part of a dialog) shows nothing.
        if (OutOfSight(*widget))
            return;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            Label(*label, where);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            Button(*button, where);
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            Group(*group, where);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            Combo(*combo, where);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            Tabs(*tabs, where);
        else if (const auto* header = qobject_cast<const QHeaderView*>(widget))
            Heads(*header, where);
        else if (const auto* tree = qobject_cast<const QTreeView*>(widget))
            TreeItems(*tree, where);
        else if (const auto* dock = qobject_cast<const QDockWidget*>(widget))
            DockCaption(*dock, where);
        else if (const auto* tabs = qobject_cast<const CTabWnd*>(widget))
            PageTabs(*tabs, where);
        else if (const auto* navigation = qobject_cast<const CNavigationTabWnd*>(widget))
            NavigationButtons(*navigation, where);
        else if (const auto* status = qobject_cast<const CRibbonStatusBar*>(widget))
            StatusPanes(*status, where);
        else if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
                 area && !qobject_cast<const QAbstractItemView*>(widget) && !qobject_cast<const QTextEdit*>(widget) &&
                 !qobject_cast<const QPlainTextEdit*>(widget) && area->horizontalScrollBar()->isVisible())
            m_found << where + QStringLiteral(" scrolls sideways");
        for (QObject* child : widget->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isHidden() || w->isWindow())
                continue;
            Widget(w, where + QLatin1Char('/') + Name(*w));
        }
    }

    QStringList Found() const { return m_found; }

    static QString Name(const QWidget& w)
    {
        return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    }

private:
    bool IsData(const QString& text) const
    {
        return text.trimmed().isEmpty() || m_data.contains(text) || m_data.contains(text.trimmed());
    }

    void Cut(const QString& where, const QString& text, const QString& why)
    {
        m_found << QStringLiteral("%1: \"%2\" (%3)").arg(where, text, why);
    }

    // A text that holds an ellipsis has been shortened: its whole text belongs in the tool tip.
    bool Elided(const QWidget& widget, const QString& where, const QString& text)
    {
        if (!text.contains(QChar(0x2026)) || !widget.toolTip().isEmpty())
            return false;
        Cut(where, text, QStringLiteral("elided, no tool tip"));
        return true;
    }

    static bool OutOfSight(const QWidget& widget)
    {
        QRect rect = widget.rect();
        const QWidget* child = &widget;
        for (const QWidget* parent = widget.parentWidget(); parent && !child->isWindow();
             child = parent, parent = parent->parentWidget()) {
            rect.translate(child->pos());
            if (!parent->rect().intersects(rect))
                return true;
            if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
                return false;
        }
        return false;
    }

    // A line drawn centred in a row of that height (as a pane draws its text): 0 when every
    // glyph's ink, descenders and underscores included, lies inside the row, else the height
    // the row would need to hold the line's ink.
    static int InkHeightCentred(const QFontMetrics& fm, const QString& text, int rowHeight)
    {
        if (text.isEmpty())
            return 0;
        const qreal baseline = (rowHeight - fm.height()) / 2.0 + fm.ascent();
        const QRect ink = fm.tightBoundingRect(text);
        const qreal top = baseline + ink.top();
        const qreal bottom = baseline + ink.bottom() + 1;
        if (top >= 0 && bottom <= rowHeight)
            return 0;
        // The row centres the line: it needs the ink's larger reach from the centre, twice.
        const qreal centre = rowHeight / 2.0;
        return qCeil(2 * qMax(centre - top, bottom - centre));
    }

    // The height the glyphs of one line of the font fill: its em square (a Chinese character's
    // ink reaches it; the line's leading above and below may be cut without harm).
    static int LineInk(const QFont& font) { return QFontInfo(font).pixelSize(); }

    // The text's widget lies whole inside each of its parents up to the window, or to the
    // viewport of a scroll area, whose content may move.
    void Inside(const QWidget& widget, const QString& where, const QString& text)
    {
        QRect rect = widget.rect();
        const QWidget* child = &widget;
        for (const QWidget* parent = widget.parentWidget(); parent && !child->isWindow();
             child = parent, parent = parent->parentWidget()) {
            rect.translate(child->pos());
            if (!parent->rect().contains(rect)) {
                Cut(where, text, QStringLiteral("sticks out of %1").arg(Name(*parent)));
                return;
            }
            if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
                return;
        }
    }

    void Label(const QLabel& label, const QString& where)
    {
        QString text = label.text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        } else if (label.buddy()) {
            text.remove(QLatin1Char('&'));
        }
        if (IsData(text) || Elided(label, where, text))
            return;
        const QFontMetrics fm(label.font());
        const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
        if (label.wordWrap()) {
            if (label.heightForWidth(label.width()) > label.height())
                Cut(where, text, QStringLiteral("wraps past its height"));
        } else {
            const QStringList lines = text.split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& line : lines)
                widest = qMax(widest, fm.horizontalAdvance(line));
            const int indent = label.indent() > 0 ? label.indent() : (label.frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
            if (widest + indent > room.width())
                Cut(where, text, QStringLiteral("needs %1 px, has %2").arg(widest + indent).arg(room.width()));
            else if (const int high = fm.lineSpacing() * (lines.size() - 1) + LineInk(label.font()); high > room.height())
                Cut(where, text, QStringLiteral("needs %1 px high, has %2").arg(high).arg(room.height()));
        }
        Inside(label, where, text);
    }

    void Button(const QAbstractButton& button, const QString& where)
    {
        const QString text = button.text();
        if (IsData(text) || Elided(button, where, text))
            return;
        const QFontMetrics fm(button.font());
        int needed = fm.size(Qt::TextShowMnemonic, text).width();
        if (!button.icon().isNull())
            needed += button.iconSize().width() + 4;
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = text;
        int room = button.width();
        if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
            if (push->autoDefault() || push->isDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->menu())
                needed += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
            needed += 2 * kButtonTextClearance;
            room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
        } else if (qobject_cast<const QCheckBox*>(&button)) {
            room = button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button).width();
        } else if (qobject_cast<const QRadioButton*>(&button)) {
            room = button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button).width();
        } else if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            if (tool->toolButtonStyle() != Qt::ToolButtonTextBesideIcon)
                needed = fm.size(Qt::TextShowMnemonic, text).width();
            needed += 2 * kButtonTextClearance;
        }
        if (needed > room)
            Cut(where, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
        else if (LineInk(button.font()) > button.height())
            Cut(where, text, QStringLiteral("needs %1 px high, has %2").arg(LineInk(button.font())).arg(button.height()));
        Inside(button, where, text);
    }

    void Group(const QGroupBox& group, const QString& where)
    {
        const QString text = group.title();
        if (IsData(text))
            return;
        QStyleOptionGroupBox option;
        option.initFrom(&group);
        option.text = text;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (group.isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
        if (label.right() >= group.width() || label.left() < 0)
            Cut(where, text, QStringLiteral("title past the box"));
        Inside(group, where, text);
    }

    void Combo(QComboBox& combo, const QString& where)
    {
        if (combo.count() == 0)
            return;
        const QFontMetrics fm(combo.font());
        if (!combo.isEditable() && !IsData(combo.currentText()) && !Elided(combo, where, combo.currentText())) {
            QStyleOptionComboBox option;
            option.initFrom(&combo);
            option.editable = false;
            option.frame = combo.hasFrame();
            option.currentText = combo.currentText();
            option.subControls = QStyle::SC_All;
            const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
            int needed = fm.horizontalAdvance(combo.currentText());
            if (!combo.itemIcon(combo.currentIndex()).isNull())
                needed += combo.iconSize().width() + 4;
            if (needed > field.width())
                Cut(where, combo.currentText(), QStringLiteral("needs %1 px, has %2").arg(needed).arg(field.width()));
        } else if (const QLineEdit* edit = combo.lineEdit();
                   edit && !IsData(edit->text()) && !Elided(combo, where, edit->text())) {
            // An edit part shows its text from the start and cuts what its room leaves out.
            const int needed = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
            const QMargins margins = edit->textMargins();
            const int room = edit->contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditTextMargin;
            if (needed > room)
                Cut(where, edit->text(), QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
        }
        ComboHeight(combo, where);
        Inside(combo, where, combo.currentText());
        // The list as the operator opens it.
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        const int room = view->viewport()->width();
        for (int i = 0; i < combo.count(); ++i) {
            const QString text = combo.itemText(i);
            if (IsData(text))
                continue;
            int needed = QFontMetrics(view->font()).horizontalAdvance(text) + kListItemMargins;
            if (!combo.itemIcon(i).isNull())
                needed += combo.iconSize().width() + 4;
            if (needed > room)
                Cut(where + QStringLiteral("[%1]").arg(i), text, QStringLiteral("list needs %1 px, has %2").arg(needed).arg(room));
        }
        combo.hidePopup();
    }

    // The shown text's ink, descenders included, inside what the box shows of its edit field.
    void ComboHeight(const QComboBox& combo, const QString& where)
    {
        if (const QLineEdit* edit = combo.lineEdit()) {
            const QString text = edit->text();
            if (IsData(text))
                return;
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = edit->rect();
            option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
            const QRect room =
                edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
            const QFontMetrics fm(edit->font());
            // A line edit centres one line of its font in its room and clips to it; the box
            // clips the edit part.
            const int lineHeight = qMax(fm.boundingRect(text).height(), fm.height());
            const int lineTop = room.y() + (room.height() - lineHeight + 1) / 2;
            const QRect seen = room.intersected(QRect(-edit->pos(), combo.size()));
            if (const int past = InkPast(fm, text, lineTop, seen.top(), seen.top() + seen.height()); past > 0)
                Cut(where, text, QStringLiteral("ink needs %1 px more height, has %2").arg(past).arg(seen.height()));
            return;
        }
        const QString text = combo.currentText();
        if (IsData(text))
            return;
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = false;
        option.frame = combo.hasFrame();
        option.currentText = text;
        option.subControls = QStyle::SC_All;
        const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
        const QFontMetrics fm(combo.font());
        const int lineTop = field.y() + (field.height() - fm.height()) / 2;
        const QRect seen = field.intersected(combo.rect());
        if (const int past = InkPast(fm, text, lineTop, seen.top(), seen.top() + seen.height()); past > 0)
            Cut(where, text, QStringLiteral("ink needs %1 px more height, has %2").arg(past).arg(seen.height()));
    }

    void Tabs(const QTabBar& tabs, const QString& where)
    {
        const QFontMetrics fm(tabs.font());
        const int space = tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
        for (int i = 0; i < tabs.count(); ++i) {
            const QString text = tabs.tabText(i);
            if (!tabs.isTabVisible(i) || IsData(text))
                continue;
            const QRect rect = tabs.tabRect(i);
            int needed = fm.size(Qt::TextShowMnemonic, text).width() + space;
            if (!tabs.tabIcon(i).isNull())
                needed += tabs.iconSize().width() + 4;
            const QString at = where + QStringLiteral("[%1]").arg(i);
            if (needed > rect.width())
                Cut(at, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(rect.width()));
            else if (!tabs.rect().contains(rect))
                Cut(at, text, QStringLiteral("tab past its bar"));
        }
        Inside(tabs, where, tabs.tabText(0));
    }

    void Heads(const QHeaderView& header, const QString& where)
    {
        if (header.orientation() != Qt::Horizontal)
            return;
        for (const QString& text : ClippedHeaderTexts(header))
            m_found << QStringLiteral("%1 column %2 (head cut)").arg(where, text);
    }

    // The items of a tree as the operator unfolds it: each text whole in its column (the item
    // view elides what it cannot draw), or its whole text in the item's tool tip.
    void TreeItems(const QTreeView& tree, const QString& where)
    {
        const QAbstractItemModel* model = tree.model();
        if (!model)
            return;
        const int textMargin = tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1;
        std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent, const QString& path) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                if (tree.isRowHidden(row, parent))
                    continue;
                const QModelIndex first = model->index(row, 0, parent);
                const QString itemPath = path + QLatin1Char('/') + first.data(Qt::DisplayRole).toString();
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    if (tree.isColumnHidden(column))
                        continue;
                    const QModelIndex index = model->index(row, column, parent);
                    TreeItem(tree, index, where + itemPath, textMargin);
                }
                if (tree.isExpanded(first))
                    walk(first, itemPath);
            }
        };
        walk(tree.rootIndex(), QString());
    }

    void TreeItem(const QTreeView& tree, const QModelIndex& index, const QString& where, int textMargin)
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (IsData(text))
            return;
        if (tree.visualRect(index).isEmpty())
            return;
        QFont font;
        const QRect textRect = ItemTextRect(tree, index, &font);
        const int needed = QFontMetrics(font).horizontalAdvance(text);
        const int room = textRect.width() - 2 * textMargin;
        if (!index.data(Qt::ToolTipRole).toString().isEmpty() && index.data(Qt::ToolTipRole).toString().contains(text.trimmed()))
            return;
        // A tree that shows a shortened item's whole text in its tool tip.
        const bool wholeTips = tree.property("wholeItemTips").toBool();
        if (needed > room && !wholeTips) {
            Cut(where, text, QStringLiteral("item needs %1 px, has %2").arg(needed).arg(room));
            return;
        }
        // The line as the tree shows it before the operator scrolls it sideways: a tree that
        // scrolls hides the rest of it past the viewport's right edge all the same.
        const int right = textRect.left() + tree.horizontalScrollBar()->value() + textMargin + needed;
        if (right > tree.viewport()->width())
            Cut(where, text, QStringLiteral("item needs %1 px of the tree's view, has %2").arg(right).arg(tree.viewport()->width()));
    }

    // A pane's caption the style draws in its title bar, beside its float and close buttons.
    void DockCaption(const QDockWidget& dock, const QString& where)
    {
        const QString text = dock.windowTitle();
        if (dock.titleBarWidget() || IsData(text))
            return;
        QStyleOptionDockWidget option;
        option.initFrom(&dock);
        option.title = text;
        option.closable = dock.features().testFlag(QDockWidget::DockWidgetClosable);
        option.movable = dock.features().testFlag(QDockWidget::DockWidgetMovable);
        option.floatable = dock.features().testFlag(QDockWidget::DockWidgetFloatable);
        const QFontMetrics fm(dock.font());
        const int margin = dock.style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, &dock);
        option.rect = QRect(0, 0, dock.width(), fm.height() + 2 * margin);
        const QRect title = dock.style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, &dock);
        if (fm.horizontalAdvance(text) > title.width())
            Cut(where, text, QStringLiteral("caption needs %1 px, has %2").arg(fm.horizontalAdvance(text)).arg(title.width()));
    }

    // The tabs a tab window draws: each label whole beside its image (the window elides what
    // it cannot draw).
    void PageTabs(const CTabWnd& tabs, const QString& where)
    {
        const QFontMetrics fm(tabs.font());
        for (int i = 0; i < tabs.GetTabsNum(); ++i) {
            const QString text = tabs.GetTabLabel(i);
            const QRect rect = tabs.GetTabRect(i);
            if (rect.isEmpty() || IsData(text))
                continue;
            // The padding each side the window keeps, and the image with its gap.
            int room = rect.width() - 8 - 4;
            const QPixmap image = tabs.GetImageList().GetImage(tabs.GetTabImage(i));
            if (!image.isNull())
                room -= image.width() + 4;
            if (fm.horizontalAdvance(text) > room)
                Cut(where + QStringLiteral("[%1]").arg(i), text, QStringLiteral("tab needs %1 px, has %2").arg(fm.horizontalAdvance(text)).arg(room));
        }
    }

    // A navigation bar's header (the active page's label, bold) and its large page buttons.
    void NavigationButtons(const CNavigationTabWnd& bar, const QString& where)
    {
        if (!bar.GetHeaderRect().isNull() && bar.GetActiveTab() >= 0) {
            QFont bold = bar.font();
            bold.setBold(true);
            const QString text = bar.GetTabLabel(bar.GetActiveTab());
            const int needed = QFontMetrics(bold).horizontalAdvance(text);
            const int room = bar.GetHeaderRect().width() - 16;
            if (!IsData(text) && needed > room)
                Cut(where + QStringLiteral(" header"), text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
        }
        // The buttons' own font when the bar was given one.
        const QFontMetrics fm(bar.GetButtonsFont() == QFont() ? bar.font() : bar.GetButtonsFont());
        for (int i = 0; i < bar.GetTabsNum(); ++i) {
            const QString text = bar.GetTabLabel(i);
            const QRect button = bar.GetButtonRect(i);
            if (button.isNull() || bar.IsSmallButton(i) || IsData(text))
                continue;
            int room = button.width() - 8 - 6;
            const QPixmap image = bar.GetImageList().GetImage(bar.GetTabImage(i));
            if (!image.isNull())
                room -= image.width() + 6;
            if (fm.horizontalAdvance(text) > room)
                Cut(where + QStringLiteral("[%1]").arg(i), text, QStringLiteral("button needs %1 px, has %2").arg(fm.horizontalAdvance(text)).arg(room));
        }
    }

    // The panes the status bar draws itself: each text whole inside its pane, each pane inside
    // the bar and clear of the others (the bar fills from both ends).
    void StatusPanes(const CRibbonStatusBar& bar, const QString& where)
    {
        QList<const CRibbonElement*> shown;
        for (int i = 0; i < bar.GetCount() + bar.GetExCount(); ++i) {
            const CRibbonElement* element = i < bar.GetCount() ? bar.GetElement(i) : bar.GetExElement(i - bar.GetCount());
            if (element && !element->isHidden())
                shown << element;
        }
        for (const CRibbonElement* element : shown) {
            const QString text = MenuLabel(element->GetText());
            const QString at = where + QStringLiteral("/pane %1").arg(element->GetID());
            const QString label = text.isEmpty() ? bar.GetLabel(element) : text;
            if (!bar.rect().contains(element->geometry()))
                Cut(at, label, QStringLiteral("past the status bar"));
            for (const CRibbonElement* other : shown) {
                if (other != element && element->geometry().intersects(other->geometry()) && element->x() < other->x())
                    Cut(at, label, QStringLiteral("overlaps pane %1").arg(other->GetID()));
            }
            const auto* pane = qobject_cast<const CRibbonStatusPane*>(element);
            if (!pane || IsData(text))
                continue;
            const int needed = element->fontMetrics().horizontalAdvance(text);
            const int room = element->width() - 12;
            // A pane the bar narrowed shortens its text with an ellipsis (at its end, or in the
            // middle of a file's path it may shorten); the whole text is in its tooltip.
            const QString shownText = pane->ShownText();
            const bool shortened = shownText != text && shownText.contains(QChar(0x2026)) &&
                                   element->fontMetrics().horizontalAdvance(shownText) <= room &&
                                   !pane->GetToolTipText().isEmpty();
            if (needed > room && !shortened)
                Cut(at, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
            else if (const int high = InkHeightCentred(element->fontMetrics(), pane->ShownText(), element->height());
                     high > 0)
                Cut(at, text, QStringLiteral("needs %1 px high, has %2").arg(high).arg(element->height()));
        }
    }

    const QStringList& m_data;
    QStringList m_found;
};

}  // namespace

QStringList ClippedHeaderTexts(const QHeaderView& header)
{
    QStringList clipped;
    const QFontMetrics metrics(header.font());
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int i = 0; i < header.count(); ++i) {
        const QString text = header.model()->headerData(i, header.orientation(), Qt::DisplayRole).toString();
        if (!header.isSectionHidden(i) && metrics.horizontalAdvance(text) + margins > header.sectionSize(i))
            clipped << QStringLiteral("%1: %2").arg(i).arg(text);
    }
    return clipped;
}

namespace {

void MenuCuts(QMenu& menu, const QStringList& data, const QString& where, QStringList& found)
{
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    const QSize size = menu.sizeHint();
    if (size.width() > kSmallestScreenWidth || size.height() > kSmallestScreenHeight)
        found << QStringLiteral("%1 (%2x%3 px, more than the smallest screen)").arg(where).arg(size.width()).arg(size.height());
    const QFontMetrics fm(menu.font());
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QString label = MenuLabel(action->text());
        const QString at = where + QLatin1Char('/') + label;
        if (label.trimmed().isEmpty()) {
            if (action->icon().isNull())
                found << where + QStringLiteral(": an item without a text");
        } else if (!data.contains(label) && !data.contains(label.trimmed())) {
            int needed = fm.horizontalAdvance(label);
            const QString key = action->text().section(QLatin1Char('\t'), 1);
            if (!key.isEmpty())
                needed += fm.horizontalAdvance(key) + fm.horizontalAdvance(QLatin1Char('x'));
            const int room = menu.actionGeometry(action).width();
            if (needed > room)
                found << QStringLiteral("%1: \"%2\" (needs %3 px, has %4)").arg(where, label).arg(needed).arg(room);
            else if (!menu.rect().contains(menu.actionGeometry(action)))
                found << QStringLiteral("%1: \"%2\" (past the menu)").arg(where, label);
        }
        if (QMenu* sub = action->menu())
            MenuCuts(*sub, data, at, found);
    }
    menu.hide();
}

}  // namespace

QStringList CutMenuTexts(QMenu& menu, const QStringList& data)
{
    QStringList found;
    MenuCuts(menu, data, menu.objectName().isEmpty() ? QStringLiteral("menu") : menu.objectName(), found);
    return found;
}

QStringList CutTexts(QWidget& root, const QStringList& data)
{
    // A pane is shown in the window that holds it.
    root.window()->show();
    root.show();
    QApplication::processEvents();
    // To see the check catch a button made too narrow: the first shown button of that text
    // (mnemonics left out) loses 20 px.
    if (const QString narrow = qEnvironmentVariable("TESSALY_TEXTFIT_NARROW"); !narrow.isEmpty()) {
        for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
            if (button->isVisible() && MenuLabel(button->text()) == narrow) {
                button->setFixedWidth(button->width() - 20);
                QApplication::processEvents();
                break;
            }
        }
    }
    FitCollector collector(data);
    collector.Widget(&root, FitCollector::Name(root));
    return collector.Found();
}

namespace {

// Where the widget lies on the screen.
QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// An element of a ribbon panel as the operator meets it, on the page or in its folded panel's
// popup: shown, whole inside the window, its label readable, its drop-down menu's items whole.
void ElementCuts(const CRibbonElement& element, const QString& where, const QRect& window, const QStringList& data,
                 QStringList& found)
{
    const QString text = element.GetText();
    if (qobject_cast<const CRibbonSeparator*>(&element) || element.isHidden())
        return;
    if (!element.isVisible()) {
        found << QStringLiteral("%1: \"%2\" (not shown)").arg(where, text);
        return;
    }
    if (!window.contains(GlobalRect(element)))
        found << QStringLiteral("%1: \"%2\" (outside the window)").arg(where, text);
    if (element.parentWidget() && !element.parentWidget()->rect().contains(element.geometry()))
        found << QStringLiteral("%1: \"%2\" (past its panel)").arg(where, text);
    const auto* button = qobject_cast<const CRibbonButton*>(&element);
    if (!button || data.contains(text))
        return;
    if (QMenu* menu = button->GetMenu())
        found << CutMenuTexts(*menu, data);
    if (!button->IsLarge() || button->IsCompact()) {
        // One row: whole, or shortened with an ellipsis (the tooltip holds the whole label).
        const QString shown = button->RowText();
        const QString whole = MenuLabel(text);
        if (shown != whole && !shown.endsWith(QChar(0x2026)))
            found << QStringLiteral("%1: \"%2\" (cut to \"%3\" without an ellipsis)").arg(where, whole, shown);
        else if (button->fontMetrics().horizontalAdvance(shown) > button->RowTextRoom())
            found << QStringLiteral("%1: \"%2\" (needs %3 px, has %4)")
                         .arg(where, whole)
                         .arg(button->fontMetrics().horizontalAdvance(shown))
                         .arg(button->RowTextRoom());
        return;
    }
    const QStringList lines = button->LabelLines();
    if (lines.size() > 1 && !text.contains(QLatin1Char(' ')))
        found << QStringLiteral("%1: \"%2\" (broken as %3)").arg(where, text, lines.join(QStringLiteral(" / ")));
    for (const QString& line : lines) {
        if (button->fontMetrics().horizontalAdvance(line) > button->width())
            found << QStringLiteral("%1: \"%2\" (line wider than its button)").arg(where, line);
    }
}

}  // namespace

QStringList RibbonCuts(CRibbonBar& ribbon, const QStringList& data)
{
    QStringList found;
    ribbon.window()->show();
    QApplication::processEvents();
    const QRect window = GlobalRect(*ribbon.window());
    CRibbonCategory* first = nullptr;
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c) {
        CRibbonCategory* category = ribbon.GetCategory(c);
        if (!category->IsTabVisible())
            continue;
        if (!first)
            first = category;
        ribbon.SetActiveCategory(category);
        QApplication::processEvents();
        // The widgets of the page's elements (the combo boxes and their lists).
        found << CutTexts(ribbon, data);
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            CRibbonPanel* panel = category->GetPanel(p);
            const QString at = category->GetName() + QLatin1Char('/') + panel->GetName();
            CRibbonPanelButton* folded = category->GetFoldedButton(p);
            if (folded) {
                // The panel is reached through its button, which opens it below it.
                if (!folded->isVisible() || !window.contains(GlobalRect(*folded)))
                    found << QStringLiteral("%1: \"%2\" (folded button outside the window)").arg(at, panel->GetName());
                const QString shown = folded->ShownText();
                if (shown != panel->GetName() && (!shown.endsWith(QChar(0x2026)) || folded->toolTip() != panel->GetName()))
                    found << QStringLiteral("%1: \"%2\" (folded button shows \"%3\")").arg(at, panel->GetName(), shown);
                folded->ShowPopup();
                QApplication::processEvents();
                QFrame* popup = folded->GetPopup();
                if (!popup || !popup->isVisible() || panel->window() != popup) {
                    found << QStringLiteral("%1: \"%2\" (the folded button opens no popup)").arg(at, panel->GetName());
                    continue;
                }
                found << CutTexts(*popup, data);
            } else if (!panel->isVisible()) {
                found << QStringLiteral("%1: \"%2\" (panel not shown)").arg(at, panel->GetName());
            }
            for (int e = 0; e < panel->GetCount(); ++e) {
                const CRibbonElement* element = panel->GetElement(e);
                ElementCuts(*element, QStringLiteral("%1/%2").arg(at).arg(element->GetID()), window, data, found);
            }
            if (folded) {
                folded->ClosePopup();
                QApplication::processEvents();
            }
        }
    }
    if (first)
        ribbon.SetActiveCategory(first);
    if (QMenu* menu = ribbon.GetApplicationMenu())
        found << CutMenuTexts(*menu, data);
    return found;
}

QStringList CutPaintedTexts(const QList<PaintedText>& texts)
{
    QStringList found;
    for (const PaintedText& painted : texts) {
        if (painted.text.trimmed().isEmpty())
            continue;
        const QString at = QStringLiteral("%1: \"%2\"").arg(painted.where, painted.text);
        if (painted.shown != painted.text && !painted.shown.endsWith(QChar(0x2026))) {
            found << at + QStringLiteral(" (cut to \"%1\" without an ellipsis)").arg(painted.shown);
            continue;
        }
        const QFontMetrics fm(painted.font);
        const QRect room = painted.textRect.intersected(painted.rect);
        const int needed = fm.horizontalAdvance(painted.shown);
        if (needed > room.width()) {
            found << at + QStringLiteral(" (needs %1 px, has %2)").arg(needed).arg(room.width());
            continue;
        }
        const int lineTop = painted.textRect.y() + (painted.textRect.height() - fm.height()) / 2;
        // The line as any name may fill it: a head that shows this one whole but would cut the
        // descenders of another (a name the operator gives it later, a font that reaches lower) is
        // cut too. Its ink at the top, its whole depth below the baseline at the bottom.
        const int inkPast = InkPast(fm, painted.shown, lineTop, room.top(), room.top() + room.height());
        const int belowPast = lineTop + fm.ascent() + fm.descent() - (room.top() + room.height());
        if (const int past = std::max(inkPast, belowPast); past > 0)
            found << at + QStringLiteral(" (ink needs %1 px more height, has %2)").arg(past).arg(room.height());
    }
    return found;
}

}  // namespace testsupport
