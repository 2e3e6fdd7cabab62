// The preview encoder card settings: the address texts' checks, and the dialog against the
// simulated processor's encoders (processor-basic.json: encoder 2 at 192.168.1.81).
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/PreviewCardTable.h"
#include "cameras/PreViewCardSetting.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The braces take the MAC second although it is the last parameter here. All four are plain
// strings, so a swapped pair would still compile and show up only as the wrong fault in a case
// below.
tagEncoderAddressTexts Texts(const char* ip, const char* gateway, const char* mask, const char* mac)
{
    return {QString::fromLatin1(ip), QString::fromLatin1(mac), QString::fromLatin1(gateway), QString::fromLatin1(mask)};
}

TEST(preview_card_setting, AddressTextsAreCheckedInOrder)
{
    // Most cases spoil a single text, so the fault names the one that was rejected. The case with
    // four bad texts must give Ip, which pins that the IP address is reported ahead of the others.
    struct Case {
        tagEncoderAddressTexts texts;
        EncoderAddressFault fault;
    };
    const Case cases[] = {
        {Texts("10.0.0.9", "10.0.0.1", "255.255.255.0", "00-0C-30-A8-01-52"), EncoderAddressFault::None},
        // A number above 255 would reach the card as its low byte (300 as 44).
        {Texts("10.0.0.300", "10.0.0.1", "255.255.255.0", "00-0C-30-A8-01-52"), EncoderAddressFault::Ip},
        {Texts("10.0.0", "bad", "bad", "bad"), EncoderAddressFault::Ip},
        {Texts("10.0.0.9", "10.0.0", "255.255.255.0", "00-0C-30-A8-01-52"), EncoderAddressFault::Gateway},
        {Texts("10.0.0.9", "10.0.0.1", "255.255.255.256", "00-0C-30-A8-01-52"), EncoderAddressFault::Mask},
        {Texts("10.0.0.9", "10.0.0.1", "255.255.255.0", "00-0C-30-A8-01"), EncoderAddressFault::Mac},
        // A text that does not fit the card record's 32 characters.
        {Texts("10.0.0.9                        ", "10.0.0.1", "255.255.255.0", "00-0C-30-A8-01-52"),
         EncoderAddressFault::Ip},
    };
    for (const Case& c : cases) {
        tagIPSLOTCARD_IP record;
        // A mark that no good parse leaves behind: the channel must become 2 on success and stay
        // -1 on a fault, so a rejected text does not set it.
        record.nChannel = -1;
        EXPECT_EQ(ParseEncoderAddress(c.texts, 2, &record), c.fault) << c.texts.strIp.toStdString();
        EXPECT_EQ(record.nChannel, c.fault == EncoderAddressFault::None ? 2 : -1);
    }
    tagIPSLOTCARD_IP record;
    ASSERT_EQ(ParseEncoderAddress(cases[0].texts, 2, &record), EncoderAddressFault::None);
    EXPECT_EQ(record.dwIP, 0x0A000009u);
    EXPECT_EQ(record.dwGateway, 0x0A000001u);
    EXPECT_EQ(record.dwMask, 0xFFFFFF00u);
    // The MAC is held back to front: the text's first pair, 00, is in byMAC[5] and its last, 52,
    // in byMAC[0].
    EXPECT_EQ(record.byMAC[5], 0x00);
    EXPECT_EQ(record.byMAC[0], 0x52);
    // Formatting must undo both byte orders, so the texts come back exactly as they were typed.
    const tagEncoderAddressTexts back = FormatEncoderAddress(record);
    EXPECT_EQ(back.strIp, cases[0].texts.strIp);
    EXPECT_EQ(back.strMac, cases[0].texts.strMac);
    // The second argument picks the language of the message: 2 gives the English text, 0 the
    // Chinese one.
    EXPECT_EQ(EncoderAddressMessage(EncoderAddressFault::Mac, 2), QStringLiteral("Bad MAC Format!"));
    EXPECT_EQ(EncoderAddressMessage(EncoderAddressFault::Gateway, 0), QStringLiteral("网关 IP 地址参数错误!"));
}

// Each test gets its own simulator process, but the card table is a singleton that outlives the
// fixture, so TearDown has to put it back.
class preview_card_dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
        // The simulator has to be started first, since the link is made from its port.
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
    }
    void TearDown() override
    {
        CPreviewCardTable& table = CPreviewCardTable::GetInstance();
        table.SetDefaults();
        for (int slot = 0; slot < CPreviewCardTable::kSlotCount; ++slot)
            table.SetValid(slot, 0);
    }
    // The index counts from 0, so encoder 2 is Encoder(1). The state is asked from the simulator
    // on each call, so a check after Apply sees what the processor really holds.
    QJsonObject Encoder(int index)
    {
        return m_sim.Processor().value(QStringLiteral("jpegEncoders")).toArray()[index].toObject();
    }

    testsupport::SimProcess m_sim;
    // Declared after m_sim and therefore destroyed before it: the link goes away while the
    // simulator still exists.
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
};

// The dialog opens on the card's addresses and mode; Apply sends both and keeps the card's
// record; OK with a bad text tells it, sends nothing and keeps the dialog open.
TEST_F(preview_card_dialog, ShowsSendsAndKeepsTheCardsSettings)
{
    CPreViewCardSetting dialog;
    // Table slot 1 and encoder 2, which are checked below as GetCard(1) and Encoder(1).
    dialog.SetCard(1, 2);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.IpEdit()->text(), QStringLiteral("192.168.1.81"));
    EXPECT_EQ(dialog.MaskEdit()->text(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(dialog.GatewayEdit()->text(), QStringLiteral("192.168.0.254"));
    EXPECT_EQ(dialog.MacEdit()->text(), QStringLiteral("00-0C-30-A8-01-51"));
    EXPECT_EQ(dialog.ModeCombo()->currentIndex(), 0);

    dialog.IpEdit()->setText(QStringLiteral("192.168.1.90"));
    dialog.ModeCombo()->setCurrentIndex(1);
    dialog.ApplyButton()->click();
    // The whole list is compared, so a second prompt would fail the test too.
    EXPECT_EQ(m_prompts.Texts(), QStringList{LoadResourceString(1212)});
    EXPECT_EQ(Encoder(1).value(QStringLiteral("ip")).toString(), QStringLiteral("192.168.1.90"));
    EXPECT_EQ(Encoder(1).value(QStringLiteral("mode")).toInt(), 1);
    // The test marks the slot valid itself, so the checks below cover the record's contents and
    // not its valid mark.
    CPreviewCardTable::GetInstance().SetValid(1, 1);
    tagPreviewCardInfo info;
    ASSERT_TRUE(CPreviewCardTable::GetInstance().GetCard(1, &info));
    EXPECT_EQ(FixedText(info.szIP), QStringLiteral("192.168.1.90"));
    EXPECT_EQ(FixedText(info.szMac), QStringLiteral("00-0C-30-A8-01-51"));
    EXPECT_EQ(FixedText(info.szGateway), QStringLiteral("192.168.0.254"));

    // A reopened dialog shows the mode the card now has.
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.ModeCombo()->currentIndex(), 1);

    // Drops the prompt of the Apply above, so the next comparison sees only what OK raises.
    m_prompts.Forget();
    // Without this, isVisible() would be false whatever accept() did, and staying open could not
    // be checked.
    dialog.show();
    dialog.GatewayEdit()->setText(QStringLiteral("192.168.0"));
    dialog.IpEdit()->setText(QStringLiteral("192.168.1.91"));
    dialog.accept();
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("网关 IP 地址参数错误!")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Encoder(1).value(QStringLiteral("ip")).toString(), QStringLiteral("192.168.1.90"));
}

// An encoder the processor cannot read shows zero addresses; one that refuses the address is told
// and its record is left alone.
TEST_F(preview_card_dialog, AnUnreadableOrRefusingCardIsShownAndTold)
{
    CPreViewCardSetting dialog;
    dialog.SetCard(0, 7);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.IpEdit()->text(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(dialog.MacEdit()->text(), QStringLiteral("00-00-00-00-00-00"));

    dialog.SetCard(0, 99);
    dialog.IpEdit()->setText(QStringLiteral("10.0.0.9"));
    EXPECT_FALSE(dialog.ApplySettings());
    // Being the only prompt, it shows that opening on encoder 7 raised none and that the texts
    // passed their format checks before the card refused.
    EXPECT_EQ(m_prompts.Texts(), QStringList{LoadResourceString(1213)});
}

}  // namespace
