#include "matrix/audio/AudioMatrixSwitchDlgEx.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAudioMatrixSwitchDlgEx::CAudioMatrixSwitchDlgEx(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CAudioMatrixSwitchDlgEx::SetChannel(int channel)
{
    m_nChannel = channel;
    setWindowTitle(QStringLiteral("音频矩阵 %1").arg(channel));
    findChild<QLabel*>()->setText(QString::number(channel));
}
