// Steps of the connect sequence that read further device state. The reads run on the calling
// thread (the connect worker, or the user-interface thread on a reload); what they change in the
// frame's tables is taken in on the user-interface thread.
#include "frame/MainFrame.h"

#include "app/CameraTreeIndex.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/LocalPlatform.h"
#include "devices/contrl/Contrl.h"

namespace {

constexpr int kQuadCardType = 9;

}  // namespace

// The picture sizes of the quad cards and the regions of their four channels.
void CMainFrame::ReadQuadCardRegions()
{
    std::vector<tagSourceRecord> sources;
    if (RunOnUi([&] { sources = m_vecSources[0]; }))
        ReadQuadCardRegions(&sources);
}

void CMainFrame::ReadQuadCardRegions(std::vector<tagSourceRecord>* pSources)
{
    std::vector<std::tuple<int, int, int>> sizes;
    for (const tagSourceRecord& source : *pSources) {
        int w = 0, h = 0;
        if (source.nCardType == kQuadCardType && CIPDecoderCards::ReadPictureSize(source.nSlotId, &w, &h))
            sizes.emplace_back(source.nSlotId, w, h);
    }
    RunOnUi([&] {
        for (const auto& [card, w, h] : sizes)
            SetQuadrantRects(card, h, w);
        *pSources = m_vecSources[0];
    });
}

// The addresses of the IP decoder cards into the local platform's card table.
void CMainFrame::ReadIPCardAddresses()
{
    std::vector<tagSourceRecord> sources;
    if (RunOnUi([&] { sources = m_vecSources[0]; }))
        ReadIPCardAddresses(sources);
}

void CMainFrame::ReadIPCardAddresses(const std::vector<tagSourceRecord>& sources)
{
    const int count = static_cast<int>(std::count_if(sources.begin(), sources.end(), [](const tagSourceRecord& s) {
        return s.nCardType == CIPDecoderCards::kDecoderCardType;
    }));
    ShowConnectProgress(0, std::max(count, 1));
    int done = 0;
    for (const tagSourceRecord& source : sources) {
        if (source.nCardType != CIPDecoderCards::kDecoderCardType)
            continue;
        std::string ip;
        if (CIPDecoderCards::ReadCardAddress(source.nSlotId, &ip)) {
            tagIpDecoderCard record;
            const QString text = QString::fromStdString(ip);
            text.toWCharArray(record.szCardIp);
            CLocalPlatform::GetInstance()->SetCard(source.nSlotId, record);
        }
        ShowConnectProgress(++done);
    }
    ShowConnectProgress(0);
}

// The stream URLs of the decoder cards' pictures, every card asked at once.
void CMainFrame::RefreshIPCardUrls()
{
    std::vector<tagSourceRecord> sources;
    if (!RunOnUi([&] { sources = m_vecSources[0]; }))
        return;
    CLocalPlatform* platform = CLocalPlatform::GetInstance();
    const auto answers = CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(sources, *platform));
    RunOnUi([&] { CIPDecoderCards::TakeUrlAnswers(answers, m_vecSources[0], *platform); });
}

void CMainFrame::MapIPCardUrlsToCameras()
{
    CCameraTreeIndex::GetInstance()->ClearChannelMap(theApp.GetClientDeviceIndex());
    RunOnUi([&] { CIPDecoderCards::MapUrlsToCameras(*CLocalPlatform::GetInstance(), m_vecSources[0]); });
}

// The connect's card steps after the quad cards: addresses, stream URLs, the cameras they show,
// picture regions.
void CMainFrame::ReadIPCards(std::vector<tagSourceRecord>* pSources)
{
    ReadIPCardAddresses(*pSources);
    CLocalPlatform* platform = CLocalPlatform::GetInstance();
    const auto answers = CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(*pSources, *platform));
    if (!RunOnUi([&] {
            CIPDecoderCards::TakeUrlAnswers(answers, m_vecSources[0], *platform);
            CCameraTreeIndex::GetInstance()->ClearChannelMap(theApp.GetClientDeviceIndex());
            CIPDecoderCards::MapUrlsToCameras(*platform, m_vecSources[0]);
            *pSources = m_vecSources[0];
        }))
        return;
    ReadAllIPCardPictureRegions(*pSources);
}

// The picture regions of every decoder card, the region map emptied first.
void CMainFrame::ReadAllIPCardPictureRegions()
{
    std::vector<tagSourceRecord> sources;
    if (RunOnUi([&] { sources = m_vecSources[0]; }))
        ReadAllIPCardPictureRegions(sources);
}

void CMainFrame::ReadAllIPCardPictureRegions(const std::vector<tagSourceRecord>& sources)
{
    std::vector<std::pair<int, std::vector<tagPictureRegion>>> cards;
    for (const tagSourceRecord& source : sources) {
        std::vector<tagPictureRegion> regions;
        if (source.nCardType == CIPDecoderCards::kDecoderCardType &&
            CIPDecoderCards::ReadPictureRegions(source.nSlotId, source.nPictureCount, &regions))
            cards.emplace_back(source.nSlotId, std::move(regions));
    }
    RunOnUi([&] {
        CLocalPlatform* platform = CLocalPlatform::GetInstance();
        platform->ClearRegions();
        for (auto& [card, regions] : cards)
            platform->SetRegions(card, std::move(regions));
    });
}

// The text-overlay history files of the inputs: the processor sends each input's file, a quad
// card's once for each of its four pictures.
void CMainFrame::ReadFontOverlayHistory()
{
    std::vector<tagSourceRecord> sources;
    if (!RunOnUi([&] { sources = m_vecSources[0]; }))
        return;
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    ShowConnectProgress(0, std::max(1, static_cast<int>(sources.size())));
    int done = 0;
    for (const tagSourceRecord& source : sources) {
        ++done;
        if (source.nSlotId < 1)
            continue;
        if (source.nCardType == kQuadCardType) {
            for (int picture = 1; picture <= 4; ++picture)
                HT_FontOverlayDownloadHistryFile(g_lDeviceHandle, controller, source.nSlotId, picture);
        } else {
            HT_FontOverlayDownloadHistryFile(g_lDeviceHandle, controller, source.nSlotId, 0);
        }
        ShowConnectProgress(done);
    }
}
