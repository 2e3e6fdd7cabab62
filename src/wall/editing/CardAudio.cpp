/*
 * Numbers the decoder cards shown by a list of windows and uses those numbers as slots when camera
 * names go into the audio lists. The numbering is worked out afresh from the window list on each
 * call and is not stored here. A card's slot therefore holds only while the order of the windows
 * and the set of listed cards stay the same. With a single channel the numbering is bypassed and
 * slot 1 is used.
 */
#include "wall/editing/CardAudio.h"

#include "app/CameraTreeIndex.h"
#include "matrix/audio/AudioNameLists.h"

#include <algorithm>

namespace {

bool HasOwnAddress(int kind)
{
    return kind == 11 || kind == 14;
}

}  // namespace

namespace cardaudio {

std::map<int, int> BuildSlots(const std::vector<tagWallWindow>& windows, const CardListed& listed)
{
    std::map<int, int> numbers;
    for (const tagWallWindow& w : windows) {
        // The size is read before the insert, so numbers run from 1 without gaps: sources 7, 3, 7
        // give 7 -> 1 and 3 -> 2. An unlisted card uses up no number.
        if (HasOwnAddress(w.nKind) && !numbers.count(w.nSource) && listed(w.nSource))
            numbers.emplace(w.nSource, static_cast<int>(numbers.size()) + 1);
    }
    return numbers;
}

int AddCardAudio(CAudioNameLists& lists, int sdkHandle, const std::string& processorId, int panel,
                 const std::vector<tagWallWindow>& windows, int card, const std::string& name, bool singleChannel,
                 const CardListed& listed)
{
    const bool shown = std::any_of(windows.begin(), windows.end(), [&](const tagWallWindow& w) {
        return HasOwnAddress(w.nKind) && w.nSource == card;
    });
    if (!shown)
        return 0;
    int slot = 1;
    if (!singleChannel) {
        const std::map<int, int> numbers = BuildSlots(windows, listed);
        const auto it = numbers.find(card);
        // A card with a window but not listed has no number; its 0 fails the range test below.
        slot = it == numbers.end() ? 0 : it->second;
    }
    // The wall has eight audio slots; a ninth card is not heard.
    if (slot < 1 || slot > CAudioNameLists::kSlots || !lists.SetName(sdkHandle, processorId, panel, slot, name))
        return 0;
    return slot;
}

bool AudioNameOfCard(int processor, int card, std::string* name)
{
    // Channel to camera number, to name, to tree leaf: a miss at any step leaves *name untouched.
    const CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    int camera = 0;
    std::string cameraName;
    tagCameraNodeInfo node;
    if (!index->GetChannelCamera(processor, card, 0, &camera) || !index->GetNameById(camera, &cameraName)
        || !index->FindLeafByName(cameraName, &node))
        return false;
    *name = node.strKey;
    return true;
}

int UpdateOrder(CAudioNameLists& lists, int sdkHandle, const std::string& processorId, int panel,
                const std::string& name, bool singleChannel, bool top)
{
    if (singleChannel)
        return lists.SetName(sdkHandle, processorId, panel, 1, name);
    return top ? lists.MoveToFront(sdkHandle, processorId, panel, name)
               : lists.MoveToBack(sdkHandle, processorId, panel, name);
}

int SlotOfWindow(const std::vector<tagWallWindow>& windows, int windowNumber, const CardListed& listed)
{
    // Searched from the back, so the last of several windows sharing a number decides.
    const auto window = std::find_if(windows.rbegin(), windows.rend(),
                                     [&](const tagWallWindow& w) { return w.nPos == windowNumber; });
    if (window == windows.rend())
        return 0;
    const std::map<int, int> numbers = BuildSlots(windows, listed);
    const auto it = numbers.find(window->nSource);
    return it == numbers.end() ? 0 : it->second;
}

}  // namespace cardaudio
