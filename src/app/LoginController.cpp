/*
 * Carries out the login steps behind the login window: direct logins against the user list,
 * platform logins through the SDK, and the creation of a first administrator. A platform login
 * goes through three calls in order: ReadPlatformFields checks and packs the typed text,
 * PreparePlatformLogin ends the old session and stores the new details, and RunPlatformLogin
 * connects. The first two can show prompts and belong on the user-interface thread; the last
 * reports only through its outcome and the log, so it can run on a worker. Direct logins alone
 * feed the throttle.
 */
#include "app/LoginController.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/PlatformLogin.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QDir>

#include <algorithm>

namespace {

const QString kTopPlant = QStringLiteral("TOPPLANT");

// A typed name goes into the log as one line, whatever it holds.
std::string LogName(const QString& name)
{
    // A line break in the name would otherwise start what looks like a separate log entry; "a",
    // newline, "b" is logged as "a?b".
    QString text = name;
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    return WideToUtf8(text);
}

struct tagFieldName {
    const char* szChinese;
    const char* szTraditional;
    const char* szEnglish;
};
const tagFieldName kUserName = {"用户名", "用戶名", "The user name"};
const tagFieldName kPassword = {"口令", "口令", "The password"};
const tagFieldName kServerIP = {"服务器IP", "服務器IP", "The server address"};
const tagFieldName kServerPort = {"服务器端口", "服務器端口", "The server port"};

// Shows the prompt itself, so callers just give up on true. A text of exactly the longest length
// passes; the length counts UTF-16 units, so a character outside the basic plane counts as two.
bool TooLong(const QString& text, int longest, const tagFieldName& what)
{
    if (text.size() <= longest)
        return false;
    ShowPrompt(LoginText("%1过长，最多 %2 个字符", "%1過長，最多 %2 個字符", "%1 is too long: at most %2 characters")
                   .arg(LoginText(what.szChinese, what.szTraditional, what.szEnglish))
                   .arg(longest));
    return true;
}

// The panel a user of type 1 or 2 works on: its wall 1..4, else the first.
int PanelOfWall(int wall)
{
    // Wall 3 gives panel 2; wall 0 or 5 falls outside 0..3 and gives panel 0.
    const int panel = wall - 1;
    return panel < 0 || panel > 3 ? 0 : panel;
}

}  // namespace

QString LoginText(const char* chinese, const char* english)
{
    return LanguageText(chinese, english);
}

QString LoginText(const char* simplified, const char* traditional, const char* english)
{
    return LanguageText(simplified, traditional, english);
}

CLoginController::CLoginController(CLoginThrottle::Clock clock) : m_throttle(std::move(clock)) {}

CLoginController::Result CLoginController::LoginDirect(const QString& name, const QString& password)
{
    // Tested before the password is looked at, so an attempt during the wait neither checks it nor
    // counts as another failure.
    if (!m_throttle.CanTry())
        return Result::Waiting;
    // These are the limits CreateFirstAdmin applies, so a name and password accepted there can be
    // typed here. A text that is too long is not a failed login and starts no wait.
    if (TooLong(name, kUserNameChars - 1, kUserName) ||
        TooLong(password, kLoginPasswordChars, kPassword))
        return Result::Rejected;

    if (!theApp.LoginUser(name, password)) {
        WriteLog(GetLogDir(), 0, "用户(%s)登陆软件,未成功!!", LogName(name).c_str());
        m_throttle.Failed();
        return Result::Refused;
    }
    m_throttle.Succeeded();
    WriteLog(GetLogDir(), 0, "用户(%s)登陆软件,成功!", LogName(name).c_str());
    // For other user types g_nPanel keeps the value it had.
    if (theApp.g_nLoginUserType == kUserTypeUsers || theApp.g_nLoginUserType == kUserTypeAdvanced)
        g_nPanel = PanelOfWall(theApp.g_nLoginUserWall);
    return Result::LoggedIn;
}

bool CLoginController::ReadPlatformFields(const QString& ip, const QString& port, const QString& name,
                                          const QString& password, tagPlatformAttempt* attempt)
{
    // The checks stop at the first field that is too long, so the operator sees one prompt at a
    // time, and *attempt is untouched unless all four pass.
    if (TooLong(ip, kPlatformAddressChars, kServerIP) ||
        TooLong(port, kPlatformAddressChars, kServerPort) ||
        TooLong(name, kPlatformUserChars, kUserName) ||
        TooLong(password, kLoginPasswordChars, kPassword))
        return false;
    attempt->nPort = DecimalTextToInt(port);
    attempt->strIP = ip;
    attempt->strUserName = name;
    attempt->strPassword = password;
    return true;
}

bool CLoginController::PreparePlatformLogin(const tagPlatformAttempt& attempt)
{
    // The old session ends before the new details are stored, and the snapshot is cleared below
    // even when storing fails, so the new login does not start with the previous one's data.
    theApp.LogoutClientSdk();
    const QString path = TopPlantIniPath();
    platform::ProfileBatch batch(path);
    bool written = WriteTopPlantString(kTopPlant, QStringLiteral("IP"), attempt.strIP);
    // The write stands before "&& written" so that it is attempted even if an earlier key failed;
    // saved is true only when the four writes and the commit succeed.
    written = WriteTopPlantString(kTopPlant, QStringLiteral("Port"), QString::number(attempt.nPort)) && written;
    written = WriteTopPlantString(kTopPlant, QStringLiteral("UserName"), attempt.strUserName) && written;
    written = WriteTopPlantString(kTopPlant, QStringLiteral("Password"), attempt.strPassword) && written;
    const bool saved = batch.Commit() && written;
    if (!saved) {
        WriteLog(GetLogDir(), 0, "无法写入平台登录信息 %s", WideToUtf8(path).c_str());
        ShowPrompt(LoginText("平台登录信息无法写入 %1：本次登录使用刚输入的信息，下次启动仍显示之前保存的信息",
                             "平臺登錄信息無法寫入 %1：本次登錄使用剛輸入的信息，下次啟動仍顯示之前保存的信息",
                             "The platform login could not be written to %1: this login uses what was typed, and "
                             "the next start shows the login saved before")
                       .arg(QDir::toNativeSeparators(platform::NativePath(path))));
    }
    theApp.ClearClientSdkSnapshot();
    return saved;
}

tagPlatformOutcome CLoginController::RunPlatformLogin(const tagPlatformAttempt& attempt)
{
    tagPlatformOutcome outcome;
    try {
        outcome.nResult = theApp.LoginClientSdk(attempt.strIP, attempt.nPort, attempt.strUserName, attempt.strPassword);
        // The handle decides whether there is a session, not nResult, which is only passed on to
        // the caller.
        outcome.bSession = g_nClientSdkHandle != -1;
        if (outcome.bSession)
            outcome.bSynced = theApp.SyncClientSdkDevice();
    } catch (...) {
        // A library that throws has not logged anybody in.
        WriteLog(GetLogDir(), 0, "登录平台时网络库出错");
        // If the login call throws, the handle is reset to -1. If only the synchronising throws,
        // bSession is already true and the session is kept, with bSynced still at its initial
        // value.
        if (!outcome.bSession)
            g_nClientSdkHandle = -1;
    }
    return outcome;
}

bool CLoginController::CreateFirstAdmin(const QString& name, const QString& password, const QString& again)
{
    // Only an empty list may get an administrator without one logging in.
    if (!theApp.m_arrUsers.empty())
        return false;
    if (name.isEmpty()) {
        ShowPrompt(LoginText("请输入用户名", "請輸入用戶名", "Please enter a user name"));
        return false;
    }
    if (TooLong(name, kUserNameChars - 1, kUserName))
        return false;
    if (!CUserStore::IsValidName(name)) {
        ShowPrompt(
            LoginText("用户名不能含有 \\ 或换行", "用戶名不能含有 \\ 或換行", "A user name cannot hold \\ or a line break"));
        return false;
    }
    if (password.isEmpty()) {
        ShowPrompt(LoginText("请输入口令", "請輸入口令", "Please enter a password"));
        return false;
    }
    if (TooLong(password, kLoginPasswordChars, kPassword))
        return false;
    // Compared only after the checks on the first password, so an empty or overlong one gets its
    // own message.
    if (password != again) {
        ShowPrompt(LoginText("两次输入的口令不一致", "兩次輸入的口令不一致", "The two passwords differ"));
        return false;
    }

    tagUserInfo user;
    user.nIndex = 0;
    SetFixedText(user.szName, name);
    user.nType = kUserTypeAdmin;
    user.nScrCtrl = 0;
    // The password goes in through the user store, and a failure here leaves the list untouched
    // because the record has not been added yet.
    if (!CUserStore::SetPassword(user, password)) {
        ShowPrompt(LoginText("无法保存口令", "無法保存口令", "The password could not be stored"));
        return false;
    }
    // SaveUsers takes no argument, so the record has to be in the list before the call. If saving
    // fails it is removed again: otherwise the list would no longer be empty, and the check at the
    // top would refuse a second try.
    theApp.m_arrUsers.push_back(user);
    if (!theApp.SaveUsers()) {
        theApp.m_arrUsers.pop_back();
        ShowPrompt(LoginText("无法保存用户列表，请检查文件 %1", "無法保存用戶列表，請檢查文件 %1",
                             "The user list could not be stored; check the file %1")
                       .arg(platform::RegistryFilePath()));
        return false;
    }
    WriteLog(GetLogDir(), 0, "用户列表为空，已设置管理员(%s)", LogName(name).c_str());
    return true;
}

void CLoginController::TellRegistryProblems()
{
    // Collects the waiting messages into a single prompt, one per line, and shows nothing when
    // there are none.
    const QStringList messages = theApp.TakeRegistryMessages();
    if (!messages.isEmpty())
        ShowPrompt(messages.join(QLatin1Char('\n')));
}
