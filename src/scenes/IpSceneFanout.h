#pragma once
// Saving and calling a scene on the IP decoder cards: each card keeps the stream lines of its
// pictures per scene index and is told "<save,U,N>" or "<call,U,N>" over its own channel
// (docs/decoder-card-protocol.md). Every card gets a thread of its own, all at once, so that a scene
// call waits for all of them together, and never longer than kWaitMs.
//
// A job owns its record and its channel and touches nothing else: one that is still waiting for a
// silent card when the caller has stopped waiting ends on its own within its time-outs, and the
// program's end asks the rest to stop and waits for them (JoinJobs).

#include "app/DeviceRecords.h"
#include "cameras/LocalPlatform.h"

#include <map>
#include <string>
#include <stop_token>
#include <vector>

// One card's part of a scene save or call.
struct tagIpSceneJob {
    char szCardIp[32] = {};  // dotted text, terminated
    int nSceneIndex = 0;     // scene id - 1
    int nSave = 0;           // 1 save, 0 call
    int nCard = 0;           // the card's slot: its unit follows from it
    int nSourceType = 14;
};

// The job's command text, "<save,0,5>" and the like; sent with its terminating NUL.
std::string IpSceneCommand(const tagIpSceneJob& job);

// Sends the job's command to its card (time-outs 2000 ms), reads one reply of at most 1024 bytes
// and ignores it. Frees the job in every path, the card unreachable included. A stop request
// ends it before its next step.
void SceneToIpDeviceThreadProc(tagIpSceneJob* pJob, std::stop_token stop = {});

class CIpSceneFanout {
public:
    static constexpr int kWaitMs = 1500;
    static constexpr int kDecoderCardType = 14;

    // A job for every input of type 14 whose slot has an entry in the card table.
    static std::vector<tagIpSceneJob> MakeJobs(const std::vector<tagSourceRecord>& inputs,
                                               const std::map<int, tagIpDecoderCard>& cards, int sceneIndex,
                                               int save);
    // Starts every job on a thread of its own and waits at most kWaitMs for all of them. Returns
    // how many had ended by then.
    static int Run(std::vector<tagIpSceneJob> jobs);
    // Jobs whose threads have not ended yet.
    static int RunningJobs();
    // The program's end: asks every job still running to stop and waits for it.
    static void JoinJobs();
};
