#include "app/AboutSoft.h"

#include "app/DialogUnits.h"
#include "app/TessalyApp.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include "ui_AboutSoft.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// This is the number OnTimer checks, not a duration; the delay is the next constant.
constexpr int kLayoutTimer = 100;
constexpr int kLayoutDelayMs = 10;
constexpr int kTextChars = 10240;
constexpr int kMargin = 10;
constexpr int kTextWidth = 200;
constexpr int kTextHeight = 80;

}  // namespace

CAboutSoft::CAboutSoft(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutSoft>()), m_pTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CAboutSoft::accept);
    m_pTimer->setSingleShot(true);
    m_pTimer->setInterval(kLayoutDelayMs);
    // QTimer's signal carries no number, so the lambda supplies the one OnTimer expects.
    connect(m_pTimer, &QTimer::timeout, this, [this] { OnTimer(kLayoutTimer); });
    ApplyDialogTemplate(this);
}

// Defined here because the unique_ptr needs the complete Ui::CAboutSoft to delete it, and the
// header only declares that class.
CAboutSoft::~CAboutSoft() = default;

void CAboutSoft::OnInitDialog()
{
    const QString dir = theApp.g_strAppDir;
    const QString about = dir + QStringLiteral("licenses\\About.txt");
    const QString produce = platform::GetPrivateProfileString(QStringLiteral("About"), QStringLiteral("Produce"),
                                                              QString(), about, kTextChars);
    const QString copyright = platform::GetPrivateProfileString(QStringLiteral("About"), QStringLiteral("CopyRight"),
                                                                QString(), about, kTextChars);
    const QString version = platform::GetPrivateProfileString(QStringLiteral("Version"), QStringLiteral("Version"),
                                                              QString(), dir + QStringLiteral("version.txt"));
    m_ui->id2081->setPlainText(produce);
    m_ui->id2082->setPlainText(copyright + QStringLiteral(" V%1").arg(version));
    // The .png is tried only when the .bmp fails to load; if both fail, m_logo stays null.
    if (!m_logo.load(platform::NativePath(dir + QStringLiteral("licenses\\SoftwareLogo.bmp"))))
        m_logo.load(platform::NativePath(dir + QStringLiteral("licenses\\SoftwareLogo.png")));
    m_pTimer->start();
}

int CAboutSoft::exec()
{
    // The base exec blocks until the dialog closes, so the texts and the timer have to be set up
    // before it.
    OnInitDialog();
    return QDialog::exec();
}

void CAboutSoft::OnTimer(int nIDEvent)
{
    if (nIDEvent != kLayoutTimer)
        return;
    m_pTimer->stop();
    if (m_logo.isNull())
        return;
    // A margin on either side of the logo: a logo 200 wide puts the texts at x = 220 and makes the
    // window at least 420 wide.
    const int x = m_logo.width() + 2 * kMargin;
    m_ui->id2081->setGeometry(x, 20, kTextWidth, kTextHeight);
    m_ui->id2082->setGeometry(x, 60, kTextWidth, kTextHeight);
    // The window grows to fit logo and text but does not shrink below its present size.
    const int w = qMax(x + kTextWidth, width());
    const int h = qMax(m_logo.height() + 2 * kMargin, height());
    QRect placed(0, 0, w, h);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        placed.moveTo((screen->geometry().width() - w) / 2, (screen->geometry().height() - h) / 2);
    setGeometry(placed);
    show();
    // Placed from the new size, so it comes after setGeometry's values are settled: the button
    // ends 20 from the right edge and 40 from the bottom.
    m_ui->id1->setGeometry(w - 120, h - 70, 100, 30);
    // The texts take the width left over: with w = 600 and x = 220 that is 370, leaving one margin
    // at the right.
    const int textWidth = w - x - kMargin;
    m_ui->id2081->resize(textWidth, m_ui->id2081->height());
    m_ui->id2082->resize(textWidth, m_ui->id2082->height());
}

void CAboutSoft::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_logo.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(kMargin, kMargin), m_logo);
}
