#pragma once
// The countdown of the power-off lock in a small window of its own: the seconds left, once a
// second, until the lock time has passed; then it hides and ends the lock. The frame keeps one
// for the whole run.

#include <QLabel>
#include <QPointer>
#include <QTimer>

class CTicketTimerDlg : public QLabel {
    Q_OBJECT
public:
    static constexpr uint kTimerId = 10019;

    // A window of its own over the parent (which owns it), hidden.
    explicit CTicketTimerDlg(QWidget* parent = nullptr);

    // The window whose power-off lock the countdown ends (repainted then); may be null.
    void SetParentFrame(QWidget* frame);
    // Shows the window and counts down from the lock time (g_nPowerLockTime); a countdown that
    // runs starts again.
    void StartCountdown();
    int GetSecondsLeft() const { return m_nSecondsLeft; }
    bool IsCounting() const { return m_timer.isActive(); }

    // A tick of the window's timer.
    void OnTimer(uint id);

private:
    void ShowSeconds();

    QPointer<QWidget> m_pFrame;
    QTimer m_timer;
    int m_nSecondsLeft = 0;
};
