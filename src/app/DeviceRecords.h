#pragma once
// What the main frame keeps of the connected processor: its input slot cards and the windows
// it reports per screen group.

#include "devices/contrl/ContrlTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Input cards of this type are never placed on the wall.
constexpr int kNeverPlacedCardType = 13;

// One input slot card as the processor reports it.
struct tagSourceRecord {
    int nSlotId = 0;            // slot number, 1-based
    char szName[16] = {};       // narrow (ANSI), at most 15 characters and a terminator
    int nCardType = 0;          // 9 quad card, 11 and 14 cards with their own address, 13 never placed
    int nValid = 0;             // the card's state value
    uint8_t bySubChannelMask = 0;  // bits 0..3: the card's channels
    int nPictureCount = 1;      // pictures of an IP decoder card; 1 when read

    // The record of one item of the processor's slot-card list.
    static tagSourceRecord FromSlotCard(const tagINPUTSOURCE& card)
    {
        tagSourceRecord record;
        record.nSlotId = card.nSlotId;
        // The item's name need not be terminated: take at most 15 bytes.
        const void* end = std::memchr(card.szName, '\0', sizeof(card.szName) - 1);
        const size_t length = end ? static_cast<const char*>(end) - card.szName : sizeof(card.szName) - 1;
        std::memcpy(record.szName, card.szName, length);
        record.nCardType = card.nCardType;
        record.nValid = card.nValid;
        record.bySubChannelMask = card.bySubChannelMask;
        return record;
    }
};

// One window as the processor reports it; 40 ints.
struct tagDeviceWindow {
    int nCellLeft = 0;          // the output cell (mixed matrix only)
    int nCellRight = 0;
    int nCellTop = 0;
    int nCellBottom = 0;
    int nCardType = 0;          // of the source card
    int nWindowId = 0;
    int nSourceCard = 0;
    int nCardChannel = 0;       // 0 until relinked to a channel of the card
    int nSourceChannel = 0;
    int nRegionX = 0;           // the source region
    int nRegionWidth = 0;
    int nRegionY = 0;
    int nRegionHeight = 0;
    int nLeft = 0;              // the window in wall pixels
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
    int nReserved[23] = {};
};
static_assert(sizeof(tagDeviceWindow) == 40 * sizeof(int));
// The entry of a window rebuilt from a scene keeps the window's lock flag in its last int.
constexpr int kDeviceWindowLock = 22;  // index into nReserved

// What the processor answered for one screen group: each part only when its read succeeded.
struct tagGroupState {
    int nGroup = 0;
    bool bEnableRead = false;
    int nEnable = 0;
    bool bModeRead = false;
    tagSCREEN_COMB_MODE mode;
    bool bResolutionRead = false;
    tagSCREEN_RESOLUTIONEX resolution;
    long lResolutionMode = 0;
    bool bWindowsRead = false;
    std::vector<tagWINDOWITEM> windows;
};
