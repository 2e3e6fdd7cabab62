// The links of the four screen groups in the multi-screen control dialog, opened by the frame:
// what the display-wall plug-in returns is shown, OK hands every group's record back with the
// power links and screen-name flags updated, and the advanced editor writes the group's interval
// and its protocol's section. The plug-in records and the loop-out run against tessaly-sim.
#include "link/ConnectFixture.h"

#include "app/ControlId.h"
#include "app/DialogResult.h"
#include "app/Language.h"
#include "app/StoreSaveNotice.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExStore.h"
#include "display/MultiScrControl.h"
#include "display/ScrConfigPanel.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/FrameDialogs.h"
#include "frame/display/FrameMultiScrControlContext.h"
#include "frame/wall/FramePaintContext.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "support/InterfaceLanguage.h"
#include "support/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstring>

namespace {

constexpr int kMultiController = 1;

// Protocols 2 and 5; the groups start on 2.
const char kMultiScreenTable[] =
    "[ScreenFactory]\r\n2=present\r\n5=present\r\n"
    "[2]\r\nAddressMode=2\r\nPowerOnOffPerScrID=0\r\nDVI=1,1\r\n"
    "[5]\r\nAddressMode=4\r\nPowerOnOffPerScrID=0\r\nHDMI=1,0\r\n";

tagScreenDeviceConfig Record(int kind, const char* ip, int port, int com, int baud)
{
    tagScreenDeviceConfig record;
    record.nReserved0 = 0x5A5A;  // the plug-in's own: handed back as it is
    record.nLinkKind = kind;
    std::strcpy(record.szIP, ip);
    record.nPort = port;
    record.nComPort = com;
    record.nBaudRate = baud;
    return record;
}

tagScreenDeviceConfig Stored(int group)
{
    tagScreenDeviceConfig record;
    SCREENWALL_GetScreenDeviceConfig(group, &record);
    return record;
}

class multiScrControl : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        m_savedController = DeviceExGetDevPath();
        std::copy(std::begin(g_nScreenDelayTimer), std::end(g_nScreenDelayTimer), m_savedIntervals);
        std::copy(std::begin(g_bShowScreenName), std::end(g_bShowScreenName), m_savedNames);
        platform::DropProfileCache();
        ASSERT_TRUE(m_folder.Write("Controllers/Config/UserCustom.ini", kMultiScreenTable));
        UseControllers({{.nId = kMultiController, .nPort = 5000}});
        DeviceExSetDevPath(kMultiController);
        Settings().LoadProtocolTable(m_folder.Path(), m_folder.Path() + "Controllers\\Config\\UserCustom.ini");
        // No power-link sections: every group opens enabled.
        Settings().LoadScreenCtrlParam(kMultiController);
        for (int g = 0; g < 4; ++g)
            Settings().SetGroupProtocol(g, 2);
        const int intervals[] = {10, 20, 30, 40};
        std::copy(std::begin(intervals), std::end(intervals), g_nScreenDelayTimer);
        std::fill(std::begin(g_bShowScreenName), std::end(g_bShowScreenName), 1);
        m_frame->m_vecComPorts.clear();
        // Group 1 serial COM2 at 19200, group 2 network, group 3 on a port and rate the lists
        // do not hold, group 4 without a kind.
        ASSERT_EQ(1, SCREENWALL_Modify(1, Record(1, "", 0, 2, 19200)));
        ASSERT_EQ(1, SCREENWALL_Modify(2, Record(2, "10.0.0.5", 4001, 1, 9600)));
        ASSERT_EQ(1, SCREENWALL_Modify(3, Record(1, "", 0, 9, 12345)));
        ASSERT_EQ(1, SCREENWALL_Modify(4, Record(0, "", 0, 0, 0)));
    }
    void TearDown() override
    {
        SCREENWALL_SetScreenCallBack(nullptr, nullptr);
        DeviceExSetDevPath(m_savedController);
        std::copy(std::begin(m_savedIntervals), std::end(m_savedIntervals), g_nScreenDelayTimer);
        std::copy(std::begin(m_savedNames), std::end(m_savedNames), g_bShowScreenName);
        ConnectTest::TearDown();
    }
    static CScreenCtrlSettings& Settings() { return *CScreenCtrlSettings::GetInstance(); }

    // The dialog as the frame opens it, not run.
    std::unique_ptr<CMultiScrControl> Open()
    {
        m_context = std::make_unique<CFrameMultiScrControlContext>(*m_frame);
        auto dialog = std::make_unique<CMultiScrControl>(*m_context);
        dialog->OnInitDialog();
        return dialog;
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Which controls of the row are enabled: radios, IP, port, COM, baud.
    static QString Layout(const CMultiScrControl& d, int g)
    {
        QString s;
        for (const QWidget* w : {static_cast<const QWidget*>(d.NetworkRadio(g)), static_cast<const QWidget*>(d.SerialRadio(g)),
                                 static_cast<const QWidget*>(d.IpEdit(g)), static_cast<const QWidget*>(d.PortEdit(g)),
                                 static_cast<const QWidget*>(d.ComList(g)), static_cast<const QWidget*>(d.BaudList(g))})
            s += w->isEnabled() ? '1' : '0';
        return s + (d.NetworkRadio(g)->isChecked() ? " ip" : " com");
    }

    std::unique_ptr<CFrameMultiScrControlContext> m_context;
    int m_savedController = 0;
    int m_savedIntervals[4] = {};
    int m_savedNames[4] = {};
};

TEST_F(multiScrControl, OpeningShowsThePlugInsRecords)
{
    const auto dialog = Open();
    EXPECT_EQ("多屏幕属性", dialog->windowTitle());
    for (int g = 0; g < 4; ++g) {
        // Without serial ports the lists offer COM1 to COM3; the rates are the lists' item data.
        EXPECT_EQ((QStringList{"COM1", "COM2", "COM3"}), Items(dialog->ComList(g))) << g;
        EXPECT_EQ(CMultiScrControl::BaudRates(), Items(dialog->BaudList(g)));
        EXPECT_EQ(115200, dialog->BaudList(g)->itemData(7).toInt());
        EXPECT_TRUE(dialog->EnableBox(g)->isChecked()) << "no power-link section: enabled";
        EXPECT_TRUE(dialog->ShowNameBox(g)->isChecked());
        EXPECT_FALSE(dialog->LoopOutBox(g)->isChecked());
    }
    EXPECT_EQ("COM2", dialog->ComList(0)->currentText());
    EXPECT_EQ("19200", dialog->BaudList(0)->currentText());
    EXPECT_EQ("110011 com", Layout(*dialog, 0));
    EXPECT_EQ("10.0.0.5", dialog->IpEdit(1)->text());
    EXPECT_EQ("4001", dialog->PortEdit(1)->text());
    EXPECT_EQ("111100 ip", Layout(*dialog, 1));
    EXPECT_EQ("COM1", dialog->ComList(2)->currentText()) << "COM9 is not offered: the first entry";
    EXPECT_EQ("1200", dialog->BaudList(2)->currentText());
    EXPECT_EQ("111100 ip", Layout(*dialog, 3)) << "a kind other than 1 is the network";

    // A disabled power link, a loop-out and a cleared name flag; a machine with serial ports.
    Settings().GetPowerLink(2).Valid = false;
    Settings().GetPowerLink(3).Link_control_send = 1;
    g_bShowScreenName[1] = 0;
    m_frame->m_vecComPorts = {{4, "COM4"}, {9, "COM9"}};
    const auto again = Open();
    EXPECT_EQ((QStringList{"COM4", "COM9"}), Items(again->ComList(2)));
    EXPECT_EQ("COM9", again->ComList(2)->currentText());
    EXPECT_FALSE(again->EnableBox(2)->isChecked());
    EXPECT_EQ("000000 com", Layout(*again, 2));
    EXPECT_TRUE(again->LoopOutBox(3)->isChecked());
    EXPECT_FALSE(again->ShowNameBox(1)->isChecked());

    // Enabling takes the layout of the checked radio; the radios switch between the layouts.
    again->EnableBox(2)->click();
    EXPECT_EQ("110011 com", Layout(*again, 2));
    again->NetworkRadio(2)->click();
    EXPECT_EQ("111100 ip", Layout(*again, 2));
    again->EnableBox(2)->click();
    EXPECT_EQ("000000 ip", Layout(*again, 2));
}

TEST_F(multiScrControl, OkHandsEveryRecordBack)
{
    const auto dialog = Open();
    // Group 0 goes on the network; group 1 is disabled; group 2 takes COM3 at 57600.
    dialog->NetworkRadio(0)->click();
    dialog->IpEdit(0)->setText("192.168.1.20");
    dialog->PortEdit(0)->setText("x4");
    dialog->EnableBox(1)->click();
    dialog->ComList(2)->setCurrentIndex(2);
    dialog->BaudList(2)->setCurrentIndex(6);
    dialog->EnableBox(3)->click();
    dialog->accept();
    EXPECT_EQ(QDialog::Accepted, dialog->result());

    const tagScreenDeviceConfig g1 = Stored(1);
    EXPECT_EQ(2, g1.nLinkKind);
    EXPECT_STREQ("192.168.1.20", g1.szIP);
    EXPECT_EQ(0, g1.nPort) << "a port text that is no number";
    EXPECT_EQ(2, g1.nComPort);
    EXPECT_EQ(19200, g1.nBaudRate);
    EXPECT_EQ(10, g1.nInterval);
    EXPECT_EQ(0x5A5A, g1.nReserved0);
    // A cleared box still hands the record over, with the interval and the loop flag, and keeps
    // the kind the plug-in returned.
    const tagScreenDeviceConfig g2 = Stored(2);
    EXPECT_EQ(2, g2.nLinkKind);
    EXPECT_STREQ("10.0.0.5", g2.szIP);
    EXPECT_EQ(20, g2.nInterval);
    EXPECT_EQ(0, g2.bLoopThrough);
    EXPECT_FALSE(Settings().GetPowerLink(1).Valid);
    const tagScreenDeviceConfig g3 = Stored(3);
    EXPECT_EQ(1, g3.nLinkKind);
    EXPECT_EQ(3, g3.nComPort);
    EXPECT_EQ(57600, g3.nBaudRate);
    EXPECT_EQ(30, g3.nInterval);
    EXPECT_EQ(0, Stored(4).nLinkKind) << "disabled group 3 keeps its kind";
    EXPECT_EQ(40, Stored(4).nInterval);
    EXPECT_TRUE(Settings().GetPowerLink(0).Valid);
    EXPECT_FALSE(Settings().GetPowerLink(3).Valid);

    // Disabled, every group keeps the kind the plug-in returned.
    for (int g = 0; g < 4; ++g)
        Settings().GetPowerLink(g).Valid = false;
    ASSERT_EQ(1, SCREENWALL_Modify(2, Record(1, "", 0, 5, 9600)));
    const int kinds[] = {Stored(1).nLinkKind, 1, Stored(3).nLinkKind, Stored(4).nLinkKind};
    const auto off = Open();
    off->accept();
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(kinds[g], Stored(g + 1).nLinkKind) << g;
}

TEST_F(multiScrControl, AnAddressTheRecordCannotHoldIsRefused)
{
    const auto dialog = Open();
    for (const QString& ip : {QString(64, '1'), QStringLiteral("10.0.0"), QStringLiteral("10.0.0.5; reboot"),
                              QStringLiteral("300.1.1.1")}) {
        dialog->IpEdit(1)->setText(ip);
        m_prompts.Forget();
        dialog->accept();
        EXPECT_NE(QDialog::Accepted, dialog->result()) << ip.toStdString();
        EXPECT_EQ(QStringList{QStringLiteral("屏组2的IP地址\"%1\"无效，参数没有保存。").arg(ip)}, m_prompts.Texts());
        EXPECT_STREQ("10.0.0.5", Stored(2).szIP) << "nothing handed over";
        EXPECT_EQ(0, Stored(1).nInterval);
    }
    // On the loop-out the edit does not count: the controller's address goes.
    dialog->LoopOutBox(1)->setChecked(true);
    dialog->accept();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    // A serial group may leave the address empty.
    EXPECT_STREQ("", Stored(1).szIP);
}

TEST_F(multiScrControl, TheLoopOutTakesTheControllersAddressAndTheProcessorsLine)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("plugin-devices.json")));
    CDeviceList::GetInstance().EditDevice(kMultiController).nPort = sim.TcpPort("processor");
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = sim.TcpPort("processor");
    long handle = -1;
    ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
    static long s_processor = 0;
    s_processor = handle;
    SCREENWALL_SetScreenCallBack(this, [](int, int, int length, const unsigned char* data) {
        HT_Passthough(s_processor, data, length);
    });
    ASSERT_EQ(1, SCREENWALL_Modify(2, Record(2, "127.0.0.1", sim.TcpPort("screenWall/2"), 1, 9600)));

    const auto dialog = Open();
    dialog->LoopOutBox(1)->setChecked(true);
    dialog->IpEdit(1)->setText("10.9.9.9");
    dialog->PortEdit(1)->setText("777");
    dialog->accept();
    const tagScreenDeviceConfig g2 = Stored(2);
    EXPECT_STREQ("127.0.0.1", g2.szIP);
    EXPECT_EQ(sim.TcpPort("processor"), g2.nPort);
    EXPECT_EQ(1, g2.bLoopThrough);
    EXPECT_EQ(0, Stored(1).bLoopThrough);
    EXPECT_EQ(1, Settings().GetPowerLink(1).Link_control_send);

    const unsigned char frame[] = {0x94, 0x20, 0xFF, 0xFF};
    ASSERT_EQ(1, SCREENWALL_SendRawData(2, 21, frame, 4));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sim.Passthrough().contains("9420FFFF"); }));
    EXPECT_TRUE(sim.ScreenFrames(2).isEmpty()) << "not over the group's own link";
    HT_CloseConnection(handle);
}

TEST_F(multiScrControl, AClearedNameBoxHidesTheGroupsScreenNames)
{
    const auto dialog = Open();
    dialog->ShowNameBox(0)->setChecked(false);
    dialog->accept();
    CFramePaintContext paint;
    EXPECT_EQ(0, paint.ShowScreenNames(0));
    EXPECT_EQ(1, paint.ShowScreenNames(1));
    platform::DropProfileCache();
    EXPECT_EQ(0, platform::GetPrivateProfileInt("RunStatus", "ShowName_0", 1, CMainFrame::SettingFilePath()));
    EXPECT_EQ(1, platform::GetPrivateProfileInt("RunStatus", "ShowName_1", 0, CMainFrame::SettingFilePath()));
}

// The plug-in library's records file takes group 1's link and not group 2's: group 1 gets its old
// record back, the power links and the show-names flags stay as they were, and the dialog stays
// open with the file named; once the file takes them, the same OK hands every link over.
TEST_F(multiScrControl, ALinkTheRecordsFileDoesNotTakePutsEveryGroupBackAndKeepsTheDialogOpen)
{
    const QString records = deviceex::RecordsPath(kMultiController);
    const tagScreenDeviceConfig before[] = {Stored(1), Stored(2)};
    int writes = 0;
    platform::SetAtomicWriteHookForTests([&writes](const QString& temporary, const QString& target) {
        if (QFileInfo(target).fileName() != QLatin1String("DeviceEx.dat") || ++writes != 2)
            return true;
        QFile::remove(temporary);
        return false;
    });
    const auto dialog = Open();
    dialog->NetworkRadio(0)->click();
    dialog->IpEdit(0)->setText("192.168.1.20");
    dialog->PortEdit(0)->setText("4002");
    dialog->IpEdit(1)->setText("10.0.0.6");
    dialog->LoopOutBox(2)->setChecked(true);
    dialog->ShowNameBox(3)->setChecked(false);
    m_prompts.Forget();
    dialog->accept();
    platform::SetAtomicWriteHookForTests({});
    EXPECT_NE(QDialog::Accepted, dialog->result()) << "the dialog stays open";
    EXPECT_EQ(m_prompts.Texts(), QStringList{StoreEditPutBackText(records, GetLanguageIndex())});
    EXPECT_EQ(writes, 3) << "group 1 written, group 2 refused, group 1 given its old record back";
    for (int g = 0; g < 2; ++g) {
        const tagScreenDeviceConfig now = Stored(g + 1);
        EXPECT_EQ(0, std::memcmp(&now, &before[g], sizeof now)) << "group " << g + 1 << " as it was";
    }
    EXPECT_EQ(Settings().GetPowerLink(2).Link_control_send, 0);
    EXPECT_EQ(g_bShowScreenName[3], 1);

    dialog->accept();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_STREQ("192.168.1.20", Stored(1).szIP);
    EXPECT_STREQ("10.0.0.6", Stored(2).szIP);
    EXPECT_EQ(Settings().GetPowerLink(2).Link_control_send, 1);
    EXPECT_EQ(g_bShowScreenName[3], 0);
}

// A records file of 0 bytes is none the library can read: every OK is refused as a damaged file,
// named with what the operator can do, where it was typed and in the status bar, the file kept
// byte for byte; once it is deleted, the same OK makes a new one that holds the links.
TEST_F(multiScrControl, AnEmptyRecordsFileIsToldAsDamagedWithWhatTheOperatorCanDo)
{
    testsupport::ScopedInterfaceLanguage english(2);
    const QString records = deviceex::RecordsPath(kMultiController);
    QFile::remove(records);
    {
        QFile empty(records);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const auto notice = [this] {
        m_frame->ShowOperatorNotices();
        return m_frame->GetOperatorNotice();
    };
    const auto dialog = Open();
    dialog->NetworkRadio(0)->click();
    dialog->IpEdit(0)->setText("192.168.1.20");
    dialog->PortEdit(0)->setText("4002");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        m_prompts.Forget();
        dialog->accept();
        EXPECT_NE(QDialog::Accepted, dialog->result()) << "the dialog stays open";
        ASSERT_EQ(m_prompts.Texts().size(), 1);
        const QString told = m_prompts.Texts()[0];
        for (const char* part : {"is damaged", "move it aside or delete it"})
            EXPECT_TRUE(told.contains(QLatin1String(part))) << told.toStdString();
        EXPECT_TRUE(told.contains(platform::NativePath(records))) << told.toStdString();
        EXPECT_TRUE(notice().contains(QStringLiteral("is damaged"))) << notice().toStdString();
        EXPECT_EQ(QFileInfo(records).size(), 0) << "the file kept as it is";
    }
    ASSERT_TRUE(QFile::remove(records));
    dialog->accept();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_STREQ("192.168.1.20", Stored(1).szIP);
    EXPECT_FALSE(notice().contains(QStringLiteral("is damaged"))) << "the notice goes";
}

// "高级" of group 2, in the dialog the frame's command opens: the panel moves the group to
// protocol 5 and changes it; its section and the interval are written at once.
TEST_F(multiScrControl, TheAdvancedEditorWritesTheChosenProtocolsSection)
{
    testsupport::ModalScript script;
    // The panel runs modally from the click: the click goes out of this step first.
    script.Then<CMultiScrControl>([](CMultiScrControl* d) {
        QTimer::singleShot(0, qobject_cast<QPushButton*>(GetDescendantWindow(d, 1693)), &QPushButton::click);
    });
    script.Then<CScrConfigPanel>([](CScrConfigPanel* panel) {
        EXPECT_EQ(2, panel->GetGroup());
        const int entry = panel->ProtocolList()->findData(5);
        panel->ProtocolList()->setCurrentIndex(entry);
        panel->OnProtocolChanged(entry);
        qobject_cast<QCheckBox*>(panel->GetDlgItem(1703))->setChecked(true);
        panel->SetInterval(250);
        panel->accept();
    });
    script.Then<CMultiScrControl>([](CMultiScrControl* d) { d->reject(); });
    EXPECT_EQ(IDCANCEL, RunFrameDialog("CMultiScrControl", m_frame.get()));
    EXPECT_EQ(3, script.Done());
    EXPECT_EQ(5, Settings().GetGroupProtocol(2));
    platform::DropProfileCache();
    const QString param = m_folder.File("Controllers/1/Config/ScreenCtrlParam.txt");
    EXPECT_EQ(250, platform::GetPrivateProfileInt("ScreenFactory", "DelayTimer_3", 0, param));
    EXPECT_EQ(0, platform::GetPrivateProfileInt("ScreenFactory", "DelayTimer_2", 0, param));
    const QString table = m_folder.File("Controllers/Config/UserCustom.ini");
    EXPECT_EQ(1, platform::GetPrivateProfileInt("5", "PowerOnOffPerScrID", 0, table));
    EXPECT_EQ(0, platform::GetPrivateProfileInt("2", "PowerOnOffPerScrID", 1, table));
}

TEST_F(multiScrControl, APictureOfTheDialog)
{
    const auto dialog = Open();
    dialog->show();
    testsupport::WriteWindowPicture(*dialog, "multi-scr-control.png");
}

TEST(multiScrControlRecord, RowsFillTheRecord)
{
    tagScreenDeviceConfig record;
    record.nComPort = 6;
    record.nLinkKind = 1;
    tagMultiScrRow row;
    row.bEnabled = true;
    row.strCom = "ttyS0";
    row.strBaud = "38400";
    row.strIP = "10.1.2.3";
    row.strPort = " 8000 ";
    ApplyMultiScrRow(record, row, {"10.0.0.1", 5000}, 70);
    EXPECT_EQ(6, record.nComPort) << "no COM text: the record's own number";
    EXPECT_EQ(1, record.nLinkKind);
    EXPECT_EQ(38400, record.nBaudRate);
    EXPECT_EQ(8000, record.nPort);
    EXPECT_EQ(70, record.nInterval);
    EXPECT_EQ(0, record.bLoopThrough);
    EXPECT_EQ(12, ParseComNumber("COM12", 3));
    EXPECT_EQ(3, ParseComNumber("COMx", 3));
    EXPECT_TRUE(IsLinkIpAddress("192.168.0.1"));
    EXPECT_FALSE(IsLinkIpAddress("192.168.0.256"));
    EXPECT_FALSE(IsLinkIpAddress("::1"));
}

}  // namespace
