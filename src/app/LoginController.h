#pragma once
// What the login window does, apart from the window: the direct login against the user list with
// its wait after failures, the platform login through the network SDK, and the first
// administrator of an empty user list. Texts for the operator go through ShowPrompt.
//
// Only a real platform login is a session: a refused or failed one leaves g_nClientSdkHandle at
// -1, and entering the program without a session takes a direct login.

#include "app/LoginThrottle.h"

#include <QString>

// Longest password the login accepts, in characters (the platform's field holds 127).
constexpr int kLoginPasswordChars = 127;
// Longest platform address and port texts, in characters.
constexpr int kPlatformAddressChars = 31;
// Longest platform user name, in characters.
constexpr int kPlatformUserChars = 127;

// The login's own texts: the Chinese one, or the English one when the language in use is neither
// Chinese.
QString LoginText(const char* chinese, const char* english);
QString LoginText(const char* simplified, const char* traditional, const char* english);

// One platform login as the operator typed it.
struct tagPlatformAttempt {
    QString strIP;
    int nPort = 0;
    QString strUserName;
    QString strPassword;
};

// What a platform login came to.
struct tagPlatformOutcome {
    int nResult = -1;  // client_login's result
    int bSession = 0;  // 1: logged in, the handle is in g_nClientSdkHandle
    int bSynced = 0;   // 1: the snapshot holds at least one processor
};

class CLoginController {
public:
    enum class Result {
        LoggedIn,  // the user is the logged-in user
        Refused,   // no such name and password; the next try waits (see Throttle)
        Rejected,  // a field was unusable; the operator was told
        Waiting,   // still within the wait after a failure; nothing was checked
    };

    explicit CLoginController(CLoginThrottle::Clock clock = {});
    CLoginThrottle& Throttle() { return m_throttle; }
    const CLoginThrottle& Throttle() const { return m_throttle; }

    // Checks name and password against theApp.m_arrUsers (the name exactly, letter case
    // counts) and writes the outcome to the daily log. A logged-in user of type 1 or 2 makes
    // its wall (1..4) the current panel, panel 0 for any other wall; other types keep the panel.
    Result LoginDirect(const QString& name, const QString& password);

    // Reads the platform fields as typed; the port is the text's leading decimal number (0 when
    // there is none). False, after telling the operator, when a field is too long.
    static bool ReadPlatformFields(const QString& ip, const QString& port, const QString& name,
                                   const QString& password, tagPlatformAttempt* attempt);
    // User-interface thread, before the login: the fields go to Config\TopPlant.ini, the login
    // handle and the snapshot of the platform are forgotten.
    // False when the platform file did not take the fields: told to the operator, whose login
    // goes on with what was typed.
    static bool PreparePlatformLogin(const tagPlatformAttempt& attempt);
    // Logs in and, for a session, fills the snapshot (CBCGPTessalyApp::SyncClientSdkDevice).
    // Blocks for the SDK's time limits at most. The login window runs it on a worker while it
    // waits, so nothing else must use the handle or the snapshot meanwhile.
    static tagPlatformOutcome RunPlatformLogin(const tagPlatformAttempt& attempt);

    // The first administrator of an empty user list: stores the user (type Admin) and returns
    // true. False, after telling the operator why, when the name or the passwords (typed twice)
    // are unusable, when the list could not be stored, or when the list is not empty.
    static bool CreateFirstAdmin(const QString& name, const QString& password, const QString& again);
    // Tells the operator what the registry reported (a damaged file moved aside), if anything.
    static void TellRegistryProblems();

private:
    CLoginThrottle m_throttle;
};
