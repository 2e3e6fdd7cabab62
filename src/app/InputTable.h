#pragma once
// The signal kind configured for each input channel (1, 2 or 3), section [input_table] of
// InputCardMap.txt (see ChannelValueTable.h). An input without one is of kind 1.

#include "app/ChannelValueTable.h"

class CInputTable : public CChannelValueTable {
public:
    CInputTable();

    // The program's table, created on the first call and never freed.
    static CInputTable& GetInstance();

    // *out = the channel's value, or 1 when it has none. Always 1.
    int GetValue(int channel, int* out) const;

    // The mode code the source tree sends for an input of card kind 4 or 17, from the channel's
    // configured signal kind; 0 for every other card kind.
    int GetModeCode(int channel, int kind) const;
    // The same for a configured kind (null: none configured).
    static int ModeCodeOf(const int* configured, int kind);
};
