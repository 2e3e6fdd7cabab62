/*
 * Shows a text in a frameless tool window and hides it when a timer fires. Create must give it a
 * parent first; until then ShowMessage keeps the text without showing it.
 */
#include "controls/OffOnlineMessage.h"

#include "app/DialogUnits.h"

#include "ui_OffOnlineMessage.h"

COffOnlineMessage::COffOnlineMessage() : m_ui(std::make_unique<Ui::COffOnlineMessage>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    m_hideTimer.setInterval(kShowMs);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { OnTimer(kHideTimer); });
}

COffOnlineMessage::~COffOnlineMessage() = default;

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
    m_strMessage = text;
    if (!m_bCreated)
        return;
    show();
    m_ui->id2102->setPlainText(text);
    // Starting a running timer gives it its full interval again.
    m_hideTimer.start();
    update();
}

QString COffOnlineMessage::GetMessage() const
{
    return m_strMessage;
}

int COffOnlineMessage::GetHideRemainingMs() const
{
    return m_hideTimer.isActive() ? m_hideTimer.remainingTime() : -1;
}

void COffOnlineMessage::OnTimer(uint id)
{
    if (id != kHideTimer)
        return;
    // The timer repeats by default, so it is stopped here; GetHideRemainingMs then gives -1.
    m_hideTimer.stop();
    hide();
}
