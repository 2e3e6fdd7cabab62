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

    // The scene values of the connected processor, from its version and date words: the
    // firmware flag (processors that keep eight scene banks), the number of scene ids the
    // processor holds (ids above it are held by this client only) and whether it keeps scenes per
    // screen group. Until a processor reports them: 40 ids, no flag, group scenes on.
    void SetDeviceVersion(unsigned version, unsigned date);
    int GetDeviceSceneCount() const { return m_nDeviceSceneCount; }
    int GetFirmwareFlag() const { return m_bFirmwareFlag; }
    // The scenes of one bank: the device count, divided by 8 for a processor with eight banks.
    int GetBaseSceneCount() const { return m_bFirmwareFlag ? m_nDeviceSceneCount / 8 : m_nDeviceSceneCount; }
    int IsGroupSceneSupported() const { return m_bGroupScenes; }
    // The number of windows the processor holds on all its walls together: 100, or 160 for a
    // processor whose version says it holds more; 100 until a processor reports its version.
    int GetMaxWindowCount() const { return m_nMaxWindowCount; }

    // The mode value the processor gave with the group's output resolution; the scene files of
    // the group carry it. A group outside 0..3 is ignored (and reads 0).
    void SetWallOutputParam(int group, int value);
    int GetWallOutputParam(int group) const;

private:
    CSceneStore() = default;

    mutable std::mutex m_lock;  // the scene polling worker reads the records
    tagScenePoll m_polls[4];
    int m_nDeviceSceneCount = 40;
    int m_bFirmwareFlag = 0;
    int m_bGroupScenes = 1;
    int m_nMaxWindowCount = 100;
    int m_nWallOutputParam[4] = {};

    // User-interface thread only.
    std::map<int, tagSceneRecord> m_mapScenes;
    QString m_strFolder;
    int m_nCurrentScene[4] = {-1, -1, -1, -1};
};
