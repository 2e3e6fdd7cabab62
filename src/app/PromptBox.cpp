#include "app/PromptBox.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Prompt.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kIconPixels = 32;

}  // namespace

CPromptBox::CPromptBox(const tagPromptBoxLayout& layout, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("提示信息"));
    QFont font(QString::fromUtf8(layout.szFont));
    font.setPointSize(layout.nPointSize);
    setFont(font);
    const auto pixels = [this](const QRect& units) {
        return DialogUnitsToPixels(this->font(), units.x(), units.y(), units.width(), units.height());
    };

    setFixedSize(pixels(QRect(QPoint(0, 0), layout.szDialog)).size());

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconPixels, kIconPixels));
    icon->setGeometry(QRect(pixels(QRect(layout.ptIcon, QSize())).topLeft(), QSize(kIconPixels, kIconPixels)));

    m_pText = new QLabel(this);
    m_pText->setWordWrap(true);
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setGeometry(pixels(layout.rcText));

    m_pOk = new QPushButton(tr("确定"), this);
    m_pOk->setGeometry(pixels(layout.rcOk));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(tr("取消"), this);
    m_pCancel->setGeometry(pixels(layout.rcCancel));
    m_pCancel->setAutoDefault(false);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CPromptBox::DoModal()
{
    if (const PromptHandler handler = ReplacedPromptHandler())
        return handler(m_strText, PromptKind::Confirm) ? IDOK : IDCANCEL;
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
