/*
 * Checks a wall's grid, zeroes unusable monitor banks in place in the record, and turns a size and
 * refresh rate into a timing id or a label; the functions keep no state of their own.
 */
#include "settings/WallOutputValues.h"

#include "app/ResolutionFileManger.h"

bool WallGridFits(int rows, int cols)
{
    // The product is reached only once both ranges hold, so it stays small; 20 rows by 8 columns
    // pass both ranges but are refused at 160 screens.
    return cols >= 1 && cols <= kMaxWallCols && rows >= 1 && rows <= kMaxWallRows && rows * cols <= kMaxWallScreens;
}

void ClearOversizedBanks(tagPanelConfig& record)
{
    for (int bank = 0; bank < 2; ++bank) {
        int* values = &record.nBank[2 * bank];
        if (values[0] >= 10 || values[1] >= 10)
            values[0] = values[1] = 0;
    }
}

void SetBankFlags(tagPanelConfig& record)
{
    int* flags[2] = {&record.bBank1, &record.bBank2};
    for (int bank = 0; bank < 2; ++bank) {
        int* values = &record.nBank[2 * bank];
        *flags[bank] = values[0] != 0 && values[1] != 0 ? 1 : 0;
        // One zero voids its partner: 3 and 0 become 0 and 0.
        if (!*flags[bank])
            values[0] = values[1] = 0;
    }
}

int FindWallTimingId(int type, int width, int height, int refresh)
{
    const CResolutionFileManger* tables = CResolutionFileManger::GetInst();
    int sized = -1;
    tagRESOLUTION_TIMING entry;
    for (int n = 0; tables->GetResolutionItemAt(type, n, &entry); ++n) {
        if (entry.nDeLength != width || entry.nDeHeight != height)
            continue;
        if (entry.nRefreshRate == refresh)
            return entry.nId;
        // Overwritten at each entry of the size, so the last one stays if no rate matches.
        sized = entry.nId;
    }
    return sized >= 0 ? sized : 0;
}

QString TimingLabel(const tagRESOLUTION_TIMING& entry, bool bInterlaced, QChar separator)
{
    return QStringLiteral("%1%2%3%4@%5")
        .arg(entry.nDeLength)
        .arg(separator)
        .arg(entry.nDeHeight)
        .arg(bInterlaced ? QLatin1Char('I') : QLatin1Char('P'))
        .arg(entry.nRefreshRate);
}
