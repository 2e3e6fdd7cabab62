/*
 * Keeps the decoder cards' records, the camera each channel shows and the picture regions of
 * inputs. One map holds the cards' URL texts, another the camera ids under a key packed from card
 * and channel; the searches lead from a URL or camera to a channel and back. The public card and
 * channel methods take the card lock themselves, while ChannelText, IndexOfUrl and FindFreeChannel
 * rely on their caller for it. The lock is not recursive, so code holding it must not call one of
 * those public methods. The regions are kept without a lock.
 */
#include "cameras/LocalPlatform.h"


#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>

Q_LOGGING_CATEGORY(lcDecoderCards, "tessaly.cameras.decoder", QtWarningMsg)

namespace {

constexpr int kChannels = tagIpDecoderCard::kChannels;

// Card 2, channel 3 gives 0x20003 (131075); FindChannelOfCamera splits it again. The channel must
// lie in 0..65535, or it runs into the card's half.
int ChannelKey(int card, int channel)
{
    return static_cast<int>((static_cast<unsigned>(card) << 16) + static_cast<unsigned>(channel));
}

// The card's pictures that carry a text: its count, never more than the record holds.
int PictureTexts(const tagIpDecoderCard& card)
{
    // SetChannelCount stores its count as given, so it is bounded here before it indexes the nine
    // texts.
    return std::clamp(card.nPictureCount, 0, kChannels);
}

// Copies text into a fixed wide field, cut to the field and terminated.
template <size_t N>
void CopyWide(wchar_t (&field)[N], const std::wstring& text)
{
    // One place is kept for the terminator: 300 characters going into a field of 256 leave 255.
    // What lay behind the new terminator stays in the field, and readers must stop at the first
    // NUL.
    const size_t n = std::min(text.size(), N - 1);
    std::wmemcpy(field, text.data(), n);
    field[n] = L'\0';
}

}  // namespace

CLocalPlatform* CLocalPlatform::GetInstance()
{
    // Built on the first call; the language makes that first construction happen once even with
    // several threads calling.
    static CLocalPlatform platform;
    return &platform;
}

QString CLocalPlatform::ChannelText(const tagIpDecoderCard& card, int i)
{
    const wchar_t* text = card.szChannelUrl[i];
    // SetCard stores a new record's texts as they come, so the length is bounded in case a field
    // has no terminator.
    return QString::fromWCharArray(text, static_cast<qsizetype>(wcsnlen(text, tagIpDecoderCard::kUrlChars)));
}

int CLocalPlatform::IndexOfUrl(const tagIpDecoderCard& card, int n, const QString& url)
{
    // The count may come from a caller or an unbounded record. An empty url matches the first
    // channel with an empty text.
    n = std::clamp(n, 0, kChannels);
    for (int i = 0; i < n; ++i) {
        if (ChannelText(card, i) == url)
            return i;
    }
    return -1;
}

// ---- The card table ----

void CLocalPlatform::SetCard(int card, const tagIpDecoderCard& record)
{
    std::lock_guard lock(*m_pCardLock);
    // try_emplace leaves a known card's record alone, so its texts and picture count survive and
    // just the address is copied below.
    const auto [it, added] = mapDecoderCards.try_emplace(card, record);
    if (!added)
        std::wmemcpy(it->second.szCardIp, record.szCardIp, std::size(record.szCardIp));
    it->second.szCardIp[std::size(it->second.szCardIp) - 1] = L'\0';
    qCDebug(lcDecoderCards) << "decoder card" << card << "at" << QString::fromWCharArray(it->second.szCardIp);
}

int CLocalPlatform::SetCardUrls(int card, int count, const std::wstring urls[])
{
    std::lock_guard lock(*m_pCardLock);
    const auto it = mapDecoderCards.find(card);
    if (it == mapDecoderCards.end())
        return 1;
    // The record holds nine texts: a longer list keeps its first nine.
    const int n = std::clamp(count, 0, kChannels);
    // A shorter list leaves the later texts in place: going from nine to four keeps the old texts
    // of channels 4 to 8, but searches bounded by the picture count no longer reach them.
    it->second.nPictureCount = n;
    for (int i = 0; i < n; ++i)
        CopyWide(it->second.szChannelUrl[i], urls[i]);
    return 1;
}

int CLocalPlatform::GetCardRecord(int card, tagIpDecoderCard* out) const
{
    std::lock_guard lock(*m_pCardLock);
    const auto it = mapDecoderCards.find(card);
    if (it == mapDecoderCards.end())
        return 0;
    *out = it->second;
    return 1;
}

int CLocalPlatform::SetChannelUrlText(int card, int channel, const QString& url)
{
    // A URL too long is refused here, not cut as in SetCardUrls; a cut text would no longer equal
    // the camera's URL in the exact comparisons.
    if (channel < 0 || channel >= kChannels || url.size() >= tagIpDecoderCard::kUrlChars)
        return 0;
    std::lock_guard lock(*m_pCardLock);
    const auto it = mapDecoderCards.find(card);
    if (it == mapDecoderCards.end())
        return 0;
    CopyWide(it->second.szChannelUrl[channel], url.toStdWString());
    return 1;
}

int CLocalPlatform::GetChannelCount(int card) const
{
    std::lock_guard lock(*m_pCardLock);
    const auto it = mapDecoderCards.find(card);
    return it == mapDecoderCards.end() || it->second.nPictureCount <= 0 ? 1 : it->second.nPictureCount;
}

int CLocalPlatform::SetChannelCount(int card, int count)
{
    std::lock_guard lock(*m_pCardLock);
    const auto it = mapDecoderCards.find(card);
    if (it != mapDecoderCards.end())
        it->second.nPictureCount = count;
    return 1;
}

std::map<int, tagIpDecoderCard> CLocalPlatform::CopyCards() const
{
    std::lock_guard lock(*m_pCardLock);
    // The copy is made under the lock, so the caller can walk it without holding one.
    return mapDecoderCards;
}

void CLocalPlatform::ClearCards()
{
    std::lock_guard lock(*m_pCardLock);
    mapDecoderCards.clear();
}

// ---- Channel to camera ----

int CLocalPlatform::SetChannelCamera(int card, int channel, int cameraId)
{
    std::lock_guard lock(*m_pCardLock);
    mapChannelCamera[ChannelKey(card, channel)] = cameraId;
    return 1;
}

int CLocalPlatform::ClearCardChannels(int card, int firstChannel)
{
    std::lock_guard lock(*m_pCardLock);
    // A negative start is raised to 0 because its key would fall into the card before: card 2,
    // channel -1 would give 0x1FFFF, which belongs to card 1. Erasing a key that is absent does
    // nothing.
    for (int channel = std::max(firstChannel, 0); channel <= kChannels; ++channel)
        mapChannelCamera.erase(ChannelKey(card, channel));
    return 1;
}

void CLocalPlatform::ClearChannelCameras()
{
    std::lock_guard lock(*m_pCardLock);
    mapChannelCamera.clear();
}

int CLocalPlatform::ReplaceChannelCamera(int card, int channel, int cameraId)
{
    std::lock_guard lock(*m_pCardLock);
    const auto it = mapChannelCamera.find(ChannelKey(card, channel));
    if (it == mapChannelCamera.end())
        return 0;
    it->second = cameraId;
    return 1;
}

int CLocalPlatform::GetChannelCamera(int card, int channel, tagCameraInfo& out) const
{
    // The id is copied out so that the card lock is released before GetCameraById is called. A
    // recorded id whose camera is gone gives 0 there.
    int cameraId = 0;
    {
        std::lock_guard lock(*m_pCardLock);
        const auto it = mapChannelCamera.find(ChannelKey(card, channel));
        if (it == mapChannelCamera.end())
            return 0;
        cameraId = it->second;
    }
    return GetCameraById(cameraId, out);
}

int CLocalPlatform::FindChannelOfCamera(int cameraId, int* card, int* channel) const
{
    std::lock_guard lock(*m_pCardLock);
    for (const auto& [key, camera] : mapChannelCamera) {
        // When several channels show the camera, the lowest key wins. Key 131075 comes apart as
        // card 2, channel 3.
        if (camera == cameraId) {
            *card = key >> 16;
            *channel = key & 0xFFFF;
            return 1;
        }
    }
    return 0;
}

// ---- Lookups by URL ----

int CLocalPlatform::FindChannelByUrl(const QString& url, int* card, int* channel) const
{
    std::lock_guard lock(*m_pCardLock);
    for (const auto& [key, record] : mapDecoderCards) {
        const int i = IndexOfUrl(record, record.nPictureCount, url);
        if (i >= 0) {
            *card = key;
            *channel = i;
            return 1;
        }
    }
    return 0;
}

// The caller holds the card lock while used runs, so used must not call a method that takes it. A
// card with a picture count of 0 offers no channel.
template <class Used>
int CLocalPlatform::FindFreeChannel(Used used, int* card, int* channel) const
{
    for (const auto& [key, record] : mapDecoderCards) {
        for (int i = 0; i < PictureTexts(record); ++i) {
            if (!used(key, i, ChannelText(record, i))) {
                *card = key;
                *channel = i;
                return 1;
            }
        }
    }
    // Nothing is free: the outputs still name a channel, so only the result tells a free one from
    // this fallback. With an empty table they stay untouched.
    if (!mapDecoderCards.empty()) {
        *card = mapDecoderCards.begin()->first;
        *channel = 0;
    }
    return 0;
}

int CLocalPlatform::FindUnusedChannel(int, const std::vector<tagDecoderChannelRef>& inUse, int* card,
                                      int* channel) const
{
    std::lock_guard lock(*m_pCardLock);
    return FindFreeChannel(
        [&inUse](int key, int i, const QString& text) {
            return std::any_of(inUse.begin(), inUse.end(), [&](const tagDecoderChannelRef& u) {
                // The text counts too: an entry for card 1, channel 2 with URL "a" no longer holds
                // that channel once its text is "b".
                return u.nCard == key && u.nChannel == i && u.strUrl == text;
            });
        },
        card, channel);
}

int CLocalPlatform::FindUnusedChannelByCameras(int* card, int* channel) const
{
    std::lock_guard lock(*m_pCardLock);
    return FindFreeChannel(
        [this](int, int, const QString& text) {
            const std::wstring url = text.toStdWString();
            // Only the text decides, so two channels with the same text are both used or both
            // free.
            return std::any_of(mapCameras.begin(), mapCameras.end(),
                               [&](const auto& entry) { return entry.second.strUrl == url; });
        },
        card, channel);
}

int CLocalPlatform::FindChannelIndexOfUrl(int card, int count, const QString& url, int* index) const
{
    std::lock_guard lock(*m_pCardLock);
    const auto it = mapDecoderCards.find(card);
    if (it == mapDecoderCards.end())
        return 0;
    // The caller's count bounds this search, not the card's picture count, so it can also reach
    // texts beyond the pictures shown.
    const int i = IndexOfUrl(it->second, count, url);
    if (i < 0)
        return 0;
    *index = i;
    return 1;
}

int CLocalPlatform::FindCameraChannel(int cameraId, int* slot, int* sub) const
{
    tagCameraInfo camera;
    if (!GetCameraById(cameraId, camera))
        return 0;
    const QString url = QString::fromStdWString(camera.strUrl);
    std::lock_guard lock(*m_pCardLock);
    // The outputs are written before each comparison, so they change even when nothing is found.
    // Card key 5 gives slot 0 and sub 5.
    for (const auto& [key, record] : mapDecoderCards) {
        *slot = (key >> 16) & 0xFFFF;
        *sub = key & 0xFFFF;
        // Every picture the card shows is compared, not only its first.
        if (IndexOfUrl(record, record.nPictureCount, url) >= 0)
            return 1;
    }
    return 0;
}

// ---- Picture regions ----

const std::vector<tagPictureRegion>& CLocalPlatform::GetRegions(int input) const
{
    // The method returns a reference, so an input without regions needs an empty vector that
    // outlives the call. Looking up with find adds no entry for it.
    static const std::vector<tagPictureRegion> none;
    const auto it = m_mapRegions.find(input);
    return it == m_mapRegions.end() ? none : it->second;
}

void CLocalPlatform::SetRegions(int input, std::vector<tagPictureRegion> regions)
{
    // Replaces the input's former regions whole, which also changes what a reference from
    // GetRegions shows.
    m_mapRegions[input] = std::move(regions);
}

void CLocalPlatform::ClearRegions()
{
    m_mapRegions.clear();
}
