#pragma once
// The audio entries of a wall's IP decoder card windows: which audio slot each card's camera is
// heard in. The slots are numbered by the cards in the order their windows lie on the wall.

#include "wall/view/WallWindow.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CAudioNameLists;

namespace cardaudio {

// Whether the platform's current processor lists the card with a card type that has an address
// of its own (11 or 14).
using CardListed = std::function<bool(int card)>;

// Card -> slot 1, 2, ... for the cards of the windows of kind 11 or 14, in list order, each card
// once.
std::map<int, int> BuildSlots(const std::vector<tagWallWindow>& windows, const CardListed& listed);

// The camera name becomes the audio entry of the card's windows: slot 1 with a single channel,
// else the card's slot. Nothing without a window of kind 11 or 14 showing the card. The slot
// set, or 0 when none was.
int AddCardAudio(CAudioNameLists& lists, int sdkHandle, const std::string& processorId, int panel,
                 const std::vector<tagWallWindow>& windows, int card, const std::string& name, bool singleChannel,
                 const CardListed& listed);

// The audio name of the camera on picture 0 of the card, as the upper platform's device tree
// holds it for the processor at that position: false when the card shows no known camera.
bool AudioNameOfCard(int processor, int card, std::string* name);

// The card's camera heard first (top) or last, or alone in slot 1 with a single channel.
// The list's result.
int UpdateOrder(CAudioNameLists& lists, int sdkHandle, const std::string& processorId, int panel,
                const std::string& name, bool singleChannel, bool top);

// The slot of the card shown by the last window of that number; 0 when there is no such window
// or its card has no slot.
int SlotOfWindow(const std::vector<tagWallWindow>& windows, int windowNumber, const CardListed& listed);

}  // namespace cardaudio
