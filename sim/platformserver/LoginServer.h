#pragma once
// What a server speaking the platform protocol's framing and login (the platform server, the
// MingSoft server) gives its sessions: its accounts and its calls.

#include "devices/clientsdk/Scram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class PlatformSession;
class ScenarioReader;

struct LoginAccount {
    QString user;
    QStringList rights;  // call names, "*" for every call
    clientsdk::scram::Credentials credentials;  // the password itself is not kept
};

// The accounts of a scenario section ("iterations" and "accounts").
class AccountBook {
public:
    // Reads the section's "iterations" and "accounts"; the rights name calls or "*".
    void Read(ScenarioReader& in, const QStringList& calls);
    const LoginAccount* Find(const QString& user) const;
    // Keys for a name no account has, the same for each asking, with which no proof holds.
    clientsdk::scram::Credentials MadeUpCredentials(const QString& user) const;
    int Iterations() const { return m_iterations; }
    // [{"user", "rights"}], never a password.
    QJsonArray Json() const;

private:
    int m_iterations = clientsdk::scram::kMinIterations;
    QList<LoginAccount> m_accounts;
};

class LoginServer {
public:
    virtual ~LoginServer() = default;
    virtual QStringList CallNames() const = 0;
    virtual const AccountBook& Accounts() const = 0;
    // One call of a logged-in account: the result, and on 0 the answer's fields in *reply.
    virtual int Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply) = 0;
    virtual void AddSession(PlatformSession* session) = 0;
};
