#pragma once
// The option configured for each output channel on the output card pages (1 or 2), section
// [output_table] of InputCardMap.txt (see ChannelValueTable.h). An output without one reads as 2.

#include "app/ChannelValueTable.h"

class COutputTable : public CChannelValueTable {
public:
    COutputTable();

    // The program's table, created on the first call and never freed.
    static COutputTable& GetInstance();

    // Configured: *out = the value, 1. Else *out = 2, 0.
    int GetValue(int channel, int* out) const;
};
