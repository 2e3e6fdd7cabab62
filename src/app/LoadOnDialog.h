#pragma once
// The login window start-up shows before the main frame exists. Two modes, chosen by the
// platform login block (theApp.g_PlatformLogin.nEnable):
//   - direct (not 1): name and password are checked against the user list;
//   - platform (1): address, port, name and password are stored in Config\TopPlant.ini and
//     handed to the network SDK; a login that fails may be followed by a direct login, which
//     is then the only way in without a platform session.
// The layout comes from Controllers\Config\layout.ini (theApp.m_LoginLayout), the logo from
// SoftwareLogo.bmp or SoftwareLogo.png of the program folder.

#include "app/LoginController.h"
#include "app/Threads.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LoadOnDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoadOnDialog(QWidget* parent = nullptr);
    ~LoadOnDialog() override;

    // IDOK when an operator logged in, IDCANCEL when the operator cancelled.
    int DoModal();

    // The clock of the wait after failed direct logins (tests).
    void SetClock(CLoginThrottle::Clock clock);
    const CLoginThrottle& Throttle() const { return m_login.Throttle(); }

    bool IsPlatformMode() const { return m_bPlatformMode; }
    // True while a platform login runs; the window then takes no input but waits for it.
    bool IsBusy() const { return m_bBusy; }
    // 1 while the server fields are shown below the compact window (platform mode).
    int m_bExpanded = 0;

    QComboBox* UserCombo() const { return m_pUser; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QLineEdit* IpEdit() const { return m_pIp; }
    QLineEdit* PortEdit() const { return m_pPort; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* ConfigButton() const { return m_pConfig; }
    QLabel* UserLabel() const { return m_pUserLabel; }
    QLabel* PasswordLabel() const { return m_pPasswordLabel; }
    QLabel* IpLabel() const { return m_pIpLabel; }
    QLabel* PortLabel() const { return m_pPortLabel; }
    const QImage& Logo() const { return m_imgLogo; }
    const QTimer& RetryTimer() const { return m_retryTimer; }

    void OnBnClickedOk();
    void OnBnClickedConfig();
    // The retry timer's end: OK comes back once the wait after a failure is over.
    void OnRetryTimer();

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnInitDialog();
    void ApplyLayout();
    void LoadLogo();
    void FillUserCombo();
    void ShowServerFields(bool show);
    // Leaves platform mode for a direct login; false when the operator would not set up the
    // first administrator of an empty user list.
    bool EnterDirectMode();
    void LoginDirect();
    void StartPlatformLogin();
    void OnPlatformLoginDone(const tagPlatformOutcome& outcome);
    void SetBusy(bool busy);
    bool IsCaptionless() const;

    CLoginController m_login;
    bool m_bPlatformMode = false;
    bool m_bBusy = false;
    QTimer m_retryTimer;
    std::unique_ptr<CWorkerThread> m_worker;
    // Lets a platform login that ends after the window is gone find nothing to report to.
    std::shared_ptr<LoadOnDialog*> m_self;

    QSize m_szCompact;
    QSize m_szExpanded;
    QImage m_imgLogo;
    bool m_bDragging = false;
    QPoint m_ptDragOffset;

    QComboBox* m_pUser = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QLineEdit* m_pIp = nullptr;
    QLineEdit* m_pPort = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pConfig = nullptr;
    QLabel* m_pUserLabel = nullptr;
    QLabel* m_pPasswordLabel = nullptr;
    QLabel* m_pIpLabel = nullptr;
    QLabel* m_pPortLabel = nullptr;
};

// The login of start-up: an empty user list in direct mode first asks for the first
// administrator (after telling the operator of a damaged user store), then the login window.
// IDOK when an operator logged in, IDCANCEL when the program should end. User-interface thread.
int LoginAtStartup();
