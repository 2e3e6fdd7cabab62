/*
 * Flattens a MingSoft resource tree into one list of camera groups by walking it depth first,
 * leaving out the root and any cameras held directly by it.
 */
#include "cameras/OutsideCameraGroups.h"

#include "devices/mingsoft/MingSoftRes.h"

namespace {

void AddMingSoftGroups(const tagMingSoftResGroup& parent, std::list<tagOutsideCameraGroup>& out)
{
    for (const tagMingSoftResGroup& child : parent.vecChildren) {
        tagOutsideCameraGroup group;
        group.strName = child.strName;
        group.nId = child.nGroupId;
        for (const tagPlatformCamera& camera : child.vecCameras)
            group.listCameras.push_back({camera.nId, camera.strText3, {}});
        // Added before the recursion so that a parent precedes its sub-groups; moving group leaves
        // child intact for the next call.
        out.push_back(std::move(group));
        AddMingSoftGroups(child, out);
    }
}

}  // namespace

std::list<tagOutsideCameraGroup> MingSoftCameraGroups(const tagMingSoftResGroup& root)
{
    std::list<tagOutsideCameraGroup> out;
    AddMingSoftGroups(root, out);
    return out;
}
