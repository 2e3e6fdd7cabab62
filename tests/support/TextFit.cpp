#include "support/TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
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

namespace testsupport {

namespace {

// Room a text keeps between itself and a button's frame, each side.
constexpr int kButtonTextClearance = 2;
// What an item of a combo box's drop-down list keeps beside its text: the check column and the
// margins each side.
constexpr int kListItemMargins = 24;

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
        }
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

QStringList CutTexts(QWidget& root, const QStringList& data)
{
    // A pane is shown in the window that holds it.
    root.window()->show();
    root.show();
    QApplication::processEvents();
    FitCollector collector(data);
    collector.Widget(&root, FitCollector::Name(root));
    return collector.Found();
}

}  // namespace testsupport
