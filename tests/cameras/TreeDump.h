#pragma once
// Reading a camera tree in tests: the tree as text, and an item found by its text.

#include "controls/TreeOptionsCtrl.h"

#include <QString>
#include <QTreeWidget>

#include <functional>

namespace cameratreetext {

// The tree as indented lines "text data image".
inline QString Dump(const QTreeWidget& tree)
{
    QString out;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        out += QString(depth * 2, QLatin1Char(' ')) +
               QStringLiteral("%1 %2 %3\n")
                   .arg(item->text(0))
                   .arg(CTreeOptionsCtrl::GetItemData(item), 0, 16)
                   .arg(CTreeOptionsCtrl::GetItemImage(item));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return out;
}

// The first item anywhere in the tree whose text is `text`; null when there is none.
inline QTreeWidgetItem* ItemOf(const QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace cameratreetext
