/*
 * Looks a channel's option up in the inherited table; out may be null when only the configured
 * answer matters.
 */
#include "app/OutputTable.h"

COutputTable::COutputTable() : CChannelValueTable(QStringLiteral("output_table")) {}

COutputTable& COutputTable::GetInstance()
{
    static COutputTable* table = new COutputTable;
    return *table;
}

int COutputTable::GetValue(int channel, int* out) const
{
    const int* value = Find(channel);
    if (out)
        *out = value ? *value : 2;
    return value ? 1 : 0;
}
