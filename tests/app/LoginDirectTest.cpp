// The direct login: exact names, the current panel of the user's wall, the log, the wait after
// failures, over-long fields; and the login window's wiring, layout and logo.
#include "LoginFixture.h"

#include "app/Language.h"
#include "app/LoadOnDialog.h"
#include "app/LoginController.h"
#include "platform/Paths.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

using logintest::FakeClock;
using logintest::User;
using namespace std::chrono;

namespace {

// Sets the text itself instead of choosing a row, so a name that is not in the list can be entered
// too.
void Type(LoadOnDialog& dialog, const QString& name, const QString& password)
{
    dialog.UserCombo()->setEditText(name);
    dialog.PasswordEdit()->setText(password);
}

}  // namespace

using loginDirect = logintest::LoginTest;

// Each refused case is off by one thing, such as letter case, a trailing space or another user's
// password. The one success stands last because it fills the login fields, which the refused cases
// expect to be empty.
TEST_F(loginDirect, NameMustMatchExactlyLetterCaseIncluded)
{
    theApp.m_arrUsers = {User(0, "Admin", "pw"), User(1, "op", "op-pw", kUserTypeUsers, -1)};
    FakeClock clock;
    CLoginController login(clock.Function());
    struct Case {
        const char* name;
        const char* password;
        CLoginController::Result result;
    } const cases[] = {
        {"admin", "pw", CLoginController::Result::Refused},
        {"ADMIN", "pw", CLoginController::Result::Refused},
        {"Admin ", "pw", CLoginController::Result::Refused},
        {"Admin", "PW", CLoginController::Result::Refused},
        {"Admin", "op-pw", CLoginController::Result::Refused},  // another user's password
        {"", "", CLoginController::Result::Refused},
        {"Admin", "pw", CLoginController::Result::LoggedIn},
    };
    for (const Case& c : cases) {
        // A minute is longer than the longest wait of 30 s, so a refusal comes from the name or
        // password and not from the wait after the previous failure.
        clock.now += minutes(1);
        EXPECT_EQ(login.LoginDirect(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.result) << c.name;
        if (c.result == CLoginController::Result::Refused) {
            EXPECT_EQ(FixedText(theApp.g_szLoginUserName), QString()) << c.name;
        }
    }
    EXPECT_EQ(FixedText(theApp.g_szLoginUserName), QStringLiteral("Admin"));
    EXPECT_EQ(theApp.g_nLoginUserId, 0);
    EXPECT_EQ(theApp.g_szLoginUserPassword[0], '\0') << "the password is not kept";

    const QString log = LogText();
    // The failed entry carries the name as it was typed, "admin", not the stored "Admin". Typed
    // passwords must not appear, whether they fit another user or nobody.
    EXPECT_TRUE(log.contains(QStringLiteral("用户(admin)登陆软件,未成功!!")));
    EXPECT_TRUE(log.contains(QStringLiteral("用户(Admin)登陆软件,成功!")));
    EXPECT_FALSE(log.contains(QStringLiteral("op-pw")));
    EXPECT_FALSE(log.contains(QStringLiteral("PW")));
}

// For advanced and ordinary users, walls 1 to 4 select panel 0 to 3, so wall 3 gives panel 2;
// other values such as 0, -1 or 5 give panel 0. Administrators, system users and debuggers stay on
// the panel they find, even with a wall of their own.
TEST_F(loginDirect, UsersAndAdvancedUsersWorkOnTheirWallOthersKeepThePanel)
{
    struct Case {
        int type;
        int scrCtrl;
        int panel;  // g_nPanel after the login; it is 3 before
    } const cases[] = {
        {kUserTypeAdvanced, 3, 2}, {kUserTypeAdvanced, 1, 0},  {kUserTypeAdvanced, 4, 3},
        {kUserTypeAdvanced, 5, 0}, {kUserTypeAdvanced, 0, 0},  {kUserTypeAdvanced, -1, 0},
        {kUserTypeUsers, -1, 0},   {kUserTypeUsers, 2, 1},     {kUserTypeAdmin, 0, 3},
        {kUserTypeSystem, 0, 3},   {kUserTypeDebugger, -1, 3}, {kUserTypeSystem, 2, 3},
    };
    for (const Case& c : cases) {
        theApp.m_arrUsers = {User(4, "u", "pw", c.type, c.scrCtrl)};
        // Set again in each round, since the login before may have moved it. Starting at 3 tells a
        // panel that was kept from one that fell back to 0.
        g_nPanel = 3;
        CLoginController login;
        ASSERT_EQ(login.LoginDirect("u", "pw"), CLoginController::Result::LoggedIn);
        EXPECT_EQ(g_nPanel, c.panel) << "type " << c.type << " wall " << c.scrCtrl;
        EXPECT_EQ(theApp.g_nLoginUserType, c.type);
        // The wall is kept as stored, out-of-range values included: wall 5 leaves g_nPanel at 0
        // but g_nLoginUserWall at 5.
        EXPECT_EQ(theApp.g_nLoginUserWall, c.scrCtrl);
        EXPECT_EQ(theApp.g_nLoginUserId, 4);
    }
}

TEST_F(loginDirect, OverLongFieldsAreRefusedWithAMessageAndNotCut)
{
    // One character over the limit of 63; the password below is likewise one over its own limit.
    const QString longName(64, QLatin1Char('n'));
    const QString longPassword(kLoginPasswordChars + 1, QLatin1Char('p'));
    // A user whose name and password are the over-long texts cut to their fields.
    theApp.m_arrUsers = {User(0, longName.left(63), longPassword.left(kLoginPasswordChars))};
    testsupport::PromptRecorder prompts;
    CLoginController login;
    // If the fields were cut instead of refused, both calls would match the user above and log in.
    // Each has just one field too long, so the two messages also show which check spoke.
    EXPECT_EQ(login.LoginDirect(longName, longPassword.left(kLoginPasswordChars)), CLoginController::Result::Rejected);
    EXPECT_EQ(login.LoginDirect(longName.left(63), longPassword), CLoginController::Result::Rejected);
    EXPECT_EQ(prompts.Texts(), (QStringList{QStringLiteral("用户名过长，最多 63 个字符"),
                                            QStringLiteral("口令过长，最多 127 个字符")}));
    EXPECT_EQ(login.Throttle().Failures(), 0) << "a refused field is no failed login";
    EXPECT_EQ(FixedText(theApp.g_szLoginUserName), QString());
    // Texts of exactly the greatest length are accepted. No time passes after the two rejected
    // calls, so this also shows that they started no wait.
    EXPECT_EQ(login.LoginDirect(longName.left(63), longPassword.left(kLoginPasswordChars)),
              CLoginController::Result::LoggedIn);

    // In English when the interface is.
    prompts.Forget();
    SetLanguageIndex(2);
    EXPECT_EQ(login.LoginDirect(longName, "pw"), CLoginController::Result::Rejected);
    // The language outlasts this test and has to go back to 0, because other tests compare Chinese
    // texts.
    SetLanguageIndex(0);
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("The user name is too long: at most 63 characters")});
}

TEST_F(loginDirect, TypedNameGoesIntoTheLogOnOneLine)
{
    CLoginController login;
    // The typed name holds a line break followed by the text of a successful login. Written
    // unchanged, it would read as an entry of its own.
    EXPECT_EQ(login.LoginDirect(QStringLiteral("x\n[00:00:00]:用户(Admin)登陆软件,成功!"), "pw"),
              CLoginController::Result::Refused);
    // The text may still stand in the log, but not at the start of a line, where entries begin.
    EXPECT_FALSE(LogText().contains(QStringLiteral("\n[00:00:00]:用户(Admin)")));
}

using loginThrottle = logintest::LoginTest;

// Runs the dialog through seven failures on a clock moved by hand. Each round checks the wait,
// tries OK too early, and then lets the wait run out, so that the next round starts with OK
// enabled.
TEST_F(loginThrottle, WaitDoublesAfterEachFailureUpToHalfAMinute)
{
    theApp.m_arrUsers = {User(0, "Admin", "pw")};
    FakeClock clock;
    LoadOnDialog dialog;
    dialog.SetClock(clock.Function());
    // The sixth wait would be 32 s by doubling and is held at 30, and so is the seventh.
    const int waits[] = {1, 2, 4, 8, 16, 30, 30};
    int failures = 0;
    for (int wait : waits) {
        Type(dialog, "Admin", "wrong");
        dialog.OkButton()->click();
        ++failures;
        EXPECT_EQ(dialog.Throttle().Delay(), seconds(wait));
        EXPECT_EQ(dialog.PasswordEdit()->text(), QString()) << "the password field is emptied";
        EXPECT_FALSE(dialog.OkButton()->isEnabled());

        // OK pressed meanwhile (Enter) checks nothing.
        Type(dialog, "Admin", "pw");
        // The handler is called directly because click() does nothing on a disabled button. Name
        // and password are right this time, so the wait alone can stop the login.
        dialog.OnBnClickedOk();
        // Rejected is also the result of a dialog that has not finished, so this means "not
        // accepted", not "closed".
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // An attempt during the wait does not count as a failure; otherwise pressing Enter
        // repeatedly would lengthen the wait.
        EXPECT_EQ(dialog.Throttle().Failures(), failures);

        // The timer brings OK back once the wait is over, and not before.
        clock.now += seconds(wait) - milliseconds(1);
        // Called by hand, since the real timer knows nothing of the moved clock. One millisecond
        // is still missing here, so OK has to stay disabled.
        dialog.OnRetryTimer();
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        clock.now += milliseconds(1);
        dialog.OnRetryTimer();
        EXPECT_TRUE(dialog.OkButton()->isEnabled()) << "after " << wait << " s";
    }
    // Seven entries for seven failures: the attempts made during a wait leave none.
    EXPECT_EQ(LogText().count(QStringLiteral("用户(Admin)登陆软件,未成功!!")), failures);

    // The last wait has run out, so this login is checked. Success sets the failure count back to
    // 0, and the next mistake would cost one second again.
    Type(dialog, "Admin", "pw");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Throttle().Failures(), 0);
}

// The user list is empty here, so an unknown name starts the wait just as a wrong password does.
TEST_F(loginThrottle, RetryTimerRunsForTheWaitLeft)
{
    FakeClock clock;
    LoadOnDialog dialog;
    dialog.SetClock(clock.Function());
    Type(dialog, "nobody", "x");
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.RetryTimer().isActive());
    EXPECT_EQ(dialog.RetryTimer().interval(), 1000);

    clock.now += milliseconds(400);
    // 400 of the 1000 ms have passed, so the handler must start the timer again for the remaining
    // 600 instead of enabling OK.
    dialog.OnRetryTimer();
    EXPECT_EQ(dialog.RetryTimer().interval(), 600) << "a timer that ends early waits for the rest";
    clock.now += milliseconds(600);
    // Now the full second is over and the timer stops, with nothing left to wait for.
    dialog.OnRetryTimer();
    EXPECT_FALSE(dialog.RetryTimer().isActive());

    Type(dialog, "nobody", "x");
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.RetryTimer().isActive());
    // Letting the first wait run out does not clear the failure count: the second failure doubles
    // the wait to 2 s.
    EXPECT_EQ(dialog.RetryTimer().interval(), 2000);
}

using loginDialog = logintest::LoginTest;

TEST_F(loginDialog, DirectModeListsTheUsersAndHidesTheServerFields)
{
    // The indices 2, 0, 5 are out of order on purpose of the check: rows follow the list, and each
    // user's index travels as item data, so row 2 holds 5.
    theApp.m_arrUsers = {User(2, "值班员", "a"), User(0, "Admin", "b"), User(5, "op", "c")};
    LoadOnDialog dialog;
    EXPECT_FALSE(dialog.IsPlatformMode());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户登录"));
    ASSERT_EQ(dialog.UserCombo()->count(), 3);
    EXPECT_EQ(dialog.UserCombo()->itemText(0), QStringLiteral("值班员"));
    EXPECT_EQ(dialog.UserCombo()->itemText(2), QStringLiteral("op"));
    EXPECT_EQ(dialog.UserCombo()->itemData(2).toInt(), 5);
    EXPECT_EQ(dialog.UserCombo()->currentIndex(), 0);
    EXPECT_TRUE(dialog.UserCombo()->isEditable());
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.ConfigButton()->isEnabled());
    // isHidden is used since the dialog is never shown: isVisible would be false for all its
    // controls, hidden or not. The casts give the list one element type.
    for (QWidget* w : {static_cast<QWidget*>(dialog.IpEdit()), static_cast<QWidget*>(dialog.PortEdit()),
                       static_cast<QWidget*>(dialog.IpLabel()), static_cast<QWidget*>(dialog.PortLabel())})
        EXPECT_TRUE(w->isHidden());

    // Without a layout: 520 x 200, centred, with a title bar.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(dialog.size(), QSize(520, 200));
    // On a screen 1920 x 1080 starting at 0, 0 this is x = 1400 / 2 = 700 and y = 880 / 2 = 440.
    EXPECT_EQ(dialog.pos(), QPoint(screen.x() + (screen.width() - 520) / 2, screen.y() + (screen.height() - 200) / 2));
    EXPECT_FALSE(dialog.windowFlags() & Qt::FramelessWindowHint);

    // The button is disabled in this mode, so the handler is called directly; it must leave the
    // size alone.
    dialog.OnBnClickedConfig();
    EXPECT_EQ(dialog.size(), QSize(520, 200)) << "nothing to show in direct mode";

    // Cancel ends the login.
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(FixedText(theApp.g_szLoginUserName), QString());
}

TEST_F(loginDialog, LayoutFilePlacesTheControls)
{
    // The file gives the frame and the user field's rectangle. The other rectangles are written
    // into the struct further down, before the dialog is built from it.
    m_folder.Write("Controllers/Config/layout.ini",
                   "[Frame]\nenable=1\nTitle=0\nwidth=640\nheight=360\n"
                   "[Ctrl]\nuser_pos_x=300\nuser_pos_y=120\nuser_pos_width=200\nuser_pos_height=44\n");
    theApp.LoadLoginLayout();
    tagLoginLayout& layout = theApp.m_LoginLayout;
    // Confirms that the file was read at all; with the layout disabled, the checks below would
    // compare against the default window.
    ASSERT_EQ(layout.nEnable, 1);
    ASSERT_EQ(layout.rcUser.nHeight, 44);
    const auto set = [](tagLayoutRect& r, int x, int y, int w, int h) { r = tagLayoutRect{x, y, w, h}; };
    set(layout.rcPass, 300, 160, 200, 40);
    set(layout.rcUserLabel, 220, 120, 70, 40);
    set(layout.rcPassLabel, 220, 160, 70, 40);
    set(layout.rcConfig, 200, 300, 80, 30);
    set(layout.rcOk, 300, 300, 80, 30);
    set(layout.rcCancel, 400, 300, 80, 30);
    set(layout.rcIP, 100, 380, 150, 22);
    set(layout.rcPort, 400, 380, 60, 22);
    set(layout.rcIPLabel, 20, 380, 70, 22);
    set(layout.rcPortLabel, 320, 380, 70, 22);

    LoadOnDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(640, 360));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(dialog.pos(), QPoint(screen.x() + (screen.width() - 640) / 2, screen.y() + (screen.height() - 360) / 2));
    // The heights 44 and 40 of the two fields both become 20, and the labels' 40 becomes 25.
    // Buttons and server controls keep the height given. The latter start at y = 380, below the
    // 360 high window.
    struct Case {
        QWidget* control;
        QRect rect;
    } const cases[] = {
        {dialog.UserCombo(), QRect(300, 120, 200, 20)},  // fields are always 20 high
        {dialog.PasswordEdit(), QRect(300, 160, 200, 20)},
        {dialog.UserLabel(), QRect(220, 120, 70, 25)},  // labels 25
        {dialog.PasswordLabel(), QRect(220, 160, 70, 25)},
        {dialog.ConfigButton(), QRect(200, 300, 80, 30)},
        {dialog.OkButton(), QRect(300, 300, 80, 30)},
        {dialog.CancelButton(), QRect(400, 300, 80, 30)},
        {dialog.IpEdit(), QRect(100, 380, 150, 22)},
        {dialog.PortEdit(), QRect(400, 380, 60, 22)},
        {dialog.IpLabel(), QRect(20, 380, 70, 22)},
        {dialog.PortLabel(), QRect(320, 380, 70, 22)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control->geometry(), c.rect) << c.control->metaObject()->className() << " at " << c.rect.x();

    // Without a title bar the window is dragged by its free area.
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    dialog.show();
    const QPoint start = dialog.pos();
    // The grip point has to be free of controls; the topmost one starts at y = 120. It is turned
    // into screen coordinates before the window moves, because the later events are placed
    // relative to it.
    const QPoint grip = dialog.mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(grip), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    // As in real Qt move events, the left button appears among the pressed buttons, not as the
    // button that caused the event. Local and global positions both shift by 40, 30.
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 35), QPointF(grip + QPoint(40, 30)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(45, 35), QPointF(grip + QPoint(40, 30)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &release);
    // The window follows the pointer by the distance from the press, so it ends 40 to the right
    // and 30 down.
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 30));
    dialog.hide();

    // With Title=1 the window keeps its title bar and is not dragged by its client area.
    layout.nTitle = 1;
    // A second dialog is needed: the first was built while nTitle was 0 and has its window flags
    // from then.
    LoadOnDialog titled;
    EXPECT_FALSE(titled.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(titled.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Takes a picture of the dialog and reads two pixels. Blue stands for the bitmap and red for the
// PNG, so the colour tells which file was used and the far pixel whether it was stretched.
TEST_F(loginDialog, LogoPrefersTheBitmapAndIsDrawnAtItsSizeOrStretched)
{
    const auto solid = [](QColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    struct Case {
        bool bmp;
        bool png;
        int raw;
        // An invalid colour marks the case in which neither file exists and no logo may be drawn.
        QColor expected;  // at the logo's origin; stretched also near its far corner
    } const cases[] = {
        {true, true, 1, Qt::blue},
        {false, true, 1, Qt::red},
        {true, false, 0, Qt::blue},
        {false, true, 0, Qt::red},
        {false, false, 1, QColor()},
    };
    for (const Case& c : cases) {
        // The cases share one folder. Without the removal, the PNG of the second case would still
        // be there in the third, which is meant to have a bitmap alone.
        QFile::remove(m_folder.File("SoftwareLogo.bmp"));
        QFile::remove(m_folder.File("SoftwareLogo.png"));
        if (c.bmp) {
            ASSERT_TRUE(solid(Qt::blue).save(m_folder.File("SoftwareLogo.bmp"), "BMP"));
        }
        if (c.png) {
            ASSERT_TRUE(solid(Qt::red).save(m_folder.File("SoftwareLogo.png"), "PNG"));
        }
        theApp.m_LoginLayout.nRawImageSize = c.raw;
        // The logo area runs from 10, 20 to 69, 69. It has to be set before the dialog is built.
        theApp.m_LoginLayout.rcLogo = tagLayoutRect{10, 20, 60, 50};

        LoadOnDialog dialog;
        // grab renders the dialog into a picture without showing it on the screen.
        const QImage shot = dialog.grab().toImage();
        // Two pixels inside the logo's corner, so it lies on the picture both at 8 x 8 and
        // stretched.
        const QColor origin = shot.pixelColor(12, 22);
        const QColor farCorner = shot.pixelColor(65, 65);
        if (!c.expected.isValid()) {
            EXPECT_TRUE(dialog.Logo().isNull());
            // With no logo the background shows here. Its colour depends on the style, so the
            // check just rules out the two logo colours.
            EXPECT_NE(origin, QColor(Qt::red));
            EXPECT_NE(origin, QColor(Qt::blue));
            continue;
        }
        EXPECT_EQ(origin, c.expected) << c.bmp << c.png << c.raw;
        // At its own size the picture covers x 10 to 17 and y 20 to 27, so 65, 65 shows what lies
        // behind it. Stretched, that point belongs to the logo.
        if (c.raw) {
            EXPECT_NE(farCorner, c.expected) << "drawn at its own 8 x 8";
        } else {
            EXPECT_EQ(farCorner, c.expected) << "stretched to 60 x 50";
        }
    }
}
