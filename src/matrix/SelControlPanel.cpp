/*
 * Lets the operator pick one processor from the device list held by CCameraTreeIndex. exec() fills
 * the box and selects the entry named like m_Device; accept() finds the chosen name in that list,
 * copies its record into m_Device and stores the entry's number.
 */
#include "matrix/SelControlPanel.h"

#include "app/DialogUnits.h"
#include "app/Helpers.h"
#include "app/PlatformLogin.h"

#include "ui_SelControlPanel.h"

CSelControlPanel::CSelControlPanel(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CSelControlPanel>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CSelControlPanel::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &CSelControlPanel::reject);
    connect(m_ui->id1878, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_ui->id1->setEnabled(index >= 0); });
    // The signal above comes only when the index changes, so the starting state is set by hand.
    m_ui->id1->setEnabled(false);
}

CSelControlPanel::~CSelControlPanel() = default;

QComboBox* CSelControlPanel::ProcessorBox() const
{
    return m_ui->id1878;
}

QPushButton* CSelControlPanel::OkButton() const
{
    return m_ui->id1;
}

void CSelControlPanel::OnInitDialog()
{
    QComboBox* box = m_ui->id1878;
    box->clear();
    const QString preset = AnsiToWide(m_Device.strName.c_str());
    int position = 0;
    // The number is raised before use: the first device carries 1, the third 3.
    for (const tagClientDevice& device : CCameraTreeIndex::GetInstance()->m_DevList.devices)
        box->addItem(AnsiToWide(device.strName.c_str()), ++position);
    // findText gives -1 when no entry has the preset name, which leaves the box without a
    // selection and OK disabled.
    box->setCurrentIndex(box->findText(preset, Qt::MatchExactly));
    m_ui->id1->setEnabled(box->currentIndex() >= 0);
}

int CSelControlPanel::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CSelControlPanel::accept()
{
    const int index = m_ui->id1878->currentIndex();
    // accept() is public and can be reached without the button, so the selection is tested here
    // too.
    if (index < 0)
        return;
    const QString text = m_ui->id1878->itemText(index);
    for (const tagClientDevice& device : CCameraTreeIndex::GetInstance()->m_DevList.devices) {
        if (AnsiToWide(device.strName.c_str()) == text) {
            m_Device = device;
            break;
        }
    }
    WriteTopPlantString(QStringLiteral("TOPPLANT"), QStringLiteral("RedaduzuControlIID"),
                        QString::number(m_ui->id1878->itemData(index).toInt()));
    // Comes last because it ends exec(): the caller then finds m_Device already updated.
    QDialog::accept();
}
