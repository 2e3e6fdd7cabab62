/*
 * Turns the groups of a device tree into a flat number-to-name map held by one program-wide
 * instance. Build recurses depth first, with the counter shared across the whole recursion.
 */
#include "cameras/CameraTreeIndex.h"

CCameraTreeIndex* CCameraTreeIndex::GetInstance()
{
    static CCameraTreeIndex index;
    return &index;
}

void CCameraTreeIndex::Build(const tagClientDevList& node)
{
    for (const tagClientDevList& child : node.children)
        Build(child);
    for (const tagCameraNodeInfo& camera : node.cameras) {
        const std::string& id = camera.strNodeName;
        // Id "12@3" gives the name "12"; without an at-sign, find returns npos and the whole id is
        // kept.
        m_mapNumberName.emplace(m_nLeafCounter++, id.substr(0, id.find('@')));
    }
}

void CCameraTreeIndex::Clear()
{
    m_DevList.children.clear();
    m_DevList.cameras.clear();
    m_DevList.devices.clear();
    m_DevList.strId.clear();
    m_DevList.strName.clear();
    m_mapNumberName.clear();
}

int CCameraTreeIndex::GetNameById(int number, std::string* name) const
{
    const auto it = m_mapNumberName.find(number);
    if (it == m_mapNumberName.end())
        return 0;
    *name = it->second;
    return 1;
}
