#pragma once
// The countdown of the power-off lock: a small translucent window without caption, on top of
// all others at the top right of the primary screen, showing the seconds left once a second
// until the lock time has passed; then it hides and ends the lock. The frame keeps one for the
// whole run.

#include <QString>
#include <QTimer>
#include <QWidget>

class IPowerLockOwner;

class CTicketTimerDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr uint kTimerId = 10019;
    static constexpr int kOpacity = 240;  // of 255
    // Dialog units of the window (115 x 50).
    static constexpr int kWidthUnits = 115;
    static constexpr int kHeightUnits = 50;

    // A window of its own (the parent only owns it), hidden.
    explicit CTicketTimerDlg(QWidget* parent = nullptr);

    // Who is told when the countdown ends the lock; may be null (the lock ends all the same).
    void SetOwner(IPowerLockOwner* owner) { m_pOwner = owner; }
    // Counts down from the lock time (g_nPowerLockTime), shown translucent at the top right of
    // the primary screen above all windows; a countdown that runs starts again.
    void StartCountdown();
    int GetSecondsLeft() const { return m_nSecondsLeft; }
    bool IsCounting() const { return m_timer.isActive(); }
    // "%d 秒" in Simplified Chinese, "%d S" in the other languages.
    QString Text() const;

    // A tick of the window's timer.
    void OnTimer(uint id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IPowerLockOwner* m_pOwner = nullptr;
    QTimer m_timer;
    int m_nSecondsLeft = 0;
};
