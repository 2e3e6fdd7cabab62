// The input signal-type dialog against the input table's file, and the IP decoder card properties
// dialog against the simulated processor, its decoder cards and the upper platform: what each
// opens with, what reaches the card, and what is refused before anything is sent.
#include "app/Globals.h"
#include "app/InputTable.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/LocalPlatform.h"
#include "devices/clientsdk/ClientSDK.h"
#include "platform/Profile.h"
#include "sources/HDMIImageConfig.h"
#include "sources/IPCardPropContext.h"
#include "sources/IPNetworkCardProp.h"
#include "support/PlatformMode.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>

// A namespace of the file's own keeps its names out of the files compiled with it in one unit.
namespace cardtypedialogstest {

// Runs the two dialogs through their numbered controls and checks what ends up outside them. The
// signal-type tests write a small table file, apply or cancel the dialog and read the file again.
// The decoder-card tests build a CIPNetworkCardProp on a CardContext whose decoder table and
// sources they choose, then compare its edits, prompts and title with the calls and commands the
// simulator recorded. IpCardFixture sets the link, the card test port and the mode flags first,
// and EnterPlatform moves a running test over to the upper platform.
template <class T = QLineEdit>
T* Item(const QWidget& d, int id)
{
    T* w = qobject_cast<T*>(d.findChild<QWidget*>(QStringLiteral("id%1").arg(id)));
    EXPECT_NE(nullptr, w) << "control " << id;
    return w;
}

// ---- Input signal type ----

class inputTypeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_folder.File(QStringLiteral("InputCardMap.txt"));
        // Channel 7 holds a code the dialog lists and channel 8 one it does not; the other
        // channels used in the tests have no line. The file must exist before the table loads it.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("InputCardMap.txt"), "[input_table]\n7=2\n8=9\n"));
        platform::DropProfileCache();
        CInputTable::GetInstance().Load(m_path);
    }
    void TearDown() override { CInputTable::GetInstance().Load(QString()); }

    // The code the file keeps for the channel; -1 when it keeps none.
    int Stored(int channel) const
    {
        // The cache is dropped on each call, so the answer comes from the file as it is now and
        // not from an earlier read.
        platform::DropProfileCache();
        return platform::GetPrivateProfileInt(QStringLiteral("input_table"), QString::number(channel), -1, m_path);
    }

    testsupport::TempFolder m_folder;
    QString m_path;
};

TEST_F(inputTypeDialog, OpensOnTheStoredKindAndApplyWritesTheChosenOne)
{
    struct Case {
        int channel;
        const char* shown;
        int choose;  // list entry to apply; -1 keeps the one shown
        int written;
    } cases[] = {
        {3, "HDMI", -1, 1},  // never configured
        {7, "DVI", -1, 2},
        {8, "HDMI", -1, 1},  // a code the list does not have
        {4, "HDMI", 1, 2},   // "DVI" chosen
        {5, "HDMI", 2, 3},   // "HDBASE" chosen
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case keeps one channel's selection from carrying over to the
        // next.
        CHDMIImageConfig dialog;
        dialog.SetChannel(c.channel);
        dialog.show();
        QComboBox* list = Item<QComboBox>(dialog, 2096);
        ASSERT_EQ(list->count(), 3);
        // Channel 8 holds 9, which the list lacks, so it opens on HDMI like a channel with no
        // line, and OK then replaces the 9 by 1.
        EXPECT_EQ(list->currentText(), c.shown) << c.channel;
        // The written code is the list position plus one: entry 1 writes 2 and entry 2 writes 3.
        if (c.choose >= 0)
            list->setCurrentIndex(c.choose);
        Item<QPushButton>(dialog, 1)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Stored(c.channel), c.written) << c.channel;
    }
}

TEST_F(inputTypeDialog, CancelWritesNothing)
{
    CHDMIImageConfig dialog;
    dialog.SetChannel(3);
    dialog.show();
    // The selection is changed first, so that the missing line for channel 3 shows the choice was
    // dropped and not merely left alone.
    Item<QComboBox>(dialog, 2096)->setCurrentIndex(1);
    Item<QPushButton>(dialog, 2)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Stored(3), -1);
    EXPECT_EQ(Stored(7), 2);
}

// ---- IP decoder card properties ----

enum Control {
    // The values are control ids; Item turns 1720 into the object name "id1720".
    kAdvanced = 1720,
    kOk = 1,
    kApply = 1733,
    kSeparator = 1859,
    kIp = 1665,
    kMask = 1669,
    kGateway = 1667,
    kMac = 1668,
    kChangeAddress = 1721,
    kModeList = 1412,
    kChangeMode = 1722,
    kUrlList = 1724,
};

// What the dialog reaches outside itself, answered by the decoder-card functions the frame uses.
class CardContext : public IIPCardPropContext {
public:
    int GetIPCardMode(int card, int cardType, int* n) override
    {
        return CIPDecoderCards::GetMode(platform, card, cardType, n);
    }
    int SetIPCardMode(int card, int cardType, int n) override
    {
        // With the flag at 1 nothing is sent and 0 is returned. SetUp puts the flag at 0, so the
        // mode tests do reach SetMode.
        return g_bDecoderUseI2C == 1 ? 0 : CIPDecoderCards::SetMode(platform, card, cardType, n);
    }
    int GetSlotCardType(int slot) const override
    {
        // The first record of the slot decides, and a slot without a record gives type 0.
        for (const tagSourceRecord& s : sources)
            if (s.nSlotId == slot)
                return s.nCardType;
        return 0;
    }
    // Hands out the context's own list, so a change the dialog makes to a record is visible to the
    // test through m_context.
    std::vector<tagSourceRecord>* Sources() override { return &sources; }
    CLocalPlatform& Platform() override { return platform; }

    CLocalPlatform platform;
    std::vector<tagSourceRecord> sources;
};

tagSourceRecord Source(int slot, int type)
{
    tagSourceRecord record;
    record.nSlotId = slot;
    record.nCardType = type;
    return record;
}

// Fills a decoder table entry. The picture count is independent of how many URLs are given, so a
// card can hold a URL beyond its last picture. The texts are copied without a length check and
// must fit the record's fields.
tagIpDecoderCard TableCard(const wchar_t* ip, int pictures, std::initializer_list<const wchar_t*> urls)
{
    tagIpDecoderCard card;
    std::wcscpy(card.szCardIp, ip);
    card.nPictureCount = pictures;
    int i = 0;
    for (const wchar_t* url : urls)
        std::wcscpy(card.szChannelUrl[i++], url);
    return card;
}

class IpCardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("ip-card-props.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
        // Commands sent straight to a decoder card go to the simulator's port for card 3, the
        // nine-window card. TearDown sets port and cap back to 0 so that later tests are not
        // redirected.
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
        CDecoderCardLink::SetTestTimeoutCap(1500);
        theApp.g_PlatformLogin.nEnable = 0;
        g_bDecoderUseI2C = 0;
    }
    void TearDown() override
    {
        // The dialog goes first, while the link and the platform mode it works with are still in
        // place; the link is closed last.
        m_dialog.reset();
        testsupport::LeavePlatformMode();
        theApp.g_PlatformLogin.nEnable = m_nPlatform;
        g_bDecoderUseI2C = m_nI2C;
        CDecoderCardLink::SetTestPort(0);
        CDecoderCardLink::SetTestTimeoutCap(0);
        m_link.reset();
    }

    void EnterPlatform() { ASSERT_TRUE(testsupport::EnterPlatformMode(m_sim, "P-IPC")); }

    // The dialog of a card, shown (and so set up), with the two decoder cards in the table.
    CIPNetworkCardProp& Open(int channel, int type)
    {
        // The dialog takes over the context, so m_context is a plain view that lasts until the
        // next Open replaces the dialog. A reference returned by an earlier Open ends at the same
        // moment.
        auto context = std::make_unique<CardContext>();
        context->platform.SetCard(3, TableCard(L"127.0.0.3", 4, {L"rtsp://t/3-0", L"", L"rtsp://t/3-2"}));
        // Card 4 has two pictures but three URLs, so the third must not turn up in the dialog's
        // list.
        context->platform.SetCard(4, TableCard(L"127.0.0.4", 2, {L"rtsp://t/4-0", L"rtsp://t/4-1", L"rtsp://t/4-2"}));
        // The tests use positions in this list: sources[1] is slot 3, the nine-window card, and
        // sources[3] is slot 5, a four-channel card.
        context->sources = {Source(1, 2), Source(3, 14), Source(4, 14), Source(5, 11), Source(6, 11)};
        m_context = context.get();
        m_dialog = std::make_unique<CIPNetworkCardProp>(nullptr, std::move(context));
        // The card is set before show(), because showing the dialog is what fills its controls.
        m_dialog->SetCard(channel, type);
        m_dialog->show();
        return *m_dialog;
    }
    QLineEdit* Url(int row) { return Item(*m_dialog, CIPNetworkCardProp::kUrlEdits[row]); }
    QStringList Urls(int rows)
    {
        QStringList texts;
        for (int row = 0; row < rows; ++row)
            texts << Url(row)->text();
        return texts;
    }
    QStringList Address()
    {
        return {Item(*m_dialog, kIp)->text(), Item(*m_dialog, kMask)->text(), Item(*m_dialog, kGateway)->text(),
                Item(*m_dialog, kMac)->text()};
    }
    void SetAddress(const QStringList& texts)
    {
        // The same order as Address() gives, so a list read there can be compared with one written
        // here.
        const int ids[] = {kIp, kMask, kGateway, kMac};
        for (int i = 0; i < 4; ++i)
            Item(*m_dialog, ids[i])->setText(texts[i]);
    }
    void Click(int id) { Item<QPushButton>(*m_dialog, id)->click(); }

    QJsonObject Card(int slot)
    {
        // In platform mode the cards are those of the first device, otherwise the processor's
        // inputs. The flag is read on each call, so a test can switch over and keep using the
        // helper.
        const QJsonArray cards = theApp.g_PlatformLogin.nEnable == 1
                                     ? m_sim.Platform().value("devices").toArray().at(0).toObject().value("cards").toArray()
                                     : m_sim.Processor().value("inputCards").toArray();
        for (const QJsonValue& c : cards) {
            const QJsonObject o = c.toObject();
            // The two lists name the number differently, so "slot" is taken when present and "id"
            // otherwise. No match gives an empty object, whose values read as empty or 0.
            if (o.value(o.contains("slot") ? "slot" : "id").toInt() == slot)
                return o;
        }
        return {};
    }
    QStringList SurlCommands(int slot)
    {
        QStringList out;
        // Keeps the URL commands the card received, in order, and leaves out others such as
        // "smod".
        for (const QJsonValue& v : m_sim.Control(QStringLiteral("cardcommands %1").arg(slot)).value("commands").toArray())
            if (v.toString().startsWith(QLatin1String("surl")))
                out << v.toString();
        return out;
    }

    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    std::unique_ptr<CIPNetworkCardProp> m_dialog;
    // Not owned: the dialog holds the context, so this is valid only while that dialog lives.
    CardContext* m_context = nullptr;
    testsupport::PromptRecorder m_prompts;
    int m_nPlatform = theApp.g_PlatformLogin.nEnable;
    int m_nI2C = g_bDecoderUseI2C;
};

class ipCardDialog : public IpCardFixture {};

TEST_F(ipCardDialog, OpensCompactAndAdvancedTogglesTheAddressPart)
{
    CIPNetworkCardProp& dialog = Open(5, 11);
    const QRect separator = Item<QWidget>(dialog, kSeparator)->geometry();
    EXPECT_TRUE(dialog.IsCompact());
    // bottom() is the last row of the separator, so one more makes the dialog end exactly there.
    EXPECT_EQ(dialog.height(), separator.bottom() + 1);
    // The address edits are not checked for being hidden: they lie beyond the lower edge, and
    // growing the dialog uncovers them.
    EXPECT_GE(Item(dialog, kIp)->y(), dialog.height());
    // Four URL rows; the list starts 10 pixels below the fourth.
    for (int row = 0; row < CIPNetworkCardProp::kRows; ++row)
        EXPECT_EQ(Url(row)->isVisible(), row < 4) << row;
    // One past the last row plus 10 pixels, hence 11.
    EXPECT_EQ(Item<QWidget>(dialog, kUrlList)->y(), Url(3)->geometry().bottom() + 11);

    const int compact = dialog.height();
    Click(kAdvanced);
    EXPECT_EQ(Item<QPushButton>(dialog, kAdvanced)->text(), "高级<<");
    EXPECT_FALSE(dialog.IsCompact());
    EXPECT_GT(dialog.height(), Item(dialog, kMac)->geometry().bottom());
    Click(kAdvanced);
    EXPECT_EQ(Item<QPushButton>(dialog, kAdvanced)->text(), "高级>>");
    EXPECT_EQ(dialog.height(), compact);

    // The nine-window card keeps its nine rows and offers nine pictures.
    CIPNetworkCardProp& nine = Open(3, 14);
    EXPECT_TRUE(Url(8)->isVisible());
    // Nine pictures is the last of the four modes offered, at position 3 counted from zero.
    EXPECT_EQ(Item<QComboBox>(nine, kModeList)->findData(9), 3);
    EXPECT_EQ(Item<QComboBox>(nine, kModeList)->count(), 4);
}

TEST_F(ipCardDialog, ReadsUrlsAddressAndModeByEachPath)
{
    struct Case {
        const char* name;
        bool platform;
        int channel, type;
        QStringList urls;     // the first four rows
        QStringList address;  // ip, mask, gateway, MAC
        QString mode;         // selected entry; empty: none
    } cases[] = {
        {"processor, four-channel card", false, 5, 11,
         {"rtsp://10.0.0.50/main", "", "", "rtsp://10.0.0.53/sub"},
         {"10.1.2.5", "255.255.255.0", "10.1.2.1", "00:0C:30:A8:01:05"}, ""},
        {"processor, nine-window card", false, 3, 14,
         {"rtsp://10.0.0.30/main", "", "rtsp://10.0.0.32/sub", ""},
         {"127.0.0.3", "255.0.0.0", "127.0.0.1", "00:0C:30:A8:01:03"}, "4 Mode"},
        {"platform, four-channel card", true, 5, 11,
         {"rtsp://10.0.1.50/main", "", "rtsp://10.0.1.52/sub", ""},
         {"192.168.1.50", "255.255.255.0", "192.168.1.1", "00:0C:30:A8:01:50"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The platform case stands last because the mode stays on until TearDown; a processor case
        // after it would read from the wrong side.
        if (c.platform)
            EnterPlatform();
        CIPNetworkCardProp& dialog = Open(c.channel, c.type);
        EXPECT_EQ(Urls(4), c.urls);
        EXPECT_EQ(Address(), c.address);
        // With nothing selected currentText() is empty, which is how the table writes that no mode
        // was read.
        EXPECT_EQ(Item<QComboBox>(dialog, kModeList)->currentText(), c.mode);
    }
}

TEST_F(ipCardDialog, FailedReadsLeaveTheEditsEmpty)
{
    // These refusals have to hold for more than one call: the dialog reads four rows, and rows 0
    // and 3 of this card have URLs in the scenario. Clear() lifts them at the end.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_GetIPSlotCardIP"), 0));
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_GetIPSlotCardURL"), 0));
    Open(5, 11);
    // A list of four empty strings, one for each row.
    EXPECT_EQ(Urls(4), QStringList(4));
    EXPECT_EQ(Address(), QStringList(4));
    m_sim.Clear();
}

TEST_F(ipCardDialog, TheAddressChangesOnlyOnAnOddChannelAndOnlyWhenWhole)
{
    // Channel 6 is even, so the address button is off; channel 5 on the same kind of card has it
    // on.
    CIPNetworkCardProp& even = Open(6, 11);
    EXPECT_FALSE(Item<QPushButton>(even, kChangeAddress)->isEnabled());

    CIPNetworkCardProp& dialog = Open(5, 11);
    ASSERT_TRUE(Item<QPushButton>(dialog, kChangeAddress)->isEnabled());
    SetAddress({"192.168.1.100", "255.255.255.0", "192.168.1.1", "00:0C:30:01:02:03"});
    Click(kChangeAddress);
    EXPECT_EQ(dialog.windowTitle(), "OK");
    EXPECT_EQ(Card(5).value("ip").toString(), "192.168.1.100");
    // Typed with colons, the MAC is held by the processor with dashes.
    EXPECT_EQ(Card(5).value("mac").toString(), "00-0C-30-01-02-03");
    tagIPSLOTCARD_IP back;
    back.nChannel = 5;
    ASSERT_NE(HT_GetIPSlotCardIP(g_lDeviceHandle, &back), 0);
    const uint8_t expected[] = {0x64, 0x01, 0xA8, 0xC0};
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&back) + 4, expected, 4), 0);

    const QStringList good = {"10.0.0.9", "255.0.0.0", "10.0.0.1", "00:0C:30:01:02:09"};
    // Each entry spoils one field and keeps the other three good, so a refusal can be traced to
    // that field: an octet of 300, three octets, a letter, a MAC one byte short and a G among the
    // hex digits.
    const QStringList bad[] = {
        {"192.168.1.300", good[1], good[2], good[3]},
        {good[0], "255.255.255", good[2], good[3]},
        {good[0], good[1], "10.0.0.x", good[3]},
        {good[0], good[1], good[2], "00:0C:30:01:02"},
        {good[0], good[1], good[2], "00:0C:30:01:02:0G"},
    };
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "platform" : "processor");
        if (platform)
            EnterPlatform();
        // Opened again after the switch, so that the dialog is filled and works by the path under
        // test.
        Open(5, 11);
        const QString call = platform ? "client_set_cardip" : "HT_SetIPSlotCardIP";
        // Earlier clicks may have made the same call, so the checks compare with this count and
        // not with zero.
        const int sent = m_sim.CallCount(call);
        for (const QStringList& texts : bad) {
            // Emptied before each click, so one prompt means one for this address and not one left
            // from the last.
            m_prompts.Forget();
            SetAddress(texts);
            Click(kChangeAddress);
            EXPECT_EQ(m_prompts.Texts().size(), 1) << texts.join(' ').toStdString();
        }
        EXPECT_EQ(m_sim.CallCount(call), sent);
        EXPECT_NE(Card(5).value("ip").toString(), "10.0.0.9");
        // A good address after the refused ones must still go through, with exactly one more call.
        SetAddress(good);
        Click(kChangeAddress);
        EXPECT_EQ(m_sim.CallCount(call), sent + 1);
        EXPECT_EQ(Card(5).value("ip").toString(), "10.0.0.9");
    }
}

TEST_F(ipCardDialog, UrlsAreSentCleanedAndTheCaptionTellsTheLastRow)
{
    CIPNetworkCardProp& dialog = Open(5, 11);
    // The line breaks sit at both ends and inside the path; the pair of characters is removed in
    // each place, which joins "pa" and "th".
    Url(0)->setText("\r\nrtsp://10.9.9.9/pa\r\nth\r\n");
    Url(1)->clear();
    Url(2)->setText("rtsp://10.9.9.9/two");
    Url(3)->clear();
    Click(kApply);
    EXPECT_TRUE(dialog.isVisible());
    // The caption counts rows from zero: rows 0 and 2 were filled, so the last one written is 2.
    EXPECT_EQ(dialog.windowTitle(), "设置Url 2 成功");
    EXPECT_EQ(m_sim.Url(5, 0).value("url").toString(), "rtsp://10.9.9.9/path");
    EXPECT_EQ(m_sim.Url(5, 2).value("url").toString(), "rtsp://10.9.9.9/two");
    // An empty row sends nothing: picture 3 keeps its line.
    EXPECT_EQ(m_sim.Url(5, 3).value("url").toString(), "rtsp://10.0.0.53/sub");
    EXPECT_EQ(m_sim.CallCount("HT_SetIPSlotCardURL"), 2);

    // A failed write shows only in the caption; "确定" still closes.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_SetIPSlotCardURL"), 0));
    // OK sends the filled rows again and closes even when the card refuses them.
    Click(kOk);
    EXPECT_EQ(dialog.windowTitle(), "设置Url 2 出错");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    m_sim.Clear();
}

TEST_F(ipCardDialog, AUrlTheCardCouldMisreadOrTheRecordCannotHoldSendsNothing)
{
    struct Case {
        const char* name;
        int type, channel;
        QString url;
        bool sent;
    } cases[] = {
        {"an angle bracket", 11, 5, "rtsp://a/x><smod,0,9", false},
        {"an opening bracket", 14, 3, "rtsp://a/<x", false},
        {"a lone line feed inside", 11, 5, "rtsp://a/x\ny", false},
        {"1,024 bytes", 11, 5, "rtsp://" + QString(1017, 'a'), false},
        {"1,023 bytes", 11, 5, "rtsp://" + QString(1016, 'a'), true},
        {"256 bytes on the nine-window card", 14, 3, "rtsp://" + QString(249, 'a'), false},
        {"Chinese taking two bytes a character", 11, 5, "rtsp://" + QString(509, QChar(0x4E2D)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIPNetworkCardProp& dialog = Open(c.channel, c.type);
        m_prompts.Forget();
        // The two kinds of card are reached differently, one by processor calls and one by card
        // commands. Both are counted, and their sum rises whichever way a URL goes out.
        const int urls = m_sim.CallCount("HT_SetIPSlotCardURL");
        const int surls = static_cast<int>(SurlCommands(3).size());
        // A good URL stands in the row before the one under test, so a dialog that checked and
        // sent row by row would already have sent it and failed here.
        Url(1)->setText("rtsp://a/fine");
        Url(2)->setText(c.url);
        Click(kApply);
        EXPECT_EQ(m_prompts.Texts().size(), c.sent ? 0 : 1);
        EXPECT_EQ(m_sim.CallCount("HT_SetIPSlotCardURL") + static_cast<int>(SurlCommands(3).size()) > urls + surls,
                  c.sent);
        EXPECT_EQ(dialog.windowTitle().startsWith("设置Url"), c.sent);
        // "确定" keeps a refused URL in front of the operator.
        Click(kOk);
        EXPECT_EQ(dialog.isVisible(), !c.sent);
    }
}

TEST_F(ipCardDialog, ANineWindowCardGetsOneUrlCommandPerFilledRow)
{
    CIPNetworkCardProp& dialog = Open(3, 14);
    // The dialog opens with the card's own URLs in rows 0 and 2, so the rows are cleared to leave
    // just the three set below.
    for (int row = 0; row < CIPNetworkCardProp::kRows; ++row)
        Url(row)->clear();
    Url(0)->setText("rtsp://n/0");
    Url(4)->setText("rtsp://n/4\r\n");
    Url(8)->setText("rtsp://n/8");
    Click(kApply);
    // The third field is the row number, so the empty rows leave gaps instead of moving later URLs
    // up.
    EXPECT_EQ(SurlCommands(3), (QStringList{"surl,0,0,rtsp://n/0", "surl,0,4,rtsp://n/4", "surl,0,8,rtsp://n/8"}));
    // For this card the caption carries no row number, unlike that of the four-channel card.
    EXPECT_EQ(dialog.windowTitle(), "设置Url 成功");
    EXPECT_EQ(m_sim.Url(3, 8).value("url").toString(), "rtsp://n/8");

    // Makes card 3 answer with an error until the fault is taken back below.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 3 nok")));
    Click(kApply);
    EXPECT_EQ(dialog.windowTitle(), "设置Url 出错");
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 3 none")));
}

TEST_F(ipCardDialog, TheModeIsKeptInTheRecordOnlyWhenTheCardTookIt)
{
    // Processor: the nine-window card takes it; the four-channel card cannot be split from here.
    Open(3, 14);
    QComboBox* modes = Item<QComboBox>(*m_dialog, kModeList);
    modes->setCurrentIndex(modes->findData(2));
    Click(kChangeMode);
    EXPECT_EQ(m_prompts.Texts(), QStringList{"设置IP 解码卡模式成功"});
    EXPECT_EQ(m_context->sources[1].nPictureCount, 2);
    // The mode is the last command the card saw, after whatever opening the dialog sent.
    EXPECT_EQ(m_sim.Control("cardcommands 3").value("commands").toArray().last().toString(), "smod,0,2");

    m_prompts.Forget();
    Open(5, 11);
    Item<QComboBox>(*m_dialog, kModeList)->setCurrentIndex(0);
    Click(kChangeMode);
    EXPECT_EQ(m_prompts.Texts(), QStringList{"设置IP 解码卡模式失败"});
    // The refused change leaves the record of slot 5 at one picture, although the first entry of
    // the list was selected.
    EXPECT_EQ(m_context->sources[3].nPictureCount, 1);

    // Platform: no mode is read, so none is selected and "更改" does nothing until one is.
    EnterPlatform();
    m_prompts.Forget();
    Open(3, 14);
    // Open made a new dialog, so the list must be looked up again; the earlier pointer belonged to
    // the one just destroyed.
    modes = Item<QComboBox>(*m_dialog, kModeList);
    EXPECT_EQ(modes->currentIndex(), -1);
    Click(kChangeMode);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    modes->setCurrentIndex(modes->findData(9));
    Click(kChangeMode);
    EXPECT_EQ(m_prompts.Texts(), QStringList{"设置IP 解码卡模式成功"});
    EXPECT_EQ(Card(3).value("decoderMode").toInt(), 9);
    // Slot 3 had gone to 2 in the earlier context. This one is new, and its record takes 9 once
    // the platform has accepted the change.
    EXPECT_EQ(m_context->sources[1].nPictureCount, 9);

    // A refusal is told once, by the SDK check, and the record keeps its mode.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_set_ip_decoder_mode -1")));
    m_prompts.Forget();
    modes->setCurrentIndex(modes->findData(1));
    Click(kChangeMode);
    EXPECT_EQ(m_prompts.Texts().size(), 1);
    // The one prompt is the check's own message; the dialog must not add its failure text to it.
    EXPECT_FALSE(m_prompts.Texts().value(0).contains("解码卡模式"));
    EXPECT_EQ(m_context->sources[1].nPictureCount, 9);
}

TEST_F(ipCardDialog, TheUrlListShowsTheCardTableAndARowDroppedOnAnEditFillsIt)
{
    CIPNetworkCardProp& dialog = Open(5, 11);
    QTreeWidget* list = Item<QTreeWidget>(dialog, kUrlList);
    // Card 3's first four pictures less the empty one, then card 4's two.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    const QStringList expected = {"rtsp://t/3-0", "rtsp://t/3-2", "rtsp://t/4-0", "rtsp://t/4-1"};
    // Rows are numbered from 1 without gaps, although card 3's second picture was left out.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list->topLevelItem(row)->text(0), QString::number(row + 1));
        EXPECT_EQ(list->topLevelItem(row)->text(1), expected[row]);
    }

    // A real mouse drag from the third row onto URL1.
    QWidget* viewport = list->viewport();
    const QPoint start = list->visualItemRect(list->topLevelItem(2)).center();
    // The mouse stays with the list while the button is held, so the middle of the edit is
    // expressed in the viewport's coordinates.
    const QPoint target = viewport->mapFromGlobal(Url(1)->mapToGlobal(Url(1)->rect().center()));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // A first move of 20 pixels is enough to count as a drag and not a click. The event names the
    // left button as held, since a move without it would start nothing.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(20, 0), viewport->mapToGlobal(start + QPoint(20, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_TRUE(dialog.IsDragging());
    QMouseEvent over(QEvent::MouseMove, target, viewport->mapToGlobal(target), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &over);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
    EXPECT_FALSE(dialog.IsDragging());
    // The third row of the list was dragged, which is card 4's first picture.
    EXPECT_EQ(Url(1)->text(), "rtsp://t/4-0");

    // Dropped beside the edits, or on a hidden row's edit, it fills nothing.
    ASSERT_TRUE(dialog.OnBeginDrag(0, list->mapToGlobal(QPoint(5, 5))));
    // Row 7 has an edit but is hidden on a four-channel card, so its place on the dialog must not
    // accept the text.
    dialog.OnDrop(Url(7)->mapToGlobal(QPoint(2, 2)));
    // A drop ends the drag, even one that fills nothing, so the second attempt has to begin again.
    ASSERT_TRUE(dialog.OnBeginDrag(0, list->mapToGlobal(QPoint(5, 5))));
    dialog.OnDrop(dialog.mapToGlobal(QPoint(dialog.width() - 1, 0)));
    EXPECT_EQ(Urls(4), (QStringList{"rtsp://10.0.0.50/main", "rtsp://t/4-0", "", "rtsp://10.0.0.53/sub"}));
    EXPECT_TRUE(Url(7)->text().isEmpty());
}

}  // namespace cardtypedialogstest
