#pragma once
// The scenes of the current controller and the scene polling settings of its four screen groups.

#include <QString>

#include <map>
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

// One stored scene of the current controller.
struct tagSceneRecord {
    int ControlType = 0;  // processor type when it was saved
    int Hotkey = 0;       // 0: none
};

class CSceneStore {
public:
    static constexpr int kMaxSceneId = 320;

    static CSceneStore* GetInstance();

    // The folder of the scene files, ending in a separator: the current controller's folder
    // followed by "Layouts\".
    void SetFolder(const QString& folder);
    QString GetFolder() const;
    // Forgets every scene, then reads "<id>.Layouts.scd" of the folder for ids 1..320 (ids
    // without a file are skipped) and the groups' current scenes from current.txt. Returns 1.
    int LoadAll();
    // The group's current scene into *sceneId (-1 when none); nonzero when it is above 0.
    int GetCurrentScene(int group, int* sceneId) const;

    // Copies the group's record into *out (a group outside 0..3 leaves it alone) and returns out.
    tagScenePoll* GetPollSettings(tagScenePoll* out, int group) const;
    // Stores the group's record: the interval is at least 5 s, and polling is on only when the
    // list holds two scenes or more.
    void SetPollSettings(int group, const tagScenePoll* in);

private:
    CSceneStore() = default;

    mutable std::mutex m_lock;  // the scene polling worker reads the records
    tagScenePoll m_polls[4];

    // User-interface thread only.
    std::map<int, tagSceneRecord> m_mapScenes;
    QString m_strFolder;
    int m_nCurrentScene[4] = {-1, -1, -1, -1};
};
