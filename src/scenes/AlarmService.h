#pragma once
// What the alarm and remote-control service does with one received command, apart from the
// sockets it comes over (AlarmServer.h): the command log, the UDP notice to the alarm client, and
// by link protocol the scene call, the alarm-linked windows or the raw relay to the controller,
// with the reply to send back. The wall, the scenes bar and the processor are reached through
// IAlarmServiceContext only, so a test drives all of it without a frame.

#include "app/OperatorNotice.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

// The service's settings, as the frame reads them from setting.ini.
struct tagAlarmServiceSettings {
    int nPort = 1;                // CtlSet LocalUDPort: the TCP port (the key's name notwithstanding)
    int nProtocol = 1;            // CtlSet AlarmLinkProtocal: 1, 2 or 3
    QString strBindAddress;       // CtlSet AlarmBindAddress: empty for every address
    QString strAllowedPeers;      // CtlSet AlarmAllowedPeers: IPv4 addresses, comma-separated; empty: any
    QString strClientIP;          // UDPAlarmApp AlarmClientIP: where the notices go
    int nRemotePort = 12000;      // UDPAlarmApp AlarmRemotePort
    int nLocalPort = 13000;       // UDPAlarmApp AlarmLocalPort: the notices' own port
    QString strLogFile;           // alarmlog.txt in the controller's folder
    int nLanguage = 0;            // the user-interface language of the texts shown
};

// The service's way to the program. Called on the service's thread; each implementation hands
// what belongs to the user-interface thread over to it.
class IAlarmServiceContext {
public:
    virtual ~IAlarmServiceContext() = default;
    // The scene store: whether the processor keeps scenes per screen group, and whether the
    // scene holds the group.
    virtual int IsGroupSceneSupported() = 0;
    virtual int HasGroupScene(int group, int sceneId) = 0;
    // Every group's scene polling stopped.
    virtual void KillAllScenePolling() = 0;
    // The scene called on the wall's group; 0 when it failed.
    virtual int CallSceneOnDevice(int group, int sceneId) = 0;
    // The same call, saying what it came to; any nonzero result counts as called unless the
    // context tells more.
    virtual SceneCallOutcome CallSceneWithOutcome(int group, int sceneId)
    {
        return CallSceneOnDevice(group, sceneId) ? SceneCallOutcome::Called : SceneCallOutcome::NotCalled;
    }
    // The scene selected in the scenes bar.
    virtual void SelectSceneInBar(int sceneId) = 0;
    // The windows linked to the alarm channel opened on the wall.
    virtual int OpenAlarmLinkedWindows(int channel) = 0;
    // The bytes to the controller and its answer (HT_SendRawDataCallback): *pnAnswerLength is
    // the buffer's size on the way in, the answer's length on the way out. The library's result.
    virtual int SendRawDataCallback(const char* pData, int nLength, char* pAnswer, int* pnAnswerLength) = 0;
    // The wall view repainted (queued: the service does not wait for it).
    virtual void Repaint() = 0;
};

class CAlarmService {
public:
    // The relay's answer buffer.
    static constexpr int kAnswerBytes = 4096;
    static const QByteArray kOkReply;        // "<OK>\r\n"
    static const QByteArray kRelayDownReply; // sent when the controller did not take the bytes
    // The warning of a scene call the client does not hold, with the scene id.
    static QByteArray WarningReply(int sceneId);

    CAlarmService(const tagAlarmServiceSettings& settings, IAlarmServiceContext& context);

    // Where the notices go instead of straight to the alarm client (the server's queue, which
    // paces them by the client's answers). Unset: each is sent at once, nothing awaited.
    using NoticeSink = std::function<void(int channel)>;
    void SetNoticeSink(NoticeSink sink) { m_noticeSink = std::move(sink); }

    // The command's text logged, read by the link protocol and announced: sets the four outs
    // (0 beforehand). A protocol-3 scene call on a processor that keeps group scenes returns at
    // once whether the store holds it (not announced); any other command is announced with its
    // channel and returns 0.
    int ParseAlarmCommand(std::string_view text, int* scene, int* channel, int* group, int* kind);

    // One command (shorter than kReceiveBytes; the server refuses a longer one): its text up to
    // the first zero byte parsed, then the action of its protocol. The reply to send, empty for
    // none. Never throws.
    QByteArray HandleBlock(const QByteArray& block);

    // One line appended to the command log (already escaped and stamped); errors are ignored.
    void AppendCommandLog(std::string_view text) const;
    // The 260-byte notice of the channel to the alarm client, sent without waiting for its answer.
    void SendNotice(int channel) const;

private:
    QByteArray Act(const QByteArray& block);

    tagAlarmServiceSettings m_settings;
    IAlarmServiceContext& m_context;
    NoticeSink m_noticeSink;
};
