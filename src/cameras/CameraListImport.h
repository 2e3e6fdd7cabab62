#pragma once
// The import of the forwarding server's camera list (cameras/CameraListReply.h): one TCP
// connection, the count, then each camera in turn, one request and one read each. A server that
// announces many cameras and then falls silent keeps an import waiting one time-out per camera,
// so the dialog imports on a worker thread of its own (CForwardedCameraImport).

#include "app/Threads.h"
#include "cameras/CameraListReply.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <map>

class CNetCommucate;

// The channel's default wait for each reply.
constexpr int kForwardingReplyMs = 3000;

using ForwardedCameraMap = std::map<int, tagForwardedCamera>;

// Connects over channel to the server at ip (sent in the ANSI code page) and port. When it
// answers, *cameras is emptied and gets each camera whose reply could be read, under its request
// number 1..count; a reply that does not match, or a read that times out, leaves that number
// out. A server that closes the connection, or *stop turning true, ends the import there. False,
// with *cameras untouched, when no connection could be made.
bool ImportForwardedCameras(CNetCommucate& channel, const QString& ip, int port, ForwardedCameraMap* cameras,
                            int replyMs = kForwardingReplyMs, const std::atomic<bool>* stop = nullptr);

// One import at a time on a worker thread; its result comes back as a queued signal to the
// object's thread. Stopping (or destroying the object) ends the import after the exchange under
// way (one connect or reply time-out at most) and joins the worker, the window painting
// meanwhile; its result is dropped.
class CForwardedCameraImport : public QObject {
    Q_OBJECT
public:
    explicit CForwardedCameraImport(QObject* parent = nullptr);
    ~CForwardedCameraImport() override;

    // False, with nothing started, while an import runs.
    bool Start(const QString& ip, int port, int replyMs);
    void Stop();
    bool IsRunning() const { return m_bRunning; }

signals:
    // connected: the server was reached (cameras then holds what it gave).
    void finished(bool connected, const ForwardedCameraMap& cameras);

private:
    void Join();

    ThreadHandle m_worker;
    std::atomic<bool> m_bStop {false};
    bool m_bRunning = false;  // user-interface thread's view: set by Start, cleared on finished
};
