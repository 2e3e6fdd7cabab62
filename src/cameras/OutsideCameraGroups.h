#pragma once
// The main frame's list of the outside video platform's camera groups, filled from the platform
// by its kind when the platform is refreshed. The camera trees hand a camera to the wall as its
// group and its camera in this list.

#include <list>
#include <string>

struct tagOutsideCamera {
    int nId = 0;
    std::string strResource;  // the platform's resource text of the camera
    std::string strStream;    // the camera's stream address
};

struct tagOutsideCameraGroup {
    std::string strName;  // narrow, in the ANSI code page
    int nId = 0;
    std::list<tagOutsideCamera> listCameras;
};

struct tagMingSoftResGroup;

// The groups below the root of a MingSoft resource tree, at any depth, parents before their
// sub-groups, each with its own cameras: id and the third text as resource. MingSoft cameras
// reach a card through the platform's descriptor, so none carries a stream address.
std::list<tagOutsideCameraGroup> MingSoftCameraGroups(const tagMingSoftResGroup& root);
