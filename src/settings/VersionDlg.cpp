/*
 * Shows three given texts, an identifier in hexadecimal and a picture painted straight onto the
 * dialog background.
 */
#include "settings/VersionDlg.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"

#include "ui_VersionDlg.h"

#include <QPainter>

namespace {

constexpr int kPictureTop = 10;

}  // namespace

CVersionDlg::CVersionDlg(const QString texts[3], int nId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CVersionDlg>()), m_picture(QStringLiteral(":/bitmaps/464.bmp"))
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    ui->id1825->setText(texts[0]);
    ui->id1826->setText(texts[1]);
    ui->id1827->setText(texts[2]);
    // The cast makes a negative number print as its 32-bit pattern, so -1 appears as "ID:
    // FFFFFFFF".
    ui->id1828->setText(QStringLiteral("ID: ") + QString::number(static_cast<uint>(nId), 16).toUpper());
    connect(ui->id1, &QPushButton::clicked, this, &QDialog::accept);
}

CVersionDlg::~CVersionDlg() = default;

QWidget* CVersionDlg::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CVersionDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // A picture 100 pixels wide in a dialog of 400 starts at 150. The position is worked out at
    // each paint, so it follows the dialog's width.
    painter.drawPixmap((width() - m_picture.width()) / 2, kPictureTop, m_picture);
}
