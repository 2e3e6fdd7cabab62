/*
 * Copies the service's settings into the form once, at construction, and sends the form back each
 * time the apply button is pressed. Both directions go through a tagLocalServiceConfig that lives
 * for one call, so between opening and applying the edits themselves hold the only state. The
 * platform object is held by reference and has to outlive the dialog.
 */
#include "cameras/LocalPlatformConfig.h"

#include "app/DialogUnits.h"
#include "app/Helpers.h"
#include "cameras/LocalPlatform.h"

#include "ui_LocalPlatformConfig.h"

#include <QLineEdit>
#include <QPushButton>

CLocalPlatformConfig::CLocalPlatformConfig(CLocalPlatform& platform, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CLocalPlatformConfig>()), m_platform(platform)
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(ui->id1, &QPushButton::clicked, this, &CLocalPlatformConfig::OnApply);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->id5, &QPushButton::clicked, this, &CLocalPlatformConfig::OnRestartService);
    // Has to follow setupUi, because the edits it fills are created there.
    OnInitDialog();
}

CLocalPlatformConfig::~CLocalPlatformConfig() = default;

QLineEdit* CLocalPlatformConfig::UserEdit() const { return ui->id1961; }
QLineEdit* CLocalPlatformConfig::PasswordEdit() const { return ui->id1962; }
QLineEdit* CLocalPlatformConfig::ForwardIpEdit() const { return ui->id1177; }
QLineEdit* CLocalPlatformConfig::PortEdit() const { return ui->id1181; }
QPushButton* CLocalPlatformConfig::ApplyButton() const { return ui->id1; }
QPushButton* CLocalPlatformConfig::RestartButton() const { return ui->id5; }

void CLocalPlatformConfig::OnInitDialog()
{
    // A service that does not answer leaves the record empty.
    tagLocalServiceConfig config;
    m_platform.GetServiceConfig(&config);
    UserEdit()->setText(config.strUser);
    PasswordEdit()->setText(config.strPassword);
    ForwardIpEdit()->setText(config.strForwardIp);
    PortEdit()->setText(QString::number(config.nForwardPort));
    config.strPassword.fill(QLatin1Char('\0'));
}

void CLocalPlatformConfig::OnApply()
{
    tagLocalServiceConfig config;
    // The flag does not come from the form: applying sends 1 whatever GetServiceConfig reported on
    // opening.
    config.nEnable = 1;
    config.strUser = UserEdit()->text();
    config.strPassword = PasswordEdit()->text();
    config.strForwardIp = ForwardIpEdit()->text();
    config.nForwardPort = DecimalTextToInt(PortEdit()->text());
    const int done = m_platform.SetServiceConfig(config);
    config.strPassword.fill(QLatin1Char('\0'));
    // SetServiceConfig gives 1 when the service took the settings, and 0 both for a refusal and
    // for a service library without that entry point.
    setWindowTitle(done ? QStringLiteral("OK") : QStringLiteral("Error"));
}

void CLocalPlatformConfig::OnRestartService()
{
    // The caption stays as it was, since OnApply alone reports a result there.
    m_platform.RestartService();
}

void CLocalPlatformConfig::OnStartService()
{
    m_platform.StartService();
}

void CLocalPlatformConfig::OnStopService()
{
    m_platform.StopService();
}
