// Finding processors on the LAN: which adapters and addresses are scanned, which answers are
// listed, the dialog's controls during and after a scan, and the machine's own prober over
// loopback addresses only. Nothing here is sent beyond 127.0.0.0/8.
#include "CommSettingsFixture.h"

#include "link/ARPListCtrl.h"
#include "link/ArpScan.h"

#include <QSignalSpy>

#include <arpa/inet.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace {

uint32_t Ip(const char* text)
{
    in_addr address{};
    EXPECT_EQ(inet_pton(AF_INET, text, &address), 1) << text;
    return address.s_addr;
}

MacAddress Mac(std::initializer_list<uint8_t> bytes)
{
    MacAddress mac{};
    std::copy(bytes.begin(), bytes.end(), mac.begin());
    return mac;
}

// Answers for the devices it knows, on every pass; holds the scan open until released.
class FakeProber : public IArpProber {
public:
    void Run(const std::vector<tagArpProbe>& probes, std::chrono::steady_clock::time_point, std::stop_token stop,
             const Found& found) override
    {
        {
            std::unique_lock lock(m_lock);
            m_probes = probes;
            m_started = true;
            m_wake.notify_all();
            m_wake.wait(lock, [&] { return m_released || stop.stop_requested(); });
        }
        for (const tagArpProbe& probe : probes) {
            const auto it = m_devices.find(probe.dwTarget);
            if (it != m_devices.end())
                found(probe, it->second);
        }
    }
    void WaitStarted()
    {
        std::unique_lock lock(m_lock);
        m_wake.wait(lock, [&] { return m_started; });
    }
    void Release()
    {
        std::lock_guard lock(m_lock);
        m_released = true;
        m_wake.notify_all();
    }
    std::vector<tagArpProbe> Probes()
    {
        std::lock_guard lock(m_lock);
        return m_probes;
    }

    std::map<uint32_t, MacAddress> m_devices;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_started = false;
    bool m_released = false;
    std::vector<tagArpProbe> m_probes;
};

class LanScanTest : public CommSettingsTest {
protected:
    ~LanScanTest() override { CCommunicateSetting::SetScanHooks({}); }

    void UseAdapters(std::vector<tagAdapterAddress> adapters, std::shared_ptr<IArpProber> prober, int scanMs)
    {
        CCommunicateSetting::tagScanHooks hooks;
        hooks.adapters = [adapters] { return adapters; };
        if (prober)
            hooks.prober = [prober] { return prober; };
        hooks.nScanMs = scanMs;
        CCommunicateSetting::SetScanHooks(hooks);
    }

    static void ExpectScanControls(CCommunicateSetting& dialog, bool enabled, const char* when)
    {
        for (int id : {1, 2, 1217})
            EXPECT_EQ(dialog.GetDlgItem(id)->isEnabled(), enabled) << when << " control " << id;
        EXPECT_EQ(dialog.IsScanning(), !enabled) << when;
    }

    static QStringList Rows(const CARPListCtrl* list)
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows << item->text(0) + " " + item->text(1) + " " + item->text(2);
        }
        return rows;
    }
};

using arpscan = LanScanTest;

}  // namespace

TEST_F(arpscan, VirtualAdaptersAndEmptyAddressesAreSkipped)
{
    const std::vector<tagAdapterAddress> adapters = {
        {"eth0 e1000e", Ip("192.168.1.20"), Ip("255.255.255.0")},
        {"VMware Virtual Ethernet Adapter for VMnet8", Ip("10.0.0.1"), Ip("255.0.0.0")},
        {"vboxnet0 VirtualBox", Ip("192.168.56.1"), Ip("255.255.255.0")},
        {"wlan0 iwlwifi", Ip("0.0.0.0"), Ip("255.255.0.0")},
        {"virtualbox (lower case)", Ip("172.20.0.1"), Ip("255.255.0.0")},
    };
    std::vector<tagLocalAddress> locals;
    uint32_t shown = 0;
    EnumerateLocalAddresses(adapters, locals, &shown);
    ASSERT_EQ(locals.size(), 2u);
    EXPECT_EQ(locals[0].dwAddress, Ip("192.168.1.20"));
    EXPECT_EQ(locals[1].dwAddress, Ip("172.20.0.1")) << "the test of the names counts letter case";
    EXPECT_EQ(shown, Ip("255.255.0.0"));
}

TEST_F(arpscan, ThreePassesOverThe255AddressesAfterEachNetworkAddress)
{
    const std::vector<tagArpProbe> probes =
        MakeArpProbes({{Ip("172.16.5.9"), Ip("255.255.0.0")}, {Ip("10.1.2.5"), Ip("255.255.255.0")}});
    ASSERT_EQ(probes.size(), 2u * 3 * 255);
    std::map<uint32_t, int> asked;
    for (size_t i = 0; i < 765; ++i) {
        EXPECT_EQ(probes[i].nPass, static_cast<int>(i / 255));
        EXPECT_EQ(probes[i].dwLocal, Ip("172.16.5.9"));
        ++asked[probes[i].dwTarget];
    }
    EXPECT_EQ(asked.size(), 255u);
    EXPECT_EQ(asked.begin()->second, 3);
    EXPECT_TRUE(asked.count(Ip("172.16.0.1")));
    EXPECT_TRUE(asked.count(Ip("172.16.0.255")));
    EXPECT_FALSE(asked.count(Ip("172.16.1.0")));
    EXPECT_FALSE(asked.count(Ip("172.16.5.10")));
    EXPECT_EQ(probes[765].dwTarget, Ip("10.1.2.1"));
    EXPECT_EQ(probes.back().dwTarget, Ip("10.1.2.255"));
}

TEST_F(arpscan, OnlyProcessorsAreListedEachOnceAndTheControlsComeBack)
{
    auto prober = std::make_shared<FakeProber>();
    prober->m_devices = {
        {Ip("10.1.2.7"), Mac({0x00, 0x0C, 0x30, 0xAA, 0xBB, 0xCC})},
        {Ip("10.1.2.9"), Mac({0x00, 0x08, 0x11, 0x22, 0x33, 0x44})},
        {Ip("10.1.2.11"), Mac({0x00, 0x11, 0x22, 0x33, 0x44, 0x55})},
        {Ip("10.1.2.12"), Mac({0x00, 0x0C, 0x31, 0x00, 0x00, 0x01})},
    };
    UseAdapters({{"eth0", Ip("10.1.2.5"), Ip("255.255.255.0")}}, prober, 60000);
    auto dialog = Open();
    QSignalSpy finished(dialog.get(), &CCommunicateSetting::scanFinished);
    dialog->ScanList()->AddRow({"1.1.1.1", "", ""});
    dialog->Button(1217)->click();
    prober->WaitStarted();
    ExpectScanControls(*dialog, false, "scanning");
    EXPECT_EQ(dialog->ScanList()->topLevelItemCount(), 0) << "a search starts with an empty list";
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible()) << "no closing while the scan runs";

    prober->Release();
    ASSERT_TRUE(finished.wait(10000));
    ExpectScanControls(*dialog, true, "finished");
    EXPECT_EQ(Rows(dialog->ScanList()),
              (QStringList{"10.1.2.7 255.255.255.0 00-0C-30-AA-BB-CC", "10.1.2.9 255.255.255.0 00-08-11-22-33-44"}));
    EXPECT_EQ(prober->Probes().size(), 765u);

    dialog->ScanList()->topLevelItem(1)->setSelected(true);
    dialog->Button(1218)->click();
    EXPECT_EQ(dialog->Edit(1177)->text(), "10.1.2.9");
}

TEST_F(arpscan, AScanWithNothingToAskGivesTheControlsBackAtOnce)
{
    UseAdapters({{"VMware Network Adapter VMnet1", Ip("192.168.2.1"), Ip("255.255.255.0")},
                 {"eth0", Ip("0.0.0.0"), Ip("0.0.0.0")}},
                nullptr, 60000);
    auto dialog = Open();
    QSignalSpy finished(dialog.get(), &CCommunicateSetting::scanFinished);
    dialog->Button(1217)->click();
    EXPECT_EQ(finished.count(), 1);
    ExpectScanControls(*dialog, true, "nothing to scan");
}

TEST_F(arpscan, TheMachinesProberOverLoopbackEndsAtItsDeadlineWithNothingListed)
{
    UseAdapters({{"lo", Ip("127.0.0.1"), Ip("255.255.255.0")}}, nullptr, 300);
    auto dialog = Open();
    QSignalSpy finished(dialog.get(), &CCommunicateSetting::scanFinished);
    dialog->Button(1217)->click();
    ExpectScanControls(*dialog, false, "scanning");
    ASSERT_TRUE(finished.wait(10000));
    ExpectScanControls(*dialog, true, "finished");
    EXPECT_EQ(dialog->ScanList()->topLevelItemCount(), 0);
}

TEST_F(arpscan, TheNeighbourTableGivesCompleteEntriesOnly)
{
    const QByteArray table = "IP address       HW type     Flags       HW address            Mask     Device\n"
                             "192.168.1.1      0x1         0x2         00:0c:30:01:02:03     *        eth0\n"
                             "192.168.1.2      0x1         0x0         00:00:00:00:00:00     *        eth0\n"
                             "192.168.1.3      0x1         0x6         00:08:aa:bb:cc:dd     *        eth0\n"
                             "192.168.1.4      0x1         0x2         00:00:00:00:00:00     *        eth0\n"
                             "bogus line\n"
                             "192.168.1.300    0x1         0x2         00:0c:30:01:02:03     *        eth0\n";
    const std::vector<tagArpEntry> entries = ParseArpTable(table);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].dwAddress, Ip("192.168.1.1"));
    EXPECT_EQ(MacText(entries[0].mac), "00-0C-30-01-02-03");
    EXPECT_EQ(MacText(entries[1].mac), "00-08-AA-BB-CC-DD");
}

TEST_F(arpscan, HeaderClicksSortByTheColumnsTextsCharacterByCharacter)
{
    CARPListCtrl list;
    list.setColumnCount(3);
    list.AddRow({"10.0.0.9", "255.255.255.0", "aa"});
    list.AddRow({"10.0.0.10", "255.255.255.0", "BB"});
    list.AddRow({"10.0.0.1", "255.255.255.0", "Ab"});
    const auto column = [&list](int c) {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(c);
        return texts;
    };
    list.OnHeaderClicked(0);
    EXPECT_EQ(column(0), (QStringList{"10.0.0.1", "10.0.0.10", "10.0.0.9"}));
    list.OnHeaderClicked(0);
    EXPECT_EQ(column(0), (QStringList{"10.0.0.9", "10.0.0.10", "10.0.0.1"}));
    list.OnHeaderClicked(2);
    EXPECT_EQ(column(2), (QStringList{"Ab", "BB", "aa"}));
    EXPECT_EQ(CARPListCtrl::ItemData(list.topLevelItem(0)), 2) << "rows keep the item data of their insertion";
}
