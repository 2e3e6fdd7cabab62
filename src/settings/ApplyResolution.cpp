/*
 * Shows the keep-or-revert question and turns a button press or the last tick into the dialog's
 * result. The constructor starts a repeating timer whose ticks go through OnTimer, which alone
 * lowers the count. The tick length is one value shared by the dialogs and read in the
 * constructor, so a dialog already open keeps its own.
 */
#include "settings/ApplyResolution.h"

#include "settings/SpliceScreenTable.h"

#include "ui_ApplyResolution.h"

#include <QTimer>

namespace {

int& CountdownTickMs()
{
    static int ms = 1000;
    return ms;
}

// "%d 秒钟转换到以前的显示设置." in the interface language; two digits once counting.
QString SecondsText(int seconds, bool twoDigits)
{
    // The first text shows the plain number; the ticks pad it, so 9 shows as "09" and the label
    // keeps its width.
    const QString n = twoDigits ? QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0')) : QString::number(seconds);
    return SpliceScreenText("%1 秒钟转换到以前的显示设置.", "%1 秒鐘轉換到以前的顯示設置.",
                            "Reverting to the previous display settings in %1 seconds.")
        .arg(n);
}

}  // namespace

ApplyResolution::ApplyResolution(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::ApplyResolution>())
{
    ui->setupUi(this);
    setWindowTitle(SpliceScreenText("显示设置", "顯示設置", "Display Settings"));
    ui->labelQuestion->setText(SpliceScreenText("是否要保留设置?", "是否要保留設置?", "Keep these settings?"));
    ui->buttonKeep->setText(SpliceScreenText("保留更改", "保留更改", "Keep Changes"));
    ui->buttonRestore->setText(SpliceScreenText("恢复", "恢復", "Revert"));
    connect(ui->buttonKeep, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui->buttonRestore, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    ui->labelCountdown->setText(SecondsText(m_nSeconds, false));
    m_timer = new QTimer(this);
    m_timer->setInterval(CountdownTickMs());
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
    m_timer->start();
}

ApplyResolution::~ApplyResolution() = default;

void ApplyResolution::SetTickInterval(int ms)
{
    CountdownTickMs() = ms > 0 ? ms : 1000;
}

QString ApplyResolution::CountdownText() const
{
    return ui->labelCountdown->text();
}

void ApplyResolution::OnTimer(int nIDEvent)
{
    // A tick that arrives after the timer stopped must not count below 0 or call done() again.
    if (nIDEvent != kTimerId || !m_timer->isActive())
        return;
    --m_nSeconds;
    ui->labelCountdown->setText(SecondsText(m_nSeconds, true));
    // The fifteenth tick brings 15 down to 0.
    if (m_nSeconds < 1) {
        m_timer->stop();
        done(QDialog::Rejected);
    }
}
