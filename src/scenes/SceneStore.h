#pragma once
// The scenes of the current controller and the scene polling settings of its four screen groups.

#include <mutex>
#include <vector>

struct tagScenePollItem {
    int flag = 0;     // 1: the entry called next
    int sceneId = 0;
};

// The polling settings of one screen group.
struct tagScenePoll {
    std::vector<tagScenePollItem> vecItems;  // in calling order
    int enabled = 0;
    int nLastSceneId = 0;  // scene id last called by polling
    int nSpare = 0;
    int interval = 0;      // seconds
};

class CSceneStore {
public:
    static CSceneStore* GetInstance();

    // Copies the group's record into *out (a group outside 0..3 leaves it alone) and returns out.
    tagScenePoll* GetPollSettings(tagScenePoll* out, int group) const;
    // Stores the group's record: the interval is at least 5 s, and polling is on only when the
    // list holds two scenes or more.
    void SetPollSettings(int group, const tagScenePoll* in);

private:
    CSceneStore() = default;

    mutable std::mutex m_lock;  // the scene polling worker reads the records
    tagScenePoll m_polls[4];
};
