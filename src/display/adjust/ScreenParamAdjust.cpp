/*
 * Holds the block address and input code that the opener sets and combines them with the clicked
 * button's id into one frame per click.
 */
#include "display/adjust/ScreenParamAdjust.h"

#include "app/DialogUnits.h"
#include "display/adjust/AdjustButtons.h"
#include "display/adjust/RawScreenFrames.h"

#include "ui_ScreenParamAdjust.h"

CSCREEN_PARAM_ADJUST::CSCREEN_PARAM_ADJUST(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSCREEN_PARAM_ADJUST>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    ConnectButtonIds(this, [this](int id) { OnButton(id); });
}

CSCREEN_PARAM_ADJUST::~CSCREEN_PARAM_ADJUST() = default;

// Belongs before the first click: until then both address bytes and the input code are 0.
void CSCREEN_PARAM_ADJUST::SetParam(std::uint8_t start, std::uint8_t end, int input)
{
    m_nStart = start;
    m_nEnd = end;
    m_nInput = input;
}

void CSCREEN_PARAM_ADJUST::OnButton(int id)
{
    display::SendRawScreenFrame(m_nProtocol, display::ParamAdjustFrame(id, m_nStart, m_nEnd, m_nInput));
}
