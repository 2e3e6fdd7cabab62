/*
 * Sets the radio buttons from theApp's two audio fields and hands their checked states back
 * through SetAudioMode on OK; Cancel leaves theApp as it was.
 */
#include "matrix/audio/PCAudioMngModeDlg.h"

#include "app/DialogUnits.h"
#include "app/TessalyApp.h"

#include "ui_PCAudioMngModeDlg.h"

#include <QButtonGroup>

CPCAudioMngModeDlg::CPCAudioMngModeDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CPCAudioMngModeDlg>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    // The four buttons share the dialog as parent; each pair is a choice of its own.
    auto* mode = new QButtonGroup(this);
    mode->addButton(m_ui->id1984);
    mode->addButton(m_ui->id1985);
    auto* channel = new QButtonGroup(this);
    channel->addButton(m_ui->id1986);
    channel->addButton(m_ui->id1987);

    // Any value but 0 means manual, while a single channel needs exactly 1; other values show as
    // mixing.
    const bool manual = theApp.m_bManualAudio != 0;
    (manual ? m_ui->id1984 : m_ui->id1985)->setChecked(true);
    (theApp.m_bSingleAudioChannel == 1 ? m_ui->id1986 : m_ui->id1987)->setChecked(true);
    EnableChannelChoice(!manual);

    // clicked comes from the user and not from setChecked, which is why the constructor sets the
    // enabled state itself above.
    connect(m_ui->id1984, &QRadioButton::clicked, this, [this] { EnableChannelChoice(false); });
    connect(m_ui->id1985, &QRadioButton::clicked, this, [this] { EnableChannelChoice(true); });
    connect(m_ui->id1, &QPushButton::clicked, this, &CPCAudioMngModeDlg::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
CPCAudioMngModeDlg::~CPCAudioMngModeDlg() = default;

QRadioButton* CPCAudioMngModeDlg::ManualButton() const
{
    return m_ui->id1984;
}

QRadioButton* CPCAudioMngModeDlg::AutomaticButton() const
{
    return m_ui->id1985;
}

QRadioButton* CPCAudioMngModeDlg::SingleButton() const
{
    return m_ui->id1986;
}

QRadioButton* CPCAudioMngModeDlg::MixingButton() const
{
    return m_ui->id1987;
}

void CPCAudioMngModeDlg::EnableChannelChoice(bool enable)
{
    m_ui->id1986->setEnabled(enable);
    m_ui->id1987->setEnabled(enable);
}

void CPCAudioMngModeDlg::OnOK()
{
    // Disabled buttons keep their check, so the channel choice is passed on in manual mode too.
    theApp.SetAudioMode(m_ui->id1984->isChecked() ? 1 : 0, m_ui->id1986->isChecked() ? 1 : 0);
    accept();
}
