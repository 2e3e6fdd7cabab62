#pragma once
// The program's context of the send and drop operations, and the cut-mode tables it reads.

#include "app/ConfigFileRecords.h"
#include "wall/commands/WallCommandContext.h"

#include <map>

// The cut-mode table of controller `index` (0..3): input channel -> its cut modes. The program's
// context brings an input's modes in from the frame's regions each time it is asked for them.
std::map<int, tagSourceModes>& FrameSourceModes(int index);

// The table's entry of the channel takes the modes of the frame's regions of that channel, keeping
// its chosen mode; a channel the regions do not hold leaves the table.
void SyncSourceModes(const std::map<int, tagSourceRegions>& regions, int channel,
                     std::map<int, tagSourceModes>& table);
