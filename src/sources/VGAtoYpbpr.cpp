/*
 * Fills a two-row list from the mode read on the first show and writes the picked row's mode on
 * OK. SetChannel has to run before that show, because the mode and the ID label are set just once,
 * in OnInitDialog. Each row carries its mode value as item data, so OnOK needs no knowledge of the
 * row order.
 */
#include "sources/VGAtoYpbpr.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "devices/contrl/Contrl.h"
#include "sources/VgaChannelCalls.h"

#include "ui_VGAtoYpbpr.h"

#include <QTimer>

namespace {

// How long the caption says "OK" before the dialog closes.
constexpr int kDoneShownMs = 300;

}  // namespace

CVGAtoYpbpr::CVGAtoYpbpr(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CVGAtoYpbpr>())
{
    ui->setupUi(this);
    connect(ui->id1, &QPushButton::clicked, this, &CVGAtoYpbpr::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &CVGAtoYpbpr::reject);
    ApplyDialogTemplate(this);
}

CVGAtoYpbpr::~CVGAtoYpbpr() = default;

void CVGAtoYpbpr::SetChannel(int channel, int device)
{
    m_nChannel = channel;
    m_nDevice = device;
}

QWidget* CVGAtoYpbpr::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CVGAtoYpbpr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps that from resetting
    // the operator's pick.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CVGAtoYpbpr::OnInitDialog()
{
    int mode = VGA_CHANNEL_MODE_VGA;
    if (!sources::ReadVgaMode(m_nChannel, &mode))
        mode = VGA_CHANNEL_MODE_VGA;
    ui->id1179->clear();
    ui->id1179->addItem(QStringLiteral("VGA"), static_cast<int>(VGA_CHANNEL_MODE_VGA));
    ui->id1179->addItem(QStringLiteral("YPBPR"), static_cast<int>(VGA_CHANNEL_MODE_YPBPR));
    // A mode other than YPbPr selects the VGA row.
    ui->id1179->setCurrentIndex(mode == VGA_CHANNEL_MODE_YPBPR ? 1 : 0);
    ui->id1509->setText(QString::asprintf("ID: %d", m_nChannel));
    ui->id1509->setVisible(m_nDevice >= 1);
}

void CVGAtoYpbpr::OnOK()
{
    const int index = ui->id1179->currentIndex();
    if (index < 0)
        return;
    if (!sources::WriteVgaMode(m_nChannel, ui->id1179->itemData(index).toInt()))
        return;
    setWindowTitle(QStringLiteral("OK"));
    // With the dialog as context, the pending close is dropped if the dialog is destroyed first.
    QTimer::singleShot(kDoneShownMs, this, &CVGAtoYpbpr::accept);
}
