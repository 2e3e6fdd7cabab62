/*
 * Walks a widget tree or a menu and collects each text that holds a CJK character, with a
 * slash-separated path to its place. Each call builds one Collector: Widget reads the texts its
 * kind of widget shows and descends into the children, Menu follows sub-menus and Items follows
 * the rows of a model. They all hand their texts to Add, which drops those without CJK characters
 * and those in data. PlacedTexts turns the list into plain strings for the callers that want them.
 */
#include "support/VisibleText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

namespace testsupport {

namespace {

class Collector {
public:
    explicit Collector(const QStringList& data) : m_data(data) {}

    void Add(const QString& where, const QString& text)
    {
        if (!HasCjk(text) || m_data.contains(text) || m_data.contains(text.trimmed()))
            return;
        m_found.append({where, text});
    }

    void Menu(const QMenu* menu, const QString& where)
    {
        Add(where + QStringLiteral("/title"), menu->title());
        for (const QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue;
            const QString at = where + QStringLiteral("/") + action->objectName();
            Add(at, action->text());
            // QAction derives a tool tip from its text when none is set, so a tip that differs
            // only by the ampersand is skipped: text &打开 with tip 打开 is reported once.
            if (action->toolTip() != action->text() && action->toolTip() != StripMnemonic(action->text()))
                Add(at + QStringLiteral("/toolTip"), action->toolTip());
            if (const QMenu* sub = action->menu())
                Menu(sub, at);
        }
    }

    void Widget(const QWidget* widget, const QString& where)
    {
        if (widget->isWindow())
            Add(where + QStringLiteral("/windowTitle"), widget->windowTitle());
        Add(where + QStringLiteral("/toolTip"), widget->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            QString text = label->text();
            // Rich text is reduced to what the operator reads, so that Add can compare it with
            // data without the markup.
            if (Qt::mightBeRichText(text)) {
                QTextDocument document;
                document.setHtml(text);
                text = document.toPlainText();
            }
            Add(where, text);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            Add(where, button->text());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            Add(where, group->title());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                Add(where + QStringLiteral("[%1]").arg(i), combo->itemText(i));
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            Add(where + QStringLiteral("/placeholder"), edit->placeholderText());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                Add(where + QStringLiteral("[%1]").arg(i), tabs->tabText(i));
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
                   view && !qobject_cast<const QHeaderView*>(widget)) {
            // A header view is an item view too and shares its table's model; taken here, it would
            // report every item again.
            Model(view, where);
        }
        for (const QAction* action : widget->actions())
            Add(where + QStringLiteral("/action"), action->text());
        // The loop above has already reported the texts of a menu's own actions; Menu adds them
        // with named places, tool tips and sub-menus.
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            Menu(menu, where);
        for (const QObject* child : widget->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            // isHidden stays false for a child that only waits for its parent to be shown, so a
            // window can be walked before it appears, while the pages a stacked widget hides are
            // left out. Other windows are skipped apart from menus, and a menu counts only while
            // it is open.
            if (!w || w->isHidden() || (w->isWindow() && !qobject_cast<const QMenu*>(w)))
                continue;
            Widget(w, where + QStringLiteral("/") + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()));
        }
    }

    QList<ShownText> Found() const { return m_found; }

private:
    static QString StripMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

    void Model(const QAbstractItemView* view, const QString& where)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        for (int c = 0; c < model->columnCount(); ++c)
            Add(where + QStringLiteral("/header[%1]").arg(c), model->headerData(c, Qt::Horizontal).toString());
        Items(model, QModelIndex(), where);
    }

    void Items(const QAbstractItemModel* model, const QModelIndex& parent, const QString& where)
    {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            for (int c = 0; c < model->columnCount(parent); ++c) {
                const QModelIndex index = model->index(r, c, parent);
                // Child rows carry the row of each ancestor in front: row 0, column 1 below row 2
                // of tree is tree[2][0,1].
                Add(where + QStringLiteral("[%1,%2]").arg(r).arg(c), index.data(Qt::DisplayRole).toString());
                Add(where + QStringLiteral("[%1,%2]/toolTip").arg(r).arg(c), index.data(Qt::ToolTipRole).toString());
                // By Qt's convention children hang below column 0, so the other columns are not
                // asked.
                if (c == 0 && model->hasChildren(index))
                    Items(model, index, where + QStringLiteral("[%1]").arg(r));
            }
        }
    }

    const QStringList& m_data;
    QList<ShownText> m_found;
};

}  // namespace

bool HasCjk(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The test looks at single UTF-16 units, so a character beyond U+FFFF, stored as two
        // surrogates, matches no range. Punctuation counts as well: OK followed by the full-width
        // colon U+FF1A gives true.
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x3000 && u <= 0x303F) ||
            (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0xAC00 && u <= 0xD7AF) ||
            (u >= 0x3040 && u <= 0x30FF))
            return true;
    }
    return false;
}

QList<ShownText> ShownCjkTexts(const QWidget* root, const QStringList& data)
{
    Collector collector(data);
    // A null root gives an empty list. The root itself is read even when hidden, since Widget
    // tests only children for that.
    if (root)
        collector.Widget(root, root->objectName().isEmpty() ? QString::fromLatin1(root->metaObject()->className()) : root->objectName());
    return collector.Found();
}

QList<ShownText> ShownCjkMenuTexts(const QMenu* menu, const QStringList& data)
{
    Collector collector(data);
    if (menu)
        collector.Menu(menu, menu->objectName().isEmpty() ? QStringLiteral("menu") : menu->objectName());
    return collector.Found();
}

QStringList CjkTexts(const QWidget* root, const QStringList& data)
{
    return PlacedTexts(ShownCjkTexts(root, data));
}

QStringList CjkMenuTexts(const QMenu* menu, const QStringList& data)
{
    return PlacedTexts(ShownCjkMenuTexts(menu, data));
}

QStringList PlacedTexts(const QList<ShownText>& texts)
{
    QStringList placed;
    for (const ShownText& shown : texts)
        placed << shown.where + QStringLiteral(": ") + shown.text;
    return placed;
}

}  // namespace testsupport
