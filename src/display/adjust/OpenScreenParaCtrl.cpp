/*
 * Sends one frame for a clicked button to screens of two protocols. SetProtocol and SetAddress
 * belong before exec, since OnButton builds each frame from the stored protocol and block bytes.
 */
#include "display/adjust/OpenScreenParaCtrl.h"

#include "app/DialogUnits.h"
#include "display/adjust/AdjustButtons.h"
#include "display/adjust/RawScreenFrames.h"

#include "ui_OpenScreenParaCtrl.h"

COpenScreenParaCtrl::COpenScreenParaCtrl(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::COpenScreenParaCtrl>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    ConnectButtonIds(this, [this](int id) { OnButton(id); });
}

COpenScreenParaCtrl::~COpenScreenParaCtrl() = default;

void COpenScreenParaCtrl::SetAddress(std::uint8_t start, std::uint8_t end)
{
    m_nStart = start;
    m_nEnd = end;
}

void COpenScreenParaCtrl::OnInitDialog()
{
    m_ui->id1666->setEnabled(m_nProtocol != 17);
    m_ui->id2076->setRange(0, 255);
    m_ui->id2076->setValue(128);
}

int COpenScreenParaCtrl::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void COpenScreenParaCtrl::OnButton(int id)
{
    // The value of id2076 goes along with every button, but only 1994 under protocol 5 uses it.
    // Buttons without a frame send nothing.
    display::SendRawScreenFrame(m_nProtocol,
                                display::OpenScreenParaFrame(m_nProtocol, id, m_nStart, m_nEnd, m_ui->id2076->value()));
}
