// The communication settings dialog: the link kind in platform mode, the alarm-service controls,
// the protocols by language, the serial lists, the platform button, refused ports and failed
// writes.
#include "CommSettingsFixture.h"

#include "app/OperatorNotice.h"
#include "cameras/MebellServerConfig.h"
#include "cameras/MonitorTopPlantDlg.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QFileInfo>
#include <QTreeWidget>

using commsettings = CommSettingsTest;

TEST_F(commsettings, PlatformModeLocksTheLinkFieldsAndTheNetworkChoiceEndsItForThisRunOnly)
{
    // File and running program both start with platform mode on, so the end of the test can tell
    // which of the two was changed.
    ASSERT_TRUE(m_folder.Write("Config/TopPlant.ini", "[TOPPLANT]\r\nEnable=1\r\n"));
    theApp.g_PlatformLogin.nEnable = 1;
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("控制器通讯设置"));
    // The hidden radio carries the platform state; clicking 1175 below is what takes the dialog
    // out of it.
    EXPECT_TRUE(dialog->Radio(1879)->isChecked());
    EXPECT_TRUE(dialog->Radio(1879)->isHidden());
    for (int id : {1177, 1181, 1179, 1197, 1220})
        EXPECT_FALSE(dialog->GetDlgItem(id)->isEnabled()) << id;
    // The listening service is shown as it stands in platform mode too, so OK does not switch it off.
    EXPECT_TRUE(dialog->Check(1417)->isChecked());
    EXPECT_EQ(dialog->Edit(1194)->text(), "6000");

    dialog->Radio(1175)->click();
    // The network choice frees the address field but leaves the serial port list locked, as it
    // belongs to the other link kind.
    EXPECT_TRUE(dialog->Edit(1177)->isEnabled());
    EXPECT_FALSE(dialog->Combo(1197)->isEnabled());
    dialog->Button(1)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(theApp.g_PlatformLogin.nEnable, 0);
    // The record in memory went to 0 while the file keeps 1: the mode ends for the running program
    // without changing the stored choice.
    EXPECT_EQ(TopPlant("TOPPLANT", "Enable"), "1");
    // These are the fixture's m_settings values, 1 and 6000, which OK must carry through although
    // nobody touched them.
    EXPECT_EQ(Setting("LocalListenPortFlag"), "1");
    EXPECT_EQ(Setting("LocalUDPort"), "6000");
    EXPECT_EQ(Controller().nNetMode, 1);
}

TEST_F(commsettings, WithoutTheAlarmModuleOnlyTheLinkTheScanAndThePlatformButtonShowYetOkWritesTheHiddenValues)
{
    UseModules(false);
    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    // With type 0 the relay controls would show if the alarm module were on, so their being hidden
    // below is due to the missing module alone.
    g_nProcessorType = 0;
    auto dialog = Open();
    for (int id : {1417, 1327, 1194, 1596, 1597, 1330, 1208, 1811, 1713, 1905})
        EXPECT_TRUE(dialog->GetDlgItem(id)->isHidden()) << id;
    for (int id : {1175, 1176, 1177, 1181, 1197, 1179, 1216, 1217, 1218, 1219, 1976, 1591})
        EXPECT_FALSE(dialog->GetDlgItem(id)->isHidden()) << id;
    EXPECT_EQ(dialog->Edit(1396)->text(), "1024");

    dialog->Button(1)->click();
    // Hidden controls are still filled from m_settings and written by OK. Were they left blank,
    // pressing OK without the alarm module would wipe the stored listening, relay and protocol
    // values.
    EXPECT_EQ(Setting("LocalListenPortFlag"), "1");
    EXPECT_EQ(Setting("LocalUDPort"), "6000");
    EXPECT_EQ(Setting("MidwayFlag"), "1");
    EXPECT_EQ(Setting("MidwayComName"), "COM2");
    EXPECT_EQ(Setting("MidwayBaund"), "19200");
    EXPECT_EQ(Setting("AlarmLinkProtocal"), "2");
    // This one comes from g_nTransmitDelay, which the fixture sets to 300.
    EXPECT_EQ(Setting("DelayTimerTransmit"), "300");
}

TEST_F(commsettings, RelayControlsOnlyWhileNoProcessorTypeIsKnown)
{
    // Each type gets a new dialog, opened after the global is set: type 0 shows the relay controls
    // and type 4 hides them.
    for (int type : {0, 4}) {
        g_nProcessorType = type;
        auto dialog = Open();
        for (int id : {1591, 1596, 1597, 1330, 1208})
            EXPECT_EQ(dialog->GetDlgItem(id)->isHidden(), type != 0) << "type " << type << " control " << id;
        // Checked for both types, since the lists must be filled and preselected (COM2 and 19200
        // from m_settings) even while hidden.
        EXPECT_EQ(dialog->Combo(1208)->itemData(7).toInt(), 115200);
        EXPECT_EQ(dialog->Combo(1597)->currentText(), "COM2");
        EXPECT_EQ(dialog->Combo(1208)->currentText(), "19200");
    }
}

TEST_F(commsettings, AlarmProtocolsByLanguage)
{
    struct Case {
        const char* languageFile;
        int stored;
        QStringList texts;
        int selected;
    };
    // Stored protocols count from 1 and list positions from 0: stored 2 selects index 1, and 4
    // selects index 3. The last case stores 9, which matches none of the four entries, so nothing
    // is selected.
    const Case cases[] = {
        {"Chinese.ini", 2, {"华北计算所报警2000协议", "华北计算所报警9688协议", "转发服务", "美电报警协议"}, 1},
        {"ChineseT.ini", 4, {"華北計算鎖報警2000協議", "華北計算鎖報警9688協議", "轉發服務", "美電報警協議"}, 3},
        {"English.ini", 1,
         {"North China Institute of computing Alarm 2000 Protocol", "North China Institute of computing Alarm 9688 Protocol",
          "Local Transfer Service", "AEBell Alarm Protocol"},
         0},
        {"Chinese.ini", 9, {"华北计算所报警2000协议", "华北计算所报警9688协议", "转发服务", "美电报警协议"}, -1},
    };
    for (const Case& c : cases) {
        // The test creates none of these language files, so the texts follow from the path alone.
        g_strLanguageFile = m_folder.Path() + "Languages/" + c.languageFile;
        m_settings.nAlarmLinkProtocol = c.stored;
        auto dialog = Open();
        QComboBox* combo = dialog->Combo(1905);
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        EXPECT_EQ(texts, c.texts) << c.languageFile;
        EXPECT_EQ(combo->currentIndex(), c.selected) << c.languageFile << " " << c.stored;
        dialog->Button(1)->click();
        // A matching value is written back as it was, 2 as "2"; with nothing selected OK writes
        // "-1" and the 9 is not kept.
        EXPECT_EQ(Setting("AlarmLinkProtocal"), c.selected < 0 ? "-1" : QString::number(c.stored));
    }
}

TEST_F(commsettings, SerialPortAndBaudRateFromTheListsOrKeptWhenTheListsLackThem)
{
    // NetModeType 0 is the serial link. COM9 is outside the fixture's COM1 to COM4 and 12345 is
    // not among the offered rates, so both lists open with no selection.
    UseController(R"(<device id="1" enable="1" name="wall" type="4" NetModeType="0" ip="10.0.0.2" port="5000" com="COM9" baudrate="12345" />)");
    auto dialog = Open();
    EXPECT_TRUE(dialog->Radio(1176)->isChecked());
    EXPECT_EQ(dialog->Combo(1197)->currentIndex(), -1);
    EXPECT_EQ(dialog->Combo(1179)->currentIndex(), -1);
    dialog->Button(1)->click();
    // An empty selection means "leave as is": OK keeps 9 and 12345 instead of storing an empty
    // choice.
    EXPECT_EQ(Controller().nCom, 9);
    EXPECT_EQ(Controller().nBaudRate, 12345);

    auto again = Open();
    // findText gives -1 for a missing entry, which would leave the old value in place and show up
    // below as 9 instead of 3.
    again->Combo(1197)->setCurrentIndex(again->Combo(1197)->findText("COM3"));
    again->Combo(1179)->setCurrentIndex(again->Combo(1179)->findText("57600"));
    again->Button(1)->click();
    EXPECT_EQ(Controller().nCom, 3);
    EXPECT_EQ(Controller().nBaudRate, 57600);
    EXPECT_EQ(Controller().nNetMode, 0);
    // Controller() reads the list in memory, so the file is read as well to see that the change
    // was saved.
    EXPECT_TRUE(m_folder.Read("Controllers/Config/MultiDevice.xml").contains("com=\"COM3\""));
}

TEST_F(commsettings, ThePlatformButtonWorksOnlyForProcessorType4AndKeepsTheFileOwnerOnly)
{
    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    ASSERT_TRUE(m_folder.Write("Config/TopPlant.ini", "[TOPPLANT]\r\nEnable=1\r\n"));
    // Starts the file readable and writable by its owner only; the rewrite that adds the password
    // must not widen that.
    QFile::setPermissions(m_folder.File("Config/TopPlant.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray before = m_folder.Read("Config/TopPlant.ini");
    {
        g_nProcessorType = 2;
        // The script waits for a dialog that must not come: with type 2 the click opens nothing,
        // so no step is done and the file keeps its bytes.
        testsupport::ModalScript script;
        script.Then<CMonitorTopPlantDlg>([](CMonitorTopPlantDlg* d) { d->reject(); });
        auto dialog = Open();
        dialog->Button(1976)->click();
        // Lets an opening that was merely queued take place, so the count of 0 is not just taken
        // too early.
        QApplication::processEvents();
        EXPECT_EQ(script.Done(), 0);
        EXPECT_EQ(m_folder.Read("Config/TopPlant.ini"), before);
    }

    g_nProcessorType = 4;
    testsupport::ModalScript script;
    // Set up before the click, because the click does not return until the modal dialog has been
    // answered.
    script.Then<CMonitorTopPlantDlg>([](CMonitorTopPlantDlg* d) {
        d->AddressEdit()->setText("10.9.8.7");
        d->PortEdit()->setText("8080");
        d->UserEdit()->setText("viewer");
        d->PasswordEdit()->setText("pl@tform-pw");
        d->MacEdit()->setText("00-11-22-33-44-55");
        d->EnableBox()->setChecked(true);
        d->accept();
    });
    auto dialog = Open();
    dialog->Button(1976)->click();
    EXPECT_EQ(script.Done(), 1);
    // The ticked box does not end up in this key. Accepting turns TOPPLANT's Enable from 1 to 0,
    // sets Enable=1 under MingSoft and records 2 as the selected platform.
    EXPECT_EQ(TopPlant("TOPPLANT", "Enable"), "0");
    EXPECT_EQ(TopPlant("TOPPLANT", "IP"), "10.9.8.7");
    EXPECT_EQ(TopPlant("TOPPLANT", "Port"), "8080");
    EXPECT_EQ(TopPlant("TOPPLANT", "UserName"), "viewer");
    EXPECT_EQ(TopPlant("TOPPLANT", "Password"), "pl@tform-pw");
    EXPECT_EQ(TopPlant("TOPPLANT", "LOCAL_MAC"), "00-11-22-33-44-55");
    EXPECT_EQ(TopPlant("3PartyPlantformEnable", "selected"), "2");
    EXPECT_EQ(TopPlant("MingSoft", "Enable"), "1");
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Masking with all group and other bits must leave nothing, since the file now holds the
    // password in readable form.
    EXPECT_EQ(QFileInfo(m_folder.File("Config/TopPlant.ini")).permissions() & others, QFileDevice::Permissions());
    // The fixture sends the log into this folder, so these are the logs written during the test.
    for (const QString& file : QDir(m_folder.File("Log")).entryList({"*.log"}))
        EXPECT_FALSE(m_folder.Read("Log/" + file).contains("pl@tform-pw"));
}

TEST_F(commsettings, PortsThatAreNoPortAreRefusedWithNothingWritten)
{
    // Gives the file known content, so that "nothing written" can be checked byte for byte.
    ASSERT_TRUE(m_folder.Write("Controllers/Config/setting.ini", "[CtlSet]\r\nLocalUDPort=6000\r\n"));
    const QByteArray settingBefore = m_folder.Read("Controllers/Config/setting.ini");
    const QByteArray listBefore = m_folder.Read("Controllers/Config/MultiDevice.xml");
    struct Case {
        int id;
        const char* text;
    };
    // 0 and 65536 lie just outside the valid range 1 to 65535, "12a" starts like a number, and the
    // empty text has none. 1181 is the controller's port and 1194 the local UDP port.
    const Case cases[] = {{1181, "12a"}, {1181, "0"}, {1181, "65536"}, {1181, ""}, {1194, "abc"}, {1194, "-5"}};
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so it is emptied for the count of 1 below to mean
        // this case only.
        m_prompts.Forget();
        auto dialog = Open();
        dialog->Edit(c.id)->setText(c.text);
        dialog->Button(1)->click();
        EXPECT_TRUE(dialog->isVisible()) << c.id << " '" << c.text << "'";
        EXPECT_EQ(m_prompts.Texts().size(), 1) << c.text;
        // Both files are compared whichever field was wrong, so a bad local port must not let the
        // controller's half be saved, nor the other way round.
        EXPECT_EQ(m_folder.Read("Controllers/Config/setting.ini"), settingBefore) << c.text;
        EXPECT_EQ(m_folder.Read("Controllers/Config/MultiDevice.xml"), listBefore) << c.text;
    }
    auto dialog = Open();
    // The blanks around the number are dropped and 6001 is stored, which also shows that OK works
    // once the text is a port.
    dialog->Edit(1181)->setText(" 6001 ");
    dialog->Button(1)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Controller().nPort, 6001);
}

TEST_F(commsettings, AFailedWriteLeavesBothFilesAsTheyWereAndTheDialogOpen)
{
    ASSERT_TRUE(m_folder.Write("Controllers/Config/setting.ini", "[CtlSet]\r\nDelayTimerTransmit=300\r\n"));
    const QByteArray settingBefore = m_folder.Read("Controllers/Config/setting.ini");
    const QByteArray listBefore = m_folder.Read("Controllers/Config/MultiDevice.xml");
    // One OK writes both files. Failing each in turn covers both orders: whichever is written
    // first must be undone or held back when the other cannot be written.
    for (const char* failing : {"setting.ini", "MultiDevice.xml"}) {
        m_prompts.Forget();
        // The hook answers false for the chosen target, which makes that write fail, and lets
        // other writes through.
        platform::SetAtomicWriteHookForTests(
            [failing](const QString&, const QString& target) { return !target.endsWith(QLatin1String(failing)); });
        auto dialog = Open();
        // The edits reach both files and the values in memory: the delay, the controller's address
        // and its link kind.
        dialog->Edit(1713)->setText("700");
        dialog->Edit(1177)->setText("10.1.1.1");
        dialog->Radio(1176)->click();
        dialog->Button(1)->click();
        platform::SetAtomicWriteHookForTests({});
        EXPECT_TRUE(dialog->isVisible()) << failing;
        EXPECT_EQ(m_prompts.Texts().size(), 1) << failing;
        EXPECT_EQ(m_folder.Read("Controllers/Config/setting.ini"), settingBefore) << failing;
        EXPECT_EQ(m_folder.Read("Controllers/Config/MultiDevice.xml"), listBefore) << failing;
        EXPECT_EQ(g_nTransmitDelay, 300) << failing;
        EXPECT_EQ(Controller().strIP, "192.168.1.10") << failing;
        EXPECT_EQ(Controller().nNetMode, 1) << failing;
    }
}

// "美电服务器" edits the frame's web-service record: Cancel stores nothing; OK hands the edited
// record to the store, which writes the nine keys and selects the MEbell platform.
TEST_F(commsettings, TheMebellButtonStoresTheEditedWebServices)
{
    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    const QString settingFile = theApp.g_strAppDir + "Controllers\\Config\\setting.ini";
    // These three fields are not touched in the dialog later, so they must come out of the store
    // exactly as set here.
    tagWebServiceSettings current;
    current.strCameraUrl = "http://10.0.0.5:8080/VSMS/Camera";
    current.strLogonPassword = "logon-pw";
    current.nLogonServerPort = 8800;
    int stores = 0;
    auto dialog = Open();
    EXPECT_FALSE(dialog->Button(1975)->isHidden());
    // The callback keeps references to stores and settingFile; both are declared before the dialog
    // and so outlive it.
    dialog->SetWebService(current, [&](const tagWebServiceSettings& config) {
        ++stores;
        return CMebellServerConfig::StoreSettings(settingFile, config);
    });
    {
        // The block ends this script before the next one is set up for the second click.
        testsupport::ModalScript script;
        script.Then<CMebellServerConfig>([](CMebellServerConfig* d) {
            // Something is edited before the reject, so that Cancel has a change to throw away.
            d->Edit(1977)->setText("changed");
            d->reject();
        });
        dialog->Button(1975)->click();
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_EQ(stores, 0);
    // The test wrote no such file, so its absence shows that Cancel did not select a platform
    // either.
    EXPECT_FALSE(QFile::exists(platform::NativePath(TopPlantIniPath())));

    testsupport::ModalScript script;
    script.Then<CMebellServerConfig>([](CMebellServerConfig* d) {
        // The box starts unticked, so one click turns it on and the key below reads "1".
        d->EnableBox()->click();
        d->Edit(1976)->setText("http://10.0.0.5:8080/VSMS/Address");
        d->Edit(1979)->setText("user-guid");
        d->accept();
    });
    dialog->Button(1975)->click();
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(stores, 1);
    // Reads from the SoftWare section of setting.ini, whereas the fixture's Setting() looks in
    // CtlSet.
    const auto key = [&](const char* name) {
        return platform::GetPrivateProfileString("SoftWare", name, "<none>", settingFile);
    };
    EXPECT_EQ(key("MEBellEnable"), "1");
    EXPECT_EQ(key("WebServiceAddrUrl"), "http://10.0.0.5:8080/VSMS/Address");
    // The camera address, the port 8800 and the password were never typed; they arrive from the
    // record given to SetWebService.
    EXPECT_EQ(key("WebServiceCameraUrl"), "http://10.0.0.5:8080/VSMS/Camera");
    EXPECT_EQ(key("UserID"), "user-guid");
    EXPECT_EQ(key("WebServiceUserLogonServerPort"), "8800");
    EXPECT_EQ(key("WebServiceUserLogonPassword"), "logon-pw");
    EXPECT_EQ(TopPlant("3PartyPlantformEnable", "selected"), "3");
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The file now holds the logon password, so neither group nor others may read it.
    EXPECT_EQ(QFileInfo(platform::NativePath(settingFile)).permissions() & others, QFileDevice::Permissions());
}

// The platform server and the MEbell server buttons each open a dialog whose OK hands what was
// typed to a file: a file that does not take it is told as put back, in the status bar and where
// it was typed, and the program's record and both files keep what they held (the platform
// password typed is never written to the log).
TEST_F(commsettings, APlatformFileThatDoesNotTakeTheEditIsToldAndTheRecordPutBack)
{
    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    g_nProcessorType = 4;
    ASSERT_TRUE(m_folder.Write("Config/TopPlant.ini", "[TOPPLANT]\r\nIP=10.0.0.1\r\nUserName=operator\r\n"));
    ASSERT_TRUE(m_folder.Write("Controllers/Config/setting.ini", "[SoftWare]\r\nAddressName=Hall\r\n"));
    // Fills the record in memory with what the file says, so both agree before the edit and can be
    // compared after it.
    SetFixedText(theApp.g_PlatformLogin.szIP, QStringLiteral("10.0.0.1"));
    SetFixedText(theApp.g_PlatformLogin.szUserName, QStringLiteral("operator"));
    const QString settingFile = theApp.g_strAppDir + "Controllers\\Config\\setting.ini";
    tagWebServiceSettings web;
    web.strAddressName = QStringLiteral("Hall");

    // Each case pairs a button with the file that will refuse the write, the typing to do, and a
    // reader for the field as the program holds it, called before and after.
    const struct {
        const char* what;
        const char* failing;  // the file whose write fails
        int button;
        std::function<void(testsupport::ModalScript&)> type;
        std::function<QString()> held;  // what the program holds of the typed field
    } cases[] = {
        {"platform server", "Config/TopPlant.ini", 1976,
         [](testsupport::ModalScript& script) {
             script.Then<CMonitorTopPlantDlg>([](CMonitorTopPlantDlg* d) {
                 d->UserEdit()->setText(QStringLiteral("viewer \u5927\u5c4f"));
                 d->PasswordEdit()->setText(QStringLiteral("pl@tform-pw"));
                 d->accept();
             });
         },
         [] { return FixedText(theApp.g_PlatformLogin.szUserName); }},
        {"MEbell server", "Controllers/Config/setting.ini", 1975,
         [](testsupport::ModalScript& script) {
             script.Then<CMebellServerConfig>([](CMebellServerConfig* d) {
                 d->Edit(1978)->setText(QStringLiteral("Lobby \u5927\u5c4f"));
                 d->accept();
             });
         },
         [&web] { return web.strAddressName; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = c.held();
        const QByteArray topPlant = m_folder.Read("Config/TopPlant.ini");
        const QByteArray setting = m_folder.Read("Controllers/Config/setting.ini");
        QStringList told;
        // The handler writes into the local list told, so the previous one must be back before
        // this round ends.
        const OperatorNoticeHandler previous = SetOperatorNoticeHandler(
            [&told](const tagOperatorNotice& notice, bool succeeded) {
                // Collects only failed notices of the put-back kind; their first argument is the
                // path of the file concerned.
                if (!succeeded && notice.failure == DeviceFailure::StoreNotWrittenPutBack)
                    told << notice.args.value(0);
            });
        // Keeps the part after the last slash: "Config/TopPlant.ini" becomes "TopPlant.ini", which
        // matches the target whatever folder stands before it.
        const QString failing = QString::fromLatin1(c.failing).section('/', -1);
        platform::SetAtomicWriteHookForTests(
            [failing](const QString&, const QString& target) { return !target.endsWith(failing); });
        m_prompts.Forget();
        auto dialog = Open();
        // Store is given the address of web, the record held() reads, so a record left changed
        // after the failed write would show up below.
        dialog->SetWebService(web, [&web, settingFile](const tagWebServiceSettings& config) {
            return CMebellServerConfig::Store(&web, settingFile, config);
        });
        testsupport::ModalScript script;
        c.type(script);
        dialog->Button(c.button)->click();
        // Hook and handler are undone straight after the click, before any check.
        platform::SetAtomicWriteHookForTests({});
        SetOperatorNoticeHandler(previous);
        EXPECT_EQ(script.Done(), 1);
        // Comparing the whole list requires exactly one notice, naming the file that failed and
        // not the other.
        EXPECT_EQ(told, QStringList{platform::NativePath(m_folder.File(c.failing))}) << "told as put back";
        EXPECT_EQ(m_prompts.Texts().size(), 1) << "told where it was typed";
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(c.held(), before) << "the program's record put back";
        // Both files are compared in both cases, because storing the MEbell settings also touches
        // the selection in TopPlant.ini.
        EXPECT_EQ(m_folder.Read("Config/TopPlant.ini"), topPlant);
        EXPECT_EQ(m_folder.Read("Controllers/Config/setting.ini"), setting);
    }
    // Runs after both cases, so it covers the log lines written when the platform file was refused
    // with the password just typed.
    for (const QString& file : QDir(m_folder.File("Log")).entryList({"*.log"}))
        EXPECT_FALSE(m_folder.Read("Log/" + file).contains("pl@tform-pw"));
}
