// The wall view's card-audio entries: the logic is cardaudio's; this hands it the view's windows,
// the platform's card list and the audio mode. Every entry is kept only with automatic audio.
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "matrix/audio/AudioNameLists.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/editing/CardAudio.h"
#include "wall/view/ExampleView.h"

namespace {

// The panel test also protects the callers that index m_wall.windows with the same number.
bool AutomaticAudio(int panel)
{
    return theApp.m_bAutoAudio && CWallPanels::IsPanel(panel);
}

bool SingleChannel()
{
    return theApp.m_bSingleAudioChannel == 1;
}

// Whether the platform's current processor lists the slot as a decoder card.
cardaudio::CardListed DecoderCardsListed()
{
    // The device index is fixed when the predicate is made, while the card list is read at each
    // call.
    const int device = theApp.GetClientDeviceIndex();
    return [device](int slot) {
        // Without a valid device no card counts as listed, so the numbering comes out empty.
        if (device < 0 || device >= CBCGPTessalyApp::kClientSdkSlots)
            return false;
        for (const ClientSDK::_card_info_& c : theApp.m_arrCardLists[device])
            if (c.nCardId == slot && (c.nCardType == 11 || c.nCardType == 14))
                return true;
        return false;
    };
}

}  // namespace

void CExampleView::UpdateCardAudioOrder(int group, int channel, int flag)
{
    // The group serves as the panel number here, both in this test and in the audio lists.
    if (!AutomaticAudio(group) || !wallcmd::PlatformMode())
        return;
    std::string name;
    if (!cardaudio::AudioNameOfCard(theApp.GetClientDeviceIndex(), channel, &name))
        return;
    cardaudio::UpdateOrder(CAudioNameLists::GetInstance(), g_nClientSdkHandle, theApp.g_strControlIID, group, name,
                           SingleChannel(), flag != 0);
}

void CExampleView::AddCardAudio(int panel, int card, const std::string& name)
{
    if (!AutomaticAudio(panel))
        return;
    cardaudio::AddCardAudio(CAudioNameLists::GetInstance(), g_nClientSdkHandle, theApp.g_strControlIID, panel,
                            m_wall.windows[panel], card, name, SingleChannel(), DecoderCardsListed());
}

void CExampleView::RemoveCardAudio(int panel, int windowNumber)
{
    int slot = 0;
    // The slot is derived from the windows still in the panel's list, so this has to run before
    // the window is taken out; afterwards the lookup finds nothing and the entry stays.
    if (AutomaticAudio(panel) && FindCardAudioSlot(panel, windowNumber, &slot))
        CAudioNameLists::GetInstance().RemoveSlot(g_nClientSdkHandle, theApp.g_strControlIID, panel, slot);
}

void CExampleView::RemoveCardAudioByName(int panel, const std::string& name)
{
    if (!AutomaticAudio(panel))
        return;
    CAudioNameLists& lists = CAudioNameLists::GetInstance();
    // Looked up in the audio lists themselves, so this works even when no window shows the card
    // any more.
    const int slot = lists.FindSlotByName(panel, name);
    if (slot > 0)
        lists.RemoveSlot(g_nClientSdkHandle, theApp.g_strControlIID, panel, slot);
}

// Returns 1 when a slot was found, else 0 with *slot left as it was; a null slot only asks whether
// there is one. Automatic audio is not tested here, so callers that depend on it check first.
int CExampleView::FindCardAudioSlot(int panel, int windowNumber, int* slot)
{
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const int found = cardaudio::SlotOfWindow(m_wall.windows[panel], windowNumber, DecoderCardsListed());
    if (found < 1)
        return 0;
    if (slot)
        *slot = found;
    return 1;
}

int CExampleView::BuildCardAudioSlots(int panel, std::map<int, int>& numbers)
{
    // Cleared before the panel test, so a bad panel number gives an empty map and 0, not the
    // caller's old entries.
    numbers.clear();
    if (CWallPanels::IsPanel(panel))
        numbers = cardaudio::BuildSlots(m_wall.windows[panel], DecoderCardsListed());
    return numbers.empty() ? 0 : 1;
}
