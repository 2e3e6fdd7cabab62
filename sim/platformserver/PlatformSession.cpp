/*
 * Turns the byte stream of one connection into calls, and their results into reply frames. Cut
 * takes one frame from the front, checks that it names a call the role knows and hands on its raw
 * JSON; Answer parses that JSON and either runs a step of the login or passes the call to the
 * role. The login needs two calls in order, kLogin and then kLoginProof, which share m_scram and
 * m_loginUser. Only the second sets m_user, and until then other calls get CLIENT_NOT_LOGGED_IN.
 */
#include "platformserver/PlatformSession.h"

#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "platformserver/LoginServer.h"

#include <QJsonDocument>

namespace sdkwire = clientsdk::wire;
using namespace ClientSDK;

namespace {

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray Answer(quint32 seq, int result, QJsonObject fields = {})
{
    // A failed call carries no data, so a handler may stop halfway and leave its fields partly
    // filled.
    if (result != CLIENT_SUCCESS)
        fields = {};
    // Inserted last, seq and result replace fields of the same name that a handler may have set.
    fields.insert(QStringLiteral("seq"), static_cast<qint64>(seq));
    fields.insert(QStringLiteral("result"), result);
    return Bytes(sdkwire::FrameJson(fields));
}

}  // namespace

// The role is held by reference for the life of the session, so it must outlive it.
PlatformSession::PlatformSession(LoginServer& role, Link* link, FaultBoard& faults, QObject* parent)
    : Session(link, faults, parent), m_role(role)
{
    m_role.AddSession(this);
}

Session::CutResult PlatformSession::Cut(const QByteArray& bytes)
{
    std::string payload;
    size_t consumed = 0;
    CutResult result;
    switch (sdkwire::CutFrame(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &payload, &consumed)) {
    case sdkwire::Cut::Incomplete:
        return result;
    case sdkwire::Cut::Garbage:
        // No consumed length is set here: without a readable frame nobody can tell where the next
        // one begins.
        result.kind = CutKind::Garbage;
        return result;
    case sdkwire::Cut::Ok:
        break;
    }
    result.consumed = static_cast<qsizetype>(consumed);
    QJsonObject request;
    int seq = 0;
    QString call;
    const bool readable = sdkwire::ParseObject(payload, &request);
    // Read before the checks, so that a rejected message is still answered under its own number;
    // it starts at 0 for one that has none.
    sdkwire::ReadInt(request, "seq", &seq);
    if (!readable || !sdkwire::ReadText(request, "call", &call) || !m_role.CallNames().contains(call)) {
        // The message was whole, so the stream is still in step: answer at once.
        result.kind = CutKind::Reject;
        // The "::" is needed, since the member Answer hides the free function.
        result.reply = ::Answer(static_cast<quint32>(seq), CLIENT_BAD_MESSAGE);
        return result;
    }
    result.kind = CutKind::Request;
    result.request.call = call;
    result.request.tag = static_cast<quint32>(seq);
    result.request.body = Bytes(payload);
    return result;
}

QByteArray PlatformSession::Answer(const SimRequest& request, AnswerMode mode)
{
    // Refused before the dispatch, so neither the login nor the role's world changes.
    if (mode == AnswerMode::Refuse)
        return ::Answer(request.tag, CLIENT_FAILED);
    QJsonObject in;
    sdkwire::ParseObject(std::string_view(request.body.constData(), static_cast<size_t>(request.body.size())), &in);
    QJsonObject fields;
    int result = CLIENT_SUCCESS;
    // Both login steps come before the test of m_user, as they must work without an account.
    // Logout comes after it, so logging out twice gives CLIENT_NOT_LOGGED_IN the second time.
    if (request.call == QLatin1String(sdkwire::kLogin)) {
        result = BeginLogin(in, &fields);
    } else if (request.call == QLatin1String(sdkwire::kLoginProof)) {
        result = FinishLogin(in, &fields);
    } else if (m_user.isEmpty()) {
        result = CLIENT_NOT_LOGGED_IN;
    } else if (request.call == QLatin1String(sdkwire::kLogout)) {
        m_user.clear();
    } else {
        result = m_role.Handle(m_user, request.call, in, &fields);
    }
    QByteArray reply = ::Answer(request.tag, result, fields);
    if (mode == AnswerMode::Short) {
        // Takes the JSON out from between the length with its colon and the closing comma, then
        // frames its first half anew. 40 bytes of JSON go out as a correct frame of 20, so the
        // client gets a whole message whose JSON breaks off.
        const QByteArray json = reply.mid(reply.indexOf(':') + 1).chopped(1);
        reply = Bytes(sdkwire::Frame(std::string_view(json.constData(), static_cast<size_t>(json.size() / 2))));
    }
    return reply;
}

QByteArray PlatformSession::AnnounceHeader(const SimRequest&, qsizetype payloadBytes)
{
    // A netstring announces its length before the colon.
    return QByteArray::number(payloadBytes) + ':';
}

int PlatformSession::BeginLogin(const QJsonObject& request, QJsonObject* reply)
{
    // A new login on the connection ends the one before.
    m_user.clear();
    m_scram = std::make_unique<clientsdk::scram::CScramServer>();
    QString first;
    QByteArray user;
    if (!sdkwire::ReadText(request, "scram", &first) || !m_scram->ReadFirst(first.toUtf8(), &user)) {
        m_scram.reset();
        return CLIENT_BAD_MESSAGE;
    }
    m_loginUser = QString::fromUtf8(user);
    // An unknown name gets made-up credentials and a normal first answer, so it fails only at the
    // proof, as a wrong password does.
    const AccountBook& accounts = m_role.Accounts();
    const LoginAccount* account = accounts.Find(m_loginUser);
    const QByteArray serverFirst =
        m_scram->First(account ? account->credentials : accounts.MadeUpCredentials(m_loginUser));
    reply->insert(QStringLiteral("scram"), QString::fromUtf8(serverFirst));
    return CLIENT_SUCCESS;
}

int PlatformSession::FinishLogin(const QJsonObject& request, QJsonObject* reply)
{
    // Moved out of the member, so an exchange serves one proof whatever its outcome; another try
    // has to start with kLogin again.
    const std::unique_ptr<clientsdk::scram::CScramServer> scram = std::move(m_scram);
    QString final;
    QByteArray serverFinal;
    if (!scram || !sdkwire::ReadText(request, "scram", &final))
        return CLIENT_BAD_MESSAGE;
    const LoginAccount* account = m_role.Accounts().Find(m_loginUser);
    // Wrong password and unknown name answer alike.
    if (!account || !scram->CheckFinal(final.toUtf8(), &serverFinal))
        return CLIENT_FAILED;
    // Tested after the proof, so only a client that knows the password learns that the account
    // lacks the right.
    if (!account->rights.contains(QStringLiteral("*")) && !account->rights.contains(QLatin1String(sdkwire::kLogin)))
        return CLIENT_NO_RIGHT;
    m_user = m_loginUser;
    reply->insert(QStringLiteral("scram"), QString::fromUtf8(serverFinal));
    return CLIENT_SUCCESS;
}
