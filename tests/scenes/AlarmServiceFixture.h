#pragma once
// The alarm and remote-control service without a frame: a context that records what the service
// asks of the program and hands scene calls and raw relays to the processor library (connected to
// the simulator when a test links it), an alarm client receiving the UDP notices on 127.0.0.1, and
// the server on a port of its own choosing.

#include "app/Log.h"
#include "app/Threads.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"
#include "scenes/AlarmServer.h"
#include "scenes/AlarmService.h"
#include "scenes/SceneStore.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

class CRecordingAlarmContext : public IAlarmServiceContext {
public:
    int IsGroupSceneSupported() override { return groupScenes.load() ? 1 : 0; }
    int HasGroupScene(int group, int sceneId) override { return store.HasGroupScene(1, group, sceneId); }
    void KillAllScenePolling() override { Note(QStringLiteral("kill polling")); }
    int CallSceneOnDevice(int group, int sceneId) override
    {
        Note(QStringLiteral("call scene %1 on group %2").arg(sceneId).arg(group));
        return HT_CallSceneByScrGroupID(g_lDeviceHandle, sceneId - 1, group);
    }
    void SelectSceneInBar(int sceneId) override { Note(QStringLiteral("select %1").arg(sceneId)); }
    int OpenAlarmLinkedWindows(int channel) override
    {
        Note(QStringLiteral("alarm windows %1").arg(channel));
        return 0;
    }
    int SendRawDataCallback(const char* pData, int nLength, char* pAnswer, int* pnAnswerLength) override
    {
        Note(QStringLiteral("relay %1 bytes").arg(nLength));
        return HT_SendRawDataCallback(g_lDeviceHandle, pData, nLength, pAnswer, pnAnswerLength);
    }
    void Repaint() override { ++repaints; }

    // A list of its own, not one sharing the recorded list's storage: the service's thread goes on
    // appending to that one.
    QStringList Calls()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return QStringList(m_calls.cbegin(), m_calls.cend());
    }
    void Forget()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.clear();
    }

    CSceneStore store;  // read by the service's thread only while it runs
    std::atomic<bool> groupScenes{true};
    std::atomic<int> repaints{0};

private:
    void Note(const QString& call)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.append(call);
    }

    std::mutex m_lock;
    QStringList m_calls;
};

class AlarmServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(m_folder.Path() + QStringLiteral("/Log"));
        m_context->store.SetFolder(m_folder.Path() + QStringLiteral("/Layouts/"));
        ASSERT_TRUE(QDir().mkpath(m_folder.Path() + QStringLiteral("/Layouts")));
        // Scene 5 holds group 1 only.
        tagSceneGroup header;
        header.no = 5;
        header.valid = 1;
        ASSERT_EQ(m_context->store.SaveSceneGroup(4, 1, header, {}), 1);
        ASSERT_TRUE(m_notices.bind(QHostAddress::LocalHost, 0));
    }

    void TearDown() override
    {
        StopServer();
        m_link.reset();
    }

    // A port nothing listens on just now.
    static int FreeUdpPort()
    {
        QUdpSocket probe;
        return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
    }

    tagAlarmServiceSettings Settings(int protocol) const
    {
        tagAlarmServiceSettings s;
        s.nPort = 0;
        s.nProtocol = protocol;
        s.strClientIP = QStringLiteral("127.0.0.1");
        s.nRemotePort = m_notices.localPort();
        s.nLocalPort = m_nNoticePort;
        s.strLogFile = m_folder.File(QStringLiteral("alarmlog.txt"));
        return s;
    }

    // The simulated processor keeps scene 5 (index 4) for group 1, and the library is linked to it.
    void LinkSimulator()
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), R"({"processor": {"machine": "dual_mode",
            "groups": [{"group": 0, "cols": 2, "rows": 1}, {"group": 1, "cols": 2, "rows": 1}],
            "scenes": [{"index": 4, "group": 1, "windows": [{"id": 40, "card": 1, "rect": [0, 0, 1919, 1079]}]}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
    }

    // The window numbers the simulator shows on the group.
    QList<int> SimWindows(int group)
    {
        QList<int> ids;
        for (const QJsonValue& w : m_sim.Windows(group))
            ids.append(w.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }

    void StartServer(const tagAlarmServiceSettings& settings)
    {
        StopServer();
        m_server = std::make_shared<CAlarmServer>(settings, m_context);
        m_thread = CWorkerThread::Start("alarm service", [server = m_server](std::stop_token stop) {
            server->AlarmServerThreadProc(stop);
        });
        ASSERT_TRUE(testsupport::WaitUntil([&] { return m_server->GetState() != CAlarmServer::State::Starting; }));
    }

    void StopServer()
    {
        if (m_thread) {
            EXPECT_EQ(StopThread(&m_thread, 5000), 1);
        }
    }

    // A client connected to the service (from the given local address).
    std::unique_ptr<QTcpSocket> Connect(const QString& from = QString())
    {
        auto socket = std::make_unique<QTcpSocket>();
        if (!from.isEmpty()) {
            EXPECT_TRUE(socket->bind(QHostAddress(from), 0));
        }
        socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_server->ListenPort()));
        EXPECT_TRUE(socket->waitForConnected(5000));
        return socket;
    }

    // Sends the bytes and reads what comes back until `expected` bytes are in or nothing more
    // comes.
    static QByteArray Exchange(QTcpSocket& socket, const QByteArray& bytes, int expected)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
        QByteArray reply;
        while (reply.size() < expected && socket.waitForReadyRead(5000))
            reply += socket.readAll();
        return reply;
    }

    // The next notice the alarm client received; empty when none came.
    QByteArray NextNotice(quint16* from = nullptr)
    {
        if (!m_notices.hasPendingDatagrams() && !m_notices.waitForReadyRead(5000))
            return {};
        QByteArray datagram(static_cast<qsizetype>(m_notices.pendingDatagramSize()), '\0');
        QHostAddress sender;
        quint16 port = 0;
        m_notices.readDatagram(datagram.data(), datagram.size(), &sender, &port);
        if (from)
            *from = port;
        return datagram;
    }

    static QByteArray Notice(const char* text)
    {
        QByteArray notice(text);
        notice.append(QByteArray(260 - notice.size(), '\0'));
        return notice;
    }

    QByteArray AlarmLog() const { return m_folder.Read(QStringLiteral("alarmlog.txt")); }

    // The daily log's text (every day's file of the test's folder).
    QString DailyLog() const
    {
        QString text;
        const QDir dir(m_folder.Path() + QStringLiteral("/Log"));
        for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files))
            text += QString::fromUtf8(m_folder.Read(QStringLiteral("Log/") + name));
        return text;
    }

    testsupport::TempFolder m_folder;
    std::shared_ptr<CRecordingAlarmContext> m_context = std::make_shared<CRecordingAlarmContext>();
    QUdpSocket m_notices;
    int m_nNoticePort = FreeUdpPort();
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    std::shared_ptr<CAlarmServer> m_server;
    ThreadHandle m_thread;
};
