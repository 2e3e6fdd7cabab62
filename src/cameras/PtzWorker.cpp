/*
 * Sends queued PTZ requests to the enabled camera platform from a thread of its own. Run takes a
 * request, copies the platform switches and passes both to Dispatch, which picks the route.
 * SetPlatforms replaces those switches under the lock that Run copies them with, so a change
 * applies from the next copy on.
 */
#include "cameras/PtzWorker.h"

#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"
#include "devices/clientsdk/ClientSDK.h"

#include <chrono>

namespace {

// How long a request under way may take to end before the wait for it is logged.
constexpr unsigned kPtzStopWaitMs = 2000;

}  // namespace

tagPtzPlatforms CurrentPtzPlatforms()
{
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    tagPtzPlatforms platforms;
    platforms.nUpperPlatform = login.nEnable;
    platforms.nClientSdkHandle = g_nClientSdkHandle;
    platforms.nThirdPartyEnable = login.n3PartyPlatformEnable;
    platforms.nThirdPartyKind = login.n3PartyPlatformKind;
    return platforms;
}

int ThirdPartyPtz(int kind, int group, int camera, int command, int speed, int stop)
{
    if (kind == 2)
        CMingSoftPlatform::GetInstance()->Ptz(group, camera, command, speed, stop);
    else if (kind == 3)
        CWindowRegistry::GetInstance()->PreparePtz(camera, command, speed, stop);
    return 0;
}

void CPtzWorker::SetPlatforms(const tagPtzPlatforms& platforms)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_platforms = platforms;
}

void CPtzWorker::Start()
{
    // A second Start while the thread handle is held does nothing, so two workers never drain the
    // queue together.
    if (!m_thread)
        m_thread = CWorkerThread::Start("ptz", [this](std::stop_token stop) { Run(stop); });
}

void CPtzWorker::Stop()
{
    // The stop wakes the wait below.
    EndThreadWhileWaiting(&m_thread, kPtzStopWaitMs, nullptr);
}

void CPtzWorker::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        tagPtzCommand cmd;
        if (!m_queue.PopLastForPad(&cmd)) {
            std::unique_lock<std::mutex> lock(m_lock);
            // The predicate is constantly false, so only the time-out or a stop ends this wait. A
            // newly queued request does not wake it and may wait up to kIdleMs.
            m_wake.wait_for(lock, stop, std::chrono::milliseconds(kIdleMs), [] { return false; });
            continue;
        }
        tagPtzPlatforms platforms;
        {
            // Copied so that the lock is free during the device call; otherwise SetPlatforms would
            // block its caller until that call ended.
            std::lock_guard<std::mutex> guard(m_lock);
            platforms = m_platforms;
        }
        Dispatch(cmd, platforms);
    }
}

void CPtzWorker::Dispatch(const tagPtzCommand& cmd, const tagPtzPlatforms& platforms)
{
    // The upper platform wins when both switches are on.
    if (platforms.nUpperPlatform) {
        // The number the camera tree gave the camera names it; the tree gives its resource id.
        const CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
        std::string name;
        tagCameraNodeInfo camera;
        // If either lookup fails, the request is dropped without trying another platform.
        if (index->GetNameById(cmd.nCamera, &name) && index->FindLeafByName(name, &camera))
            ClientSDK::client_ptz(platforms.nClientSdkHandle, camera.strNodeName, cmd.nCommand, cmd.nSpeed, cmd.nStop);
    } else if (platforms.nThirdPartyEnable) {
        ThirdPartyPtz(platforms.nThirdPartyKind, cmd.nGroup, cmd.nCamera, cmd.nCommand, cmd.nSpeed, cmd.nStop);
    } else {
        CLocalPlatform::GetInstance()->PtzByDevNet(cmd.nGroup, cmd.nCamera, cmd.nCommand, cmd.nSpeed, cmd.nStop);
    }
}
