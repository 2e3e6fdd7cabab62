#pragma once
// The inputs of a processor of the upper platform: no call of the platform lists them, so they are
// the cards of the snapshot's card list of that processor, named as the platform names the cards.

#include "app/DeviceRecords.h"

#include <QString>

#include <vector>

// The input records of the cards the snapshot holds for the processor at that position (none for
// a position outside the snapshot), as the frame's source lists keep them.
std::vector<tagSourceRecord> GetClientSourceRecords(int nDevice);
// The platform's name of card nCard of the current processor; 0 when the snapshot does not list
// that card.
int GetClientCardName(int nCard, QString* pName);
