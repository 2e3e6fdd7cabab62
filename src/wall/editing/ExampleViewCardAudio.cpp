// The wall view's card-audio entries: the logic is cardaudio's; this hands it the view's windows
// and the platform's card list.
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "matrix/audio/AudioNameLists.h"
#include "wall/editing/CardAudio.h"
#include "wall/view/ExampleView.h"

void CExampleView::AddCardAudio(int panel, int card, const std::string& name)
{
    if (!theApp.m_bAutoAudio || panel < 0 || panel > 3)
        return;
    const int device = theApp.GetClientDeviceIndex();
    const cardaudio::CardListed listed = [device](int slot) {
        if (device < 0 || device >= CBCGPTessalyApp::kClientSdkSlots)
            return false;
        for (const ClientSDK::_card_info_& c : theApp.m_arrCardLists[device])
            if (c.nCardId == slot && (c.nCardType == 11 || c.nCardType == 14))
                return true;
        return false;
    };
    cardaudio::AddCardAudio(CAudioNameLists::GetInstance(), g_nClientSdkHandle, theApp.g_strControlIID, panel,
                            m_wall.windows[panel], card, name, theApp.m_bSingleAudioChannel == 1, listed);
}
