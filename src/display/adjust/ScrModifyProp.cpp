/*
 * Maps a button click straight to the fixed frame of that button's id and queues it for the
 * current group's wall, with no answer read back.
 */
#include "display/adjust/ScrModifyProp.h"

#include "app/DialogUnits.h"
#include "display/adjust/AdjustButtons.h"
#include "display/adjust/RawScreenFrames.h"

#include "ui_ScrModifyProp.h"

CScrModifyProp::CScrModifyProp(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CScrModifyProp>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    ConnectButtonIds(this, [this](int id) { OnButton(id); });
}

CScrModifyProp::~CScrModifyProp() = default;

void CScrModifyProp::OnButton(int id)
{
    // An id without a frame of its own gives an empty frame, which sends nothing.
    display::SendRawScreenFrame(m_nProtocol, display::ScrModifyPropFrame(id));
}
