#pragma once
// The scenes of the current controller and the scene polling settings of its four screen groups.

#include <QByteArray>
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

// The header of one screen group of a scene.
struct tagSceneGroup {
    int no = 0;  // the scene id
    QString name;
    int rowcount = 1;
    int columncount = 1;
    int VGapPixsel = 0;  // negative: the screens overlap
    int HGapPixsel = 0;
    int VResolute = 768;  // output height of one screen
    int HResolute = 1024;
    int valid = 0;  // 1: the scene holds this group
    int Refresh = 0;     // written to the file only
    int OutputType = 0;  // written to the file only
};

// One window of a scene, in the order of its file keys.
struct tagSceneWindow {
    int nPos = 0;  // window number on the panel
    int signalsource = 0;
    int sub_signal = 0;
    int mediatype = 0;  // 14: an IP decoder card window
    int RealDataLeft = 0, RealDataRight = 0, RealDataTop = 0, RealDataBottom = 0;  // wall pixels
    int src_hstart = 0, src_hsize = 0, src_vstart = 0, src_vsize = 0;            // cut of the source
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // second rectangle: left, right, top, bottom
    int LockStatus = 0;
    int Platform_CameraName[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // camera ids, -1 none
    int ResolutionH = 0, ResolutionV = 0;  // of the window's mix output
    int MixOutputChannelID = 0;
    int MixInputChannelID = 0;
    int GroupID = 0;
    int CameraID = 0;
};
static_assert(sizeof(tagSceneWindow) == 32 * sizeof(int));

// One stored scene of the current controller.
struct tagSceneRecord {
    int ControlType = 0;  // processor type when it was saved
    tagSceneGroup groups[4];
    std::vector<tagSceneWindow> windows[4];
    int Hotkey = 0;  // 0: none
};

class CSceneStore {
public:
    static constexpr int kMaxSceneId = 320;
    // The name of a group is read as into a buffer of this many characters.
    static constexpr int kNameChars = 128;
    // The stored wall timing is read as into a buffer of this many characters.
    static constexpr int kRawResolutionChars = 1024;
    // Windows of one group read from a file at most: no wall holds more, and a damaged count
    // must not make the loader build millions of windows.
    static constexpr int kMaxWindows = 1024;
    // GetGroupSceneRange: first when the group holds no scene, and the largest id last may be.
    static constexpr int kRangeNoFirst = 256;
    static constexpr int kRangeLastCap = 128;

    static CSceneStore* GetInstance();

    // The folder of the scene files, ending in a separator: the current controller's folder
    // followed by "Layouts\".
    void SetFolder(const QString& folder);
    void SetLayoutsFolder(const QString& folder) { SetFolder(folder); }
    QString GetFolder() const;
    // Forgets every scene, then reads "<id>.Layouts.scd" of the folder for ids 1..320 (ids
    // without a file are skipped) and the groups' current scenes from current.txt. Returns 1.
    int LoadAll();
    // The scene file of an id: the folder followed by "<id>.Layouts.scd".
    QString ScenePath(int sceneId) const;

    // Scene ids are 1..320 and groups 0..3: the operations below refuse (0) anything else and
    // touch no file.
    //
    // Adds or overwrites one group of the scene header.no, in memory and in its file; the other
    // groups' keys stay. One atomic rewrite of the file. 1, or 0 when refused or not written (the
    // program then holds what it held, and the operator is told the save was put back).
    int SaveSceneGroup(int controlType, int group, const tagSceneGroup& header, const std::vector<tagSceneWindow>& windows);
    // When the scene inOut->no exists in the group: its header over *inOut, its windows into *out, 1.
    int GetSceneGroup(int group, tagSceneGroup* inOut, std::vector<tagSceneWindow>* out) const;
    int IsGroupValid(int sceneId, int group) const;
    // 1 when the scene exists in the group; the first argument is not used.
    int HasGroupScene(int ignored, int group, int sceneId) const;
    // Appends the headers of the scenes that exist in the group, ascending ids; nonzero when out
    // is not empty.
    int GetGroupHeaders(int group, std::vector<tagSceneGroup>& out) const;
    // The scene no longer holds the group ("valid_<g>" 0); the file and the other groups stay.
    void RemoveGroup(int sceneId, int group);
    // Names the scene's group in memory and in its file. false when refused, or when the file
    // could not be written: then the old name stays, and the operator is told it was put back.
    bool RenameScene(int sceneId, int group, const QString& name);
    // Writes every scene's four names and its hot key into its file.
    void SetNameAndHotkey();
    // Sets a scene's hot key in memory (SetNameAndHotkey writes it). 0 for a scene not in the map.
    int SetSceneHotkey(int sceneId, int hotkey);
    // Sets the name of a scene's group in memory (SetNameAndHotkey writes it), whether or not the
    // scene holds the group. 0 for a scene not in the map or a group outside 0..3.
    int SetSceneName(int sceneId, int group, const QString& name);
    // A copy of every scene in the map, by id.
    std::map<int, tagSceneRecord> GetScenes() const { return m_mapScenes; }
    // The smallest id that does not exist in the group; 1 for an empty group, 0 when all are used.
    int FindFreeId(int group) const;
    // Deletes every *.scd file of the folder and current.txt, and forgets every scene.
    void DeleteAllFiles();

    // The processor's wall timing of the group, kept in the scene file as "RawResolution<g>" =
    // "<sset,g,v1,...,v12>". 1, or 0 when the processor does not answer (nothing written).
    int SaveBackground(long lHandle, int processorType, int group, int sceneId);
    // Sends the stored wall timing back to the processor: the library's result, or 0 when the
    // file holds no well-formed "<sset,...>" text (then nothing is sent).
    int ReplayBackground(long lHandle, int group, int sceneId) const;
    // "<sset," then thirteen integers and ">", with nothing before or after: the text the
    // processor is sent, formatted anew from the numbers; empty for any other text.
    static QByteArray ParseSsetText(const QString& text);

    // The group's current scene, kept in current.txt. Returns 1.
    int SetCurrentScene(int group, int sceneId);
    // The group's current scene into *sceneId (-1 when none); nonzero when it is above 0.
    int GetCurrentScene(int group, int* sceneId) const;
    // Steps from the group's current scene to the neighbouring scene of the map (next or
    // previous), wrapping at the ends of the group's range. 1 with *sceneId set when it moved.
    int GetAdjacentScene(int group, int* sceneId, int bNext) const;
    // first: the smallest id that exists in the group (256 when none); last: the largest id in the
    // map not above 128, whatever its groups (1 when none). 0 when the map is empty.
    int GetGroupSceneRange(int group, int* first, int* last) const;

    // Copies the group's record into *out (a group outside 0..3 leaves it alone) and returns out.
    tagScenePoll* GetPollSettings(tagScenePoll* out, int group) const;
    // Stores the group's record: the interval is at least 5 s, and polling is on only when the
    // list holds two scenes or more.
    void SetPollSettings(int group, const tagScenePoll* in);
    void StopPolling(int group);
    // What a polling step moved on: the flags of the group's list and its last scene (the list
    // must be the group's own; the enabled flag and the interval stay).
    void SetPollState(int group, const tagScenePoll& state);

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

    // The one the program uses is GetInstance's; tests make their own.
    CSceneStore() = default;

private:
    bool Exists(int sceneId, int group) const;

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
