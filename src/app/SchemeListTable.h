#pragma once
// The upper platform's camera schemes as the client knows them: per wall (screen group 0..3) the
// platform's scenes, and per scene its schemes and its scheme tours (timed cycles through some of
// the scene's schemes). One table for the process, reached through GetSchemeListTable; it keeps
// nothing on disk. No platform call delivers these lists, so the table holds what its operations
// and the tour dialog put into it. User-interface thread only.
//
// Operations that name no wall act on the current wall g_nPanel at the time of the call. Every
// operation but Assign answers 1 when done and 0 when the key it looks for is absent or the wall
// lies outside 0..3; the table is then left as it was. Names are narrow texts in the ANSI code
// page, as the network SDK hands them over.

#include <list>
#include <map>
#include <string>

struct tagSchemeScene {
    int nId = 0;       // the scene's id on the platform
    int bCurrent = 0;  // 1: the platform reports this scene in force on the wall
    std::string strName;
};

struct tagSchemeItem {
    int nId = 0;  // the scheme's id within its scene
    std::string strName;
};

struct tagSchemeTour {
    int nId = 0;  // the tour's id, given by the platform
    std::string strName;
    int nLoopSeconds = 0;         // time on each scheme
    std::list<int> lstSchemeIds;  // schemes of the scene in tour order
};

// The scene lists of the four walls, by wall index.
struct tagWallSchemeLists {
    std::list<tagSchemeScene> lists[4];

    std::list<tagSchemeScene>& operator[](int wall) { return lists[wall]; }
    const std::list<tagSchemeScene>& operator[](int wall) const { return lists[wall]; }
};

using SchemeTourMap = std::map<int, std::list<tagSchemeTour>>;  // scene id -> its tours
using SchemeItemMap = std::map<int, std::list<tagSchemeItem>>;  // scene id -> its schemes

class CSchemeListTable {
public:
    static constexpr int kWalls = 4;

    // The schemes (tours) stored for the scene of the wall, replacing *out's content.
    int GetSchemes(int wall, int sceneId, std::list<tagSchemeItem>* out) const;
    int GetTourList(int wall, int sceneId, std::list<tagSchemeTour>* out) const;

    // Current wall: the scene's name; the scheme's name within the scene.
    int RenameScene(int sceneId, const std::string& name);
    int RenameScheme(int sceneId, int schemeId, const std::string& name);
    // Current wall: renames the scheme, or appends it to the scene's schemes; 0 (nothing added)
    // when the scene has no entry in the scheme map.
    int SetScheme(int sceneId, int schemeId, const std::string& name);
    // Current wall: the scene leaves the scene list and both maps.
    int RemoveScene(int sceneId);
    // Current wall: the scheme leaves the scene's schemes. The tours stay as they are.
    int RemoveScheme(int sceneId, int schemeId);
    // Current wall: overwrites the tour of that id (name, loop time, schemes) or appends it; 0
    // (nothing added) when the scene has no entry in the tour map.
    int SaveTour(int sceneId, const tagSchemeTour& tour);
    // Current wall: overwrites an existing tour only.
    int UpdateTour(int sceneId, const tagSchemeTour& tour);
    int RemoveTour(int sceneId, int tourId);

    // Copies of the four scene lists; each wall's current scene becomes its first scene flagged
    // current (a wall without one keeps its value). The maps are not touched.
    void Assign(const tagWallSchemeLists& scenes);
    // The wall's tour map (scheme map) replaced by a copy.
    int SetTourMap(int wall, const SchemeTourMap& tours);
    int SetSchemeMap(int wall, const SchemeItemMap& schemes);
    // Every wall emptied, no current scene.
    int Clear();

    tagWallSchemeLists m_Scenes;
    SchemeTourMap m_mapTours[kWalls];
    SchemeItemMap m_mapSchemes[kWalls];
    // The scene last put in force on each wall (the scene call writes it); -1: none.
    int m_nCurrentScene[kWalls] = {-1, -1, -1, -1};
};

// The one process-wide table.
CSchemeListTable* GetSchemeListTable();
