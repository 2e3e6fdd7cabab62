#include "cameras/CameraListImport.h"

#include "app/RunOnThread.h"
#include "link/NetCommucate.h"
#include "platform/CodePage.h"

#include <array>

namespace {

// One request, then one read of the reply; false when the server is gone (the send failed or it
// closed the connection). *reply is empty after a read that timed out.
bool Exchange(CNetCommucate& channel, const std::string& request, std::string* reply)
{
    reply->clear();
    if (channel.SendData(request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size()))
        return false;
    std::array<char, camera_list::kReplyBytes> buffer {};
    const int read = channel.ReadData(buffer.data(), static_cast<int>(buffer.size()) - 1, 0);
    if (read == 0)
        return false;
    if (read > 0)
        reply->assign(buffer.data(), static_cast<size_t>(read));
    return true;
}

}  // namespace

bool ImportForwardedCameras(CNetCommucate& channel, const QString& ip, int port, ForwardedCameraMap* cameras,
                            int replyMs, const std::atomic<bool>* stop)
{
    auto stopped = [stop] { return stop && stop->load(); };
    channel.SetMode(CNetCommucate::ModeTcp);
    channel.SetTimeouts(kForwardingReplyMs, replyMs, kForwardingReplyMs);
    if (stopped() || !channel.Connect(platform::ToAnsi(ip).c_str(), port))
        return false;
    std::string reply;
    int count = 0;
    const bool bAlive = Exchange(channel, camera_list::CountRequest(), &reply);
    if (!bAlive || !camera_list::ParseCountReply(reply, &count))
        count = 0;
    cameras->clear();
    for (int item = 1; item <= count && !stopped(); ++item) {
        if (!Exchange(channel, camera_list::ItemRequest(item), &reply))
            break;
        tagForwardedCamera camera;
        if (camera_list::ParseItemReply(reply, &camera))
            (*cameras)[item] = std::move(camera);
    }
    channel.Close();
    return true;
}

CForwardedCameraImport::CForwardedCameraImport(QObject* parent) : QObject(parent)
{
}

CForwardedCameraImport::~CForwardedCameraImport()
{
    Stop();
}

void CForwardedCameraImport::Join()
{
    EndThreadWhileWaiting(&m_worker, kForwardingReplyMs, nullptr);
}

bool CForwardedCameraImport::Start(const QString& ip, int port, int replyMs)
{
    if (m_bRunning)
        return false;
    Join();
    m_bStop = false;
    m_bRunning = true;
    m_worker = CWorkerThread::Start("camera list import", [this, ip, port, replyMs](std::stop_token) {
        CNetCommucate channel;
        ForwardedCameraMap cameras;
        const bool connected = ImportForwardedCameras(channel, ip, port, &cameras, replyMs, &m_bStop);
        if (m_bStop)
            return;
        // Stop joins this thread before the object goes, so the queued call finds it alive or
        // is dropped with it.
        PostToThreadOf(
            this,
            [this, connected, cameras = std::move(cameras)] {
                m_bRunning = false;
                emit finished(connected, cameras);
            });
    });
    return true;
}

void CForwardedCameraImport::Stop()
{
    // The worker looks at the flag between its exchanges, so this waits one reply at most.
    m_bStop = true;
    Join();
    m_bRunning = false;
}
