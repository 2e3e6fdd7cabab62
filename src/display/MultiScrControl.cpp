#include "display/MultiScrControl.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExStore.h"
#include "display/ScrConfigPanel.h"
#include "display/ScreenCtrlSettings.h"
#include "platform/Profile.h"

#include "ui_MultiScrControl.h"

#include <QButtonGroup>

#include <algorithm>

namespace {

// First control id of each column; the port edits of groups 2 and 3 have ids of their own.
constexpr int kEnableId = 1612;
constexpr int kNetworkId = 1620;
constexpr int kSerialId = 1624;
constexpr int kIpId = 1628;
constexpr int kPortIds[kScreenGroups] = {1632, 1633, 1182, 1183};
constexpr int kComId = 1636;
constexpr int kBaudId = 1640;
constexpr int kAdvancedId = 1691;
constexpr int kLoopOutId = 1973;
constexpr int kShowNameId = 1977;

QString LinkIpRefused(int group, const QString& text)
{
    const int language = GetLanguageIndex();
    if (language <= 1)
        return (language == 0 ? QStringLiteral("屏组%1的IP地址\"%2\"无效，参数没有保存。")
                               : QStringLiteral("屏組%1的IP地址\"%2\"無效，參數沒有保存。"))
            .arg(group + 1)
            .arg(text);
    return QStringLiteral("The IP address \"%2\" of screen group %1 is not valid; nothing was saved.")
        .arg(group + 1)
        .arg(text);
}

}  // namespace

// ---- Frame context ----

// ---- Dialog ----

const QStringList& CMultiScrControl::BaudRates()
{
    static const QStringList rates{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    return rates;
}

CMultiScrControl::CMultiScrControl(IMultiScrControlContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CMultiScrControl>()), m_context(context)
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CMultiScrControl::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    for (int group = 0; group < kScreenGroups; ++group) {
        // Each row's two radios choose between them alone.
        auto* kinds = new QButtonGroup(this);
        kinds->addButton(NetworkRadio(group));
        kinds->addButton(SerialRadio(group));
        connect(EnableBox(group), &QCheckBox::clicked, this, [this, group] { OnEnable(group); });
        connect(NetworkRadio(group), &QRadioButton::clicked, this, [this, group] { OnLinkKind(group); });
        connect(SerialRadio(group), &QRadioButton::clicked, this, [this, group] { OnLinkKind(group); });
        connect(Control<QPushButton>(kAdvancedId, group), &QPushButton::clicked, this,
                [this, group] { OnAdvanced(group); });
    }
}

CMultiScrControl::~CMultiScrControl() = default;

template <class Widget>
Widget* CMultiScrControl::Control(int firstId, int group) const
{
    return qobject_cast<Widget*>(GetDescendantWindow(this, firstId + group));
}

QCheckBox* CMultiScrControl::EnableBox(int group) const { return Control<QCheckBox>(kEnableId, group); }
QRadioButton* CMultiScrControl::NetworkRadio(int group) const { return Control<QRadioButton>(kNetworkId, group); }
QRadioButton* CMultiScrControl::SerialRadio(int group) const { return Control<QRadioButton>(kSerialId, group); }
QLineEdit* CMultiScrControl::IpEdit(int group) const { return Control<QLineEdit>(kIpId, group); }
QLineEdit* CMultiScrControl::PortEdit(int group) const { return Control<QLineEdit>(kPortIds[group & 3], 0); }
QComboBox* CMultiScrControl::ComList(int group) const { return Control<QComboBox>(kComId, group); }
QComboBox* CMultiScrControl::BaudList(int group) const { return Control<QComboBox>(kBaudId, group); }
QCheckBox* CMultiScrControl::LoopOutBox(int group) const { return Control<QCheckBox>(kLoopOutId, group); }
QCheckBox* CMultiScrControl::ShowNameBox(int group) const { return Control<QCheckBox>(kShowNameId, group); }

void CMultiScrControl::OnInitDialog()
{
    QStringList ports = m_context.ComPortNames();
    if (ports.isEmpty())
        ports = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
    CScreenCtrlSettings* settings = CScreenCtrlSettings::GetInstance();
    for (int group = 0; group < kScreenGroups; ++group) {
        tagScreenDeviceConfig record;  // data bits 8, stop bits 1, parity 0 until the plug-in fills it
        SCREENWALL_GetScreenDeviceConfig(group + 1, &record);

        QComboBox* baud = BaudList(group);
        baud->clear();
        for (const QString& rate : BaudRates())
            baud->addItem(rate, rate.toInt());
        baud->setCurrentIndex(std::max(0, baud->findData(record.nBaudRate)));

        QComboBox* com = ComList(group);
        com->clear();
        for (int i = 0; i < ports.size(); ++i)
            com->addItem(ports[i], i);
        com->setCurrentIndex(std::max(0, com->findText(QStringLiteral("COM%1").arg(record.nComPort))));

        IpEdit(group)->setText(QString::fromLatin1(record.szIP, static_cast<qsizetype>(qstrnlen(record.szIP, sizeof record.szIP))));
        PortEdit(group)->setText(QString::number(record.nPort));

        const tagScreenPowerLink& link = settings->GetPowerLink(group);
        const bool network = record.nLinkKind != kLinkSerial;
        EnableBox(group)->setChecked(link.Valid);
        ShowState(group, link.Valid, network);
        LoopOutBox(group)->setChecked(link.Link_control_send != 0);
        ShowNameBox(group)->setChecked(g_bShowScreenName[group] != 0);
    }
}

int CMultiScrControl::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CMultiScrControl::ShowState(int group, bool enabled, bool network)
{
    (network ? NetworkRadio(group) : SerialRadio(group))->setChecked(true);
    NetworkRadio(group)->setEnabled(enabled);
    SerialRadio(group)->setEnabled(enabled);
    IpEdit(group)->setEnabled(enabled && network);
    PortEdit(group)->setEnabled(enabled && network);
    ComList(group)->setEnabled(enabled && !network);
    BaudList(group)->setEnabled(enabled && !network);
}

void CMultiScrControl::OnEnable(int group)
{
    ShowState(group, EnableBox(group)->isChecked(), NetworkRadio(group)->isChecked());
}

void CMultiScrControl::OnLinkKind(int group)
{
    ShowState(group, true, NetworkRadio(group)->isChecked());
}

tagMultiScrRow CMultiScrControl::Row(int group) const
{
    tagMultiScrRow row;
    row.bEnabled = EnableBox(group)->isChecked();
    row.bNetwork = NetworkRadio(group)->isChecked();
    row.strIP = IpEdit(group)->text();
    row.strPort = PortEdit(group)->text();
    row.strCom = ComList(group)->currentText();
    row.strBaud = BaudList(group)->currentText();
    row.bLoopOut = LoopOutBox(group)->isChecked();
    row.bShowName = ShowNameBox(group)->isChecked();
    return row;
}

void CMultiScrControl::accept()
{
    std::array<tagMultiScrRow, kScreenGroups> rows;
    for (int group = 0; group < kScreenGroups; ++group) {
        rows[group] = Row(group);
        // An address goes into the plug-in's 64 bytes and out on its link: only a plain IPv4
        // address is handed over. A group on the loop-out gets the controller's instead; an
        // empty address is a link not set up yet.
        const tagMultiScrRow& row = rows[group];
        const bool usesOwnIp = row.bEnabled && !row.bLoopOut && !row.strIP.isEmpty();
        if (usesOwnIp && !IsLinkIpAddress(row.strIP)) {
            ShowPrompt(LinkIpRefused(group, row.strIP));
            return;
        }
    }
    // The links go to the plug-in's records first. One the library does not take (its records file
    // cannot be read or written) gives the groups written before it their old records back, leaves
    // the power links and the show-names flags as they were, and keeps the dialog open.
    const tagLoopOutAddress controller = m_context.ControllerAddress();
    const QString records = deviceex::RecordsPath(DeviceExGetDevPath());
    std::array<tagScreenDeviceConfig, kScreenGroups> before;
    for (int group = 0; group < kScreenGroups; ++group) {
        SCREENWALL_GetScreenDeviceConfig(group + 1, &before[group]);
        tagScreenDeviceConfig record = before[group];
        ApplyMultiScrRow(record, rows[group], controller, g_nScreenDelayTimer[group]);
        if (SCREENWALL_Modify(group + 1, record) != 1) {
            for (int written = 0; written < group; ++written)
                SCREENWALL_Modify(written + 1, before[written]);
            WriteLog(GetLogDir(), 0, "Screen group %d's link: %s did not take it; the links were put back", group + 1,
                     records.toUtf8().constData());
            // A file the library cannot read refuses every OK alike: said so, with what mends it.
            deviceex::Records held;
            if (!deviceex::LoadRecords(&held)) {
                NotifyStoreDamaged(records);
                ShowPrompt(StoreDamagedText(records, GetLanguageIndex()));
                return;
            }
            NotifyStoreEditPutBack(records);
            ShowPrompt(StoreEditPutBackText(records, GetLanguageIndex()));
            return;
        }
    }
    NotifyStoreLoadedOrSaved(records);
    CScreenCtrlSettings* settings = CScreenCtrlSettings::GetInstance();
    for (int group = 0; group < kScreenGroups; ++group) {
        tagScreenPowerLink& link = settings->GetPowerLink(group);
        link.Valid = rows[group].bEnabled;
        link.Link_control_send = rows[group].bLoopOut ? 1 : 0;
    }
    // The window names shown or hidden per group: taken when the settings file takes them, else
    // left as the file holds them (told by the context).
    std::array<int, kScreenGroups> shown;
    std::copy(std::begin(g_bShowScreenName), std::begin(g_bShowScreenName) + kScreenGroups, shown.begin());
    for (int group = 0; group < kScreenGroups; ++group)
        g_bShowScreenName[group] = rows[group].bShowName ? 1 : 0;
    if (!m_context.SaveScreenNames())
        std::copy(shown.begin(), shown.end(), std::begin(g_bShowScreenName));
    QDialog::accept();
}

void CMultiScrControl::OnAdvanced(int group)
{
    CScreenCtrlSettings* settings = CScreenCtrlSettings::GetInstance();
    // What the panel's OK changes, as it was: what a file does not take is put back.
    const int interval = g_nScreenDelayTimer[group];
    const std::map<int, tagScreenProtocol> before = settings->GetProtocolTable();
    if (m_context.RunConfigPanel(group, this) != QDialog::Accepted)
        return;
    const int controller = m_context.Controller();
    const QString file =
        settings->GetProgramFolder() + QStringLiteral("Controllers\\%1\\Config\\ScreenCtrlParam.txt").arg(controller);
    if (platform::WritePrivateProfileString(QStringLiteral("ScreenFactory"), QStringLiteral("DelayTimer_%1").arg(group + 1),
                                            QString::number(g_nScreenDelayTimer[group]), file)) {
        NotifyStoreLoadedOrSaved(file);
    } else {
        g_nScreenDelayTimer[group] = interval;
        WriteLog(GetLogDir(), 0, "Screen group %d's interval: %s could not be written; put back", group + 1,
                 file.toUtf8().constData());
        NotifyStoreEditPutBack(file);
    }
    // The panel's changes belong to the protocol it leaves the group on, which may not be the
    // one the group had when it opened.
    const int protocol = settings->GetGroupProtocol(group);
    std::map<int, tagScreenProtocol> table;
    settings->LoadScreenOptions(table, controller);
    const auto entry = table.find(protocol);
    if (entry == table.end())
        return;
    if (settings->SaveProtocolSection(protocol, entry->second)) {
        NotifyStoreLoadedOrSaved(settings->GetTableFile());
        return;
    }
    // The settings the panel's OK gave the protocol go back; its name and whether it is offered
    // are the protocol choice's, written to their own file.
    tagScreenProtocol* held = settings->FindProtocol(protocol);
    const auto old = before.find(protocol);
    if (held && old != before.end()) {
        held->PowerOnOffPerScrID = old->second.PowerOnOffPerScrID;
        held->AddressMode = old->second.AddressMode;
        held->InterMerge = old->second.InterMerge;
        held->vecInputs = old->second.vecInputs;
    }
    NotifyStoreEditPutBack(settings->GetTableFile());
}
