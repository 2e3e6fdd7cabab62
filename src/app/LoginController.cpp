#include "app/LoginController.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/PlatformLogin.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <algorithm>

namespace {

const QString kTopPlant = QStringLiteral("TOPPLANT");

// A typed name goes into the log as one line, whatever it holds.
std::string LogName(const QString& name)
{
    QString text = name;
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    return WideToUtf8(text);
}

bool TooLong(const QString& text, int longest, const QString& what)
{
    if (text.size() <= longest)
        return false;
    ShowPrompt(QStringLiteral("%1过长，最多 %2 个字符").arg(what).arg(longest));
    return true;
}

// The panel a user of type 1 or 2 works on: its wall 1..4, else the first.
int PanelOfWall(int wall)
{
    const int panel = wall - 1;
    return panel < 0 || panel > 3 ? 0 : panel;
}

}  // namespace

CLoginController::CLoginController(CLoginThrottle::Clock clock) : m_throttle(std::move(clock)) {}

CLoginController::Result CLoginController::LoginDirect(const QString& name, const QString& password)
{
    if (!m_throttle.CanTry())
        return Result::Waiting;
    if (TooLong(name, kUserNameChars - 1, QStringLiteral("用户名")) ||
        TooLong(password, kLoginPasswordChars, QStringLiteral("口令")))
        return Result::Rejected;

    if (!theApp.LoginUser(name, password)) {
        WriteLog(GetLogDir(), 0, "用户(%s)登陆软件,未成功!!", LogName(name).c_str());
        m_throttle.Failed();
        return Result::Refused;
    }
    m_throttle.Succeeded();
    WriteLog(GetLogDir(), 0, "用户(%s)登陆软件,成功!", LogName(name).c_str());
    if (theApp.g_nLoginUserType == kUserTypeUsers || theApp.g_nLoginUserType == kUserTypeAdvanced)
        g_nPanel = PanelOfWall(theApp.g_nLoginUserWall);
    return Result::LoggedIn;
}

bool CLoginController::ReadPlatformFields(const QString& ip, const QString& port, const QString& name,
                                          const QString& password, tagPlatformAttempt* attempt)
{
    if (TooLong(ip, kPlatformAddressChars, QStringLiteral("服务器IP")) ||
        TooLong(port, kPlatformAddressChars, QStringLiteral("服务器端口")) ||
        TooLong(name, kPlatformUserChars, QStringLiteral("用户名")) ||
        TooLong(password, kLoginPasswordChars, QStringLiteral("口令")))
        return false;
    const std::string digits = port.toUtf8().toStdString();
    const char* p = digits.c_str();
    int number = 0;
    attempt->nPort = ScanDecimalInt(p, &number) ? number : 0;
    attempt->strIP = ip;
    attempt->strUserName = name;
    attempt->strPassword = password;
    return true;
}

void CLoginController::PreparePlatformLogin(const tagPlatformAttempt& attempt)
{
    theApp.LogoutClientSdk();
    const QString path = TopPlantIniPath();
    platform::ProfileBatch batch(path);
    bool written = WriteTopPlantString(kTopPlant, QStringLiteral("IP"), attempt.strIP);
    written = WriteTopPlantString(kTopPlant, QStringLiteral("Port"), QString::number(attempt.nPort)) && written;
    written = WriteTopPlantString(kTopPlant, QStringLiteral("UserName"), attempt.strUserName) && written;
    written = WriteTopPlantString(kTopPlant, QStringLiteral("Password"), attempt.strPassword) && written;
    if (!batch.Commit() || !written)
        WriteLog(GetLogDir(), 0, "无法写入平台登录信息 %s", WideToUtf8(path).c_str());
    theApp.ClearClientSdkSnapshot();
}

tagPlatformOutcome CLoginController::RunPlatformLogin(const tagPlatformAttempt& attempt)
{
    tagPlatformOutcome outcome;
    try {
        outcome.nResult = theApp.LoginClientSdk(attempt.strIP, attempt.nPort, attempt.strUserName, attempt.strPassword);
        outcome.bSession = g_nClientSdkHandle != -1;
        if (outcome.bSession)
            outcome.bSynced = theApp.SyncClientSdkDevice();
    } catch (...) {
        // A library that throws has not logged anybody in.
        WriteLog(GetLogDir(), 0, "登录平台时网络库出错");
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
        ShowPrompt(QStringLiteral("请输入用户名"));
        return false;
    }
    if (TooLong(name, kUserNameChars - 1, QStringLiteral("用户名")))
        return false;
    if (!CUserStore::IsValidName(name)) {
        ShowPrompt(QStringLiteral("用户名不能含有 \\ 或换行"));
        return false;
    }
    if (password.isEmpty()) {
        ShowPrompt(QStringLiteral("请输入口令"));
        return false;
    }
    if (TooLong(password, kLoginPasswordChars, QStringLiteral("口令")))
        return false;
    if (password != again) {
        ShowPrompt(QStringLiteral("两次输入的口令不一致"));
        return false;
    }

    tagUserInfo user;
    user.nIndex = 0;
    SetFixedText(user.szName, name);
    user.nType = kUserTypeAdmin;
    user.nScrCtrl = 0;
    if (!CUserStore::SetPassword(user, password)) {
        ShowPrompt(QStringLiteral("无法保存口令"));
        return false;
    }
    theApp.m_arrUsers.push_back(user);
    if (!theApp.SaveUsers()) {
        theApp.m_arrUsers.pop_back();
        ShowPrompt(QStringLiteral("无法保存用户列表，请检查文件 %1").arg(platform::RegistryFilePath()));
        return false;
    }
    WriteLog(GetLogDir(), 0, "用户列表为空，已设置管理员(%s)", LogName(name).c_str());
    return true;
}

void CLoginController::TellRegistryProblems()
{
    const QStringList messages = theApp.TakeRegistryMessages();
    if (!messages.isEmpty())
        ShowPrompt(messages.join(QLatin1Char('\n')));
}
