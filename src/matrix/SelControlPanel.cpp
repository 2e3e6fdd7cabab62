#include "matrix/SelControlPanel.h"

#include "app/Helpers.h"
#include "app/PlatformLogin.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CSelControlPanel::CSelControlPanel(QWidget* parent) : QDialog(parent), m_pProcessors(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("选择处理器"));
    m_pProcessors->setObjectName(QStringLiteral("1878"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelControlPanel::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelControlPanel::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pProcessors);
    layout->addWidget(buttons);
}

void CSelControlPanel::OnInitDialog()
{
    m_pProcessors->clear();
    const QString preset = AnsiToWide(m_Device.strName.c_str());
    int position = 0;
    for (const tagClientDevice& device : CCameraTreeIndex::GetInstance()->m_DevList.devices) {
        const QString name = AnsiToWide(device.strName.c_str());
        m_pProcessors->addItem(name, ++position);
        if (name == preset)
            m_pProcessors->setCurrentIndex(m_pProcessors->count() - 1);
    }
    if (m_pProcessors->findText(preset) < 0)
        m_pProcessors->setCurrentIndex(-1);
}

int CSelControlPanel::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CSelControlPanel::accept()
{
    const int index = m_pProcessors->currentIndex();
    const int position = index < 0 ? -1 : m_pProcessors->itemData(index).toInt();
    if (index >= 0) {
        const QString text = m_pProcessors->itemText(index);
        for (const tagClientDevice& device : CCameraTreeIndex::GetInstance()->m_DevList.devices) {
            if (AnsiToWide(device.strName.c_str()) == text) {
                m_Device = device;
                break;
            }
        }
    }
    WriteTopPlantString(QStringLiteral("TOPPLANT"), QStringLiteral("RedaduzuControlIID"), QString::number(position));
    QDialog::accept();
}
