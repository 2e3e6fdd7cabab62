// Changing the connected processor's address: the checks of the texts, the MAC that follows the
// address, the record the processor receives and what follows its answer.
#include "CommSettingsFixture.h"

#include "devices/contrl/Contrl.h"
#include "link/ARPListCtrl.h"
#include "platform/CodePage.h"
#include "support/SimProcess.h"

#include <QDir>
#include <QSignalSpy>

#include <cstring>

namespace {

// Copies the whole object, any padding included, so a comparison with a byte table covers the
// size, the field order and the bytes that no field names.
std::vector<uint8_t> BytesOf(const tagIPMACConfig& config)
{
    std::vector<uint8_t> bytes(sizeof config);
    std::memcpy(bytes.data(), &config, sizeof config);
    return bytes;
}

// The tests differ in whether they call Connect(). Those on texts and on the dialog alone leave
// m_handle at -1 and need no processor; the others must connect before they open the dialog and
// send.
class IpChangeTest : public CommSettingsTest {
protected:
    // The body of a destructor runs before the members go, so m_sim is still there while the
    // connection is closed. The global handle is put back for whatever test comes next, and only
    // an opened handle is closed.
    ~IpChangeTest() override
    {
        if (m_handle != -1)
            HT_CloseConnection(m_handle);
        g_lDeviceHandle = m_savedHandle;
        HT_Uninitialize();
    }

    // The simulated processor, connected as the current one.
    void Connect()
    {
        HT_Initialize();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
        tagIPPort address;
        std::strncpy(address.szIP, "127.0.0.1", sizeof address.szIP - 1);
        address.nPort = m_sim.Port();
        // A failed ASSERT returns from Connect() alone. The global handle is then not taken over
        // and keeps its earlier value.
        ASSERT_NE(HT_Connect(&address, &m_handle, 1), 0);
        g_lDeviceHandle = m_handle;
    }

    // Asks the simulator anew at each call, so a value taken before a change does not follow it.
    QJsonObject Network() { return m_sim.Processor().value("network").toObject(); }

    // Joins the log files of the test's own folder, so a test can look for a line without knowing
    // the name of the file it went to.
    QString LogText() const
    {
        QString text;
        for (const QString& file : QDir(m_folder.File("Log")).entryList({"*.log"}))
            text += QString::fromUtf8(m_folder.Read("Log/" + file));
        return text;
    }

    // Gives no MAC, because setting the address in 1276 works it out, and leaves the second port
    // in 1397 as it was.
    void FillAddress(CCommunicateSetting& dialog, const char* ip, const char* mask, const char* gateway, const char* port)
    {
        dialog.Edit(1276)->setText(ip);
        dialog.Edit(1277)->setText(mask);
        dialog.Edit(1278)->setText(gateway);
        dialog.Edit(1396)->setText(port);
    }

    testsupport::SimProcess m_sim;
    long m_handle = -1;
    // Taken while the fixture is built, before Connect() can overwrite the global.
    long m_savedHandle = g_lDeviceHandle;
};

using ipchange = IpChangeTest;
using portBounds = IpChangeTest;

}  // namespace

TEST_F(ipchange, AddressTexts)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"1.2.3.4", false},  // 7 characters
        {"10.0.0.256", false}, {"10.0.0.-1", false}, {"10.0.0", false}, {"10.0.0.1.5", false},
        {"10.0.0.99999999999", false}, {"a.b.c.dd", true}, {"10.0.0.1", true}, {"192.168.001.010", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommunicateSetting::IsValidIpText(c.text), c.valid) << c.text;
}

TEST_F(ipchange, TheRecordFollowsTheProcessorsLayout)
{
    tagIPMACConfig config;
    ASSERT_TRUE(CCommunicateSetting::BuildIpConfig("10.20.30.40", "10.20.0.1", " 00-0C-30-14-1E-28", "255.255.0.0", "6000",
                                                   &config));
    // 28 bytes in all. Port 6000 is 0x1770, so its low byte 0x70 comes first and 6001 differs only
    // there. The blank before the MAC text is skipped.
    const std::vector<uint8_t> expected = {
        40,   30,   20,   10,  0,    0,    255, 255, 1, 0, 20, 10,  // address, mask, gateway: fourth number first
        0x70, 0x17, 0,    0,   0x71, 0x17, 0,   0,                   // port 6000, port 6001
        0x28, 0x1E, 0x14, 0x30, 0x0C, 0x00, 0,  0,                   // MAC, sixth byte first
    };
    EXPECT_EQ(BytesOf(config), expected);

    // Letters of no address read as 0; characters of no hexadecimal digit count as 0.
    ASSERT_TRUE(CCommunicateSetting::BuildIpConfig("a.b.c.dd", "10.0.0.1", "0G-0C-30-zz-1e-2", "x", "1", &config));
    EXPECT_EQ(config.dwIP, 0u);
    EXPECT_EQ(config.dwMask, 0u);
    EXPECT_EQ(config.nPort2, 2);
    // The record holds the MAC backwards, so it is turned round for the text. 0G gives 00, and the
    // lone 2 at the end is taken as the high digit with the missing low one as 0: 20, not 02.
    EXPECT_EQ(MacText({config.byMAC[5], config.byMAC[4], config.byMAC[3], config.byMAC[2], config.byMAC[1], config.byMAC[0]}),
              "00-0C-30-00-1E-20");
    EXPECT_FALSE(CCommunicateSetting::BuildIpConfig("10.0.0.1", "1.2.3.4", "", "", "1", &config));
}

TEST_F(ipchange, TheMacFollowsTheTypedAddress)
{
    auto dialog = Open();
    EXPECT_FALSE(dialog->IsExpanded());
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the height of
    // the collapsed dialog.
    EXPECT_EQ(dialog->height(), dialog->GetDlgItem(1844)->geometry().bottom() + 1);
    EXPECT_EQ(dialog->Edit(1195)->text(), "00-0C-30-00-00-01");
    EXPECT_FALSE(dialog->Edit(1195)->isEnabled());
    // The last three numbers become the last three bytes in hexadecimal: 20, 30, 40 give 14, 1E,
    // 28. The first number has no part in the MAC.
    dialog->Edit(1276)->setText("10.20.30.40");
    EXPECT_EQ(dialog->Edit(1195)->text(), "00-0C-30-14-1E-28");
    dialog->Edit(1276)->setText("10.20.30");  // three numbers: the MAC stays
    EXPECT_EQ(dialog->Edit(1195)->text(), "00-0C-30-14-1E-28");
}

TEST_F(ipchange, ADoubleClickPutsTheFoundAddressAndItsGatewayInPlace)
{
    auto dialog = Open();
    dialog->AddFoundDevice("10.1.2.3", "00-0C-30-01-02-03");
    // The same device found twice keeps a single row.
    dialog->AddFoundDevice("10.1.2.3", "00-0C-30-01-02-03");
    ASSERT_EQ(dialog->ScanList()->topLevelItemCount(), 1);
    struct Case {
        const char* gateway;
        const char* after;
    };
    const Case cases[] = {{"", "10.1.2.1"}, {"10.1.2.254", "10.1.2.254"}, {"10.9.9.9", "10.1.2.1"}, {"10.1.2.1", "10.1.2.1"}};
    for (const Case& c : cases) {
        dialog->Edit(1278)->setText(c.gateway);
        // The handler is called directly, without a mouse event that would select the row.
        dialog->ScanList()->topLevelItem(0)->setSelected(true);
        dialog->OnListDblClk();
        EXPECT_EQ(dialog->Edit(1276)->text(), "10.1.2.3");
        EXPECT_EQ(dialog->Edit(1278)->text(), c.after) << c.gateway;
    }
}

TEST_F(ipchange, BadTextsAreRefusedAndNothingIsSent)
{
    // With a live connection, the refusals below can come only from the checks of the texts.
    Connect();
    auto dialog = Open();
    struct Case {
        const char* ip;
        const char* gateway;
        const char* port;
        const char* prompt;
    };
    const Case cases[] = {
        {"10.20.30.40", "10.20.0.1", "0", "无效端口"},
        {"10.20.30.40", "10.20.0.1", "x", "无效端口"},
        {"1.2.3.4", "10.20.0.1", "6000", "参数非法 "},
        {"10.0.0.256", "10.20.0.1", "6000", "参数非法 "},
        {"10.20.30.40", "", "6000", "参数非法 "},
    };
    for (const Case& c : cases) {
        // Each case must raise exactly one prompt, so those of the case before are dropped.
        m_prompts.Forget();
        FillAddress(*dialog, c.ip, "255.255.0.0", c.gateway, c.port);
        dialog->OnChangeDeviceIp();
        EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromUtf8(c.prompt)}) << c.ip << " " << c.port;
    }
    EXPECT_EQ(m_sim.CallCount("HT_SetIPConfig"), 0);
}

TEST_F(ipchange, AnAcceptedAddressIsWhatTheProcessorGivesBackAndBecomesTheControllers)
{
    Connect();
    auto dialog = Open();
    // Both spies are in place before the first click, as an answer that came earlier would be
    // missed.
    QSignalSpy read(dialog.get(), &CCommunicateSetting::ipConfigRead);
    QSignalSpy sent(dialog.get(), &CCommunicateSetting::ipConfigSent);
    dialog->Button(1219)->click();
    EXPECT_TRUE(dialog->IsExpanded());
    EXPECT_EQ(dialog->Button(1219)->text(), QString::fromUtf8("<<高级"));
    ASSERT_TRUE(read.wait(10000));
    EXPECT_TRUE(read.at(0).at(0).toBool());
    EXPECT_EQ(dialog->Edit(1276)->text(), "192.168.1.100");
    EXPECT_EQ(dialog->Edit(1278)->text(), "192.168.1.1");
    EXPECT_EQ(dialog->Edit(1396)->text(), "5000");
    EXPECT_EQ(dialog->Edit(1195)->text(), "00-0C-30-01-01-64");

    FillAddress(*dialog, "10.20.30.40", "255.255.0.0", "10.20.0.1", "6000");
    // The second port typed here reaches only the log line. The record carries the first port + 1,
    // so the processor gets 6001, not 9999.
    dialog->Edit(1397)->setText("9999");
    dialog->Button(1220)->click();
    ASSERT_TRUE(sent.wait(10000));
    EXPECT_TRUE(sent.at(0).at(0).toBool());
    EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromUtf8("更改IP&端口成功!")});
    const QJsonObject network = Network();
    EXPECT_EQ(network.value("ip").toString(), "10.20.30.40");
    EXPECT_EQ(network.value("netmask").toString(), "255.255.0.0");
    EXPECT_EQ(network.value("gateway").toString(), "10.20.0.1");
    EXPECT_EQ(network.value("port").toInt(), 6000);
    EXPECT_EQ(network.value("port2").toInt(), 6001);
    EXPECT_EQ(network.value("mac").toString(), "00-0C-30-14-1E-28");
    // After a success the address and port of the controller's own connection follow the new ones.
    EXPECT_EQ(dialog->Edit(1177)->text(), "10.20.30.40");
    EXPECT_EQ(dialog->Edit(1181)->text(), "6000");
    EXPECT_TRUE(LogText().contains(QString::fromUtf8(
        "更改处理器IP=10.20.30.40 ,端口=6000,9999 ,网关=10.20.0.1 ,MAC=00-0C-30-14-1E-28 ,子网掩码=255.255.0.0 ")));

    // Collapsed and opened again, the section reads what the processor now holds.
    dialog->Button(1219)->click();
    EXPECT_EQ(dialog->Button(1219)->text(), QString::fromUtf8("高级>>"));
    // Emptied so that the text checked below can only come from a new read.
    dialog->Edit(1276)->clear();
    dialog->Button(1219)->click();
    // The wait needs a further signal; the one from the first opening does not count.
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(dialog->Edit(1276)->text(), "10.20.30.40");
    // The typed 9999 gives way to the port the processor really holds.
    EXPECT_EQ(dialog->Edit(1397)->text(), "6001");
}

TEST_F(ipchange, ARefusedAddressIsToldAndChangesNothing)
{
    Connect();
    ASSERT_TRUE(m_sim.Refuse("HT_SetIPConfig"));
    auto dialog = Open();
    QSignalSpy sent(dialog.get(), &CCommunicateSetting::ipConfigSent);
    FillAddress(*dialog, "10.20.30.40", "255.255.0.0", "10.20.0.1", "6000");
    dialog->Button(1220)->click();
    ASSERT_TRUE(sent.wait(10000));
    EXPECT_FALSE(sent.at(0).at(0).toBool());
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    // Only the success text is ruled out; the wording of the refusal is left open.
    EXPECT_NE(m_prompts.Texts()[0], QString::fromUtf8("更改IP&端口成功!"));
    EXPECT_EQ(dialog->Edit(1177)->text(), "192.168.1.10");
    EXPECT_EQ(dialog->Edit(1181)->text(), "5000");
    EXPECT_EQ(Network().value("ip").toString(), "192.168.1.100");
    EXPECT_FALSE(LogText().contains(QString::fromUtf8("更改处理器IP")));
}

// The second port is always the first + 1, so the first is 1 .. 65534; anything else is refused
// with the port prompt before anything is worked out or sent.
TEST_F(portBounds, OnlyFirstPortsWithASecondAreSent)
{
    Connect();
    auto dialog = Open();
    // 65535 would need 65536 as its second port, 2147483647 + 1 would overflow a 32-bit int, and
    // the last text does not fit one at all.
    for (const char* port : {"0", "-1", "65535", "65536", "2147483647", "99999999999"}) {
        m_prompts.Forget();
        FillAddress(*dialog, "10.20.30.40", "255.255.0.0", "10.20.0.1", port);
        dialog->OnChangeDeviceIp();
        EXPECT_EQ(m_prompts.Texts(), QStringList{QString::fromUtf8("无效端口")}) << port;
        tagIPMACConfig config;
        // The builder refuses the port by itself too, so the bound also holds for a caller that
        // does not come through the dialog.
        EXPECT_FALSE(CCommunicateSetting::BuildIpConfig("10.20.30.40", "10.20.0.1", "", "255.255.0.0", port, &config))
            << port;
    }
    // Has to be checked before the accepted port below makes the first real call.
    EXPECT_EQ(m_sim.CallCount("HT_SetIPConfig"), 0);

    // The highest first port has the highest port as its second.
    QSignalSpy sent(dialog.get(), &CCommunicateSetting::ipConfigSent);
    m_prompts.Forget();
    FillAddress(*dialog, "10.20.30.40", "255.255.0.0", "10.20.0.1", "65534");
    dialog->OnChangeDeviceIp();
    ASSERT_TRUE(sent.wait(10000));
    EXPECT_TRUE(sent.at(0).at(0).toBool());
    EXPECT_EQ(Network().value("port").toInt(), 65534);
    EXPECT_EQ(Network().value("port2").toInt(), 65535);
}
