#pragma once
// The upper platform's device tree as the last platform login reported it: the processors it
// knows and a number for every camera of its tree.

#include "devices/clientsdk/ClientSDK.h"

#include <map>
#include <string>

// The client's names for the network SDK's tree records.
using tagClientDevList = ClientSDK::Group;
using tagClientDevice = ClientSDK::_device_;
using tagCameraNodeInfo = ClientSDK::_camera_;

class CCameraTreeIndex {
public:
    static CCameraTreeIndex* GetInstance();

    // Numbers the cameras of node's subtree from m_nLeafCounter on, sub-groups before a group's
    // own cameras, and maps each number to the camera's name (its id up to the first at-sign).
    // A number already mapped keeps its name.
    void Build(const tagClientDevList& node);
    // Empties the device tree and the numbers; the counter stays where it is.
    void Clear();
    // 1 and the camera's name when the number is mapped; 0 otherwise (name untouched).
    int GetNameById(int number, std::string* name) const;

    // The device tree; its root's device list holds the platform's processors.
    tagClientDevList m_DevList;
    // The number the next camera gets; set to 1 before each numbering.
    int m_nLeafCounter = 1;
    std::map<int, std::string> m_mapNumberName;
};
