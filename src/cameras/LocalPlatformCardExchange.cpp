// The decoder-card table's device half: the card's output size asked of the processor, and the
// URL exchanges over each card's own channel.
#include "app/Globals.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/LocalPlatform.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(lcDecoderCards)

namespace {

constexpr int kChannels = tagIpDecoderCard::kChannels;
constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;

// A URL the card's command can carry: it must not end the command early ('>'), start another
// ('<'), be cut at a NUL or split into lines, and must fit the card's channel text.
bool IsSendableUrl(const std::string& url)
{
    if (url.size() >= static_cast<size_t>(tagIpDecoderCard::kUrlChars))
        return false;
    return url.find_first_of(std::string("<>\r\n\0", 5)) == std::string::npos;
}

}  // namespace

int CLocalPlatform::GetChannelRect(int card, int index, int cameraId, int out[4]) const
{
    tagNonVGAVisualRect size;
    size.nChannel = card;
    const bool answered = HT_GetNonChannelConfig(g_lDeviceHandle, &size) != 0 && size.nWidth > 0 && size.nHeight > 0;

    tagCameraInfo camera;
    GetCamera(0, cameraId, camera);
    const QString url = QString::fromStdWString(camera.strUrl);

    std::lock_guard lock(*m_pCardLock);
    const auto it = mapDecoderCards.find(card);
    if (it == mapDecoderCards.end())
        return 0;
    // A processor that does not answer leaves the size last known: a cut of 0 x 0 would show
    // nothing of the card.
    const auto known = m_mapOutputSizes.try_emplace(card, kDefaultWidth, kDefaultHeight).first;
    if (answered)
        known->second = {size.nWidth, size.nHeight};
    const int w = known->second.first;
    const int h = known->second.second;

    const int n = it->second.nPictureCount;
    const int found = IndexOfUrl(it->second, n, url);
    if (found < 0 && (index < 0 || index >= kChannels))
        return 0;
    const int i = found >= 0 ? found : index;
    if (n == 2) {
        out[0] = 0;
        out[1] = w;
        out[2] = found >= 0 ? i * (h / 2) : (i * h) / 2;
        out[3] = h / 2;
        return 1;
    }
    // A card of no pictures yet lays out as one picture rather than dividing by nothing.
    const int e = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(std::max(n, 1)))));
    // A count that is no square (three pictures) lays the extra pictures over the grid again
    // rather than below the card's output, so each of three pictures fills the output.
    const int cell = i % (e * e);
    out[0] = (cell % e) * (w / e);
    out[1] = w / e;
    out[2] = (cell / e) * (h / e);
    out[3] = h / e;
    return 1;
}

// ---- Exchange with the card ----

int CLocalPlatform::SendChannelUrls(int card, const std::vector<tagDecoderChannelUrl>& entries)
{
    tagIpDecoderCard record;
    if (!GetCardRecord(card, &record))
        return 0;
    for (const tagDecoderChannelUrl& entry : entries) {
        if (entry.nChannel < 0 || entry.nChannel >= kChannels || !IsSendableUrl(entry.strUrl)) {
            qCWarning(lcDecoderCards) << "decoder card" << card << "channel" << entry.nChannel
                                      << ": a URL the card's command cannot carry is not sent";
            return 0;
        }
    }
    CDecoderCardLink link;
    if (!link.Open(platform::ToAnsi(QString::fromWCharArray(record.szCardIp)), 2000, 2000, 2000))
        return 0;
    const int unit = CDecoderCardLink::Unit(card);
    int result = 0;
    for (const tagDecoderChannelUrl& entry : entries) {
        char command[32 + tagIpDecoderCard::kUrlChars];
        std::snprintf(command, sizeof command, "<surl,%d,%d,%s>", unit, entry.nChannel, entry.strUrl.c_str());
        std::string reply;
        if (link.Send(command) && link.Receive(260, &reply) &&
            (reply.find("ok") != std::string::npos || reply.find("OK") != std::string::npos))
            result = 1;
    }
    link.Close();
    return result;
}

std::vector<tagDecoderChannelUrl> CLocalPlatform::ReadChannelUrls(int card, int count)
{
    std::vector<tagDecoderChannelUrl> out;
    tagIpDecoderCard record;
    if (!GetCardRecord(card, &record))
        return out;
    CDecoderCardLink link;
    if (!link.Open(platform::ToAnsi(QString::fromWCharArray(record.szCardIp)), 2000, 1000, 1000)) {
        qCDebug(lcDecoderCards) << "\n******************* <gmod>:*******************************Connection ERROR ";
        return out;
    }
    const int unit = CDecoderCardLink::Unit(card);
    // The card has nine channels; a read beyond them would only time out.
    const int n = std::clamp(count, 0, kChannels);
    for (int i = 0; i < n; ++i) {
        char command[32];
        std::snprintf(command, sizeof command, "<gurl,%d,%d>", unit, i);
        std::string reply;
        if (link.Send(command))
            link.Receive(1023, &reply);
        out.push_back({i, reply});
    }
    link.Close();
    return out;
}

