/*
 * Builds and runs the login window, which logs an operator in against the local user list or
 * through the network SDK. The constructor creates the widgets and settles mode and layout; OK
 * then branches to a direct login on the user-interface thread or to a platform login on a worker
 * thread. The worker posts its outcome back to the application's thread, where it either accepts
 * the window or offers a switch to direct mode. m_bPlatformMode, m_bBusy and the controller's
 * throttle together decide which buttons respond, so changes of state should go through SetBusy,
 * OnRetryTimer and EnterDirectMode.
 */
#include "app/LoadOnDialog.h"

#include "app/DialogResult.h"
#include "app/FirstAdminDialog.h"
#include "app/FixedText.h"
#include "app/Prompt.h"
#include "app/RunOnThread.h"
#include "app/TessalyApp.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Without a layout file the window has its own fixed size.
constexpr int kPlainWidth = 520;
constexpr int kPlainHeight = 200;
// The server fields sit this far below the compact window; "配置" shows them.
constexpr int kExpandBy = 60;
constexpr int kFieldHeight = 20;
constexpr int kLabelHeight = 25;
// The longest wait of a platform login: connecting, the login's answer and the snapshot's first
// request, each within the SDK's limits; after that the link is dropped and calls end at once.
constexpr unsigned kPlatformLoginWaitMs = 15000;

// Position and width come from the layout but the height from the caller, so a rectangle's own
// nHeight has no effect on the user and password rows.
QRect RectOf(const tagLayoutRect& rect, int height)
{
    return QRect(rect.x, rect.y, rect.nWidth, height);
}

QRect RectOf(const tagLayoutRect& rect)
{
    return RectOf(rect, rect.nHeight);
}

}  // namespace

// m_self is a shared cell holding this pointer. The worker's callback keeps a copy of the cell,
// not of the pointer, so it can find out that the window has gone.
LoadOnDialog::LoadOnDialog(QWidget* parent)
    : QDialog(parent), m_self(std::make_shared<LoadOnDialog*>(this))
{
    setWindowTitle(tr("用户登录"));
    m_pUserLabel = new QLabel(tr("用户名:"), this);
    m_pPasswordLabel = new QLabel(tr("口  令:"), this);
    m_pUser = new QComboBox(this);
    m_pUser->setEditable(true);
    m_pUser->setInsertPolicy(QComboBox::NoInsert);
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pIpLabel = new QLabel(tr("服务器IP"), this);
    m_pPortLabel = new QLabel(tr("服务器端口"), this);
    m_pIp = new QLineEdit(this);
    m_pPort = new QLineEdit(this);
    m_pConfig = new QPushButton(tr("配置"), this);
    // QDialog gives Enter to a focused auto-default button; with this off here and on Cancel,
    // Enter keeps meaning OK.
    m_pConfig->setAutoDefault(false);
    m_pOk = new QPushButton(tr("确定"), this);
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(tr("取消"), this);
    m_pCancel->setAutoDefault(false);

    connect(m_pOk, &QPushButton::clicked, this, &LoadOnDialog::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, &LoadOnDialog::reject);
    connect(m_pConfig, &QPushButton::clicked, this, &LoadOnDialog::OnBnClickedConfig);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &LoadOnDialog::OnRetryTimer);

    OnInitDialog();
}

// The cell is emptied before the wait, so an outcome posted while the worker ends finds no window
// to call. A login still busy here has its wait cursor on the application's stack, and it is taken
// off last.
LoadOnDialog::~LoadOnDialog()
{
    *m_self = nullptr;
    if (m_worker)
        StopThreadWhileWaiting(&m_worker, kPlatformLoginWaitMs, nullptr);
    if (m_bBusy)
        QApplication::restoreOverrideCursor();
}

int LoadOnDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void LoadOnDialog::SetClock(CLoginThrottle::Clock clock)
{
    m_login.Throttle().SetClock(std::move(clock));
}

bool LoadOnDialog::IsCaptionless() const
{
    return theApp.m_LoginLayout.nEnable != 0 && theApp.m_LoginLayout.nTitle == 0;
}

void LoadOnDialog::OnInitDialog()
{
    if (IsCaptionless())
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
    ApplyLayout();
    LoadLogo();

    // A copy: the record stays as start-up read it.
    const tagPlatformLogin login = theApp.g_PlatformLogin;
    // Exactly 1 selects platform mode; another nonzero value means a direct login, the same test
    // as in LoginAtStartup.
    m_bPlatformMode = login.nEnable == 1;
    if (m_bPlatformMode) {
        // size() is already the final compact size because ApplyLayout has fixed it. The plain
        // layout's 520 x 200 expands to 520 x 260.
        m_szCompact = size();
        m_szExpanded = QSize(m_szCompact.width(), m_szCompact.height() + kExpandBy);
        m_pIp->setText(FixedText(login.szIP));
        m_pPort->setText(QString::number(login.nPort));
        m_pUser->setEditText(FixedText(login.szUserName));
        // Shown only as dots; a password edit gives nothing to copy.
        m_pPassword->setText(FixedText(login.szPassword));
        // The server fields stay visible here: in the plain layout they start at y 215, so the
        // 200-high compact window merely cuts them off until it is expanded.
        return;
    }
    m_pConfig->setEnabled(false);
    ShowServerFields(false);
    FillUserCombo();
    m_pPassword->setFocus();
}

void LoadOnDialog::ApplyLayout()
{
    const tagLoginLayout& layout = theApp.m_LoginLayout;
    QSize window(kPlainWidth, kPlainHeight);
    if (layout.nEnable == 0) {
        m_pUserLabel->setGeometry(180, 40, 70, kLabelHeight);
        m_pUser->setGeometry(260, 42, 180, kFieldHeight);
        m_pPasswordLabel->setGeometry(180, 80, 70, kLabelHeight);
        m_pPassword->setGeometry(260, 82, 180, kFieldHeight);
        m_pConfig->setGeometry(180, 140, 75, 26);
        m_pOk->setGeometry(270, 140, 75, 26);
        m_pCancel->setGeometry(365, 140, 75, 26);
        m_pIpLabel->setGeometry(40, kPlainHeight + 15, 70, kLabelHeight);
        m_pIp->setGeometry(110, kPlainHeight + 17, 150, kFieldHeight);
        m_pPortLabel->setGeometry(280, kPlainHeight + 15, 80, kLabelHeight);
        m_pPort->setGeometry(360, kPlainHeight + 17, 80, kFieldHeight);
    } else {
        window = QSize(layout.nWidth, layout.nHeight);
        m_pUser->setGeometry(RectOf(layout.rcUser, kFieldHeight));
        m_pPassword->setGeometry(RectOf(layout.rcPass, kFieldHeight));
        m_pConfig->setGeometry(RectOf(layout.rcConfig));
        m_pOk->setGeometry(RectOf(layout.rcOk));
        m_pCancel->setGeometry(RectOf(layout.rcCancel));
        m_pIp->setGeometry(RectOf(layout.rcIP));
        m_pPort->setGeometry(RectOf(layout.rcPort));
        m_pIpLabel->setGeometry(RectOf(layout.rcIPLabel));
        m_pPortLabel->setGeometry(RectOf(layout.rcPortLabel));
        m_pUserLabel->setGeometry(RectOf(layout.rcUserLabel, kLabelHeight));
        m_pPasswordLabel->setGeometry(RectOf(layout.rcPassLabel, kLabelHeight));
    }
    setFixedSize(window);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres on the primary screen, adding the screen's own origin. On a 1920 x 1080 screen
        // at 0,0 the plain window lands at 700,440.
        move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
    }
}

void LoadOnDialog::LoadLogo()
{
    const QString folder = theApp.g_strAppDir;
    // The PNG is tried only when the BMP does not load. If neither does, the image stays null and
    // paintEvent draws no logo.
    if (!m_imgLogo.load(platform::NativePath(folder + QStringLiteral("SoftwareLogo.bmp"))))
        m_imgLogo.load(platform::NativePath(folder + QStringLiteral("SoftwareLogo.png")));
}

void LoadOnDialog::FillUserCombo()
{
    m_pUser->clear();
    for (const tagUserInfo& user : theApp.m_arrUsers)
        m_pUser->addItem(FixedText(user.szName), user.nIndex);
    if (m_pUser->count() > 0)
        m_pUser->setCurrentIndex(0);
}

void LoadOnDialog::ShowServerFields(bool show)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_pIp), static_cast<QWidget*>(m_pPort),
                            static_cast<QWidget*>(m_pIpLabel), static_cast<QWidget*>(m_pPortLabel)})
        widget->setVisible(show);
}

void LoadOnDialog::OnBnClickedOk()
{
    // Checked here as well as through the button's enabled state, since this public method can be
    // called without a click. The throttle holds back platform logins too, although only direct
    // logins record failures in it.
    if (m_bBusy || !m_login.Throttle().CanTry())
        return;
    if (m_bPlatformMode)
        StartPlatformLogin();
    else
        LoginDirect();
}

void LoadOnDialog::LoginDirect()
{
    // A refused login clears the password and calls OnRetryTimer at once, which disables OK if the
    // throttle now demands a wait. Rejected keeps the typed text, as the controller has already
    // told the operator which field is too long.
    switch (m_login.LoginDirect(m_pUser->currentText(), m_pPassword->text())) {
    case CLoginController::Result::LoggedIn:
        accept();
        return;
    case CLoginController::Result::Refused:
        m_pPassword->clear();
        m_pPassword->setFocus();
        OnRetryTimer();
        return;
    case CLoginController::Result::Rejected:
    case CLoginController::Result::Waiting:
        return;
    }
}

// Asks the throttle afresh on each call instead of trusting that the timer's end means the wait is
// over. With 1500 ms left it disables OK and starts the timer for 1500; if some time still remains
// when it fires, it simply starts again.
void LoadOnDialog::OnRetryTimer()
{
    const auto left = m_login.Throttle().Remaining();
    if (left.count() > 0) {
        m_pOk->setEnabled(false);
        m_retryTimer.start(static_cast<int>(left.count()));
        return;
    }
    m_retryTimer.stop();
    // The wait may be over while a platform login runs; OK then stays disabled until
    // SetBusy(false).
    m_pOk->setEnabled(!m_bBusy);
}

void LoadOnDialog::StartPlatformLogin()
{
    tagPlatformAttempt attempt;
    if (!CLoginController::ReadPlatformFields(m_pIp->text(), m_pPort->text(), m_pUser->currentText(),
                                              m_pPassword->text(), &attempt))
        return;
    // Runs on this thread, before the worker starts, because it may show a prompt. Its result is
    // not needed: the login uses the typed values even if they could not be stored.
    CLoginController::PreparePlatformLogin(attempt);
    SetBusy(true);
    // The lambdas own copies of the cell, the attempt and the outcome, so none of them refers to
    // the dialog's members. The cell is read and emptied on the user-interface thread only, which
    // is why it needs no lock.
    std::shared_ptr<LoadOnDialog*> self = m_self;
    m_worker = CWorkerThread::Start("platform login", [self, attempt](std::stop_token) {
        const tagPlatformOutcome outcome = CLoginController::RunPlatformLogin(attempt);
        PostToThreadOf(
            QCoreApplication::instance(),
            [self, outcome] {
                if (*self)
                    (*self)->OnPlatformLoginDone(outcome);
            });
    });
}

void LoadOnDialog::OnPlatformLoginDone(const tagPlatformOutcome& outcome)
{
    // Posting the outcome was the worker's last step, so it has next to nothing left to do when it
    // is stopped here.
    if (m_worker)
        StopThread(&m_worker, kPlatformLoginWaitMs);
    SetBusy(false);
    // Declining the prompt leaves the window in platform mode with its fields unchanged, ready for
    // another try.
    if (!outcome.bSession) {
        // No session, whatever the SDK answered: entering now takes a direct login.
        if (ShowPrompt(tr("用户登录失败 \n 是否进入软件主界面"), PromptKind::Confirm))
            EnterDirectMode();
        return;
    }
    // A session without a synchronised device still counts as a login: the operator is told and
    // the window closes with success.
    if (!outcome.bSynced)
        ShowPrompt(tr("当前没有活动的处理器"));
    accept();
}

bool LoadOnDialog::EnterDirectMode()
{
    // Cancelling the first administrator's dialog returns before anything is changed, so the
    // window is still in platform mode.
    if (theApp.m_arrUsers.empty() && !CFirstAdminDialog::Run(this))
        return false;
    // The window must be folded up while m_bPlatformMode is still true, because OnBnClickedConfig
    // does nothing outside platform mode.
    if (m_bExpanded)
        OnBnClickedConfig();
    m_bPlatformMode = false;
    m_pConfig->setEnabled(false);
    ShowServerFields(false);
    FillUserCombo();
    m_pPassword->clear();
    m_pPassword->setFocus();
    return true;
}

// Calls must come in pairs, true then false: Qt keeps override cursors on a stack, and each true
// pushes one that a false, or the destructor, takes off.
void LoadOnDialog::SetBusy(bool busy)
{
    m_bBusy = busy;
    m_pOk->setEnabled(!busy && m_login.Throttle().CanTry());
    m_pCancel->setEnabled(!busy);
    m_pConfig->setEnabled(!busy && m_bPlatformMode);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void LoadOnDialog::OnBnClickedConfig()
{
    if (!m_bPlatformMode)
        return;
    // Only the window's size changes; the server fields keep their places and come into view below
    // the compact area.
    m_bExpanded = m_bExpanded ? 0 : 1;
    setFixedSize(m_bExpanded ? m_szExpanded : m_szCompact);
}

// Cancel, Escape and the title bar's close button all reach this method, so one test blocks them
// all during a platform login.
void LoadOnDialog::reject()
{
    // The platform login under way ends within the SDK's time limits; it is waited for.
    if (m_bBusy)
        return;
    QDialog::reject();
}

void LoadOnDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_imgLogo.isNull())
        return;
    QPainter painter(this);
    const tagLayoutRect& logo = theApp.m_LoginLayout.rcLogo;
    // The raw size draws the image unscaled from the logo's corner; otherwise it is stretched to
    // the rectangle, whatever its proportions.
    if (theApp.m_LoginLayout.nRawImageSize)
        painter.drawImage(QPoint(logo.x, logo.y), m_imgLogo);
    else
        painter.drawImage(RectOf(logo), m_imgLogo);
}

void LoadOnDialog::mousePressEvent(QMouseEvent* event)
{
    // Without a title bar the window is dragged by any free point of it.
    if (IsCaptionless() && event->button() == Qt::LeftButton) {
        m_bDragging = true;
        // The offset from the frame's corner to the pointer stays fixed during a drag. Pressed at
        // 700,400 with the frame at 600,300 it is 100,100, so a pointer at 720,410 moves the frame
        // to 620,310.
        m_ptDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void LoadOnDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_ptDragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void LoadOnDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging && event->button() == Qt::LeftButton) {
        m_bDragging = false;
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

int LoginAtStartup()
{
    // Platform mode skips this question even with an empty list; EnterDirectMode asks it later if
    // the operator falls back to a direct login.
    if (theApp.g_PlatformLogin.nEnable != 1 && theApp.m_arrUsers.empty() && !CFirstAdminDialog::Run())
        return IDCANCEL;
    LoadOnDialog dialog;
    // Start-up measurements end here: the login window has been shown, nobody logs in.
    if (qEnvironmentVariableIntValue("TESSALY_QUIT_AT_LOGIN") == 1)
        QTimer::singleShot(0, &dialog, &QDialog::reject);
    // A zero timer fires only once exec runs its event loop, so the rejection above ends a running
    // dialog and gives IDCANCEL.
    return dialog.DoModal();
}
