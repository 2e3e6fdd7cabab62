/*
 * Sends text commands to a block of screens. SetParam turns the block into address letters once,
 * each click picks a six-character command, and Send wraps both into a frame, logs it and queues
 * it. The backlight command is the one that takes its value from the number box.
 */
#include "display/adjust/ScreenParamAdjust2.h"

#include "app/DialogUnits.h"
#include "display/adjust/AdjustButtons.h"
#include "display/adjust/RawScreenFrames.h"

#include "ui_ScreenParamAdjust2.h"

#include <QDebug>
#include "platform/LogCategories.h"

namespace {

// The one button handled apart, because its command needs the level and not the input code.
constexpr int kApplyBacklight = 1733;

}  // namespace

CSCREEN_PARAM_ADJUST2::CSCREEN_PARAM_ADJUST2(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSCREEN_PARAM_ADJUST2>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    ConnectButtonIds(this, [this](int id) { OnButton(id); });
}

CSCREEN_PARAM_ADJUST2::~CSCREEN_PARAM_ADJUST2() = default;

void CSCREEN_PARAM_ADJUST2::SetParam(int firstCol, int lastCol, int firstRow, int lastRow, int input)
{
    // Columns 1 to 3 and rows 1 to 2 give "aacb".
    m_strLetters = display::AddressLetters(firstCol, lastCol, firstRow, lastRow);
    m_nInput = input;
}

void CSCREEN_PARAM_ADJUST2::OnInitDialog()
{
    m_ui->id1201->setDisplayIntegerBase(10);
    m_ui->id1201->setRange(0, 100);
    // Every exec starts at 80; the level in use on the screens is not read.
    m_ui->id1201->setValue(80);
}

int CSCREEN_PARAM_ADJUST2::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CSCREEN_PARAM_ADJUST2::OnButton(int id)
{
    // Level 80 becomes "syl080", and with the letters "aacb" the frame is "<aacbsyl080>".
    if (id == kApplyBacklight)
        Send(display::BacklightCommand(m_ui->id1201->value()));
    else
        Send(display::ParamAdjust2Command(id, m_nInput));
}

void CSCREEN_PARAM_ADJUST2::Send(const std::string& command)
{
    const display::ScreenFrame frame = display::ParamAdjust2Frame(m_strLetters, command);
    // Returning here keeps an empty frame out of the debug output as well.
    if (frame.empty())
        return;
    // The screens' text commands are read back from the debug output when a wall misbehaves.
    qCDebug(lcDisplay).noquote() << "\n" + QString::fromLatin1(reinterpret_cast<const char*>(frame.data()),
                                                     static_cast<qsizetype>(frame.size()));
    display::SendRawScreenFrame(kProtocol, frame);
}
