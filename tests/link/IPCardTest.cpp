// The IP decoder cards as the link learns them: the card's text replies read, the round that
// asks every card at once within one deadline, the split set and read, the pictures' regions and
// the quad cards' quadrants, the URLs matched to cameras and the preview encoders, against the
// decoder cards and the processor of tessaly-sim.
#include "ConnectFixture.h"

#include "app/DeviceWaitHook.h"
#include "app/PreviewCardTable.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/IPCardRound.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/LocalPlatform.h"
#include "platform/DeviceWait.h"

#include <QJsonArray>
#include <QLabel>
#include <QTimer>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using testsupport::SimProcess;

// Three decoder cards (slots 3, 4 and 6) at their own loopback addresses, a quad card in slot 2
// and two preview encoders, the second without an address.
const QByteArray kCardScenario = R"({"processor": {"machine": "dual_mode", "inputCards": [
    {"slot": 1, "name": "DVI-1", "type": 2, "mask": 1},
    {"slot": 2, "name": "QUAD", "type": 9, "mask": 15, "picture": [1281, 721]},
    {"slot": 3, "name": "IPC-3", "type": 14, "mask": 1, "picture": [1920, 1080], "ip": "127.0.0.3", "mode": 4,
     "urls": [{"picture": 0, "url": "rtsp://10.0.0.30/main"}, {"picture": 1, "url": "rtsp://10.0.0.31/sub"}]},
    {"slot": 4, "name": "IPC-4", "type": 14, "mask": 1, "picture": [1920, 1080], "ip": "127.0.0.4", "mode": 2},
    {"slot": 6, "name": "IPC-6", "type": 14, "mask": 1, "ip": "127.0.0.6", "mode": 9,
     "urls": [{"picture": 8, "url": "rtsp://10.0.0.68/last"}]}],
  "jpegEncoders": [{"id": 7, "ip": "10.1.2.3", "netmask": "255.255.255.0", "gateway": "10.1.2.254",
                    "mac": "00-0C-30-A8-01-32"}, {"id": 8}],
  "groups": [{"group": 0, "enabled": 1, "cols": 2, "rows": 2, "windows": []}]}})";

std::wstring Text(const tagIpDecoderCard& card, int picture)
{
    return card.szChannelUrl[picture];
}

tagIpDecoderCard Card(const wchar_t* ip)
{
    tagIpDecoderCard card;
    std::wcscpy(card.szCardIp, ip);
    return card;
}

tagSourceRecord Source(int slot, int type, int pictures = 1)
{
    tagSourceRecord record;
    record.nSlotId = slot;
    record.nCardType = type;
    record.nPictureCount = pictures;
    return record;
}

// The simulated decoder cards with the card port and short time-outs pointed at them; the round's
// deadline and the cards' time-outs are put back afterwards.
class CardSimTest : public ::testing::Test {
protected:
    void StartCards()
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("cards.json"), kCardScenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("cards.json"))));
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
        CDecoderCardLink::SetTestTimeoutCap(1500);
        for (const auto& [card, ip] : {std::pair{3, L"127.0.0.3"}, {4, L"127.0.0.4"}, {6, L"127.0.0.6"}})
            m_platform.SetCard(card, Card(ip));
    }
    void TearDown() override
    {
        CIPCardRound::JoinWorkers();
        CIPCardRound::SetTestDeadline(0);
        CDecoderCardLink::SetTestPort(0);
        CDecoderCardLink::SetTestTimeoutCap(0);
    }
    QStringList Commands(int slot)
    {
        QStringList out;
        for (const QJsonValue& v :
             m_sim.Control(QStringLiteral("cardcommands %1").arg(slot)).value(QStringLiteral("commands")).toArray())
            out << v.toString();
        return out;
    }
    // One round over the three cards taken into the records and the table.
    void RunRound()
    {
        const auto answers = CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(m_sources, m_platform));
        CIPDecoderCards::TakeUrlAnswers(answers, m_sources, m_platform);
    }
    tagIpDecoderCard Record(int card) const
    {
        tagIpDecoderCard record;
        EXPECT_EQ(m_platform.GetCardRecord(card, &record), 1);
        return record;
    }

    testsupport::TempFolder m_folder;
    SimProcess m_sim;
    CLocalPlatform m_platform;
    std::vector<tagSourceRecord> m_sources = {Source(1, 2), Source(2, 9), Source(3, 14), Source(4, 14),
                                              Source(6, 14)};
};

class ipcardProtocol : public CardSimTest {};
class ipcardRound : public CardSimTest {};

// ---- Replies and commands ----

TEST_F(ipcardProtocol, AUrlReplyGivesItsCountAndPicturesAndBadRepliesStoreNothingOrZero)
{
    ipcard::tagCardUrls urls;
    ASSERT_TRUE(ipcard::ParseUrlReply("x\r\n4\r\nrtsp://a\r\nrtsp://b\r\n", &urls));
    EXPECT_EQ(urls.nMode, 4);
    EXPECT_EQ(urls.strUrls[0], L"rtsp://a");
    EXPECT_EQ(urls.strUrls[1], L"rtsp://b");
    for (int k = 2; k < 9; ++k)
        EXPECT_TRUE(urls.strUrls[k].empty()) << k;

    struct Case {
        const char* name;
        std::string reply;
        bool read;
        int mode;
        std::wstring first;
        std::wstring ninth;
    };
    std::string ten = "<gallurl,0>\r\n9\r\n";
    for (int k = 0; k < 10; ++k)
        ten += "rtsp://" + std::to_string(k) + "\r\n";
    const Case cases[] = {
        {"no second line end", "x\r\n4", false, 0, L"", L""},
        {"no line end at all", std::string(1024, 'x'), false, 0, L"", L""},
        {"non-numeric count", "x\r\nfour\r\nrtsp://a\r\n", true, 0, L"rtsp://a", L""},
        {"empty count line", "x\r\n\r\n", true, 0, L"", L""},
        {"count beyond nine", "x\r\n4000000000\r\n", true, 9, L"", L""},
        {"negative count", "x\r\n-3\r\n", true, 0, L"", L""},
        {"more than nine URL lines", ten, true, 9, L"rtsp://0", L"rtsp://8"},
        {"a URL line without its line end", "x\r\n2\r\nrtsp://a\r\nrtsp://cut", true, 2, L"rtsp://a", L""},
        {"binary bytes (GBK)", std::string("x\r\n1\r\n\x01\xff\x80\x7f\r\n", 12), true, 1, L"\x01\xfffd\x20ac\x7f", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ipcard::tagCardUrls out;
        out.nMode = -7;
        EXPECT_EQ(ipcard::ParseUrlReply(c.reply, &out), c.read);
        if (!c.read) {
            EXPECT_EQ(out.nMode, -7) << "nothing is stored";
            continue;
        }
        EXPECT_EQ(out.nMode, c.mode);
        EXPECT_EQ(out.strUrls[0], c.first);
        EXPECT_EQ(out.strUrls[8], c.ninth);
    }
    EXPECT_EQ(ipcard::ReadDecimal(" 7\r\n"), 7);
    EXPECT_EQ(ipcard::ReadDecimal("error\r\n"), 0);
    EXPECT_EQ(ipcard::ReadDecimal("99999999999999999999"), 2147483647);
}

TEST_F(ipcardProtocol, PlatformUrlsLoseTheirLastParametersOrATrailingLineEnd)
{
    struct Case {
        std::string url;
        std::string kept;
    };
    const Case cases[] = {
        {"rtsp://10.0.0.5/live?a=1&b=2&c=3", "rtsp://10.0.0.5/live?a=1&b=2"},
        {"rtsp://10.0.0.5/live\r\n", "rtsp://10.0.0.5/live"},
        {"rtsp://10.0.0.5/live\n", "rtsp://10.0.0.5/live"},
        {"rtsp://10.0.0.5/live\n\n\n", "rtsp://10.0.0.5/live\n"},
        {"rtsp://10.0.0.5/live\tvendor", "rtsp://10.0.0.5/live"},
        {"stream=rtsp://10.0.0.5/x&t=1", "rtsp://10.0.0.5/x"},
        {"http://10.0.0.5/x&t=1", ""},
        {"a&rtsp://10.0.0.5/x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ipcard::TrimPlatformUrl(c.url), c.kept) << c.url;

    // Each decoder card of the list into an empty table, one picture or the record's count.
    CLocalPlatform platform;
    platform.SetCard(9, Card(L"10.0.0.9"));
    std::vector<tagSourceRecord> sources = {Source(1, 2, 3), Source(3, 14, 3), Source(4, 14, 20)};
    std::vector<std::pair<int, int>> asked;
    const auto read = [&](int card, int picture, std::string* url) {
        asked.emplace_back(card, picture);
        *url = "rtsp://10.0.0." + std::to_string(card) + "/" + std::to_string(picture) + "&token=1";
        return picture == 1 ? -1 : 0;
    };
    CIPDecoderCards::QueryPlatformUrls(sources, false, platform, read);
    tagIpDecoderCard record;
    EXPECT_EQ(platform.GetCardRecord(9, &record), 0) << "the table was emptied first";
    ASSERT_EQ(platform.GetCardRecord(3, &record), 1);
    EXPECT_EQ(record.nPictureCount, 3);
    EXPECT_EQ(Text(record, 0), L"rtsp://10.0.0.3/0");
    EXPECT_EQ(Text(record, 1), L"") << "a failed call leaves the picture empty";
    EXPECT_EQ(Text(record, 2), L"rtsp://10.0.0.3/2");
    EXPECT_EQ(sources[2].nPictureCount, 9) << "a card shows nine pictures at most";
    EXPECT_EQ(asked.size(), 12u);

    asked.clear();
    CIPDecoderCards::QueryPlatformUrls(sources, true, platform, read);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 0}, {4, 0}}));
    EXPECT_EQ(sources[1].nPictureCount, 1);
}

TEST_F(ipcardProtocol, EachCardIsAskedForItsOwnUnit)
{
    StartCards();
    RunRound();
    EXPECT_EQ(Commands(3), QStringList{QStringLiteral("gallurl,0")});
    EXPECT_EQ(Commands(4), QStringList{QStringLiteral("gallurl,1")});
}

// ---- The split of a card ----

TEST_F(ipcardProtocol, ASplitSetIsWhatTheCardGivesNextAndForgetsTheCamerasBeyondIt)
{
    StartCards();
    // Another card type, or a card the table does not know: refused without a connection.
    EXPECT_EQ(CIPDecoderCards::SetMode(m_platform, 3, 9, 2), 0);
    EXPECT_EQ(CIPDecoderCards::SetMode(m_platform, 5, 14, 2), 0);
    int n = -1;
    EXPECT_EQ(CIPDecoderCards::GetMode(m_platform, 5, 14, &n), 0);
    EXPECT_TRUE(Commands(3).isEmpty());

    for (int picture = 0; picture < 9; ++picture)
        m_platform.SetChannelCamera(3, picture, 100 + picture);
    m_platform.SetChannelCamera(4, 5, 200);
    ASSERT_EQ(CIPDecoderCards::GetMode(m_platform, 3, 14, &n), 1);
    EXPECT_EQ(n, 4);
    ASSERT_EQ(CIPDecoderCards::SetMode(m_platform, 3, 14, 2), 1);
    ASSERT_EQ(CIPDecoderCards::GetMode(m_platform, 3, 14, &n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Commands(3), (QStringList{"gmod,0", "smod,0,2", "gmod,0"}));
    EXPECT_EQ(m_platform.GetChannelCount(3), 2);
    std::map<int, int> expected = {{(3 << 16) | 0, 100}, {(3 << 16) | 1, 101}, {(4 << 16) | 5, 200}};
    EXPECT_EQ(m_platform.mapChannelCamera, expected);

    // A card that refuses the count still took the command (its reply is not read); a card that
    // cannot be reached or never answers gives 0.
    EXPECT_EQ(CIPDecoderCards::SetMode(m_platform, 4, 14, 12), 1);
    m_platform.SetCard(8, Card(L"127.0.0.8"));
    EXPECT_EQ(CIPDecoderCards::SetMode(m_platform, 8, 14, 2), 0);
    EXPECT_EQ(CIPDecoderCards::GetMode(m_platform, 8, 14, &n), 0);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 6 silent")));
    n = -1;
    EXPECT_EQ(CIPDecoderCards::GetMode(m_platform, 6, 14, &n), 0);
    EXPECT_EQ(n, -1);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 6 nok")));
    EXPECT_EQ(CIPDecoderCards::GetMode(m_platform, 6, 14, &n), 1);
    EXPECT_EQ(n, 0) << "a reply without a number reads as 0";
}

// ---- The round ----

TEST_F(ipcardRound, EveryCardAnsweringInTimeIsStored)
{
    StartCards();
    RunRound();
    const tagIpDecoderCard three = Record(3);
    EXPECT_EQ(three.nPictureCount, 4);
    EXPECT_EQ(Text(three, 0), L"rtsp://10.0.0.30/main");
    EXPECT_EQ(Text(three, 1), L"rtsp://10.0.0.31/sub");
    EXPECT_EQ(Text(three, 2), L"");
    EXPECT_EQ(Record(4).nPictureCount, 2);
    EXPECT_EQ(Text(Record(6), 8), L"rtsp://10.0.0.68/last");
    EXPECT_EQ(m_sources[2].nPictureCount, 4);
    EXPECT_EQ(m_sources[3].nPictureCount, 2);
    EXPECT_EQ(m_sources[4].nPictureCount, 9);
    EXPECT_EQ(m_sources[1].nPictureCount, 1) << "the quad card is no decoder card";
}

TEST_F(ipcardRound, EndsAtItsDeadlineAndALateAnswerNeverReachesTheTables)
{
    StartCards();
    CIPCardRound::SetTestDeadline(400);
    // One card silent: the two others are stored, the round ends at its deadline.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 6 silent")));
    RunRound();
    EXPECT_EQ(Record(3).nPictureCount, 4);
    EXPECT_EQ(Record(4).nPictureCount, 2);
    EXPECT_EQ(Record(6).nPictureCount, 0);
    EXPECT_EQ(m_sources[4].nPictureCount, 1);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 6 none")));

    // Every card answers after the deadline: the round ends with nothing and the answers that
    // come later are dropped.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("fault delay gallurl 900 0")));
    const int late = CIPCardRound::LateAnswers();
    const auto answers = CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(m_sources, m_platform));
    EXPECT_TRUE(answers.empty());

    // The next round does not wait for the workers still busy with the slow cards: each of its
    // cards is asked at once and answers in time.
    ASSERT_TRUE(m_sim.Clear());
    EXPECT_EQ(CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(m_sources, m_platform)).size(), 3u);

    CIPCardRound::JoinWorkers();
    EXPECT_EQ(CIPCardRound::LateAnswers(), late + 3) << "the answers came, after the round";
    EXPECT_EQ(Record(6).nPictureCount, 0);
    EXPECT_EQ(Record(3).nPictureCount, 4);
}

TEST_F(ipcardRound, RoundsBackToBackAskTheirCardsWithTheWorkersThereAre)
{
    StartCards();
    // Each round starts the moment the last answer of the one before is in, while that card's
    // worker is still on its way back: it counts as free all the same, so no round makes a
    // worker of its own beyond one per card.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(m_sources, m_platform)).size(), 3u) << i;
        ASSERT_LE(CIPCardRound::WorkerCount(), 3) << "round " << i;
    }
}

TEST_F(ipcardRound, OnTheInterfaceThreadPaintsAndRunsNothingElseMeanwhile)
{
    StartCards();
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 4 silent")));
    // Well past the time the busy signs wait for, also when a turn of painting runs long on a
    // loaded machine.
    CIPCardRound::SetTestDeadline(1500);
    QLabel status;
    status.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&status));
    bool statusPainted = false;
    CDeviceWaitHook hook([&](const QString& text) {
        status.setText(text);
        statusPainted = statusPainted || !text.isEmpty();
    });
    platform::SetDeviceWaitHook(&hook);
    // A frame timer due during the round runs after it.
    bool timerRanInRound = false;
    bool timerRan = false;
    QTimer::singleShot(50, [&] {
        timerRan = true;
        timerRanInRound = platform::DeviceCallWaiting();
    });
    RunRound();
    platform::SetDeviceWaitHook(nullptr);
    EXPECT_TRUE(statusPainted);
    EXPECT_FALSE(timerRan) << "a timer ran during the round";
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        return timerRan;
    }));
    EXPECT_FALSE(timerRanInRound);
    EXPECT_EQ(Record(3).nPictureCount, 4);
}

// ---- Regions and the connect ----

class cardRegions : public ConnectTest {
protected:
    void StartAndConnect()
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("cards.json"), kCardScenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("cards.json"))));
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
        CDecoderCardLink::SetTestTimeoutCap(1500);
        CLocalPlatform::GetInstance()->ClearCards();
        CLocalPlatform::GetInstance()->ClearChannelCameras();
        UseSimController(4);
        ASSERT_EQ(Connect(), 1);
    }
    void TearDown() override
    {
        CDecoderCardLink::SetTestPort(0);
        CDecoderCardLink::SetTestTimeoutCap(0);
        CLocalPlatform::GetInstance()->ClearCards();
        CLocalPlatform::GetInstance()->ClearRegions();
        CLocalPlatform::GetInstance()->ClearChannelCameras();
        CPreviewCardTable::GetInstance().SetDefaults();
        ConnectTest::TearDown();
    }
};

TEST_F(cardRegions, PicturesSplitByTheirCountAndQuadCardsIntoQuadrants)
{
    using Rects = std::vector<std::array<int, 4>>;
    const auto rects = [](int n, int w, int h) {
        Rects out;
        for (const tagPictureRegion& r : ipcard::SplitPictures(n, w, h))
            out.push_back({r.x, r.y, r.cx, r.cy});
        return out;
    };
    EXPECT_EQ(rects(1, 1920, 1080), (Rects{{0, 0, 1920, 1080}}));
    EXPECT_EQ(rects(2, 1920, 1081), (Rects{{0, 0, 1920, 540}, {0, 540, 1920, 540}}));
    EXPECT_EQ(rects(3, 1920, 1080), (Rects{{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}, {0, 2160, 1920, 1080}}));
    EXPECT_EQ(rects(4, 1921, 1081),
              (Rects{{0, 0, 960, 540}, {960, 0, 960, 540}, {0, 540, 960, 540}, {960, 540, 960, 540}}));
    const Rects nine = rects(9, 1922, 1082);
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(nine[4], (std::array<int, 4>{640, 360, 640, 360}));
    EXPECT_EQ(nine[8], (std::array<int, 4>{1280, 720, 640, 360})) << "the remainder pixels are left out";
    EXPECT_TRUE(rects(0, 1920, 1080).empty());
    EXPECT_EQ(rects(40, 1920, 1080).size(), 9u);

    tagSourceRegions quad;
    for (int id : {1, 2, 3, 4, 7}) {
        tagSignalMode mode;
        mode.id = id;
        mode.hsize = 5;
        quad.vecModes.push_back(mode);
    }
    ipcard::SetQuadrants(quad, 1281, 721);
    using Quads = std::vector<std::array<int, 5>>;
    Quads got;
    for (const tagSignalMode& m : quad.vecModes)
        got.push_back({m.id, m.hstart, m.vstart, m.hsize, m.vsize});
    EXPECT_EQ(got, (Quads{{1, 0, 0, 640, 360}, {2, 640, 0, 640, 360}, {3, 0, 360, 640, 360},
                          {4, 640, 360, 640, 360}, {7, 0, 0, 5, 0}}));
}

TEST_F(cardRegions, TheConnectLearnsEachDecoderCardsAddressUrlsAndRegions)
{
    // Card 6 has no picture size: its regions are missing, the others' are there.
    StartAndConnect();
    CLocalPlatform* platform = CLocalPlatform::GetInstance();
    tagIpDecoderCard record;
    ASSERT_EQ(platform->GetCardRecord(3, &record), 1);
    EXPECT_EQ(std::wstring(record.szCardIp), L"127.0.0.3");
    EXPECT_EQ(record.nPictureCount, 4);
    EXPECT_EQ(Text(record, 1), L"rtsp://10.0.0.31/sub");
    EXPECT_EQ(m_frame->GetSlotCardType(3), 14);
    EXPECT_EQ(m_frame->IsIPDecoderSlot(3), 1);
    EXPECT_EQ(m_frame->IsIPDecoderSlot(2), 0);
    EXPECT_EQ(m_frame->GetSlotCardType(5), 0);

    const std::vector<tagPictureRegion>& three = platform->GetRegions(3);
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(three[3].x, 960);
    EXPECT_EQ(three[3].cy, 540);
    EXPECT_EQ(platform->GetRegions(4).size(), 2u);
    EXPECT_TRUE(platform->GetRegions(6).empty());

    // A split changed by the operator: the card's regions again, the others' kept.
    EXPECT_EQ(m_frame->SetIPCardMode(4, 14, 4), 1);
    EXPECT_EQ(m_frame->ReadIPCardPictureRegions(4, 4), 1);
    EXPECT_EQ(platform->GetRegions(4).size(), 4u);
    EXPECT_EQ(platform->GetRegions(3).size(), 4u);
    g_bDecoderUseI2C = 1;
    EXPECT_EQ(m_frame->SetIPCardMode(4, 14, 1), 0);

    // A quad card's quadrants come from its picture size.
    tagSourceRegions quad;
    for (int id = 1; id <= 4; ++id) {
        tagSignalMode mode;
        mode.id = id;
        quad.vecModes.push_back(mode);
    }
    m_frame->m_mapInputCards[0][2] = quad;
    m_frame->ReadQuadCardRegions();
    const tagSignalMode* fourth = m_frame->m_mapInputCards[0][2].FindMode(4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->hstart, 640);
    EXPECT_EQ(fourth->vsize, 360);

    // A failed size read leaves the card without regions in the emptied map.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("fault refuse HT_GetNonChannelConfig 0")));
    m_frame->ReadAllIPCardPictureRegions();
    EXPECT_TRUE(platform->GetRegions(3).empty());
}

TEST_F(cardRegions, DecoderPicturesAreMatchedToTheCamerasShowingTheirUrls)
{
    CLocalPlatform* platform = CLocalPlatform::GetInstance();
    const auto camera = [](int id, const wchar_t* url, const wchar_t* sub) {
        tagCameraInfo c;
        c.nCameraId = id;
        c.strUrl = url;
        c.strSubUrl = sub;
        return c;
    };
    platform->ClearCameras();
    platform->UpdateCamera(11, camera(11, L"rtsp://10.0.0.30/main", L""), 0);
    platform->UpdateCamera(12, camera(12, L"rtsp://other", L"rtsp://10.0.0.31/sub"), 0);
    platform->UpdateCamera(13, camera(13, L"rtsp://10.0.0.30/main", L""), 0);
    StartAndConnect();
    std::map<int, int> expected = {{3 << 16, 11}, {(3 << 16) | 1, 12}};
    EXPECT_EQ(platform->mapChannelCamera, expected);

    // The window commands record what a channel now shows; an unknown channel is not added.
    m_frame->SetChannelCamera((3 << 16) | 1, 13);
    m_frame->SetChannelCamera((4 << 16) | 1, 13);
    expected[(3 << 16) | 1] = 13;
    EXPECT_EQ(platform->mapChannelCamera, expected);

    // Without a decoder card in the list nothing is matched.
    m_frame->m_vecSources[0] = {Source(1, 2)};
    m_frame->MapIPCardUrlsToCameras();
    EXPECT_TRUE(platform->mapChannelCamera.empty());
    platform->ClearCameras();
}

TEST_F(cardRegions, PreviewEncodersFillTheirSlotsAndAFailedOneIsMarkedInvalid)
{
    StartAndConnect();
    CPreviewCardTable& table = CPreviewCardTable::GetInstance();
    EXPECT_EQ(m_frame->ReadEncoderList(), 0) << "no decoder or encoder output card";
    tagOUTPUTSOURCE output;
    output.nSlotId = 1;
    output.nCardType = 11;
    m_frame->m_mapOutputCards[1] = output;
    ASSERT_EQ(m_frame->ReadEncoderList(), 1);
    tagPreviewCardInfo info;
    ASSERT_EQ(table.GetCard(0, &info), 1);
    EXPECT_EQ(FixedText(info.szIP), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(FixedText(info.szMask), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(FixedText(info.szGateway), QStringLiteral("10.1.2.254"));
    EXPECT_EQ(FixedText(info.szMac), QStringLiteral("00-0C-30-A8-01-32"));
    EXPECT_EQ(table.IsValid(1), 0);

    ASSERT_TRUE(m_sim.Command(QStringLiteral("fault refuse HT_GetJPGEncoderList")));
    EXPECT_EQ(m_frame->ReadEncoderList(), 0);
}

}  // namespace
