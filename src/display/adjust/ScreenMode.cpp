/*
 * Lets the operator pick a memory number and records which button closed the dialog. exec presets
 * the controls from the mode and number set before it; the opener reads the result afterwards.
 */
#include "display/adjust/ScreenMode.h"

#include "app/DialogUnits.h"

#include "ui_ScreenMode.h"

CScreenMode::CScreenMode(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CScreenMode>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id3, &QPushButton::clicked, this, &CScreenMode::OnCall);
    connect(m_ui->id5, &QPushButton::clicked, this, &CScreenMode::OnSave);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CScreenMode::~CScreenMode() = default;

void CScreenMode::OnInitDialog()
{
    // Any mode other than 1 counts as input.
    const bool display = m_nMode == 1;
    m_ui->id1201->setDisplayIntegerBase(10);
    m_ui->id1201->setRange(1, display ? 256 : 128);
    // Must follow setRange, which bounds the value: 200 in input mode shows as 128.
    m_ui->id1201->setValue(m_nMemoryId);
    m_ui->id1189->setText(display ? QStringLiteral("MEM ID:") : QStringLiteral("INPUT ID:"));
    setWindowTitle(display ? QStringLiteral("DISPLAY MEMORY CALL") : QStringLiteral("INPUT MEMORY SELECT"));
    m_ui->id5->setEnabled(true);
}

int CScreenMode::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CScreenMode::OnCall()
{
    // Both flags are written, so an earlier run of the same dialog leaves no second one set.
    m_bCall = true;
    m_bSave = false;
    m_nMemoryId = m_ui->id1201->value();
    accept();
}

void CScreenMode::OnSave()
{
    m_bSave = true;
    m_bCall = false;
    m_nMemoryId = m_ui->id1201->value();
    accept();
}
