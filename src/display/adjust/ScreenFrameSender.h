#pragma once
// Sends the frames of the screen commands to a screen group's display wall, and the calls of the
// wall view's screen commands, on a worker thread of its own, command after command in the order
// they were posted, so that the pauses between the frames and a link that does not answer never
// hold the window.
//
// The frames go out with SCREENWALL_SendRawData, which takes the group's configured link or the
// processor's serial loop-out. Tests give a transport and a sleeper of their own.

#include "app/Threads.h"
#include "display/adjust/ScreenFrames.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class CScreenFrameSender {
public:
    // Delivers one frame to wall 1..4 under the protocol; nonzero when it went out.
    using Transport = std::function<int(int wall, int protocol, const std::uint8_t* data, int count)>;
    // Waits ms, or less when the sender is stopping.
    using Sleeper = std::function<void(std::stop_token stop, unsigned ms)>;

    static constexpr unsigned kPauseMs = 50;  // after each frame of a per-screen protocol

    // SCREENWALL_SendRawData of the device plug-in library, the transport a sender starts with.
    static Transport PluginTransport();

    CScreenFrameSender();
    // Frames not yet started are dropped; the one going out is let finish.
    ~CScreenFrameSender();
    CScreenFrameSender(const CScreenFrameSender&) = delete;
    CScreenFrameSender& operator=(const CScreenFrameSender&) = delete;

    void SetTransport(Transport transport);
    void SetSleeper(Sleeper sleeper);

    // Queues the frames of one command; with pauses, each frame is followed by a 50 ms pause.
    void Post(int wall, int protocol, std::vector<display::ScreenFrame> frames, bool pauses);
    // Queues one call to the screens in the same order as the frames (a call of the plug-in or
    // of the platform). When it gives 0 the failure text goes to the daily log, and the jobs
    // after it still go out.
    void PostCall(std::function<int()> call, std::string failure);
    // Waits until every posted frame went out; false when ms passed first.
    bool WaitIdle(unsigned ms);

private:
    struct Job {
        int nWall = 0;
        int nProtocol = 0;
        std::vector<display::ScreenFrame> frames;
        bool bPauses = false;
        std::function<int()> call;  // set: a call instead of frames
        std::string strFailure;
    };
    void Enqueue(Job job);
    void Run(std::stop_token stop);

    std::mutex m_lock;
    std::condition_variable_any m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_bBusy = false;
    Transport m_transport;
    Sleeper m_sleeper;
    ThreadHandle m_thread;
};
