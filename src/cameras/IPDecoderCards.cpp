/*
 * Reads and sets the picture layout, addresses and stream URLs of decoder cards, through the HT_
 * device calls or a CDecoderCardLink opened for one exchange, and records the results in the
 * platform's card table and the caller's source records. Reading URLs from the cards takes two
 * steps: MakeUrlJobs prepares one job per card, and TakeUrlAnswers stores what came back from
 * them. QueryPlatformUrls builds the table from a reader function instead. MapUrlsToCameras
 * compares the URLs held in the table with the cameras, so it has to run after the table is
 * filled.
 */
#include "cameras/IPDecoderCards.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/PreviewCardTable.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/LocalPlatform.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

// The category is defined in IPCardRound.cpp, so both files log under one switch.
Q_DECLARE_LOGGING_CATEGORY(lcIPCards)

namespace {

constexpr int kModeReplyBytes = 260;

std::string CardIp(const tagIpDecoderCard& record)
{
    // The length is bounded by the field's size, so a field filled to its end without a terminator
    // is not read past.
    return platform::ToAnsi(QString::fromWCharArray(record.szCardIp, static_cast<qsizetype>(wcsnlen(
                                                        record.szCardIp, std::size(record.szCardIp)))));
}

QString MacText(const uint8_t (&mac)[6])
{
    // Six pairs, five dashes and the terminator make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[5], mac[4], mac[3], mac[2], mac[1], mac[0]);
    return QString::fromLatin1(text);
}

}  // namespace

bool CIPDecoderCards::ReadPictureSize(int card, int* w, int* h)
{
    tagNonVGAVisualRect rect;
    // The channel goes in with the record, and the size comes back in the same record.
    rect.nChannel = card;
    if (!HT_GetNonChannelConfig(g_lDeviceHandle, &rect))
        return false;
    *w = rect.nWidth;
    *h = rect.nHeight;
    return true;
}

bool CIPDecoderCards::ReadPictureRegions(int card, int n, std::vector<tagPictureRegion>* regions)
{
    qCDebug(lcIPCards, "请求 =%d", card);
    int w = 0, h = 0;
    // On failure *regions keeps what it held before.
    if (!ReadPictureSize(card, &w, &h))
        return false;
    qCDebug(lcIPCards, "HT_GetNonChannelConfig=%d: resolution=%dX%d @ nIPUrlMode=%d", card, w, h, n);
    *regions = ipcard::SplitPictures(n, w, h);
    return true;
}

bool CIPDecoderCards::ReadCardAddress(int card, std::string* ip)
{
    tagIPSLOTCARD_IP address;
    address.nChannel = card;
    if (!HT_GetIPSlotCardIP(g_lDeviceHandle, &address))
        return false;
    *ip = ipcard::FormatAddress(address.dwIP);
    return true;
}

std::vector<tagIPCardJob> CIPDecoderCards::MakeUrlJobs(const std::vector<tagSourceRecord>& sources,
                                                       const CLocalPlatform& platform)
{
    std::vector<tagIPCardJob> jobs;
    for (const tagSourceRecord& source : sources) {
        tagIpDecoderCard record;
        // Sources of another type and cards without a record get no job, so there may be fewer
        // jobs than sources.
        if (source.nCardType != kDecoderCardType || !platform.GetCardRecord(source.nSlotId, &record))
            continue;
        tagIPCardJob job;
        job.nCard = source.nSlotId;
        job.nCardType = source.nCardType;
        const std::string ip = CardIp(record);
        // szIp starts zeroed and at most 15 bytes are copied, so the text stays terminated even
        // when it is cut.
        std::memcpy(job.szIp, ip.data(), std::min(ip.size(), sizeof(job.szIp) - 1));
        qCDebug(lcIPCards) << "\n<<<<<<<<<<<<<<<" << job.szIp << "\n>>>>>>>>>>>>>>>>";
        jobs.push_back(std::move(job));
    }
    return jobs;
}

void CIPDecoderCards::TakeUrlAnswers(const std::vector<std::pair<int, ipcard::tagCardUrls>>& answers,
                                     std::vector<tagSourceRecord>& sources, CLocalPlatform& platform)
{
    // A card without an answer is not touched: its picture count and URLs stay as they were.
    for (const auto& [card, urls] : answers) {
        for (tagSourceRecord& source : sources) {
            // No break here: every source on the same slot takes the new count.
            if (source.nSlotId == card)
                source.nPictureCount = urls.nMode;
        }
        platform.SetCardUrls(card, urls.nMode, urls.strUrls);
    }
}

int CIPDecoderCards::SetMode(CLocalPlatform& platform, int card, int cardType, int n)
{
    tagIpDecoderCard record;
    // Cards driven over I2C have no network channel to take the command.
    if (g_bDecoderUseI2C == 1 || cardType != kDecoderCardType || !platform.GetCardRecord(card, &record))
        return 0;
    CDecoderCardLink link;
    if (!link.Open(CardIp(record), 2000, 2000, 2000))
        return 0;
    const bool sent = link.Send(ipcard::SetModeCommand(card, n));
    std::string reply;
    // The reply's text is not looked at, only whether one came.
    const bool answered = link.Receive(kModeReplyBytes, &reply);
    link.Close();
    // Gives up only when both the send and the receive failed; a command that was sent but not
    // answered still counts as done.
    if (!sent && !answered)
        return 0;
    // The table changes only after the exchange, so the early returns above leave the old count in
    // place.
    platform.SetChannelCount(card, n);
    platform.ClearCardChannels(card, n);
    return 1;
}

int CIPDecoderCards::MixSignalCard(int inputChannel, const std::vector<tagSourceRecord>& sources,
                                   const CLocalPlatform& platform, tagSourceRecord* record, tagCameraInfo* camera)
{
    // The result tells how much was filled in: 0 nothing, 2 only *record, 3 also *camera with the
    // camera of the card's first picture.
    const auto source = std::find_if(sources.begin(), sources.end(),
                                     [&](const tagSourceRecord& s) { return s.nSlotId == inputChannel; });
    if (source == sources.end())
        return 0;
    *record = *source;
    if (source->nCardType != kDecoderCardType)
        return 2;
    return platform.GetChannelCamera(source->nSlotId, 0, *camera) ? 3 : 2;
}

int CIPDecoderCards::GetMode(const CLocalPlatform& platform, int card, int cardType, int* n)
{
    tagIpDecoderCard record;
    if (!platform.GetCardRecord(card, &record))
        return 0;
    CDecoderCardLink link;
    if (!link.Open(CardIp(record), 2000, 1000, 1000)) {
        qCDebug(lcIPCards) << "\n******************* <gmod>:*******************************Connection ERROR ";
        return 0;
    }
    std::string reply;
    // For another card type nothing is sent, the reply stays empty and the result is 0.
    if (cardType == kDecoderCardType && link.Send(ipcard::GetModeCommand(card)))
        link.Receive(kModeReplyBytes, &reply);
    link.Close();
    // Success is judged by the reply's text alone. *n is written only when there is one, and a
    // reply that does not start with a number gives 0 there with a result of 1.
    if (reply.empty())
        return 0;
    qCDebug(lcIPCards, "\n******************* <gmod>:******************************* %s ", reply.c_str());
    *n = ipcard::ReadDecimal(reply);
    return 1;
}

void CIPDecoderCards::QueryPlatformUrls(std::vector<tagSourceRecord>& sources, bool onePicture,
                                        CLocalPlatform& platform, const PlatformUrlReader& read)
{
    // The table is built anew, so the cards stored below do not mix with records of an earlier
    // query.
    platform.ClearCards();
    for (tagSourceRecord& source : sources) {
        if (source.nCardType != kDecoderCardType)
            continue;
        // A count the card cannot show would index past its nine pictures.
        const int n = onePicture ? 1 : std::clamp(source.nPictureCount, 0, ipcard::kPictures);
        // The cut count goes back to the source as well, so that it agrees with the card's record;
        // with onePicture it becomes 1 whatever it was.
        source.nPictureCount = n;
        tagIpDecoderCard record;
        record.nPictureCount = n;
        for (int picture = 0; picture < n; ++picture) {
            std::string url;
            // The reader reports success with 0. A picture whose URL is missing or refused is
            // skipped, but the others keep their index.
            if (read(source.nSlotId, picture, &url) != 0)
                continue;
            const std::string trimmed = ipcard::TrimPlatformUrl(std::move(url));
            if (trimmed.empty())
                continue;
            const std::wstring text = platform::FromAnsi(trimmed).toStdWString();
            // One character is kept back for the terminator; a longer URL is cut.
            const size_t length = std::min(text.size(), static_cast<size_t>(tagIpDecoderCard::kUrlChars - 1));
            std::wmemcpy(record.szChannelUrl[picture], text.data(), length);
            record.szChannelUrl[picture][length] = L'\0';
        }
        // Stored even when no URL was read, so the table still has the card's picture count.
        platform.SetCard(source.nSlotId, record);
    }
}

void CIPDecoderCards::MapUrlsToCameras(CLocalPlatform& platform, const std::vector<tagSourceRecord>& sources)
{
    // Comes before the early return below, so that old assignments do not outlive the last decoder
    // card.
    platform.ClearChannelCameras();
    std::map<int, tagCameraInfo> cameras;
    platform.CopyCameraMap(cameras);
    const bool anyCard = std::any_of(sources.begin(), sources.end(), [](const tagSourceRecord& s) {
        return s.nCardType == kDecoderCardType && s.nSlotId > 0;
    });
    if (!anyCard)
        return;
    for (const auto& [card, record] : platform.CopyCards()) {
        for (int picture = 0; picture < ipcard::kPictures; ++picture) {
            const std::wstring url(record.szChannelUrl[picture],
                                   wcsnlen(record.szChannelUrl[picture], tagIpDecoderCard::kUrlChars));
            // Texts this short do not count as URLs. Without this an empty channel would match the
            // first camera that has an empty strUrl or strSubUrl.
            if (url.size() <= 4)
                continue;
            // The whole URL must be equal, as main or sub stream. The map is ordered by its key,
            // so when several cameras share a URL the one with the lowest key is taken.
            const auto camera = std::find_if(cameras.begin(), cameras.end(), [&](const auto& entry) {
                return entry.second.strUrl == url || entry.second.strSubUrl == url;
            });
            if (camera != cameras.end())
                platform.SetChannelCamera(card, picture, camera->first);
        }
    }
}

int CIPDecoderCards::ReadEncoders(const std::map<int, tagOUTPUTSOURCE>& outputCards, CPreviewCardTable& table)
{
    // Without an output card of one of these two types the device is not asked at all and the
    // table stays as it is.
    const bool anyEncoderCard = std::any_of(outputCards.begin(), outputCards.end(), [](const auto& entry) {
        return entry.second.nCardType == kDecoderCardType || entry.second.nCardType == 11;
    });
    if (!anyEncoderCard)
        return 0;
    tagJPEGDecoderList list;
    if (!HT_GetJPGEncoderList(g_lDeviceHandle, &list))
        return 0;
    // The table has two slots; further encoders are not kept.
    const int count = std::clamp(list.nCount, 0, CPreviewCardTable::kSlotCount);
    for (int i = 0; i < count; ++i) {
        tagPreviewCardInfo info;
        // An entry already in the table is the starting point, so fields not set below keep their
        // values; the port and flag are preset only for a slot without one.
        if (!table.GetCard(i, &info)) {
            info.nPort = 8000;
            info.nFlag = 1;
        }
        tagIPSLOTCARD_IP address;
        // The device is asked by the encoder's id from the list, while the table is filled by
        // position i.
        address.nChannel = list.nEncoderIds[i];
        const bool read = HT_GetJPGEncoderIP(g_lDeviceHandle, &address) != 0;
        if (!read) {
            // A slot that could not be read names its index in every field.
            address.dwIP = address.dwMask = address.dwGateway = 0x01010101u * static_cast<uint32_t>(i);
            std::fill(std::begin(address.byMAC), std::end(address.byMAC), static_cast<uint8_t>(i));
        }
        SetFixedText(info.szIP, QString::fromStdString(ipcard::FormatAddress(address.dwIP)));
        SetFixedText(info.szMask, QString::fromStdString(ipcard::FormatAddress(address.dwMask)));
        SetFixedText(info.szGateway, QString::fromStdString(ipcard::FormatAddress(address.dwGateway)));
        SetFixedText(info.szMac, MacText(address.byMAC));
        // A failed read is marked here and its filler values are stored all the same; the method
        // still returns 1, which only says that the list was read.
        table.SetValid(i, read ? 1 : 0);
        table.SetCard(i, info);
    }
    return 1;
}
