#pragma once
// The program's context of the send and drop operations, and the cut-mode tables it reads.

#include "wall/commands/WallCommandContext.h"

#include <map>

// The cut-mode table of controller `index` (0..3): input channel -> its cut modes.
std::map<int, tagSourceModes>& FrameSourceModes(int index);
