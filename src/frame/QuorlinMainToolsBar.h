#pragma once
// The frame's ribbon. Over the finished bar it draws, while the frame is wider than 900 pixels,
// the owner's logo or banner at the right of the first category, and the countdown of the
// power-off lock at the right of the second; at the end of the countdown it ends the lock.

#include "app/SettingRecords.h"
#include "ui/RibbonBar.h"

#include <QImage>
#include <QPointer>
#include <QTimer>

class CQuorlinMainToolsBar : public CRibbonBar {
    Q_OBJECT
public:
    static constexpr uint kCountdownTimer = 1011;
    // Nothing is drawn over the bar unless the frame is wider than this.
    static constexpr int kMinDrawWidth = 900;

    explicit CQuorlinMainToolsBar(QWidget* parent = nullptr);

    // Loads embededlogo.bmp of the program folder, or when there is none embededlogo.png. A
    // logo that is loaded stays.
    void LoadLogo();
    bool HasLogo() const { return !m_logo.isNull(); }
    const QImage& GetLogo() const { return m_logo; }

    // The frame hands over the banner each time it reads its settings.
    void SetOwnerBanner(tagOwnerBanner banner);
    const tagOwnerBanner& GetOwnerBanner() const { return m_banner; }

    // Counts down from the full lock time (g_nPowerLockTime), once a second; a countdown that
    // runs starts again.
    void StartPowerOffCountdown();
    int GetCountdown() const { return m_nCountdown; }
    bool IsCountdownRunning() const { return m_countdownTimer.isActive(); }
    // The window whose power-off lock ends with the countdown (the wall view); repainted then.
    void SetLockOwner(QWidget* owner);
    // The countdown as shown: zero-padded to the digits of the lock time, then 秒 (Simplified
    // Chinese) or S.
    QString GetCountdownText() const;

    // Where the logo, the owner banner and the countdown are drawn now (bar coordinates); empty
    // while one is not drawn.
    QRect GetLogoRect() const;
    QRect GetBannerRect() const;
    QRect GetCountdownRect() const;

    // A tick of one of the bar's timers.
    void OnTimer(uint id);

protected:
    void OnDrawAfter(QPainter& painter, const QRect& rectClient) override;

private:
    bool IsDrawingAfter() const;
    bool IsCategoryActive(int frameIndex) const;
    QFont BannerFont() const;
    QFont CountdownFont() const;
    QString BannerText() const;

    QImage m_logo;
    tagOwnerBanner m_banner;
    int m_nCountdown = 0;
    QPointer<QWidget> m_pLockOwner;
    QTimer m_countdownTimer;
};
