#include "cameras/LocalPlatform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int ChannelKey(int channel, int picture)
{
    return static_cast<int>((static_cast<unsigned>(channel) << 16) | (picture & 0xFFFF));
}

}  // namespace

CLocalPlatform* CLocalPlatform::GetInstance()
{
    static CLocalPlatform platform;
    return &platform;
}

int CLocalPlatform::GetChannelCount(int card) const
{
    const auto it = m_mapCards.find(card);
    return it == m_mapCards.end() ? 0 : it->second.nPictureCount;
}

void CLocalPlatform::SetChannelCount(int card, int count)
{
    Card(card).nPictureCount = count;
}

int CLocalPlatform::GetChannelCamera(int channel, int picture, tagCameraInfo& out) const
{
    const auto it = m_mapChannelCameras.find(ChannelKey(channel, picture));
    if (it == m_mapChannelCameras.end())
        return 0;
    out = it->second;
    return 1;
}

void CLocalPlatform::SetChannelCamera(int channel, int picture, const tagCameraInfo& camera)
{
    m_mapChannelCameras[ChannelKey(channel, picture)] = camera;
}

const std::vector<tagPictureRegion>& CLocalPlatform::GetRegions(int input) const
{
    static const std::vector<tagPictureRegion> none;
    const auto it = m_mapRegions.find(input);
    return it == m_mapRegions.end() ? none : it->second;
}

void CLocalPlatform::SetRegions(int input, std::vector<tagPictureRegion> regions)
{
    m_mapRegions[input] = std::move(regions);
}

CLocalPlatform::tagDecoderCard& CLocalPlatform::Card(int card)
{
    return m_mapCards[card];
}

int CLocalPlatform::SetChannelUrlText(int card, int picture, const QString& url)
{
    const auto it = m_mapCards.find(card);
    if (it == m_mapCards.end() || picture < 0 || picture >= kMaxPictures)
        return 0;
    it->second.strUrls[picture] = url;
    return 1;
}

int CLocalPlatform::IndexOfUrl(const tagDecoderCard& card, const QString& url) const
{
    const int n = std::min(card.nPictureCount, kMaxPictures);
    for (int i = 0; i < n; ++i) {
        if (card.strUrls[i] == url)
            return i;
    }
    return -1;
}

int CLocalPlatform::FindChannelByUrl(const QString& url, int* card, int* picture) const
{
    for (const auto& [key, record] : m_mapCards) {
        const int i = IndexOfUrl(record, url);
        if (i >= 0) {
            *card = key;
            *picture = i;
            return 1;
        }
    }
    return 0;
}

int CLocalPlatform::FindUnusedChannel(const std::vector<tagDecoderPictureUrl>& inUse, int* card, int* picture,
                                      int) const
{
    for (const auto& entry : m_mapCards) {
        // Named copies: clang before 16 cannot capture structured bindings in a lambda.
        const int key = entry.first;
        const tagDecoderCard& record = entry.second;
        const int n = std::min(record.nPictureCount, kMaxPictures);
        for (int i = 0; i < n; ++i) {
            const bool used = std::any_of(inUse.begin(), inUse.end(), [&](const tagDecoderPictureUrl& u) {
                return u.nCard == key && u.nPicture == i && u.strUrl == record.strUrls[i];
            });
            if (!used) {
                *card = key;
                *picture = i;
                return 1;
            }
        }
    }
    if (!m_mapCards.empty()) {
        *card = m_mapCards.begin()->first;
        *picture = 0;
    }
    return 0;
}

int CLocalPlatform::GetChannelRect(int card, int picture, int cameraId, int out[4]) const
{
    const auto it = m_mapCards.find(card);
    if (it == m_mapCards.end())
        return 0;
    const tagDecoderCard& record = it->second;
    const int w = record.nWidth;
    const int h = record.nHeight;
    const int n = record.nPictureCount;
    tagCameraInfo camera;
    GetCamera(0, cameraId, camera);
    const int found = IndexOfUrl(record, QString::fromStdWString(camera.strUrl));
    const int i = found >= 0 ? found : picture;
    if (n == 2) {
        out[0] = 0;
        out[1] = w;
        out[2] = found >= 0 ? i * (h / 2) : (i * h) / 2;
        out[3] = h / 2;
        return 1;
    }
    const int e = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(std::max(n, 1)))));
    // A count that is no square (three pictures) lays the extra pictures over the grid again
    // rather than below the card's output.
    const int cell = std::max(i, 0) % (e * e);
    out[0] = (cell % e) * (w / e);
    out[2] = (cell / e) * (h / e);
    out[1] = w / e;
    out[3] = h / e;
    return 1;
}

void CLocalPlatform::SetCardOutputSize(int card, int width, int height)
{
    tagDecoderCard& record = Card(card);
    record.nWidth = width;
    record.nHeight = height;
}
