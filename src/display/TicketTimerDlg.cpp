#include "display/TicketTimerDlg.h"

#include "app/Globals.h"
#include "app/Language.h"
#include "display/PowerOffLock.h"

namespace {

constexpr int kTickMs = 1000;

}  // namespace

CTicketTimerDlg::CTicketTimerDlg(QWidget* parent) : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAlignment(Qt::AlignCenter);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CTicketTimerDlg::SetParentFrame(QWidget* frame)
{
    m_pFrame = frame;
}

void CTicketTimerDlg::StartCountdown()
{
    m_nSecondsLeft = g_nPowerLockTime;
    m_timer.stop();
    m_timer.start();
    ShowSeconds();
    show();
}

void CTicketTimerDlg::OnTimer(uint id)
{
    if (id != kTimerId)
        return;
    --m_nSecondsLeft;
    if (m_nSecondsLeft < 1) {
        m_nSecondsLeft = 0;
        hide();
        m_timer.stop();
        // The lock ends with the countdown whether a frame waits for it or not: the operator
        // must never stay locked out of the screens.
        ClearPowerOffLock(m_pFrame);
    }
    ShowSeconds();
}

void CTicketTimerDlg::ShowSeconds()
{
    setText(QStringLiteral("%1 ").arg(m_nSecondsLeft) +
            (GetLanguageIndex() == 0 ? QStringLiteral("秒") : QStringLiteral("S")));
}
