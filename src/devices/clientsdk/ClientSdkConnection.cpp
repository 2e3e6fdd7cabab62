#include "devices/clientsdk/ClientSdkConnection.h"

#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/clientsdk/Scram.h"
#include "platform/CodePage.h"
#include "platform/DeviceWait.h"

namespace wire = clientsdk::wire;
using namespace ClientSDK;

namespace {

bool IsResult(int result)
{
    return result == CLIENT_SUCCESS || result == CLIENT_NO_RIGHT || result < 0;
}

}  // namespace

int CClientSdkConnection::Open(const std::string& host, int port, const std::string& user,
                               const std::string& password, std::unique_ptr<CClientSdkConnection>* connection,
                               TimeoutSource timeouts)
{
    std::unique_ptr<CContrlTransport> link = CContrlTransport::OpenTcp(host, port, timeouts().nConnectMs);
    if (!link)
        return CLIENT_NETWORK_ERROR;
    std::unique_ptr<CClientSdkConnection> c(new CClientSdkConnection(std::move(link), timeouts));

    // The exchange speaks UTF-8; the caller's texts are in the ANSI code page.
    const std::string userUtf8 = platform::AnsiToUtf8(user);
    std::string passwordUtf8 = platform::AnsiToUtf8(password);
    clientsdk::scram::CScramClient scram(QByteArray::fromStdString(userUtf8), QByteArray::fromStdString(passwordUtf8));
    std::fill(passwordUtf8.begin(), passwordUtf8.end(), '\0');

    QJsonObject reply;
    int result = c->Call(wire::kLogin, {{QStringLiteral("scram"), QString::fromUtf8(scram.First())}}, &reply);
    if (result != CLIENT_SUCCESS)
        return result;
    QString serverFirst;
    QByteArray clientFinal;
    if (!wire::ReadText(reply, "scram", &serverFirst) || !scram.Final(serverFirst.toUtf8(), &clientFinal))
        return CLIENT_BAD_MESSAGE;
    result = c->Call(wire::kLoginProof, {{QStringLiteral("scram"), QString::fromUtf8(clientFinal)}}, &reply);
    if (result != CLIENT_SUCCESS)
        return result;
    QString serverFinal;
    // A server that cannot sign with the account's keys does not know them: not our platform.
    if (!wire::ReadText(reply, "scram", &serverFinal) || !scram.VerifyServer(serverFinal.toUtf8()))
        return CLIENT_FAILED;
    *connection = std::move(c);
    return CLIENT_SUCCESS;
}

int CClientSdkConnection::Call(const char* call, QJsonObject request, QJsonObject* reply)
{
    // Made from a turn of the wait hook, inside another call that waits on this thread: that call
    // may hold this lock below us on the stack.
    if (platform::DeviceCallWaiting())
        return CLIENT_NETWORK_ERROR;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_dead)
        return CLIENT_NETWORK_ERROR;
    const uint32_t seq = ++m_seq;
    request.insert(QStringLiteral("seq"), static_cast<qint64>(seq));
    request.insert(QStringLiteral("call"), QLatin1String(call));
    const auto deadline =
        CContrlTransport::Clock::now() + std::chrono::milliseconds(m_timeouts().nReplyMs);
    // An answer that came after its call gave up belongs to nobody.
    m_link->DiscardPending();
    m_pending.clear();
    if (!m_link->SendAll(wire::FrameJson(request), deadline)) {
        m_dead = true;
        return CLIENT_NETWORK_ERROR;
    }
    const int result = Receive(seq, deadline, reply);
    if (result == CLIENT_NETWORK_ERROR)
        m_dead = true;
    return result;
}

int CClientSdkConnection::Receive(uint32_t seq, CContrlTransport::Clock::time_point deadline, QJsonObject* reply)
{
    for (;;) {
        std::string payload;
        size_t consumed = 0;
        switch (wire::CutFrame(m_pending, &payload, &consumed)) {
        case wire::Cut::Garbage:
            // Where the next answer starts is lost with the framing.
            m_dead = true;
            return CLIENT_BAD_MESSAGE;
        case wire::Cut::Ok: {
            m_pending.erase(0, consumed);
            QJsonObject answer;
            int answerSeq = 0;
            int result = 0;
            if (!wire::ParseObject(payload, &answer) || !wire::ReadInt(answer, "seq", &answerSeq))
                return CLIENT_BAD_MESSAGE;
            if (static_cast<uint32_t>(answerSeq) != seq) {
                // A late answer to an earlier call. A server that keeps sending such answers
                // still ends the call at its deadline, as a silent one would.
                if (CContrlTransport::Clock::now() >= deadline)
                    return CLIENT_NETWORK_ERROR;
                continue;
            }
            if (!wire::ReadInt(answer, "result", &result) || !IsResult(result))
                return CLIENT_BAD_MESSAGE;
            if (result == CLIENT_SUCCESS)
                *reply = answer;
            return result;
        }
        case wire::Cut::Incomplete:
            break;
        }
        switch (m_link->Receive(m_pending, deadline)) {
        case CContrlTransport::Wait::Data:
            break;
        case CContrlTransport::Wait::TimedOut:
        case CContrlTransport::Wait::Failed:
        case CContrlTransport::Wait::Stopped:
            return CLIENT_NETWORK_ERROR;
        }
    }
}
