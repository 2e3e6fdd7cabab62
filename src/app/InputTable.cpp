#include "app/InputTable.h"

CInputTable::CInputTable() : CChannelValueTable(QStringLiteral("input_table")) {}

CInputTable& CInputTable::GetInstance()
{
    static CInputTable* table = new CInputTable;
    return *table;
}

int CInputTable::GetValue(int channel, int* out) const
{
    const int* value = Find(channel);
    if (out)
        *out = value ? *value : 1;
    return 1;
}

int CInputTable::GetModeCode(int channel, int kind) const
{
    return ModeCodeOf(Find(channel), kind);
}

int CInputTable::ModeCodeOf(const int* value, int kind)
{
    if (kind != 4 && kind != 17)
        return 0;
    // An input without a configured kind takes kind 4's first code on both cards, although
    // GetValue reports it as kind 1: the cards have always been driven that way.
    if (!value)
        return 32;
    switch (*value) {
    case 1:
        return kind == 4 ? 32 : 52;
    case 2:
        return 12;
    case 3:
        return 131;
    default:
        return 127;
    }
}
