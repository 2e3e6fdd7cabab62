/*
 * Turns the snapshot's card lists into source records and card names. Both functions check the
 * processor's position before indexing the lists, so a bad one gives an empty result.
 */
#include "app/PlatformSources.h"

#include "app/Helpers.h"
#include "app/TessalyApp.h"

std::vector<tagSourceRecord> GetClientSourceRecords(int nDevice)
{
    std::vector<tagSourceRecord> records;
    if (nDevice < 0 || nDevice >= CBCGPTessalyApp::kClientSdkSlots)
        return records;
    for (const ClientSDK::_card_info_& card : theApp.m_arrCardLists[nDevice]) {
        tagSourceRecord record;
        record.nSlotId = card.nCardId;
        // The record keeps 15 bytes of the name; the whole name stays in the snapshot.
        card.strName.copy(record.szName, sizeof(record.szName) - 1);
        record.nCardType = card.nCardType;
        record.nValid = card.nValid;
        // The record has room for the low 8 bits of the mask: 0x103 is kept as 0x03.
        record.bySubChannelMask = static_cast<uint8_t>(card.nMask);
        // A card that reports no pictures, or a negative count, still counts as one.
        record.nPictureCount = card.nPictureCount > 0 ? card.nPictureCount : 1;
        records.push_back(record);
    }
    return records;
}

int GetClientCardName(int nCard, QString* pName)
{
    const int device = theApp.GetClientDeviceIndex();
    if (device < 0 || device >= CBCGPTessalyApp::kClientSdkSlots || !pName)
        return 0;
    // The first card with that id wins, and *pName is written only on a match.
    for (const ClientSDK::_card_info_& card : theApp.m_arrCardLists[device]) {
        if (card.nCardId == nCard) {
            *pName = AnsiToWide(card.strName.c_str());
            return 1;
        }
    }
    return 0;
}
