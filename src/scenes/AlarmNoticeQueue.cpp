/*
 * Sends alarm channel numbers to one client as UDP datagrams, paced by a single in-flight flag.
 * Push appends to the queue and calls SendNext, which does nothing while a notice is in flight;
 * the client's datagram or the answer timer clears the flag and calls SendNext again. Once the
 * queue is full, further channels are only counted, and a second timer spaces the log lines that
 * report them.
 */
#include "scenes/AlarmNoticeQueue.h"

#include "app/Log.h"
#include "scenes/AlarmCommand.h"

#include <QTimer>
#include <QUdpSocket>

bool CAlarmNoticeQueue::NoticeTarget(const tagAlarmServiceSettings& settings, QHostAddress* pClient, quint16* pnPort)
{
    const QHostAddress client(settings.strClientIP.trimmed());
    // The range is checked before the cast to quint16, which would turn 65536 into port 0.
    if (client.isNull() || client.protocol() != QAbstractSocket::IPv4Protocol || settings.nRemotePort < 1
        || settings.nRemotePort > 65535) {
        WriteLog(GetLogDir(), 0, "报警服务: 报警客户端地址 %s:%d 无效, 未发通知", qPrintable(settings.strClientIP),
                 settings.nRemotePort);
        return false;
    }
    *pClient = client;
    *pnPort = static_cast<quint16>(settings.nRemotePort);
    return true;
}

bool CAlarmNoticeQueue::BindNoticeSocket(QUdpSocket& socket, int nLocalPort)
{
    const bool bound = nLocalPort > 0 && nLocalPort <= 65535
        && socket.bind(QHostAddress::AnyIPv4, static_cast<quint16>(nLocalPort),
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    return bound || socket.bind(QHostAddress::AnyIPv4, 0);
}

CAlarmNoticeQueue::CAlarmNoticeQueue(const tagAlarmServiceSettings& settings)
    : m_socket(std::make_unique<QUdpSocket>()), m_answerTimer(std::make_unique<QTimer>()),
      m_droppedLogTimer(std::make_unique<QTimer>())
{
    // With an unusable target the socket is never bound, and Push then refuses each channel
    // without counting it as dropped.
    m_bUsable = NoticeTarget(settings, &m_client, &m_nClientPort) && BindNoticeSocket(*m_socket, settings.nLocalPort);
    m_answerTimer->setSingleShot(true);
    QObject::connect(m_answerTimer.get(), &QTimer::timeout, m_answerTimer.get(), [this] {
        m_bAwaitingAnswer = false;
        SendNext();
    });
    // The answer timer is the receiver because it is destroyed before the socket, so no late
    // socket signal can reach a half-destroyed queue.
    QObject::connect(m_socket.get(), &QUdpSocket::readyRead, m_answerTimer.get(), [this] { TakeAnswers(); });
    m_droppedLogTimer->setSingleShot(true);
    QObject::connect(m_droppedLogTimer.get(), &QTimer::timeout, m_droppedLogTimer.get(), [this] {
        if (m_nDropped > 0)
            LogDropped();
    });
}

CAlarmNoticeQueue::~CAlarmNoticeQueue()
{
    if (m_nDropped > 0)
        LogDropped();
}

void CAlarmNoticeQueue::LogDropped()
{
    WriteLog(GetLogDir(), 0, "报警服务: 报警客户端 %s:%d 未应答, 已有 %d 条通知在等, 丢弃 %d 条通知 (最后一条为通道 %d)",
             qPrintable(m_client.toString()), m_nClientPort, kMaxWaiting, m_nDropped, m_nLastDropped);
    m_nDropped = 0;
    m_droppedLogTimer->start(kDroppedLogMs);
}

bool CAlarmNoticeQueue::Push(int channel)
{
    if (!m_bUsable)
        return false;
    // The notice in flight has already left the queue: of 70 pushed in a row with no answer, 1 is
    // sent, 64 wait and 5 are dropped.
    if (static_cast<int>(m_waiting.size()) >= kMaxWaiting) {
        ++m_nDropped;
        m_nLastDropped = channel;
        // The first drop is logged at once as 1; five more within the second are logged together
        // as 5 when the timer fires.
        if (!m_droppedLogTimer->isActive())
            LogDropped();
        return false;
    }
    m_waiting.push_back(channel);
    SendNext();
    return true;
}

void CAlarmNoticeQueue::SendNext()
{
    if (m_bAwaitingAnswer || m_waiting.empty())
        return;
    const int channel = m_waiting.front();
    m_waiting.pop_front();
    const auto notice = alarmcmd::NoticeDatagram(channel);
    if (m_socket->writeDatagram(notice.data(), static_cast<qint64>(notice.size()), m_client, m_nClientPort)
        != static_cast<qint64>(notice.size())) {
        // A failed send is not retried, and it still takes up the full answer wait before the next
        // notice.
        WriteLog(GetLogDir(), 0, "报警服务: 通道 %d 的通知未能发出: %s", channel, qPrintable(m_socket->errorString()));
    }
    // The next one waits for the answer to this one, or for its time.
    m_bAwaitingAnswer = true;
    m_answerTimer->start(kAnswerWaitMs);
}

void CAlarmNoticeQueue::TakeAnswers()
{
    // Everything pending is read, since Qt signals no new datagram while old ones lie unread;
    // several together release one notice.
    bool answered = false;
    while (m_socket->hasPendingDatagrams()) {
        char ignored[alarmcmd::kNoticeBytes];
        if (m_socket->readDatagram(ignored, sizeof(ignored)) < 0)
            break;
        answered = true;
    }
    if (!answered || !m_bAwaitingAnswer)
        return;
    m_answerTimer->stop();
    m_bAwaitingAnswer = false;
    SendNext();
}
