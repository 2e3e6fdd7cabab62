// Stream URLs sent to and read from IP decoder cards over each card's own TCP channel, against the
// decoder cards of tessaly-sim (cards 3 and 4 at 127.0.0.3 and 127.0.0.4, sim/scenarios).
#include "cameras/DecoderCardLink.h"
#include "cameras/DecoderSlotCamera.h"
#include "cameras/LocalPlatform.h"
#include "support/SimProcess.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using testsupport::SimProcess;

class decoder_card_exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator must be running before its port can be asked for. The one port then serves
        // all cards, which differ by their loopback address.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
        AddCard(3, L"127.0.0.3", 4);
        AddCard(4, L"127.0.0.4", 2);
        AddCard(6, L"127.0.0.6", 1);
    }
    void TearDown() override
    {
        // Both settings are static and would otherwise carry over into later tests.
        CDecoderCardLink::SetTestPort(0);
        CDecoderCardLink::SetTestTimeoutCap(0);
    }
    void AddCard(int key, const wchar_t* ip, int pictures)
    {
        tagIpDecoderCard card;
        std::wcscpy(card.szCardIp, ip);
        card.nPictureCount = pictures;
        platform.SetCard(key, card);
    }
    // Returns the commands the simulator recorded for one card, as text and in the order of
    // arrival, so a test can check what really went over the channel.
    QStringList Commands(int slot)
    {
        QStringList out;
        for (const QJsonValue& v : m_sim.Control(QStringLiteral("cardcommands %1").arg(slot))
                                       .value(QStringLiteral("commands"))
                                       .toArray())
            out << v.toString();
        return out;
    }

    SimProcess m_sim;
    CLocalPlatform platform;
};

// The first number of a command is 0 for card 3 and 1 for card 4; the channel and the URL follow.
// The second URL holds a comma itself, which must survive both ways because the URL is the last
// field.
TEST_F(decoder_card_exchange, EachCardIsSentItsUnitsFormsAndReadsBackWhatWasSet)
{
    struct Case {
        int card;
        QStringList sent;
    };
    const Case cases[] = {
        {3, {"surl,0,0,rtsp://10.0.0.31/a", "surl,0,2,rtsp://10.0.0.32/b?x=1,2", "gurl,0,0", "gurl,0,1", "gurl,0,2"}},
        {4, {"surl,1,0,rtsp://10.0.0.31/a", "surl,1,2,rtsp://10.0.0.32/b?x=1,2", "gurl,1,0", "gurl,1,1", "gurl,1,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(platform.SendChannelUrls(c.card, {{0, "rtsp://10.0.0.31/a"}, {2, "rtsp://10.0.0.32/b?x=1,2"}}), 1);
        const std::vector<tagDecoderChannelUrl> read = platform.ReadChannelUrls(c.card, 3);
        // Channel 1 was not set, yet it keeps its place with an empty URL, so three channels asked
        // for give three entries.
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0].strUrl, "rtsp://10.0.0.31/a");
        EXPECT_EQ(read[1].strUrl, "");
        EXPECT_EQ(read[2].nChannel, 2);
        EXPECT_EQ(read[2].strUrl, "rtsp://10.0.0.32/b?x=1,2");
        EXPECT_EQ(Commands(c.card), c.sent);
        // Asks the simulator directly, so an error made alike in sending and reading back would
        // still show.
        EXPECT_EQ(m_sim.Url(c.card, 2).value(QStringLiteral("url")).toString(), QStringLiteral("rtsp://10.0.0.32/b?x=1,2"));
    }
    EXPECT_TRUE(platform.ReadChannelUrls(9, 3).empty()) << "an unknown card";
    EXPECT_EQ(platform.SendChannelUrls(9, {{0, "rtsp://x"}}), 0);
}

// Two URLs are at work: the card of two pictures is sent the sub stream, while the table keeps the
// main URL. Lookups by the main URL therefore still lead from a channel to its camera.
TEST_F(decoder_card_exchange, ACameraGoesOutAsItsSubStreamOnASplitCardAndIsRecordedByItsMainUrl)
{
    tagCameraInfo camera;
    camera.nCameraId = 21;
    camera.strUrl = L"rtsp://10.0.0.21/main";
    camera.strSubUrl = L"rtsp://10.0.0.21/sub";
    platform.UpdateCamera(21, camera, 0);

    ASSERT_EQ(SetDecoderSlotCamera(4, 14, 1, camera, platform), 1);
    EXPECT_EQ(Commands(4), QStringList{"surl,1,1,rtsp://10.0.0.21/sub"});
    int card = 0, channel = -1;
    ASSERT_EQ(platform.FindChannelByUrl(QStringLiteral("rtsp://10.0.0.21/main"), &card, &channel), 1);
    EXPECT_EQ(card, 4);
    EXPECT_EQ(channel, 1);
    tagCameraInfo shown;
    ASSERT_EQ(platform.GetChannelCamera(4, 1, shown), 1);
    EXPECT_EQ(shown.nCameraId, 21);

    // A card of one picture takes the main stream; another card type takes nothing.
    ASSERT_EQ(SetDecoderSlotCamera(6, 14, 0, camera, platform), 1);
    EXPECT_EQ(Commands(6), QStringList{"surl,1,0,rtsp://10.0.0.21/main"});
    EXPECT_EQ(SetDecoderSlotCamera(3, 9, 0, camera, platform), 0);
    EXPECT_TRUE(Commands(3).isEmpty());

    // A card that refuses records nothing.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 3 nok")));
    // Card 3 has the right type here and fails only by its answer, so the empty channel afterwards
    // shows that the record is written after the card agrees.
    EXPECT_EQ(SetDecoderSlotCamera(3, 14, 2, camera, platform), 0);
    EXPECT_EQ(platform.GetChannelCamera(3, 2, shown), 0);
}

// A command is framed by angle brackets and separated by commas, so brackets, line breaks and a
// NUL inside a URL are refused before anything is sent. A URL of 256 characters is one too long
// for a channel.
TEST_F(decoder_card_exchange, AUrlThatCouldEndTheCommandOrOverflowTheChannelReachesNoCard)
{
    const std::string cases[] = {
        "rtsp://a/b><surl,0,1,rtsp://evil", "rtsp://a<b", "rtsp://a\r\nb", "rtsp://a\nb",
        std::string("rtsp://a\0b", 10), std::string(256, 'u'),
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        // The good URL comes first in the list, yet it must not go out either: the whole batch is
        // checked before the first command.
        EXPECT_EQ(platform.SendChannelUrls(3, {{1, "rtsp://fine"}, {0, url}}), 0);
    }
    EXPECT_EQ(platform.SendChannelUrls(3, {{9, "rtsp://fine"}}), 0) << "a card has channels 0..8";
    EXPECT_EQ(platform.SendChannelUrls(3, {{-1, "rtsp://fine"}}), 0);
    EXPECT_TRUE(Commands(3).isEmpty());
    // This comes after the check for no commands, since it does send one.
    EXPECT_EQ(platform.SendChannelUrls(3, {{1, std::string(255, 'u')}}), 1) << "the longest URL a channel holds";
}

TEST_F(decoder_card_exchange, ACardThatAnswersWronglyOrNotAtAllGivesNothing)
{
    // The cap keeps the waits for a silent card and for the unreachable address below short.
    CDecoderCardLink::SetTestTimeoutCap(300);
    // A known URL is set while the card still works; the end of the test checks that no failed
    // send has replaced it.
    ASSERT_TRUE(platform.SendChannelUrls(3, {{0, "rtsp://set"}}));
    const char* faults[] = {"silent", "nok", "fill", "close"};
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 3 %1").arg(fault)));
        EXPECT_EQ(platform.SendChannelUrls(3, {{0, "rtsp://other"}}), 0);
        // The read may give no entries or entries without a real URL; both pass, so only made-up
        // or overlong text fails.
        for (const tagDecoderChannelUrl& read : platform.ReadChannelUrls(3, 2)) {
            // A reply filling the read is cut, never read past.
            EXPECT_LE(read.strUrl.size(), 1023u);
            EXPECT_EQ(read.strUrl.find("rtsp"), std::string::npos);
        }
    }
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 3 none")));
    EXPECT_EQ(m_sim.Url(3, 0).value(QStringLiteral("url")).toString(), QStringLiteral("rtsp://set"));

    // No card at the address, and an address that never answers a connect.
    AddCard(5, L"127.0.0.5", 1);
    AddCard(7, L"10.255.255.1", 1);
    for (int card : {5, 7}) {
        EXPECT_EQ(platform.SendChannelUrls(card, {{0, "rtsp://x"}}), 0);
        EXPECT_TRUE(platform.ReadChannelUrls(card, 1).empty());
    }
}

}  // namespace
