/*
 * Lays extra drawing over a ribbon bar and runs the one-second countdown behind part of it. The
 * three rectangle getters hold every condition for showing a thing, so painting only asks whether
 * a rectangle is empty, and callers can ask the same question. Setters and timer ticks change the
 * state and request a repaint; nothing is cached between paints. The countdown starts from a
 * global lock time, and its last tick clears the power-off lock.
 */
#include "frame/QuorlinMainToolsBar.h"

#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/TessalyApp.h"
#include "display/PowerOffLock.h"
#include "ui/RibbonPanel.h"
#include "ui/UiPalette.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kCountdownPeriod = 1000;  // ms

int DecimalDigits(int value)
{
    return static_cast<int>(QString::number(value).size());
}

}  // namespace

CQuorlinMainToolsBar::CQuorlinMainToolsBar(QWidget* parent) : CRibbonBar(parent)
{
    m_countdownTimer.setInterval(kCountdownPeriod);
    connect(&m_countdownTimer, &QTimer::timeout, this, [this] { OnTimer(kCountdownTimer); });
}

void CQuorlinMainToolsBar::LoadLogo()
{
    if (m_logo.isNull())
        m_logo.load(theApp.g_strAppDir + QStringLiteral("embededlogo.bmp"));
    // The second file is tried only while the image is still null, so a bitmap that loads is drawn
    // just as it was read.
    if (m_logo.isNull() && m_logo.load(theApp.g_strAppDir + QStringLiteral("embededlogo.png"))) {
        // The logo is blended over the bar with its colours premultiplied, and labelled so, so
        // that its see-through parts are not darkened twice.
        PremultiplyAlpha(m_logo);
        // Only the format label changes here, not the pixels; a converting call would multiply the
        // colours by alpha a second time.
        m_logo.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    update();
}

void CQuorlinMainToolsBar::SetOwnerBanner(tagOwnerBanner banner)
{
    m_banner = std::move(banner);
    update();
}

void CQuorlinMainToolsBar::StartPowerOffCountdown()
{
    m_nCountdown = g_nPowerLockTime;
    // Restarting the timer gives the first number a full second on screen, even when an earlier
    // countdown was in the middle of one.
    m_countdownTimer.stop();
    m_countdownTimer.start();
    update();
}

void CQuorlinMainToolsBar::SetLockOwner(QWidget* owner)
{
    // Held as a guarded pointer: when the window is deleted first, the final tick passes null
    // instead of a dangling address.
    m_pLockOwner = owner;
}

QString CQuorlinMainToolsBar::GetCountdownText() const
{
    const QString unit = GetLanguageIndex() == 0 ? QStringLiteral("秒") : QStringLiteral("S");
    // The width comes from the lock time, not from the current value, so the text keeps its digit
    // count: with a lock time of 120, 45 is shown as 045.
    return QStringLiteral("%1").arg(m_nCountdown, DecimalDigits(g_nPowerLockTime), 10, QLatin1Char('0')) + unit;
}

void CQuorlinMainToolsBar::OnTimer(uint id)
{
    if (id != kCountdownTimer)
        return;
    --m_nCountdown;
    // A lock time of 30 reaches 0 on the 30th tick. A lock time of 0 or less goes below 1 on the
    // first tick, so the lock still ends.
    if (m_nCountdown < 1) {
        m_nCountdown = 0;
        m_countdownTimer.stop();
        // The lock ends with the countdown even when no window waits for it: the operator must
        // never stay locked out of the screens.
        ClearPowerOffLock(m_pLockOwner);
    }
    update();
}

bool CQuorlinMainToolsBar::IsDrawingAfter() const
{
    // A minimised bar shows its tabs only: there is no room beside the panels.
    return window()->width() > kMinDrawWidth && !IsMinimized();
}

bool CQuorlinMainToolsBar::IsCategoryActive(int frameIndex) const
{
    // The frame's categories 0, 1 and 2 are the bar's 1, 2 and 3 (the bar keeps its hidden one
    // at 0).
    const CRibbonCategory* category = GetCategory(frameIndex + 1);
    // False for a missing category as well, so the getters below may use the category without a
    // null test once this has returned true.
    return category && category == GetActiveCategory();
}

QFont CQuorlinMainToolsBar::BannerFont() const
{
    QFont banner = font();
    // Qt refuses pixel sizes of 0 or less, hence the floor of 1.
    banner.setPixelSize(qMax(1, m_banner.nFontHeight));
    return banner;
}

QFont CQuorlinMainToolsBar::CountdownFont() const
{
    QFont countdown = font();
    countdown.setPixelSize(qMax(1, g_nPowerOffFontSize));
    return countdown;
}

QString CQuorlinMainToolsBar::BannerText() const
{
    return m_banner.strOwnerName + QLatin1Char(' ') + m_banner.strTelephone;
}

QRect CQuorlinMainToolsBar::GetLogoRect() const
{
    if (!IsDrawingAfter() || !HasLogo() || m_banner.bShown || !IsCategoryActive(0))
        return QRect();
    // The logo keeps 5 pixels to the right edge and 7 to the bottom: on a bar of 1200 by 120, a
    // logo of 200 by 60 starts at (995, 53).
    return QRect(width() - 5 - m_logo.width(), height() - 7 - m_logo.height(), m_logo.width(), m_logo.height());
}

QRect CQuorlinMainToolsBar::GetBannerRect() const
{
    if (!IsDrawingAfter() || !HasLogo() || !m_banner.bShown || !IsCategoryActive(0))
        return QRect();
    const CRibbonCategory* category = GetCategory(1);
    if (category->GetPanelCount() == 0)
        return QRect();
    // A panel folded into its button ends where the button does.
    const QRect first = category->GetPanelPlace(0);
    const QFontMetrics metrics(BannerFont());
    const int textWidth = metrics.horizontalAdvance(BannerText());
    const int panelsRight = first.x() + first.width();
    // With a width of 1200 and the panel ending at 800, the room is 1195 - 815 = 380; a text of
    // 380 pixels or more is left out rather than cut.
    if (textWidth >= (width() - 5) - (panelsRight + 15))
        return QRect();
    return QRect(width() - 15 - textWidth, height() - 10 - metrics.height(), textWidth, metrics.height());
}

QRect CQuorlinMainToolsBar::GetCountdownRect() const
{
    if (!IsDrawingAfter() || m_nCountdown <= 0 || !IsCategoryActive(1))
        return QRect();
    const CRibbonCategory* category = GetCategory(2);
    if (category->GetPanelCount() <= 1)
        return QRect();
    const QRect last = category->GetPanelPlace(category->GetPanelCount() - 1);
    const int panelsRight = last.x() + last.width();
    const QFontMetrics metrics(CountdownFont());
    const int textWidth = metrics.horizontalAdvance(GetCountdownText());
    if (textWidth >= (width() - 5) - (panelsRight + 15))
        return QRect();
    // With a width of 1200, panels ending at 800 and a text of 100 pixels, the text starts at 815
    // when aligned left and at 1085 otherwise.
    const int left = g_bPowerOffAlignLeft == 1 ? panelsRight + 15 : width() - 15 - textWidth;
    return QRect(left, height() - 10 - metrics.height(), textWidth, metrics.height());
}

void CQuorlinMainToolsBar::OnDrawAfter(QPainter& painter, const QRect&)
{
    const QRect logo = GetLogoRect();
    if (!logo.isEmpty())
        painter.drawImage(logo.topLeft(), m_logo);

    const QRect banner = GetBannerRect();
    if (!banner.isEmpty()) {
        painter.setFont(BannerFont());
        painter.setPen(CUiPalette::Current().clrText);
        painter.drawText(banner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, BannerText());
    }

    const QRect countdown = GetCountdownRect();
    if (!countdown.isEmpty()) {
        painter.setFont(CountdownFont());
        // QRgb keeps red in the high byte of the three, so 0xFF0000 is red; the mask drops
        // whatever the setting holds above them.
        painter.setPen(QColor::fromRgb(static_cast<QRgb>(g_crPowerOffColor & 0xFFFFFF)));
        painter.drawText(countdown, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GetCountdownText());
    }
}
