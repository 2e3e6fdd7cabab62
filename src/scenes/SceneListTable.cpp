/*
 * Gives a table widget its columns and its read-only, single-row selection behaviour. The titles
 * are translated in the context "SceneListTable", so callers must mark theirs with that same
 * context.
 */
#include "scenes/SceneListTable.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>

void SetUpSceneTable(QTableWidget* list, std::span<const char* const> titles, std::span<const int> widths)
{
    const int count = static_cast<int>(titles.size());
    list->setColumnCount(count);
    for (int c = 0; c < count; ++c) {
        list->setHorizontalHeaderItem(c, new QTableWidgetItem(QCoreApplication::translate("SceneListTable", titles[c])));
        // There may be fewer widths than titles; the remaining columns keep their default width.
        if (c < static_cast<int>(widths.size()))
            list->setColumnWidth(c, widths[c]);
    }
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}
