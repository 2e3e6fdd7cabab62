#pragma once
// What the IP decoder card properties dialog reaches outside itself: the card's split over its
// own channel, the slot's card type and the operator's input list (whose record keeps the split
// taken), and the decoder-card table with its exchanges over the cards' own channels. The program
// answers from the main frame (frame/sources/FrameIPCardPropContext.h); tests give a form of their
// own.
//
// User-interface thread only.

#include "app/DeviceRecords.h"

#include <memory>
#include <vector>

class CLocalPlatform;

class IIPCardPropContext {
public:
    virtual ~IIPCardPropContext() = default;

    // The card's split; 1 and *pictures when the card answered.
    virtual int GetIPCardMode(int card, int cardType, int* pictures) = 0;
    // Sets the card's split; nonzero when the card took it.
    virtual int SetIPCardMode(int card, int cardType, int pictures) = 0;
    // The card type of the slot's record; 0 without one.
    virtual int GetSlotCardType(int slot) const = 0;
    // The input list the operator works on (the platform device's in upper-platform mode); null
    // when there is none.
    virtual std::vector<tagSourceRecord>* Sources() = 0;
    // The decoder-card table and the exchanges over the cards' own channels.
    virtual CLocalPlatform& Platform() = 0;
};

// The form without a processor: no card answers, there is no input list, and the program's
// decoder-card table is the one.
class CIPCardPropContext : public IIPCardPropContext {
public:
    int GetIPCardMode(int, int, int*) override { return 0; }
    int SetIPCardMode(int, int, int) override { return 0; }
    int GetSlotCardType(int) const override { return 0; }
    std::vector<tagSourceRecord>* Sources() override { return nullptr; }
    CLocalPlatform& Platform() override;
};
