#include "controls/OffOnlineMessage.h"

#include <QLabel>
#include <QVBoxLayout>

COffOnlineMessage::COffOnlineMessage() : m_pText(new QLabel(this))
{
    m_pText->setAlignment(Qt::AlignCenter);
    m_pText->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShowMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

bool COffOnlineMessage::Create(QWidget* parent)
{
    if (!parent)
        return false;
    setParent(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
    m_bCreated = true;
    return true;
}

void COffOnlineMessage::ShowMessage(const QString& text)
{
    m_pText->setText(text);
    show();
    m_hideTimer.start();
}

QString COffOnlineMessage::GetMessage() const
{
    return m_pText->text();
}
