#pragma once
// The network records of the processor's two preview encoder cards (slots 0 and 1), filled
// after a connect and read by the preview strips and their settings dialog. Exists before
// start-up, at its defaults. User-interface thread.

#include <QString>

// One card's record; the texts are wide, zero-terminated (app/FixedText.h).
struct tagPreviewCardInfo {
    int nReserved = 0;
    char16_t szIP[32] = {};
    int nPort = 0;
    char16_t szMac[32] = {};
    char16_t szGateway[32] = {};
    char16_t szMask[32] = {};
    int nFlag = 0;
};
static_assert(sizeof(tagPreviewCardInfo) == 268);

class CPreviewCardTable {
public:
    static constexpr int kSlotCount = 2;

    // Every slot at its defaults.
    CPreviewCardTable();
    CPreviewCardTable(const CPreviewCardTable&) = delete;
    CPreviewCardTable& operator=(const CPreviewCardTable&) = delete;

    static CPreviewCardTable& GetInstance();

    // Both slots invalid, IP "0.0.0.0", port 8000, MAC "01:01:01:01:01:01" for slot 0 and
    // "02:02:02:02:02:02" for slot 1, last field 1; gateway and mask keep what they hold.
    void SetDefaults();

    // Slots other than 0 and 1 hold nothing: they read as invalid and take nothing.
    int IsValid(int slot) const;
    void SetValid(int slot, int flag);
    // Stores the record; the valid flag stays as it is.
    void SetCard(int slot, tagPreviewCardInfo info);
    // A valid slot: *out = its record, 1. Else 0 and *out untouched.
    int GetCard(int slot, tagPreviewCardInfo* out) const;

private:
    static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

    struct Slot {
        int nValid = 0;
        tagPreviewCardInfo info;
    };
    Slot m_slots[kSlotCount];
};
