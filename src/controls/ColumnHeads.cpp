/*
 * Widens narrow columns to their size hint, capping the requested count at the sections the header
 * really has.
 */
#include "controls/ColumnHeads.h"

#include <QHeaderView>

#include <algorithm>

void WidenColumnsToHeads(QHeaderView* header, int count)
{
    if (!header)
        return;
    const int sections = count < 0 ? header->count() : std::min(count, header->count());
    for (int i = 0; i < sections; ++i)
        header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
}
