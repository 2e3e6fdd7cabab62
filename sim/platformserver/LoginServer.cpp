/*
 * Builds the account list of a scenario section and looks accounts up by name. Read turns each
 * password into SCRAM credentials and checks the rights against the server's call names. Find
 * returns the account of a name, and MadeUpCredentials gives credentials of the same shape for a
 * name no account has. Json lists names and rights only.
 */
#include "platformserver/LoginServer.h"

#include "ScenarioReader.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>

namespace scram = clientsdk::scram;

namespace {

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->generate());
    return bytes;
}

// Salts made up for unknown names come from this, so they stay the same for the run.
const QByteArray& Secret()
{
    static const QByteArray secret = RandomBytes(32);
    return secret;
}

}  // namespace

// The iterations are read first because the credentials are derived with them. Read appends, and
// its duplicate check covers only the names of this call, so it belongs on an empty book.
void AccountBook::Read(ScenarioReader& in, const QStringList& calls)
{
    in.Int("iterations", &m_iterations);
    if (in.Ok() && m_iterations < 1)
        in.Fail(in.Path("iterations"), QStringLiteral("expected at least 1"));
    QJsonArray accounts;
    in.Array("accounts", &accounts);
    QSet<QString> users;
    for (qsizetype i = 0; i < accounts.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(accounts, "accounts", i);
        item.OnlyKeys({"user", "password", "rights"});
        LoginAccount account;
        QString password;
        item.Text("user", &account.user, true);
        item.Text("password", &password, true);
        account.rights = QStringList{QStringLiteral("*")};
        QJsonArray rights;
        // An account without "rights" keeps "*"; an empty list in the scenario leaves it with no
        // call at all.
        if (item.Array("rights", &rights) && item.Has("rights")) {
            account.rights.clear();
            for (const QJsonValue& v : rights) {
                const QString right = v.toString();
                if (!v.isString() || (right != QLatin1String("*") && !calls.contains(right))) {
                    item.Fail(item.Path("rights"), QStringLiteral("expected call names or \"*\""));
                    break;
                }
                account.rights << right;
            }
        }
        if (!item.Ok())
            break;
        if (users.contains(account.user)) {
            item.Fail(item.Path("user"), QStringLiteral("\"%1\" is listed twice").arg(account.user));
            break;
        }
        users.insert(account.user);
        account.credentials = scram::MakeCredentials(password.toUtf8(), RandomBytes(16), m_iterations);
        password.fill(QLatin1Char('\0'));
        m_accounts.append(account);
    }
}

// The pointer is into the list and holds only until the book changes.
const LoginAccount* AccountBook::Find(const QString& user) const
{
    for (const LoginAccount& a : m_accounts)
        if (a.user == user)
            return &a;
    return nullptr;
}

scram::Credentials AccountBook::MadeUpCredentials(const QString& user) const
{
    scram::Credentials c;
    // A keyed hash of the name gives the same salt at each asking, cut to 16 bytes, the length
    // Read gives real salts. The two keys below are drawn anew each time.
    c.salt = QMessageAuthenticationCode::hash(user.toUtf8(), Secret(), QCryptographicHash::Sha256).left(16);
    c.iterations = m_iterations;
    // Keys of nobody's password: no proof can match them.
    c.storedKey = RandomBytes(32);
    c.serverKey = RandomBytes(32);
    return c;
}

QJsonArray AccountBook::Json() const
{
    QJsonArray accounts;
    for (const LoginAccount& a : m_accounts)
        accounts.append(QJsonObject{{QStringLiteral("user"), a.user},
                                    {QStringLiteral("rights"), QJsonArray::fromStringList(a.rights)}});
    return accounts;
}
