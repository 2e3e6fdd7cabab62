#pragma once
// The calls on an analogue (VGA) input channel, each by the path the client works on: the
// network SDK with the platform login and processor when the upper platform is enabled, else
// the processor library on the connected device. True on success; out-values are written only
// then.

#include "devices/contrl/ContrlTypes.h"

namespace sources {

// Direct mode asks twice and takes the second answer: a card answers the first read after a
// change with what it sampled before.
bool ReadVgaChannel(int channel, tagVGAChannelConfig* config);
bool WriteVgaChannel(const tagVGAChannelConfig& config);
// Has the card go back to its own sampling (it takes a moment to settle before it is read).
bool ResetVgaChannel(int channel);
// The signal form: 0 VGA, 2 YPbPr.
bool ReadVgaMode(int channel, int* mode);
bool WriteVgaMode(int channel, int mode);

}  // namespace sources
