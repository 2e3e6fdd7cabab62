#include "display/TicketTimerDlg.h"

#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "display/PowerLockOwner.h"

#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include "platform/LogCategories.h"

namespace {

constexpr int kTickMs = 1000;
const QColor kCountdownBackground(128, 255, 128);

// The [font] colour of power_on_off.txt is 0xRRGGBB (not a COLORREF); bits above 24 are ignored.
QColor CountdownTextColour(std::uint32_t rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

}  // namespace

CTicketTimerDlg::CTicketTimerDlg(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The painting covers every pixel; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(DialogUnitsToPixels(font(), 0, 0, kWidthUnits, kHeightUnits).size());
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

QString CTicketTimerDlg::Text() const
{
    return GetLanguageIndex() == 0 ? QStringLiteral("%1 秒").arg(m_nSecondsLeft)
                                   : QStringLiteral("%1 S").arg(m_nSecondsLeft);
}

void CTicketTimerDlg::StartCountdown()
{
    update();
    m_nSecondsLeft = g_nPowerLockTime;
    m_timer.stop();
    m_timer.start();
    // Where the platform has no translucent windows the window simply stays opaque.
    setWindowOpacity(kOpacity / 255.0);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() - width(), area.y());
    }
    show();
    raise();
}

void CTicketTimerDlg::OnTimer(uint id)
{
    if (id != kTimerId)
        return;
    qCDebug(lcDisplay).noquote() << QStringLiteral("%1 秒").arg(m_nSecondsLeft);
    --m_nSecondsLeft;
    if (m_nSecondsLeft < 1) {
        m_nSecondsLeft = 0;
        hide();
        m_timer.stop();
        // The lock ends with the countdown whether an owner waits for it or not: the operator
        // must never stay locked out of the screens.
        if (m_pOwner)
            m_pOwner->ReleasePowerLock();
        else
            g_nPowerOffState = 0;
    }
    update();
}

void CTicketTimerDlg::paintEvent(QPaintEvent*)
{
    // Drawn whole into a picture first, so the countdown never flickers as it changes.
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(kCountdownBackground);
    {
        QPainter p(&picture);
        QFont face = QApplication::font();
        face.setPixelSize(std::max(1, g_nPowerOffFontSize));
        p.setFont(face);
        p.setPen(CountdownTextColour(g_crPowerOffColor));
        const QFontMetrics metrics(face);
        const QString text = Text();
        const int x = (width() - metrics.horizontalAdvance(text)) / 2;
        const int y = (height() - metrics.height()) / 2;
        p.drawText(x, y + metrics.ascent(), text);
    }
    QPainter(this).drawImage(0, 0, picture);
}
