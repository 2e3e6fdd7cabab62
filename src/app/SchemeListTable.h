#pragma once
// The camera schemes of the platform's scenes: per wall, the schemes of each scene.

#include <map>
#include <vector>

class CSchemeListTable {
public:
    // [wall 0..3]: scene id -> scheme ids of that scene, in order.
    std::map<int, std::vector<int>> m_mapSceneSchemes[4];
    // [wall 0..3]: the scene last called on the wall (0 none).
    int m_nCurrentScene[4] = {};
};

// The one process-wide table.
CSchemeListTable* GetSchemeListTable();
