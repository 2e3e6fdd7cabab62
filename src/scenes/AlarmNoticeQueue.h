#pragma once
// The UDP notices of the alarm and remote-control service on their way to the alarm client, apart
// from the commands that cause them: a command hands its notice over and goes on at once. The
// notices go out one at a time, in order; after each the queue waits for the client's answer (or
// 100 ms) before the next, so a quick client gets them at once and a silent one at that pace.
// At most kMaxWaiting wait their turn; a further one is dropped and logged, as a client that
// long silent cannot take them anyway. The log gets one line a second at most; the drops it held
// back are counted in the next line, which comes a second later whether or not more are dropped
// (and when the queue goes), so the daily log counts every dropped notice.
//
// Lives on the service's thread, whose event loop drives its socket and timer.

#include "scenes/AlarmService.h"

#include <QHostAddress>

#include <deque>
#include <memory>

class QTimer;
class QUdpSocket;

class CAlarmNoticeQueue {
public:
    static constexpr int kMaxWaiting = 64;
    static constexpr int kAnswerWaitMs = 100;
    static constexpr int kDroppedLogMs = 1000;

    // The alarm client and the notices' own port come from the settings; a client address that
    // is no IPv4 address is logged once and every notice is dropped.
    explicit CAlarmNoticeQueue(const tagAlarmServiceSettings& settings);
    ~CAlarmNoticeQueue();
    CAlarmNoticeQueue(const CAlarmNoticeQueue&) = delete;
    CAlarmNoticeQueue& operator=(const CAlarmNoticeQueue&) = delete;

    // The notice of the channel goes out now or waits its turn. False when it was dropped.
    bool Push(int channel);
    // Notices waiting (the one awaiting its answer not counted).
    int Waiting() const { return static_cast<int>(m_waiting.size()); }

    // Where the settings send notices; false (logged) when the address or port is unusable.
    static bool NoticeTarget(const tagAlarmServiceSettings& settings, QHostAddress* pClient, quint16* pnPort);
    // Binds the socket to the notices' own port when it is free (shared with other sockets), else
    // to any port, as a busy port must not keep the alarm client uninformed. False when neither.
    static bool BindNoticeSocket(QUdpSocket& socket, int nLocalPort);

private:
    void SendNext();
    void TakeAnswers();
    void LogDropped();

    QHostAddress m_client;
    quint16 m_nClientPort = 0;
    bool m_bUsable = false;
    std::unique_ptr<QUdpSocket> m_socket;
    std::unique_ptr<QTimer> m_answerTimer;
    std::deque<int> m_waiting;
    bool m_bAwaitingAnswer = false;
    std::unique_ptr<QTimer> m_droppedLogTimer;  // runs for a second after each line on drops
    int m_nDropped = 0;                         // dropped and not yet in the log
    int m_nLastDropped = 0;                     // the channel of the last one
};
