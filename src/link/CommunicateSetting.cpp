/*
 * Runs the dialog in which the operator sets how the program reaches a controller. The constructor
 * wires the controls and ends in OnInitDialog, which fills the lists and then loads the current
 * controller's record and the given settings into them. OK goes through SaveSettings, which checks
 * the ports, writes the settings file, the platform file when the server is chosen, and the device
 * list in turn, and puts the earlier files back when a later store fails. The two server buttons
 * run dialogs supplied from outside and store their results at once, apart from OK.
 */
#include "link/CommunicateSetting.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ModuleConfig.h"
#include "app/PlatformLogin.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "app/WholeCharacterFields.h"
#include "link/ARPListCtrl.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include "ui_CommunicateSetting.h"


#include <algorithm>

namespace {

const int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

struct ProtocolTexts {
    // The number is what setting.ini stores and the box keeps as item data, so the entries may be
    // reordered but not renumbered; the texts are only shown.
    int nProtocol;
    const char* simplified;
    const char* traditional;
    const char* english;
};
const ProtocolTexts kProtocols[] = {
    {1, "华北计算所报警2000协议", "華北計算鎖報警2000協議", "North China Institute of computing Alarm 2000 Protocol"},
    {2, "华北计算所报警9688协议", "華北計算鎖報警9688協議", "North China Institute of computing Alarm 9688 Protocol"},
    {3, "转发服务", "轉發服務", "Local Transfer Service"},
    {4, "美电报警协议", "美電報警協議", "AEBell Alarm Protocol"},
};

// The controls of the alarm linkage service, hidden while that module is off.
const int kAlarmControls[] = {1417, 1327, 1194, 1596, 1597, 1330, 1208, 1811, 1713, 1905};

const QString kCtlSet = QStringLiteral("CtlSet");

QString SettingIniPath()
{
    return theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\setting.ini");
}


}  // namespace

CCommunicateSetting::CCommunicateSetting(const tagCommSettings& settings, const std::vector<tagComPortEntry>& comPorts,
                                         QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CCommunicateSetting>()), m_settings(settings), m_comPorts(comPorts),
      m_self(std::make_shared<CCommunicateSetting*>(this))
{
    ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    connect(ui->okButton, &QPushButton::clicked, this, &CCommunicateSetting::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CCommunicateSetting::reject);
    // setChecked does not emit clicked, so these connections answer the operator only, and
    // LoadControllerSettings has to call SetLinkKind itself.
    connect(ui->radio1175, &QRadioButton::clicked, this, [this] { SetLinkKind(kLinkNetwork); });
    connect(ui->radio1176, &QRadioButton::clicked, this, [this] { SetLinkKind(kLinkSerial); });
    connect(ui->radio1879, &QRadioButton::clicked, this, [this] { SetLinkKind(kLinkServer); });
    connect(ui->check1417, &QCheckBox::clicked, this, &CCommunicateSetting::OnServerOption);
    connect(ui->check1596, &QCheckBox::clicked, this, &CCommunicateSetting::OnRelayPort);
    connect(ui->button1976, &QPushButton::clicked, this, &CCommunicateSetting::OnPlatformServer);
    connect(ui->button1975, &QPushButton::clicked, this, &CCommunicateSetting::OnMebellServer);
    // "多设备" (1591) has no action.
    connect(ui->button1217, &QPushButton::clicked, this, &CCommunicateSetting::OnSearch);
    connect(ui->button1218, &QPushButton::clicked, this, &CCommunicateSetting::OnSelect);
    connect(ui->button1219, &QPushButton::clicked, this, &CCommunicateSetting::OnAdvanced);
    connect(ui->button1220, &QPushButton::clicked, this, &CCommunicateSetting::OnChangeDeviceIp);
    connect(ui->list1216, &QTreeWidget::itemDoubleClicked, this, [this] { OnListDblClk(); });
    connect(ui->edit1276, &QLineEdit::textChanged, this, &CCommunicateSetting::OnIpEditChange);
    // The value stops at m_nScanMs when the clock runs past the planned time.
    connect(&m_progressTimer, &QTimer::timeout, this,
            [this] { ui->scanProgress->setValue(static_cast<int>(std::min<qint64>(m_scanClock.elapsed(), m_nScanMs))); });
    OnInitDialog();
}

// The shared m_self is cleared first, so whoever still holds a copy of it reads null and can tell
// that the dialog is gone. Both workers are then stopped here, while the dialog's members still
// exist.
CCommunicateSetting::~CCommunicateSetting()
{
    *m_self = nullptr;
    // The processor's answer to a call in flight is waited for (the link stays), the window painting.
    StopThreadWhileWaiting(&m_scanWorker, 2000, nullptr);
    StopThreadWhileWaiting(&m_deviceWorker, 2000, nullptr);
}

QWidget* CCommunicateSetting::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

// The typed lookups give null when the control is of another class, so callers must pass an id of
// the right kind.
QLineEdit* CCommunicateSetting::Edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }
QComboBox* CCommunicateSetting::Combo(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }
QPushButton* CCommunicateSetting::Button(int id) const { return qobject_cast<QPushButton*>(GetDlgItem(id)); }
QCheckBox* CCommunicateSetting::Check(int id) const { return qobject_cast<QCheckBox*>(GetDlgItem(id)); }
QRadioButton* CCommunicateSetting::Radio(int id) const { return qobject_cast<QRadioButton*>(GetDlgItem(id)); }

void CCommunicateSetting::OnInitDialog()
{
    // The group boxes and buttons take the dialog's font by themselves. The server choice is never
    // offered: it only stands for platform mode when that is on.
    ui->radio1879->hide();
    ui->line1844->hide();
    ui->button1976->setVisible(theApp.g_PlatformLogin.n3PartyPlatformEnable != 0);
    ui->button1975->setVisible(theApp.g_PlatformLogin.n3PartyPlatformEnable != 0);
    m_szFull = size();
    // The lists must be filled before LoadControllerSettings, which selects entries by their text.
    FillComPortLists();
    FillBaudRates(ui->combo1179);
    FillBaudRates(ui->combo1208);
    ui->list1216->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->list1216->setHeaderLabels({LoadResourceString(1217), LoadResourceString(1218), QStringLiteral("MAC")});
    for (int column = 0; column < 3; ++column)
        ui->list1216->setColumnWidth(column, 200);
    LoadControllerSettings();
    ui->scanProgress->hide();
    ui->edit1397->hide();
    ShowAdvanced(-1);
    ui->button1220->setEnabled(theApp.g_PlatformLogin.nEnable != 1);
    // Each id in kAlarmControls must belong to a control of the form, because the loop uses the
    // result directly.
    if (!CModuleConfig::GetInstance().GetAlarmLinkedControl()) {
        for (int id : kAlarmControls)
            GetDlgItem(id)->hide();
    }
    ui->edit1396->setText(QStringLiteral("1024"));
}

void CCommunicateSetting::FillComPortLists()
{
    for (QComboBox* combo : {ui->combo1197, ui->combo1597}) {
        for (size_t i = 0; i < m_comPorts.size(); ++i)
            combo->addItem(m_comPorts[i].strName, static_cast<int>(i));
        // Adding the first entry to an empty box selects it, so the selection is taken back here.
        combo->setCurrentIndex(-1);
    }
    // Processor type 0 alone keeps the relay port controls; the other types hide them.
    if (g_nProcessorType == 0) {
        ui->button1591->show();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->button1591, ui->check1596, ui->combo1597, ui->label1330,
                                                          ui->combo1208})
            w->hide();
    }
}

void CCommunicateSetting::FillBaudRates(QComboBox* combo)
{
    for (int rate : kBaudRates)
        combo->addItem(QString::number(rate), rate);
    combo->setCurrentIndex(-1);
}

bool CCommunicateSetting::IsOfferedBaudRate(int nBaudRate)
{
    return std::find(std::begin(kBaudRates), std::end(kBaudRates), nBaudRate) != std::end(kBaudRates);
}

void CCommunicateSetting::FillProtocols()
{
    const int language = GetLanguageIndex();
    ui->combo1905->clear();
    for (const ProtocolTexts& p : kProtocols) {
        const char* text = language == 0 ? p.simplified : language == 1 ? p.traditional : p.english;
        ui->combo1905->addItem(QString::fromUtf8(text), p.nProtocol);
    }
    // findData gives -1 for a protocol that is not in the table, which leaves the box without a
    // selection, and SaveSettings then writes -1.
    ui->combo1905->setCurrentIndex(ui->combo1905->findData(m_settings.nAlarmLinkProtocol));
}

void CCommunicateSetting::LoadControllerSettings()
{
    CDeviceList& devices = CDeviceList::GetInstance();
    const tagControllerInfo rec = devices.GetDevice(devices.GetCurrentIndex());
    ui->edit1177->setText(rec.strIP);
    ui->edit1181->setText(QString::number(rec.nPort));
    // Kept as shown, so that CheckTypedPort can tell an untouched value from a typed one.
    m_strLoadedPort = ui->edit1181->text();
    // A port or rate the lists do not hold selects nothing, and OK keeps the record's value.
    ui->combo1197->setCurrentIndex(ui->combo1197->findText(QStringLiteral("COM%1").arg(rec.nCom)));
    ui->combo1179->setCurrentIndex(ui->combo1179->findText(QString::number(rec.nBaudRate)));

    // Platform mode goes before the record's own nNetMode, whatever that holds.
    const bool platformMode = theApp.g_PlatformLogin.nEnable == 1;
    if (platformMode) {
        ui->radio1879->setChecked(true);
        SetLinkKind(kLinkServer);
    } else if (rec.nNetMode != 0) {
        ui->radio1175->setChecked(true);
        SetLinkKind(kLinkNetwork);
    } else {
        ui->radio1176->setChecked(true);
        SetLinkKind(kLinkSerial);
    }

    // Filled in platform mode as well: OK writes these controls back, and empty ones would switch
    // the listening service off and lose its port.
    const bool listening = m_settings.bLocalListenPort != 0;
    ui->check1417->setChecked(listening);
    ui->edit1194->setText(QString::number(m_settings.nLocalUdpPort));
    m_strLoadedLocalPort = ui->edit1194->text();
    ui->edit1194->setEnabled(listening);
    if (!platformMode && rec.nNetMode == 0)
        ui->label1327->setVisible(listening);

    const bool relay = m_settings.bMidway == 1;
    ui->check1596->setChecked(relay);
    ui->combo1597->setEnabled(relay);
    ui->combo1208->setEnabled(relay);
    // Unlike the controller's port, a relay port the list lacks falls back to the first entry,
    // because std::max turns findText's -1 into 0, and OK then stores that entry. With an empty
    // list nothing gets selected and the stored name is left alone.
    ui->combo1597->setCurrentIndex(std::max(ui->combo1597->findText(m_settings.strMidwayComName), 0));
    ui->combo1208->setCurrentIndex(std::max(ui->combo1208->findText(m_settings.strMidwayBaud), 0));

    ui->edit1713->setText(QString::number(g_nTransmitDelay));
    FillProtocols();
    if (!CModuleConfig::GetInstance().GetAlarmLinkedControl()) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->combo1905, ui->label1811, ui->edit1713, ui->check1417})
            w->hide();
    }
}

// The server kind matches neither test, so it disables all four controls.
void CCommunicateSetting::SetLinkKind(int kind)
{
    const bool network = kind == kLinkNetwork;
    const bool serial = kind == kLinkSerial;
    ui->edit1177->setEnabled(network);
    ui->edit1181->setEnabled(network);
    ui->combo1197->setEnabled(serial);
    ui->combo1179->setEnabled(serial);
}

void CCommunicateSetting::OnServerOption()
{
    ui->edit1194->setEnabled(ui->check1417->isChecked());
}

void CCommunicateSetting::OnRelayPort()
{
    const bool relay = ui->check1596->isChecked();
    ui->combo1597->setEnabled(relay);
    ui->combo1208->setEnabled(relay);
}

// Returns true when the text may be stored; otherwise it prompts, puts the focus in the field and
// returns false. With 8000 loaded, 8000 and 65535 pass, while 0, 70000 or an empty field is
// refused. A loaded 0 passes as long as it is untouched.
bool CCommunicateSetting::CheckTypedPort(int id, const QString& loaded)
{
    const QString text = Edit(id)->text().trimmed();
    // A value the operator left as it was goes back as it came, whatever it is.
    if (text == loaded.trimmed())
        return true;
    bool ok = false;
    const int port = text.toInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        return true;
    ShowPrompt(LanguageText("端口必须是 1 到 65535 之间的数字", "端口必須是 1 到 65535 之間的數字",
                            "A port must be a number from 1 to 65535"));
    Edit(id)->setFocus();
    return false;
}

// The device list is stored last and needs no snapshot here, because no step after it can fail.
// The two files before it have one each, taken ahead of their writes. The globals g_nTransmitDelay
// and nEnable change only at the end, so a false return leaves them as they were.
bool CCommunicateSetting::SaveSettings()
{
    // Both ports are checked before a file is touched. The || stops at the first bad one, so there
    // is a single prompt.
    if (!CheckTypedPort(1181, m_strLoadedPort) || !CheckTypedPort(1194, m_strLoadedLocalPort))
        return false;

    CDeviceList& devices = CDeviceList::GetInstance();
    const int current = devices.GetCurrentIndex();
    // Handed to GetCurrentDevice and changed only in the fields set below, because the whole
    // record goes to the store at the end.
    tagControllerInfo rec;
    // On an empty list the address typed here makes the controller, named and offered in the
    // ribbon's Controller box: an unnamed, disabled one would show there as an empty entry.
    const bool listed = devices.GetCurrentDevice(&rec);
    if (!listed) {
        rec.strName = LanguageText("控制器 %1", "控制器 %1", "Controller %1").arg(current);
        rec.nEnable = 1;
        rec.nType = g_nProcessorType;
    }

    const QString delayText = ui->edit1713->text();
    rec.strIP = ui->edit1177->text().trimmed();
    rec.nPort = DecimalTextToInt(ui->edit1181->text());
    int platformEnable = theApp.g_PlatformLogin.nEnable;
    bool serverChosen = false;
    if (ui->radio1175->isChecked()) {
        platformEnable = 0;
        rec.nNetMode = 1;
    } else if (ui->radio1176->isChecked()) {
        platformEnable = 0;
        rec.nNetMode = 0;
    } else if (ui->radio1879->isChecked()) {
        serverChosen = true;
        platformEnable = 1;
        // The server choice is stored in the record as a network link.
        rec.nNetMode = 1;
    }
    if (ui->combo1197->currentIndex() >= 0) {
        QString com = ui->combo1197->currentText().trimmed();
        // Strips leading characters for as long as they are C, O or M, so COM12 becomes 12.
        while (!com.isEmpty() && QStringLiteral("COM").contains(com.front()))
            com.remove(0, 1);
        rec.nCom = DecimalTextToInt(com);
    }
    if (ui->combo1179->currentIndex() >= 0)
        rec.nBaudRate = DecimalTextToInt(ui->combo1179->currentText());
    const int protocol = ui->combo1905->currentIndex() >= 0 ? ui->combo1905->currentData().toInt() : -1;

    const QString settingPath = SettingIniPath();
    // Must be taken before the batch writes, since Restore is to bring back the file as it is now.
    const platform::FileSnapshot settingBefore(settingPath);
    // Prompts with the path of the store that failed and gives false, so that the failing step can
    // return its result directly.
    const auto failed = [this](const QString& path) {
        ShowPrompt(LanguageText("通讯设置无法保存，请检查文件 %1", "通訊設置無法保存，請檢查文件 %1",
                                "The communication settings could not be stored; check the file %1")
                       .arg(platform::NativePath(path)));
        return false;
    };
    {
        // The block ends the batch before the later steps, which may restore the same file.
        platform::ProfileBatch batch(settingPath);
        const auto put = [&settingPath](const char* key, const QString& value) {
            platform::WritePrivateProfileString(kCtlSet, QLatin1String(key), value, settingPath);
        };
        put("DelayTimerTransmit", delayText);
        put("LocalListenPortFlag", ui->check1417->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // The keys are spelled as the file holds them; another spelling would write a second key
        // and leave the old one behind.
        put("LocalUDPort", ui->edit1194->text());
        put("MidwayFlag", ui->check1596->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // Without a selection the key is not written and keeps its stored value.
        if (ui->combo1597->currentIndex() >= 0)
            put("MidwayComName", ui->combo1597->currentText());
        if (ui->combo1208->currentIndex() >= 0)
            put("MidwayBaund", ui->combo1208->currentText());
        put("AlarmLinkProtocal", QString::number(protocol));
        if (!batch.Commit()) {
            // The file and the program keep what they held (the batch dropped its changes).
            NotifyStoreEditPutBack(settingPath);
            return failed(settingPath);
        }
    }
    // Only the server choice turns platform mode on in the file; the other two turn it off for
    // this run only.
    const platform::FileSnapshot topPlantBefore(TopPlantIniPath());
    if (serverChosen && !WriteTopPlantString(QStringLiteral("TOPPLANT"), QStringLiteral("Enable"), QStringLiteral("1"))) {
        settingBefore.Restore();
        return failed(TopPlantIniPath());
    }
    XmlStoreValueFault fault = XmlStoreValueFault::None;
    // UpdateDevice is for a controller already listed, StoreDevice for the one made above. When
    // fault is still None after a failure, the prompt names the file instead of a reason.
    if (!(listed ? devices.UpdateDevice(current, rec, &fault) : devices.StoreDevice(current, rec, &fault))) {
        settingBefore.Restore();
        if (serverChosen)
            topPlantBefore.Restore();
        // A list the address cannot go into says why, with the dialog left open.
        if (fault != XmlStoreValueFault::None) {
            ShowPrompt(StoreValueRefusalText(fault));
            return false;
        }
        return failed(theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\MultiDevice.xml"));
    }
    // Each store that was needed has worked by now, so the running program may take the new
    // values.
    NotifyStoreLoadedOrSaved(settingPath);
    g_nTransmitDelay = DecimalTextToInt(delayText);
    theApp.g_PlatformLogin.nEnable = platformEnable;
    return true;
}

void CCommunicateSetting::accept()
{
    // A refused or failed save leaves the dialog open with what was typed.
    if (SaveSettings())
        QDialog::accept();
}

// Does nothing unless the processor type is 4 and a platform dialog was supplied. Once that dialog
// is accepted its login is written in one batch, and cancelling this dialog afterwards does not
// take it back.
void CCommunicateSetting::OnPlatformServer()
{
    if (g_nProcessorType != 4 || !m_platformDialogs.platformServer)
        return;
    // The platform dialog's OK takes what was typed into the program's record: a file that does
    // not take it gives the record back as it was.
    const tagPlatformLogin before = theApp.g_PlatformLogin;
    QString version;
    if (!m_platformDialogs.platformServer(nullptr, &version))
        return;
    const tagPlatformLogin login = theApp.g_PlatformLogin;
    const QString path = TopPlantIniPath();
    platform::ProfileBatch batch(path);
    const QString top = QStringLiteral("TOPPLANT");
    // The results of the single writes are not looked at, since Commit decides for all of them.
    // Enable goes in as 0 whatever the login holds; SaveSettings is the place that writes 1.
    WriteTopPlantString(top, QStringLiteral("Enable"), QStringLiteral("0"));
    WriteTopPlantString(top, QStringLiteral("IP"), FixedText(login.szIP));
    WriteTopPlantString(top, QStringLiteral("Port"), QString::number(login.nPort));
    WriteTopPlantString(top, QStringLiteral("UserName"), FixedText(login.szUserName));
    WriteTopPlantString(top, QStringLiteral("Password"), FixedText(login.szPassword));
    WriteTopPlantString(top, QStringLiteral("LOCAL_MAC"), FixedText(login.szLocalMac));
    WriteTopPlantString(QStringLiteral("3PartyPlantformEnable"), QStringLiteral("selected"), QStringLiteral("2"));
    WriteTopPlantString(QStringLiteral("MingSoft"), QStringLiteral("Enable"), QString::number(login.nMingSoftEnable));
    // The version goes with the login, so that the file takes both or neither.
    if (!version.isEmpty())
        WriteTopPlantString(QStringLiteral("MingSoft"), QStringLiteral("VERSION"), version);
    if (batch.Commit()) {
        NotifyStoreLoadedOrSaved(path);
        return;
    }
    // The record goes back first, so the program already holds the old login when
    // NotifyStoreEditPutBack is called.
    theApp.g_PlatformLogin = before;
    NotifyStoreEditPutBack(path);
    ShowPrompt(LanguageText("平台设置无法保存，请检查文件 %1", "平臺設置無法保存，請檢查文件 %1",
                                "The platform settings could not be stored; check the file %1")
                       .arg(platform::NativePath(path)));
}

// Must be called with a store before the button does anything, because OnMebellServer returns at
// once when none is set.
void CCommunicateSetting::SetWebService(const tagWebServiceSettings& current, WebServiceStore store)
{
    m_webService = current;
    m_storeWebService = std::move(store);
}

void CCommunicateSetting::OnMebellServer()
{
    if (!m_storeWebService || !m_platformDialogs.mebellServer)
        return;
    // A copy is edited, so cancelling leaves m_webService as it was.
    tagWebServiceSettings edited = m_webService;
    if (!m_platformDialogs.mebellServer(edited, this))
        return;
    // Shown again as typed when the button is pressed again, whether or not the store took it.
    m_webService = edited;
    if (!m_storeWebService(m_webService))
        ShowPrompt(LanguageText("美电服务器设置无法保存", "美電服務器設置無法保存",
                                "The MEbell server settings could not be stored"));
}
