#pragma once
// Looking up a line of the output-channel grid by its id.

#include "wall/view/OutputChannelModel.h"

#include <algorithm>
#include <vector>

// The first line with that id, or null (const and non-const lists alike).
template <class Lines>
auto FindChannelLine(Lines& lines, int id) -> decltype(&lines.front())
{
    const auto it = std::find_if(lines.begin(), lines.end(), [id](const tagChannelLine& l) { return l.nId == id; });
    return it == lines.end() ? nullptr : &*it;
}
