// The frame's services around the input cards with several pictures: quad-card quadrants, the
// decoder cards' regions, split and URLs, the cameras their pictures show, and the preview
// encoders. The logic lives in CIPDecoderCards; these members hand it the frame's tables.
#include "frame/MainFrame.h"

#include "app/CameraTreeIndex.h"
#include "app/ConfigFileRecords.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/MixMatrixStore.h"
#include "app/PreviewCardTable.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderSlotCamera.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/LocalPlatform.h"
#include "devices/clientsdk/ClientSDK.h"

#include <algorithm>

// The height comes before the width here, while ipcard::SetQuadrants takes the width first, so the
// two swap places in the call. A card missing from input table 0 is skipped, and the find adds no
// entry for it.
void CMainFrame::SetQuadrantRects(int nCard, int nHeight, int nWidth)
{
    const auto entry = m_mapInputCards[0].find(nCard);
    if (entry != m_mapInputCards[0].end())
        ipcard::SetQuadrants(entry->second, nWidth, nHeight);
}

// Reads the regions into a local vector on the calling thread, then moves them into the platform
// on the user-interface thread. When the read fails, the regions held there stay as they were; the
// result is 1 either way, so callers can't tell the two apart.
int CMainFrame::ReadIPCardPictureRegions(int nCard, int nPictures)
{
    std::vector<tagPictureRegion> regions;
    if (CIPDecoderCards::ReadPictureRegions(nCard, nPictures, &regions))
        RunOnUi([&] { CLocalPlatform::GetInstance()->SetRegions(nCard, std::move(regions)); });
    return 1;
}

// Works in three steps: copy the device's sources on the user-interface thread, query the URLs
// against that copy, then merge the picture counts back. The live list is thus not held during the
// client SDK calls.
int CMainFrame::QueryPlatformCardUrls(int nDevice, bool bOnePicture)
{
    if (nDevice < 0 || nDevice >= static_cast<int>(std::size(m_vecSources)))
        return 1;
    const std::string processor = theApp.g_strControlIID;
    std::vector<tagSourceRecord> sources;
    // Without a copy there is nothing to query, so a lambda that could not be run ends the method
    // here.
    if (!RunOnUi([&] { sources = m_vecSources[nDevice]; }))
        return 1;
    CIPDecoderCards::QueryPlatformUrls(sources, bOnePicture, *CLocalPlatform::GetInstance(),
                                       [&](int card, int picture, std::string* url) {
                                           return ClientSDK::client_get_cardurl(g_nClientSdkHandle, processor, card,
                                                                                picture, *url);
                                       });
    // Only the decoder cards' picture counts changed.
    RunOnUi([&] {
        // Records are matched by slot, not by position, as the live list may change during the
        // query. If slots 1, 2, 3 have become 1, 3, position 1 would give slot 3 the count of slot
        // 2.
        for (tagSourceRecord& source : m_vecSources[nDevice]) {
            const auto read = std::find_if(sources.begin(), sources.end(),
                                           [&](const tagSourceRecord& s) { return s.nSlotId == source.nSlotId; });
            if (read != sources.end() && source.nCardType == CIPDecoderCards::kDecoderCardType)
                source.nPictureCount = read->nPictureCount;
        }
    });
    return 1;
}

void CMainFrame::SetChannelCamera(int nKey, int nCamera)
{
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    RecordChannelCamera(nKey, nCamera, login.nEnable == 1, theApp.GetClientDeviceIndex(), login.n3PartyPlatformEnable,
                        login.n3PartyPlatformKind, *CLocalPlatform::GetInstance());
}

int CMainFrame::SetIPCardMode(int nCard, int nCardType, int nPictures)
{
    return CIPDecoderCards::SetMode(*CLocalPlatform::GetInstance(), nCard, nCardType, nPictures);
}

// The mode is passed on as the number of pictures.
void CMainFrame::RefreshIPCardConfig(int nSlot, int nMode)
{
    // The card's picture size read again gives the regions of its new split.
    ReadIPCardPictureRegions(nSlot, nMode);
}

int CMainFrame::GetIPCardMode(int nCard, int nCardType, int* pPictures)
{
    return CIPDecoderCards::GetMode(*CLocalPlatform::GetInstance(), nCard, nCardType, pPictures);
}

// Gives 0 both when no source list applies and when the slot has no record in it.
int CMainFrame::GetSlotCardType(int nSlot) const
{
    const int list = SourceListIndex();
    if (list < 0)
        return 0;
    for (const tagSourceRecord& source : m_vecSources[list]) {
        if (source.nSlotId == nSlot)
            return source.nCardType;
    }
    return 0;
}

int CMainFrame::IsIPDecoderSlot(int nSlot) const
{
    return GetSlotCardType(nSlot) == CIPDecoderCards::kDecoderCardType ? 1 : 0;
}

// Goes from the output to its record in the mix matrix store, then from that record's physical
// number to the card in source list 0. A processor type other than 5, or an output without a
// record, gives 0 and leaves pRecord and pCamera untouched.
int CMainFrame::GetMixOutputCard(int nOutput, tagSourceRecord* pRecord, tagCameraInfo* pCamera) const
{
    if (g_nProcessorType != 5)
        return 0;
    tagMixOutput output;
    if (!CMixMatrixStore::GetInstance().FindOutputRecord2(CDeviceList::GetInstance().GetCurrentIndex(), nOutput,
                                                          &output))
        return 0;
    return CIPDecoderCards::MixSignalCard(output.nPhysical, m_vecSources[0], *CLocalPlatform::GetInstance(), pRecord,
                                          pCamera);
}

// With the platform login enabled, it returns 0 before the preview card table is reached.
int CMainFrame::ReadEncoderList()
{
    if (theApp.g_PlatformLogin.nEnable == 1)
        return 0;
    return CIPDecoderCards::ReadEncoders(m_mapOutputCards, CPreviewCardTable::GetInstance());
}
