/*
 * Keeps one record and one valid flag for each slot of a single shared table. The flag and the
 * record are set separately, and a record can be read back only while its slot's flag is nonzero.
 */
#include "app/PreviewCardTable.h"

#include "app/FixedText.h"

#include <QStringList>

CPreviewCardTable::CPreviewCardTable()
{
    SetDefaults();
}

CPreviewCardTable& CPreviewCardTable::GetInstance()
{
    // Made on first use, so it is ready whenever it is first asked, even during start-up.
    static CPreviewCardTable table;
    return table;
}

void CPreviewCardTable::SetDefaults()
{
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = m_slots[i];
        slot.nValid = 0;
        slot.info.nReserved = 0;
        SetFixedText(slot.info.szIP, QStringLiteral("0.0.0.0"));
        slot.info.nPort = 8000;
        // The slot's number plus one as two hex digits: slot 1 gives "02", which the next line
        // joins six times with colons.
        const QString pair = QStringLiteral("%1").arg(i + 1, 2, 16, QLatin1Char('0'));
        SetFixedText(slot.info.szMac, QStringList(6, pair).join(QLatin1Char(':')));
        slot.info.nFlag = 1;
    }
}

int CPreviewCardTable::IsValid(int slot) const
{
    return IsSlot(slot) ? m_slots[slot].nValid : 0;
}

void CPreviewCardTable::SetValid(int slot, int flag)
{
    if (IsSlot(slot))
        m_slots[slot].nValid = flag;
}

void CPreviewCardTable::SetCard(int slot, tagPreviewCardInfo info)
{
    if (IsSlot(slot))
        m_slots[slot].info = info;
}

int CPreviewCardTable::GetCard(int slot, tagPreviewCardInfo* out) const
{
    // A record stored by SetCard stays hidden here until SetValid has flagged its slot.
    if (!IsSlot(slot) || !m_slots[slot].nValid)
        return 0;
    // With a null out the call just tells whether the slot is valid.
    if (out)
        *out = m_slots[slot].info;
    return 1;
}
