#include "settings/NVPParaAdjust.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CNVPParaAdjust::CNVPParaAdjust(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("视频属性"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CNVPParaAdjust::showEvent(QShowEvent* event)
{
    LastParams.nChannel = nChannel;
    findChild<QLabel*>()->setText(QStringLiteral("%1").arg(nChannel));
    QDialog::showEvent(event);
}
