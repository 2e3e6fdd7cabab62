/*
 * Shows the connector form of one output card in a popup and writes the form chosen. Init has to
 * come first, as it sets the output, type and dual flag the other methods work from. What is
 * written is the list entry's data, not its row: types 7 and 10 go to the device, type 18 to the
 * output table. After a successful write the popup hides and the owner's ports are given the type.
 */
#include "sources/OutputCardSetting.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/OutputTable.h"
#include "devices/contrl/Contrl.h"
#include "sources/CardPanel.h"

#include "ui_OutputCardSetting.h"

COutputCardSetting::COutputCardSetting(QWidget* parent)
    : CCardPopup(parent), ui(std::make_unique<Ui::COutputCardSetting>())
{
    ui->setupUi(this);
    connect(ui->id1, &QPushButton::clicked, this, &COutputCardSetting::Apply);
    connect(ui->id2, &QPushButton::clicked, this, &COutputCardSetting::hide);
    ApplyDialogTemplate(this);
}

COutputCardSetting::~COutputCardSetting() = default;

QWidget* COutputCardSetting::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void COutputCardSetting::Init(int output, int type, int dual)
{
    m_nOutput = output;
    m_nType = type;
    m_nDual = dual;
    ui->id2032->setText(QString::asprintf("%d", output));
    ui->id2032->setReadOnly(true);
    QComboBox* list = ui->id2030;
    list->clear();
    if (type == 4) {
        list->addItem(QStringLiteral("RGB"), 0);
        list->addItem(QStringLiteral("YPbPr"), 1);
        list->setCurrentIndex(-1);
    } else if (type == 7 || type == 10) {
        list->addItem(QStringLiteral("CVBS"), 0);
        list->addItem(QStringLiteral("YPbPr"), 1);
        list->setCurrentIndex(-1);
        int form = 0;
        // When the device gives no form, or one that is not in the list, no row is selected, and
        // Apply then does nothing.
        if (HT_GetOutputCardType(g_lDeviceHandle, output, &form))
            list->setCurrentIndex(list->findData(form));
    } else if (type == 18) {
        list->addItem(QStringLiteral("DVI"), 2);
        list->addItem(QStringLiteral("HDMI"), 1);
        list->addItem(QStringLiteral("HDBASE"), 3);
        // Starts as DVI. The values do not follow the rows: 1 selects HDMI, the second row.
        int kind = 2;
        COutputTable::GetInstance().GetValue(output, &kind);
        list->setCurrentIndex(list->findData(kind));
    }
    update();
}

void COutputCardSetting::Apply()
{
    QComboBox* list = ui->id2030;
    if (list->currentIndex() < 0)
        return;
    const int data = list->currentData().toInt();
    if (m_nType == 7 || m_nType == 10) {
        if (!HT_SetOutputCardType(g_lDeviceHandle, m_nOutput, data))
            return;
        // The type follows the form: CVBS (0) makes it 7 and YPbPr (1) makes it 10. It is set
        // before UpdateOwnerPorts, which passes it on.
        m_nType = data != 0 ? 10 : 7;
        hide();
        UpdateOwnerPorts();
    } else if (m_nType == 18) {
        if (!m_pOwner) {
            hide();
            return;
        }
        // A form the file does not take is put back by the table and told: the popup stays, with
        // the form chosen, and the drawing keeps the output as it was.
        if (!COutputTable::GetInstance().SetValue(m_nOutput, data))
            return;
        hide();
        UpdateOwnerPorts();
    }
}

void COutputCardSetting::UpdateOwnerPorts()
{
    if (!m_pOwner)
        return;
    // A dual card covers two ports per output: output 3 sets ports 5 and 6.
    if (m_nDual) {
        m_pOwner->SetOutputPortType(2 * m_nOutput - 1, m_nType);
        m_pOwner->SetOutputPortType(2 * m_nOutput, m_nType);
    } else {
        m_pOwner->SetOutputPortType(m_nOutput, m_nType);
    }
}

std::vector<CardPicture> COutputCardSetting::Connectors() const
{
    // The form counts for type 18 only; it is 0 for other types and when the table has no value
    // for the output.
    int kind = 0;
    if (m_nType == 18 && !COutputTable::GetInstance().GetValue(m_nOutput, &kind))
        kind = 0;
    const CardPicture connector = cardpanel::OutputPicture(m_nType, kind);
    // Of the output cards only these show their connector here.
    if (m_nType == 4 || m_nType == 6 || m_nType == 7 || m_nType == 10 || m_nType == 18)
        return {connector};
    return {};
}
