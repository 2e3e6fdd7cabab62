// The local platform's table of IP decoder cards: what it keeps of each card, which camera each
// channel shows, the lookups by URL and where a channel's picture lies on the card's output.
#include "app/Globals.h"
#include "cameras/LocalPlatform.h"
#include "devices/contrl/Contrl.h"
#include "support/ContrlFake.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// A picture count of 0 is the default, which the lookups by URL treat as a card that shows
// nothing.
tagIpDecoderCard Card(const wchar_t* ip, int pictures = 0)
{
    tagIpDecoderCard card;
    std::wcscpy(card.szCardIp, ip);
    card.nPictureCount = pictures;
    return card;
}

// Makes a string of the channel's text, so that comparisons go by content and not by pointer.
std::wstring Text(const tagIpDecoderCard& card, int channel)
{
    return card.szChannelUrl[channel];
}

tagCameraInfo Camera(int id, const wchar_t* url)
{
    tagCameraInfo camera;
    camera.nCameraId = id;
    camera.strUrl = url;
    return camera;
}

// Setting a known card again changes its address alone: the count stays 2 although the second
// record says 7, and the URL of channel 1 remains.
TEST(decoder_card_table, AKnownCardKeepsItsChannelsWhenItsAddressChangesAndUnknownCardsAreLeftAlone)
{
    CLocalPlatform platform;
    tagIpDecoderCard first = Card(L"10.0.0.3", 2);
    std::wcscpy(first.szChannelUrl[1], L"rtsp://b");
    platform.SetCard(3, first);
    platform.SetCard(3, Card(L"10.0.0.33", 7));
    tagIpDecoderCard held;
    ASSERT_EQ(platform.GetCardRecord(3, &held), 1);
    EXPECT_EQ(std::wstring(held.szCardIp), L"10.0.0.33");
    EXPECT_EQ(held.nPictureCount, 2);
    EXPECT_EQ(Text(held, 1), L"rtsp://b");

    const std::wstring urls[] = {L"rtsp://x", L"rtsp://y", L"rtsp://z"};
    // The 1 does not mean stored: the next line finds no record for card 9, so callers cannot tell
    // an unknown card by this result.
    EXPECT_EQ(platform.SetCardUrls(9, 3, urls), 1) << "an unknown card is answered 1 too";
    EXPECT_EQ(platform.GetCardRecord(9, &held), 0);
    EXPECT_EQ(platform.SetCardUrls(3, 3, urls), 1);
    platform.GetCardRecord(3, &held);
    // The number of URLs given becomes the picture count, here 2 to 3.
    EXPECT_EQ(held.nPictureCount, 3);
    EXPECT_EQ(Text(held, 2), L"rtsp://z");

    // Counts: 0 or less, and an unknown card, count as one picture; a count is set on known cards.
    EXPECT_EQ(platform.GetChannelCount(3), 3);
    EXPECT_EQ(platform.GetChannelCount(9), 1);
    // Here too an unknown card is answered 1 but is not created, so its count stays at the
    // fallback of 1.
    EXPECT_EQ(platform.SetChannelCount(9, 4), 1);
    EXPECT_EQ(platform.GetChannelCount(9), 1);
    platform.SetChannelCount(3, 0);
    EXPECT_EQ(platform.GetChannelCount(3), 1);
    platform.SetChannelCount(3, -2);
    EXPECT_EQ(platform.GetChannelCount(3), 1);

    // The record holds nine texts of 255 characters: nothing is written beyond them.
    EXPECT_EQ(platform.SetChannelUrlText(3, 8, QStringLiteral("rtsp://last")), 1);
    // The nine texts are channels 0 to 8, so 9 is the first one out of range.
    EXPECT_EQ(platform.SetChannelUrlText(3, 9, QStringLiteral("rtsp://tenth")), 0);
    EXPECT_EQ(platform.SetChannelUrlText(3, -1, QStringLiteral("rtsp://x")), 0);
    // A single text that is too long is refused whole; the bulk call below cuts instead.
    EXPECT_EQ(platform.SetChannelUrlText(3, 0, QString(256, QLatin1Char('u'))), 0);
    EXPECT_EQ(platform.SetChannelUrlText(3, 0, QString(255, QLatin1Char('u'))), 1);
    EXPECT_EQ(platform.SetChannelUrlText(9, 0, QStringLiteral("rtsp://x")), 0);
    // Twelve URLs of 300 characters go beyond both limits: the card ends up with nine pictures,
    // and each text is cut to 255 characters.
    std::vector<std::wstring> many(12, std::wstring(300, L'v'));
    platform.SetCardUrls(3, 12, many.data());
    platform.GetCardRecord(3, &held);
    EXPECT_EQ(held.nPictureCount, 9);
    EXPECT_EQ(Text(held, 8).size(), 255u);
}

// A channel stores only the camera's id, so a lookup gives the camera's present data and gives
// nothing once the camera is deleted. Both cards are filled alike, so clearing one shows whether
// the other is touched.
TEST(decoder_card_table, ChannelsNameTheirCamerasByIdAndACardsChannelsAreForgottenAlone)
{
    CLocalPlatform platform;
    platform.UpdateCamera(21, Camera(21, L"rtsp://cam/21"), 0);
    platform.UpdateCamera(22, Camera(22, L"rtsp://cam/22"), 0);
    for (int card : {3, 4}) {
        for (int channel = 0; channel <= 9; ++channel)
            platform.SetChannelCamera(card, channel, card == 3 ? 21 : 22);
    }
    // Channel 10 is stored under the key (3 << 16) + 10, which is 196618, just past the channels 0
    // to 9 that clearing a card covers.
    platform.SetChannelCamera(3, 10, 21);

    // The channel follows the camera as the platform holds it now.
    tagCameraInfo renamed = Camera(21, L"rtsp://cam/21");
    renamed.strName = L"Gate";
    platform.UpdateCamera(21, renamed, 0);
    tagCameraInfo shown;
    ASSERT_EQ(platform.GetChannelCamera(3, 5, shown), 1);
    EXPECT_EQ(shown.strName, L"Gate");
    int card = -1, channel = -1;
    // Camera 22 is on all ten channels of card 4, and the lowest one is given.
    ASSERT_EQ(platform.FindChannelOfCamera(22, &card, &channel), 1);
    EXPECT_EQ(card, 4);
    EXPECT_EQ(channel, 0);

    EXPECT_EQ(platform.ClearCardChannels(3, 0), 1);
    for (int c = 0; c <= 9; ++c) {
        EXPECT_EQ(platform.GetChannelCamera(3, c, shown), 0) << c;
        EXPECT_EQ(platform.GetChannelCamera(4, c, shown), 1) << c;
    }
    EXPECT_EQ(platform.mapChannelCamera.count((3 << 16) + 10), 1u) << "channels past 9 are no card channels";
    // The second argument is the first channel to clear: channel 1 stays and channel 2 goes.
    platform.ClearCardChannels(4, 2);
    EXPECT_EQ(platform.GetChannelCamera(4, 1, shown), 1);
    EXPECT_EQ(platform.GetChannelCamera(4, 2, shown), 0);
    // A channel whose camera was deleted shows none.
    platform.DeleteCamera(0, 22);
    // Clearing from channel 2 left channel 0 assigned, so it is the deleted camera that makes it
    // show nothing.
    EXPECT_EQ(platform.GetChannelCamera(4, 0, shown), 0);
    EXPECT_EQ(platform.FindChannelOfCamera(99, &card, &channel), 0);
}

// Card 3 has three pictures but holds a fourth text, and card 5 holds a text with no pictures.
// Neither extra text may be found, because the picture count and not the stored text limits the
// search.
TEST(decoder_card_table, LookupsByUrlSearchEachCardsPicturesOnly)
{
    CLocalPlatform platform;
    tagIpDecoderCard three = Card(L"10.0.0.3", 3);
    std::wcscpy(three.szChannelUrl[0], L"rtsp://a");
    std::wcscpy(three.szChannelUrl[2], L"rtsp://c");
    std::wcscpy(three.szChannelUrl[3], L"rtsp://beyond");
    platform.SetCard(3, three);
    tagIpDecoderCard none = Card(L"10.0.0.5", 0);
    std::wcscpy(none.szChannelUrl[0], L"rtsp://zero");
    platform.SetCard(5, none);
    platform.UpdateCamera(7, Camera(7, L"rtsp://c"), 0);

    int card = -1, channel = -1;
    EXPECT_EQ(platform.FindChannelByUrl(QStringLiteral("rtsp://c"), &card, &channel), 1);
    EXPECT_EQ(channel, 2);
    EXPECT_EQ(platform.FindChannelByUrl(QStringLiteral("rtsp://beyond"), &card, &channel), 0);
    EXPECT_EQ(platform.FindChannelByUrl(QStringLiteral("rtsp://zero"), &card, &channel), 0)
        << "a card of no pictures shows nothing";
    // URLs are compared with their case, so capitals do not match.
    EXPECT_EQ(platform.FindChannelByUrl(QStringLiteral("RTSP://A"), &card, &channel), 0);
    int index = -1;
    // The second argument is how many channels to search: 2 covers channels 0 and 1 and misses the
    // URL on channel 2, while 3 reaches it.
    EXPECT_EQ(platform.FindChannelIndexOfUrl(3, 2, QStringLiteral("rtsp://c"), &index), 0);
    EXPECT_EQ(platform.FindChannelIndexOfUrl(3, 3, QStringLiteral("rtsp://c"), &index), 1);
    EXPECT_EQ(index, 2);
    // A count above the nine channels a card holds is accepted and simply finds nothing.
    EXPECT_EQ(platform.FindChannelIndexOfUrl(3, 20, QStringLiteral("missing"), &index), 0);
    EXPECT_EQ(platform.FindChannelIndexOfUrl(8, 3, QStringLiteral("rtsp://a"), &index), 0);

    // The camera shown on the card's third picture is found, not only one on its first.
    int slot = -1, sub = -1;
    // The two results count differently from the table: the slot is 0 for the card of key 3, and
    // the sub number is 3 for channel 2, counted from one.
    ASSERT_EQ(platform.FindCameraChannel(7, &slot, &sub), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(sub, 3);
    EXPECT_EQ(platform.FindCameraChannel(99, &slot, &sub), 0);

    struct Case {
        const char* name;
        std::vector<tagDecoderChannelRef> inUse;
        int result, card, channel;
    };
    // A channel is in use only if card, channel and URL all match. In the second case the entry
    // names channel 1, whose text is empty, so it matches nothing; in the last case an empty URL
    // does match that channel. Card 5 has no pictures and is not offered even when card 3 is full.
    const Case cases[] = {
        {"nothing in use", {}, 1, 3, 0},
        {"the URL on another channel leaves the channel free", {{3, 1, QStringLiteral("rtsp://a")}}, 1, 3, 0},
        {"first in use", {{3, 0, QStringLiteral("rtsp://a")}}, 1, 3, 1},
        {"all in use: the first card, channel 0",
         {{3, 0, QStringLiteral("rtsp://a")}, {3, 1, QString()}, {3, 2, QStringLiteral("rtsp://c")}}, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are reset for each case because the outputs are written even when the result is 0,
        // as the last case shows.
        card = -1;
        channel = -1;
        EXPECT_EQ(platform.FindUnusedChannel(0, c.inUse, &card, &channel), c.result);
        EXPECT_EQ(card, c.card);
        EXPECT_EQ(channel, c.channel);
    }
    // By the cameras: channel 2 shows camera 7's URL, and the empty channel 1 no camera's.
    platform.UpdateCamera(8, Camera(8, L"rtsp://a"), 0);
    ASSERT_EQ(platform.FindUnusedChannelByCameras(&card, &channel), 1);
    EXPECT_EQ(channel, 1);
    // A camera with an empty URL matches the empty text of channel 1, so no channel is free any
    // more and the answer falls back to channel 0 of the first card.
    platform.UpdateCamera(9, Camera(9, L""), 0);
    EXPECT_EQ(platform.FindUnusedChannelByCameras(&card, &channel), 0);
    EXPECT_EQ(card, 3);
    EXPECT_EQ(channel, 0);
}

// Two pictures are stacked, four lie two by two and nine three by three. For the ninth, 1920 / 3
// is 640 and 1080 / 3 is 360, so column 2 and row 2 start at 1280 and 720. Three pictures are not
// split: each covers the whole output.
TEST(decoder_card_table, APictureLiesInTheCardsLayoutOfItsOutput)
{
    struct Case {
        const char* name;
        int pictures;
        int index;
        int rect[4];  // x, width, y, height
    };
    const Case cases[] = {
        {"no pictures yet: one", 0, 0, {0, 1920, 0, 1080}},
        {"one picture", 1, 0, {0, 1920, 0, 1080}},
        {"lower of two", 2, 1, {0, 1920, 540, 540}},
        {"three cover the output", 3, 2, {0, 1920, 0, 1080}},
        {"fourth of four", 4, 3, {960, 960, 540, 540}},
        {"ninth of nine", 9, 8, {1280, 640, 720, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh platform, since setting card 7 again would keep the first
        // picture count.
        CLocalPlatform platform;
        platform.UpdateCamera(4, Camera(4, L"rtsp://cam/4"), 0);
        platform.SetCard(7, Card(L"10.0.0.7", c.pictures));
        int rect[4] = {-1, -1, -1, -1};
        // Camera 4's URL is on none of the card's channels, so the index passed in decides the
        // place.
        ASSERT_EQ(platform.GetChannelRect(7, c.index, 4, rect), 1);
        EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>(c.rect, c.rect + 4));
    }
    CLocalPlatform platform;
    int rect[4] = {};
    EXPECT_EQ(platform.GetChannelRect(7, 0, 4, rect), 0);
    platform.UpdateCamera(4, Camera(4, L"rtsp://cam/4"), 0);
    platform.SetCard(7, Card(L"10.0.0.7", 4));
    EXPECT_EQ(platform.GetChannelRect(7, 9, 4, rect), 0) << "a card has nine channels";
    // A camera the platform does not know is searched by the empty URL: the first channel
    // without a text is its place.
    ASSERT_EQ(platform.GetChannelRect(7, 3, 99, rect), 1);
    // The match on channel 0 wins over the index 3 passed in, which would have given the lower
    // right quarter.
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{0, 960, 0, 540}));
}

// First the processor answers with 1280 by 720, then it fails and the same rectangle is expected
// again. The fourth of four pictures is then 640 wide and 360 high, starting at 640 and 360.
TEST(decoder_card_table, TheOutputSizeIsTheProcessorsAndTheLastKnownWhenItDoesNotAnswer)
{
    testsupport::ContrlFake fake;
    HT_Initialize();
    g_lDeviceHandle = fake.OpenHandle();
    CLocalPlatform platform;
    platform.UpdateCamera(4, Camera(4, L"rtsp://cam/4"), 0);
    platform.SetCard(6, Card(L"10.0.0.6", 4));
    tagNonVGAVisualRect size;
    size.nWidth = 1280;
    size.nHeight = 720;
    fake.AnswerRecord("HT_GetNonChannelConfig", size);
    int rect[4] = {};
    ASSERT_EQ(platform.GetChannelRect(6, 3, 4, rect), 1);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{640, 640, 360, 360}));
    // The first number of the last recorded call is the card's key.
    EXPECT_EQ(fake.Calls().back().Ints().front(), 6) << "the card is asked for";

    fake.Fail("HT_GetNonChannelConfig");
    ASSERT_EQ(platform.GetChannelRect(6, 3, 4, rect), 1);
    // With the 1920 by 1080 of the test above this would be 960 and 540, so the equal result shows
    // that the size was remembered.
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{640, 640, 360, 360}));
    // The handle is global and belongs to the local fake, so it is cleared before the fake goes
    // out of scope.
    g_lDeviceHandle = 0;
    HT_Uninitialize();
}

}  // namespace
