#pragma once
// One client of a server speaking the platform protocol (the platform server, the MingSoft
// server): netstring messages of JSON in, answers out, and the login of the connection.

#include "Session.h"
#include "devices/clientsdk/Scram.h"

#include <QJsonObject>

#include <memory>

class LoginServer;

class PlatformSession : public Session {
    Q_OBJECT
public:
    PlatformSession(LoginServer& role, Link* link, FaultBoard& faults, QObject* parent);
    // The account logged in on this connection; empty before the login.
    QString User() const { return m_user; }

protected:
    CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    QByteArray AnnounceHeader(const SimRequest& request, qsizetype payloadBytes) override;

private:
    int BeginLogin(const QJsonObject& request, QJsonObject* reply);
    int FinishLogin(const QJsonObject& request, QJsonObject* reply);

    LoginServer& m_role;
    QString m_user;
    // The login in progress: the exchange and the name it is for.
    std::unique_ptr<clientsdk::scram::CScramServer> m_scram;
    QString m_loginUser;
};
