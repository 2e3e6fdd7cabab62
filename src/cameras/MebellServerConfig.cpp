/*
 * Edits the web service settings in a dialog and stores them across two ini files as one unit. The
 * dialog works on its own copy, m_config: SetConfig fills it and the form, accept() reads the form
 * back into it, and cancelling leaves it alone. The dialog writes no file itself; Store does that
 * with the settings it is given. It writes the settings file first and the platform file second,
 * undoes the first if the second fails, and updates the caller's record only when both went
 * through.
 */
#include "cameras/MebellServerConfig.h"

#include "app/PlatformLogin.h"
#include "app/StoreSaveNotice.h"
#include "app/WholeCharacterFields.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include "ui_MebellServerConfig.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kMebellSection = QStringLiteral("SoftWare");

QString Cut(const QString& text)
{
    return platform::CutToBuffer(text, CMebellServerConfig::kMaxText + 1);
}

}  // namespace

CMebellServerConfig::CMebellServerConfig(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CMebellServerConfig>())
{
    ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    connect(ui->okButton, &QPushButton::clicked, this, &CMebellServerConfig::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CMebellServerConfig::reject);
    connect(ui->check1596, &QCheckBox::clicked, this, &CMebellServerConfig::OnEnable);
    OnInitDialog();
}

CMebellServerConfig::~CMebellServerConfig() = default;

QCheckBox* CMebellServerConfig::EnableBox() const
{
    return ui->check1596;
}

QLineEdit* CMebellServerConfig::Edit(int id) const
{
    // An unknown id gives null, and OnEnable uses the result unchecked, so its list of ids has to
    // match these cases.
    switch (id) {
    case 1976: return ui->edit1976;
    case 1977: return ui->edit1977;
    case 1978: return ui->edit1978;
    case 1979: return ui->edit1979;
    case 1177: return ui->edit1177;
    case 1181: return ui->edit1181;
    case 1179: return ui->edit1179;
    case 1180: return ui->edit1180;
    default: return nullptr;
    }
}

void CMebellServerConfig::SetConfig(const tagWebServiceSettings& config)
{
    m_config = config;
    // The constructor has already filled the form with the default settings; this fills it again
    // with the given ones.
    OnInitDialog();
}

void CMebellServerConfig::OnInitDialog()
{
    ui->edit1976->setText(m_config.strAddrUrl);
    ui->edit1977->setText(m_config.strCameraUrl);
    ui->edit1978->setText(m_config.strAddressName);
    ui->edit1979->setText(m_config.strUserID);
    ui->edit1181->setText(QString::number(m_config.nLogonServerPort));
    ui->edit1177->setText(m_config.strLogonServerIP);
    ui->edit1180->setText(m_config.strLogonPassword);
    ui->edit1179->setText(m_config.strLogonName);
    ui->check1596->setChecked(m_config.bMEBellEnable != 0);
    // setChecked does not emit clicked, so the enabled state of the edits has to be brought in
    // line by hand.
    OnEnable();
    // The logon edits are hidden but still filled, so accept() reads their values back and a save
    // does not lose them.
    for (QLineEdit* hidden : {ui->edit1177, ui->edit1181, ui->edit1180, ui->edit1179})
        hidden->hide();
}

void CMebellServerConfig::OnEnable()
{
    const bool on = ui->check1596->isChecked();
    // Disabling only blocks typing. accept() still reads these edits, so switching the service off
    // keeps its addresses.
    for (const int id : {1976, 1977, 1978, 1979, 1177, 1181, 1179, 1180})
        Edit(id)->setEnabled(on);
}

void CMebellServerConfig::accept()
{
    m_config.bMEBellEnable = ui->check1596->isChecked() ? 1 : 0;
    m_config.strAddrUrl = Cut(ui->edit1976->text());
    m_config.strCameraUrl = Cut(ui->edit1977->text());
    m_config.strAddressName = Cut(ui->edit1978->text());
    m_config.strUserID = Cut(ui->edit1979->text());
    m_config.strLogonServerIP = Cut(ui->edit1177->text());
    m_config.strLogonName = Cut(ui->edit1179->text());
    m_config.strLogonPassword = Cut(ui->edit1180->text());
    // Leading digits count, as the decimal conversion reads them; none give 0.
    const QString port = ui->edit1181->text().trimmed();
    // An optional sign is stepped over, then the digits after it. So "8080abc" gives 8080, "-5x"
    // gives -5, and "abc" leaves an empty text, which converts to 0. A number too large for an int
    // also gives 0.
    qsizetype digits = port.startsWith(QLatin1Char('-')) || port.startsWith(QLatin1Char('+')) ? 1 : 0;
    while (digits < port.size() && port.at(digits).isDigit())
        ++digits;
    m_config.nLogonServerPort = port.left(digits).toInt();
    // The base call closes the dialog, so m_config is complete before exec() returns to the
    // caller.
    QDialog::accept();
}

bool CMebellServerConfig::StoreSettings(const QString& settingFile, const tagWebServiceSettings& config,
                                        bool* settingsWritten)
{
    // Cleared first, so that both failure returns leave it false.
    if (settingsWritten)
        *settingsWritten = false;
    // The settings file as it was, for a platform file that then does not take its key: the OK
    // goes into both files or neither.
    const QString settingNative = platform::NativePath(settingFile);
    const bool settingExisted = QFileInfo::exists(settingNative);
    // Tells a file that was read from one that exists but could not be read. In the second case
    // settingBefore is empty, and writing it back would wipe the file, so the restore below leaves
    // that file alone.
    bool settingRead = false;
    const QByteArray settingBefore = settingExisted ? platform::ReadFileBytes(settingFile, &settingRead) : QByteArray();
    bool ok = true;
    {
        // The block ends the batch before the platform file is written and before the settings
        // file may be restored. The single writes are not checked; the result of Commit() stands
        // for all nine keys.
        platform::ProfileBatch batch(settingFile);
        const auto put = [&](const char* key, const QString& value) {
            platform::WritePrivateProfileString(kMebellSection, QString::fromLatin1(key), value, settingFile);
        };
        put("MEBellEnable", QString::number(config.bMEBellEnable));
        put("WebServiceAddrUrl", config.strAddrUrl);
        put("WebServiceCameraUrl", config.strCameraUrl);
        put("AddressName", config.strAddressName);
        put("UserID", config.strUserID);
        put("WebServiceUserLogonServerIP", config.strLogonServerIP);
        put("WebServiceUserLogonServerPort", QString::number(config.nLogonServerPort));
        put("WebServiceUserLogonName", config.strLogonName);
        put("WebServiceUserLogonPassword", config.strLogonPassword);
        ok = batch.Commit();
    }
    if (!ok) {
        // The file keeps what it held, and so does the record of the one who stores (Store).
        NotifyStoreEditPutBack(settingFile);
        return false;
    }
    // Comes second so that the platform is not selected while its settings are missing. If this
    // write fails, a settings file that did not exist before is removed and one that was read gets
    // its old bytes back.
    if (!WriteTopPlantString(QStringLiteral("3PartyPlantformEnable"), QStringLiteral("selected"), QStringLiteral("3"))) {
        // The settings file is given back what it held, and the record keeps what it held (Store).
        if (!settingExisted)
            QFile::remove(settingNative);
        else if (settingRead)
            platform::WriteFileAtomic(settingFile, settingBefore);
        NotifyStoreEditPutBack(TopPlantIniPath());
        return false;
    }
    NotifyStoreLoadedOrSaved(settingFile);
    NotifyStoreLoadedOrSaved(TopPlantIniPath());
    // Set only after both files took their values, which is what lets Store update the record.
    if (settingsWritten)
        *settingsWritten = true;
    // The file now holds a logon password as it is: only its owner reads it.
    if (!config.strLogonPassword.isEmpty())
        QFile::setPermissions(settingNative, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool CMebellServerConfig::Store(tagWebServiceSettings* record, const QString& settingFile,
                                const tagWebServiceSettings& config)
{
    bool written = false;
    const bool stored = StoreSettings(settingFile, config, &written);
    // On a failure the record keeps its old values and so still agrees with the settings file,
    // which was left alone or put back.
    if (written)
        *record = config;
    return stored;
}
