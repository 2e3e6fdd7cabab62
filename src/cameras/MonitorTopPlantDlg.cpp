/*
 * Lets the user edit the outside platform's login and choose its version. The constructor builds
 * the form and fills it from theApp.g_PlatformLogin, so the dialog is complete before it is shown.
 * Nothing is written back until accept, which copies the widgets into that same block and keeps
 * the version in m_nVersion for the caller to read.
 */
#include "cameras/MonitorTopPlantDlg.h"

#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "app/WholeCharacterFields.h"
#include "cameras/MingSoftPlatform.h"

#include "ui_MonitorTopPlantDlg.h"

namespace {

// The list's item data: the outside platform's kind in the high half, the version in the low one.
constexpr int kMingSoftKind = 2;
// For V2.9 this is 2 * 65536 + 2 = 131074; accept splits it again into kind 2 and version 2.
constexpr int kEntryV29 = (kMingSoftKind << 16) | 2;
constexpr int kEntryV28 = (kMingSoftKind << 16) | 1;

}  // namespace

CMonitorTopPlantDlg::CMonitorTopPlantDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CMonitorTopPlantDlg>())
{
    ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    connect(ui->okButton, &QPushButton::clicked, this, &CMonitorTopPlantDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CMonitorTopPlantDlg::reject);
    OnInitDialog();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
CMonitorTopPlantDlg::~CMonitorTopPlantDlg() = default;

QLineEdit* CMonitorTopPlantDlg::AddressEdit() const { return ui->edit1836; }
QLineEdit* CMonitorTopPlantDlg::PortEdit() const { return ui->edit1837; }
QLineEdit* CMonitorTopPlantDlg::UserEdit() const { return ui->edit1838; }
QLineEdit* CMonitorTopPlantDlg::PasswordEdit() const { return ui->edit1839; }
QLineEdit* CMonitorTopPlantDlg::MacEdit() const { return ui->edit1842; }
QCheckBox* CMonitorTopPlantDlg::EnableBox() const { return ui->check1840; }
QComboBox* CMonitorTopPlantDlg::VersionCombo() const { return ui->combo1843; }

void CMonitorTopPlantDlg::OnInitDialog()
{
    // A copy is enough for filling the form; accept takes a reference because it changes the
    // block.
    const tagPlatformLogin login = theApp.g_PlatformLogin;
    ui->edit1837->setText(QString::number(login.nPort));
    ui->edit1836->setText(FixedText(login.szIP));
    ui->edit1839->setText(FixedText(login.szPassword));
    ui->edit1838->setText(FixedText(login.szUserName));
    ui->edit1842->setText(FixedText(login.szLocalMac));
    ui->check1840->setChecked(login.nMingSoftEnable != 0);
    ui->combo1843->addItem(tr("铭软监控平台 V2.9"), kEntryV29);
    ui->combo1843->addItem(tr("铭软监控平台 V2.8"), kEntryV28);
    m_nVersion = CMingSoftPlatform::GetInstance()->ReadVersion();
    // The stored version is packed the same way as the entries' data, so the selection does not
    // depend on their order in the list.
    ui->combo1843->setCurrentIndex(ui->combo1843->findData((kMingSoftKind << 16) + m_nVersion));
}

void CMonitorTopPlantDlg::accept()
{
    tagPlatformLogin& login = theApp.g_PlatformLogin;
    login.nMingSoftEnable = ui->check1840->isChecked() ? 1 : 0;
    login.nPort = DecimalTextToInt(ui->edit1837->text());
    SetFixedText(login.szIP, ui->edit1836->text());
    SetFixedText(login.szUserName, ui->edit1838->text());
    SetFixedText(login.szPassword, ui->edit1839->text());
    SetFixedText(login.szLocalMac, ui->edit1842->text());
    const int entry = ui->combo1843->currentData().toInt();
    // The kind stored here is the one FindNetworkCameras compares with 2 to choose MingSoft.
    login.n3PartyPlatformKind = entry >> 16;
    // Written with the rest of the login by the caller, so that the file takes all or nothing.
    m_nVersion = entry & 0xFFFF;
    // Closes the dialog last, so a caller told of the acceptance finds the login block and
    // m_nVersion already set.
    QDialog::accept();
}
