/*
 * Holds four walls' scene lists, the maps from scene id to schemes and tours, and each wall's
 * current scene. The edits work in two steps: a helper finds the list or record for the key, and
 * the change is made only when it was found, so a failed lookup leaves the table untouched. Whole
 * lists come in through Assign, SetTourMap and SetSchemeMap, which must give a scene its map entry
 * before schemes or tours can be added to it. Readers get copies.
 */
#include "app/SchemeListTable.h"

#include "app/Globals.h"

#include <algorithm>

namespace {

bool IsSchemeTableWall(int wall)
{
    return wall >= 0 && wall < CSchemeListTable::kWalls;
}

// The first element of the list with that id; null when none has it.
template <class List>
auto FindSchemeRecord(List& list, int id) -> decltype(&*list.begin())
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.nId == id; });
    return it == list.end() ? nullptr : &*it;
}

// The map's list of the scene on the current wall; null for another wall or an absent scene.
template <class Map>
auto SchemeTableWallList(Map (&maps)[CSchemeListTable::kWalls], int sceneId) -> decltype(&maps[0].begin()->second)
{
    if (!IsSchemeTableWall(g_nPanel))
        return nullptr;
    // Looked up with find, not with the map's operator[], which would create an entry for an
    // unknown scene and make later calls take it as present.
    const auto it = maps[g_nPanel].find(sceneId);
    return it == maps[g_nPanel].end() ? nullptr : &it->second;
}

// The scene's list of the wall's map into *out: 1; 0 for another wall or an absent scene.
template <class Map, class List>
int CopySchemeTableEntry(const Map (&maps)[CSchemeListTable::kWalls], int wall, int sceneId, List* out)
{
    // The range test comes before the wall indexes the array. On either refusal *out keeps what
    // the caller had in it.
    if (!IsSchemeTableWall(wall))
        return 0;
    const auto it = maps[wall].find(sceneId);
    if (it == maps[wall].end())
        return 0;
    *out = it->second;
    return 1;
}

// The id is not copied: both callers found the stored record by the id of the new one, so the two
// are equal already.
void CopySchemeTourFields(tagSchemeTour* to, const tagSchemeTour& from)
{
    to->nLoopSeconds = from.nLoopSeconds;
    to->strName = from.strName;
    to->lstSchemeIds = from.lstSchemeIds;
}

}  // namespace

int CSchemeListTable::GetSchemes(int wall, int sceneId, std::list<tagSchemeItem>* out) const
{
    return CopySchemeTableEntry(m_mapSchemes, wall, sceneId, out);
}

int CSchemeListTable::GetTourList(int wall, int sceneId, std::list<tagSchemeTour>* out) const
{
    return CopySchemeTableEntry(m_mapTours, wall, sceneId, out);
}

int CSchemeListTable::RenameScene(int sceneId, const std::string& name)
{
    if (!IsSchemeTableWall(g_nPanel))
        return 0;
    tagSchemeScene* scene = FindSchemeRecord(m_Scenes[g_nPanel], sceneId);
    if (!scene)
        return 0;
    // The pointer leads into the wall's own list, so the assignment changes the table itself; the
    // scene's id, flag and map entries stay as they were.
    scene->strName = name;
    return 1;
}

int CSchemeListTable::RenameScheme(int sceneId, int schemeId, const std::string& name)
{
    std::list<tagSchemeItem>* schemes = SchemeTableWallList(m_mapSchemes, sceneId);
    // An absent scene and an absent scheme both end as null here and give the same answer, 0.
    tagSchemeItem* scheme = schemes ? FindSchemeRecord(*schemes, schemeId) : nullptr;
    if (!scheme)
        return 0;
    scheme->strName = name;
    return 1;
}

int CSchemeListTable::SetScheme(int sceneId, int schemeId, const std::string& name)
{
    std::list<tagSchemeItem>* schemes = SchemeTableWallList(m_mapSchemes, sceneId);
    if (!schemes)
        return 0;
    // With schemes 1 and 2 stored, id 2 renames the second and id 5 is appended as a third, so an
    // id is not entered twice by this call.
    if (tagSchemeItem* scheme = FindSchemeRecord(*schemes, schemeId))
        scheme->strName = name;
    else
        schemes->push_back(tagSchemeItem{schemeId, name});
    return 1;
}

int CSchemeListTable::RemoveScene(int sceneId)
{
    if (!IsSchemeTableWall(g_nPanel))
        return 0;
    std::list<tagSchemeScene>& scenes = m_Scenes[g_nPanel];
    // Searched by iterator rather than through FindSchemeRecord, because erase needs the position
    // in the list.
    const auto it = std::find_if(scenes.begin(), scenes.end(), [sceneId](const tagSchemeScene& s) { return s.nId == sceneId; });
    if (it == scenes.end())
        return 0;
    scenes.erase(it);
    // The scene list alone decides whether the scene exists. Erasing a key the maps lack does
    // nothing, so a scene without schemes or tours is removed just as well.
    m_mapSchemes[g_nPanel].erase(sceneId);
    m_mapTours[g_nPanel].erase(sceneId);
    return 1;
}

int CSchemeListTable::RemoveScheme(int sceneId, int schemeId)
{
    // The tours are keyed by scene: a scheme's id names no tour entry, so they are left alone.
    std::list<tagSchemeItem>* schemes = SchemeTableWallList(m_mapSchemes, sceneId);
    if (!schemes)
        return 0;
    const auto it = std::find_if(schemes->begin(), schemes->end(),
                                 [schemeId](const tagSchemeItem& s) { return s.nId == schemeId; });
    if (it == schemes->end())
        return 0;
    schemes->erase(it);
    return 1;
}

int CSchemeListTable::SaveTour(int sceneId, const tagSchemeTour& tour)
{
    std::list<tagSchemeTour>* tours = SchemeTableWallList(m_mapTours, sceneId);
    if (!tours)
        return 0;
    // A stored tour keeps its place in the list and takes the new fields; a new one goes to the
    // end.
    if (tagSchemeTour* stored = FindSchemeRecord(*tours, tour.nId))
        CopySchemeTourFields(stored, tour);
    else
        tours->push_back(tour);
    return 1;
}

int CSchemeListTable::UpdateTour(int sceneId, const tagSchemeTour& tour)
{
    std::list<tagSchemeTour>* tours = SchemeTableWallList(m_mapTours, sceneId);
    // Differs from SaveTour in one point: an unknown tour id is refused instead of appended.
    tagSchemeTour* stored = tours ? FindSchemeRecord(*tours, tour.nId) : nullptr;
    if (!stored)
        return 0;
    CopySchemeTourFields(stored, tour);
    return 1;
}

int CSchemeListTable::RemoveTour(int sceneId, int tourId)
{
    std::list<tagSchemeTour>* tours = SchemeTableWallList(m_mapTours, sceneId);
    if (!tours)
        return 0;
    const auto it = std::find_if(tours->begin(), tours->end(), [tourId](const tagSchemeTour& t) { return t.nId == tourId; });
    if (it == tours->end())
        return 0;
    tours->erase(it);
    return 1;
}

// Takes over all four lists first, then reads the flags from the table's own copy. For a wall
// whose scenes 4, 7 and 9 carry the flags 0, 1 and 1, the current scene becomes 7, as the loop
// stops at the first flag.
void CSchemeListTable::Assign(const tagWallSchemeLists& scenes)
{
    m_Scenes = scenes;
    for (int wall = 0; wall < kWalls; ++wall) {
        for (const tagSchemeScene& scene : m_Scenes[wall]) {
            if (scene.bCurrent == 1) {
                m_nCurrentScene[wall] = scene.nId;
                break;
            }
        }
    }
}

int CSchemeListTable::SetTourMap(int wall, const SchemeTourMap& tours)
{
    if (!IsSchemeTableWall(wall))
        return 0;
    m_mapTours[wall] = tours;
    return 1;
}

int CSchemeListTable::SetSchemeMap(int wall, const SchemeItemMap& schemes)
{
    if (!IsSchemeTableWall(wall))
        return 0;
    m_mapSchemes[wall] = schemes;
    return 1;
}

int CSchemeListTable::Clear()
{
    for (int wall = 0; wall < kWalls; ++wall) {
        m_Scenes[wall].clear();
        m_mapTours[wall].clear();
        m_mapSchemes[wall].clear();
        // Set apart from the lists because Assign would not reset it: a wall without a flagged
        // scene keeps its old number there.
        m_nCurrentScene[wall] = -1;
    }
    return 1;
}

CSchemeListTable* GetSchemeListTable()
{
    // Built at the first call and shared by all later ones; callers get a pointer they must not
    // delete.
    static CSchemeListTable table;
    return &table;
}
