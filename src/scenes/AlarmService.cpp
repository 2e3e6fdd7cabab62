/*
 * Carries out one alarm or remote-control command and makes its reply. HandleBlock passes the
 * bytes to Act, which has ParseAlarmCommand log, parse and, for most commands, announce them
 * before it acts by the configured protocol through the context. The notice therefore goes out
 * before windows open or bytes are relayed. Settings are copied at construction, while the context
 * is held by reference and must outlive the object. An exception ends in an empty reply, not in
 * the caller.
 */
#include "scenes/AlarmService.h"

#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "scenes/AlarmCommand.h"
#include "scenes/AlarmNoticeQueue.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QUdpSocket>

#include <algorithm>
#include <exception>
#include <vector>

// The channel trace of every command, off unless asked for
// (QT_LOGGING_RULES="tessaly.scenes.alarmservice.debug=true").
Q_LOGGING_CATEGORY(lcAlarmService, "tessaly.scenes.alarmservice", QtWarningMsg)

const QByteArray CAlarmService::kOkReply = QByteArrayLiteral("<OK>\r\n");
const QByteArray CAlarmService::kRelayDownReply = QByteArrayLiteral("<Err ,controller is down status >\r\n");

QByteArray CAlarmService::WarningReply(int sceneId)
{
    return QStringLiteral("<Warning ,Client Software doesnt has Layouts id=[%1] file ,hardware may has it, try other id>\r\n")
        .arg(sceneId)
        .toLatin1();
}

CAlarmService::CAlarmService(const tagAlarmServiceSettings& settings, IAlarmServiceContext& context)
    : m_settings(settings), m_context(context)
{
}

void CAlarmService::AppendCommandLog(std::string_view text) const
{
    if (m_settings.strLogFile.isEmpty())
        return;
    // Date and time come from one reading of the clock, so a line written at midnight cannot pair
    // the old day with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const std::string line = alarmcmd::LogLine(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), text);
    QFile file(platform::NativePath(m_settings.strLogFile));
    if (platform::FileWriteAllowed(file.fileName()) && file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.data(), static_cast<qint64>(line.size()));
}

void CAlarmService::SendNotice(int channel) const
{
    QHostAddress client;
    quint16 port = 0;
    if (!CAlarmNoticeQueue::NoticeTarget(m_settings, &client, &port))
        return;
    // The socket lives for this one datagram: its destructor frees the local port on return, so
    // the next notice can bind it again.
    QUdpSocket socket;
    if (!CAlarmNoticeQueue::BindNoticeSocket(socket, m_settings.nLocalPort))
        return;
    const auto notice = alarmcmd::NoticeDatagram(channel);
    socket.writeDatagram(notice.data(), static_cast<qint64>(notice.size()), client, port);
}

int CAlarmService::ParseAlarmCommand(std::string_view text, int* scene, int* channel, int* group, int* kind)
{
    *scene = *channel = *group = *kind = 0;
    // Logged before parsing, so a text the parser cannot make sense of still leaves its line in
    // the log.
    AppendCommandLog(text);
    const alarmcmd::tagAlarmText parsed = alarmcmd::ParseAlarmText(m_settings.nProtocol, text);
    *kind = parsed.kind;
    if (parsed.kind == alarmcmd::kSceneCallKind) {
        *scene = parsed.scene;
        *group = parsed.group;
        // Where group scenes are kept, the call is decided here and channel stays 0. Elsewhere it
        // falls through, is announced like other commands and returns 0, which Act under protocol
        // 3 answers with the warning.
        if (m_context.IsGroupSceneSupported())
            return parsed.bValidCall && m_context.HasGroupScene(parsed.group, parsed.scene) ? 1 : 0;
    }
    qCDebug(lcAlarmService).noquote() << QStringLiteral("\n武警报警通道 +++[%1]").arg(parsed.channel);
    *channel = parsed.channel;
    if (m_noticeSink)
        m_noticeSink(parsed.channel);
    else
        SendNotice(parsed.channel);
    return 0;
}

QByteArray CAlarmService::Act(const QByteArray& block)
{
    // The view points into block's own bytes, so block must stay unchanged while text is in use.
    const std::string_view text = alarmcmd::CommandText(std::string_view(block.constData(), block.size()));
    int scene = 0, channel = 0, group = 0, kind = 0;
    const int result = ParseAlarmCommand(text, &scene, &channel, &group, &kind);
    const int protocol = m_settings.nProtocol;
    if (kind == alarmcmd::kSceneCallKind && protocol == 3) {
        if (!result)
            return WarningReply(scene);
        // Runs only after the store has confirmed the scene, so a refused call leaves the polling
        // as it was.
        m_context.KillAllScenePolling();
        const SceneCallOutcome outcome = m_context.CallSceneWithOutcome(group, scene);
        // A stop came before the call was sent (the communication settings' OK): the processor
        // was never asked, and the peer is answered as for a call not made.
        if (outcome == SceneCallOutcome::NotSent) {
            WriteLog(GetLogDir(), 0, "报警服务: 场景ID=%d的调用未发出 (服务被停止)", scene - 1);
            return WarningReply(scene);
        }
        NotifySceneOutcome(group, scene, outcome);
        // Newer work or a disconnect came first: what it shows stands.
        if (outcome != SceneCallOutcome::Overtaken)
            m_context.SelectSceneInBar(scene);
        return kOkReply;
    }
    if (protocol == 1 || protocol == 2) {
        m_context.KillAllScenePolling();
        m_context.OpenAlarmLinkedWindows(channel);
        return kOkReply;
    }
    if (protocol == 3) {
        std::vector<char> answer(kAnswerBytes, '\0');
        int length = kAnswerBytes;
        // The relay gets the whole block, including bytes after a first zero that the parsed text
        // leaves out.
        if (!m_context.SendRawDataCallback(block.constData(), static_cast<int>(block.size()), answer.data(), &length))
            return kRelayDownReply;
        // The reported length is held to the buffer before it is used for the copy: 5000 becomes
        // 4096, and -1 becomes 0, an empty reply.
        length = std::clamp(length, 0, kAnswerBytes);
        return QByteArray(answer.data(), length);
    }
    // A protocol other than 1, 2 or 3 does nothing beyond the log and the notice, and sends no
    // reply.
    return {};
}

QByteArray CAlarmService::HandleBlock(const QByteArray& block)
{
    QByteArray reply;
    try {
        reply = Act(block);
    } catch (const std::exception& e) {
        WriteLog(GetLogDir(), 0, "报警服务: 命令处理失败: %s", e.what());
        reply.clear();
    } catch (...) {
        WriteLog(GetLogDir(), 0, "报警服务: 命令处理失败");
        reply.clear();
    }
    // Stands after the handlers, so the wall is repainted after a failed command too, which may
    // have changed part of it.
    m_context.Repaint();
    return reply;
}
