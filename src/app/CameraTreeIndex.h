#pragma once
// The upper platform's device tree as the last platform login reported it: the processors it
// knows, a number for every camera of its tree, and for each of the first four processors which
// camera each of its decoder-card channels shows.
//
// The user-interface thread writes the index (login, connect, channel switching); the PTZ worker
// looks cameras up in it while a new login may rebuild it. Every operation therefore takes the
// index's lock, and lookups hand back copies. The members stay public for the user-interface
// thread's readers (the processor list, the current processor's position), which never race a
// writer.

#include "devices/clientsdk/ClientSDK.h"

#include <map>
#include <shared_mutex>
#include <string>
#include <unordered_map>

// The client's names for the network SDK's tree records.
using tagClientDevList = ClientSDK::Group;
using tagClientDevice = ClientSDK::_device_;
using tagCameraNodeInfo = ClientSDK::_camera_;

class CCameraTreeIndex {
public:
    // One channel map per processor position 0..3 in the root's device list.
    static constexpr int kProcessorMaps = 4;

    static CCameraTreeIndex* GetInstance();

    // Numbers the cameras of node's subtree from m_nLeafCounter on, sub-groups before a group's
    // own cameras, and maps each number to the camera's name (its id up to the first at-sign).
    // A number already mapped keeps its name, so a second numbering without Clear adds nothing.
    void Build(const tagClientDevList& node);
    // Empties the device tree and the numbers; the counter and the channel maps stay.
    void Clear();
    // Makes tree the device tree (a platform login's result, empty when the login's list failed).
    void SetDeviceTree(const tagClientDevList& tree);

    // 1 and the camera's name when the number is mapped; 0 otherwise (name untouched).
    int GetNameById(int number, std::string* name) const;
    // The smallest number whose name is text up to its first at-sign; 0 when none.
    int FindByName(std::string text) const;
    // 1 and a copy of the first camera, a group's own cameras before its sub-groups, whose
    // resource id (FindLeafByName) or URL (FindLeafByField3) holds text; an empty text matches
    // the first camera. 0 when none (out untouched).
    int FindLeafByName(std::string text, tagCameraNodeInfo* out) const;
    int FindLeafByField3(std::string text, tagCameraNodeInfo* out) const;

    // The camera shown on a decoder-card channel of the processor at that position. A position
    // outside 0..3 (the current processor is not in a list of four or more) has no map: sets are
    // ignored and lookups answer 0.
    void SetChannelCamera(int processor, int card, int channel, int camera);
    int GetChannelCamera(int processor, int card, int channel, int* camera) const;
    // The same lookup with a key already packed as (card << 16) + channel.
    int GetCameraByKey(int processor, int key, int* camera) const;
    // A copy of the processor's channel map (empty outside 0..3), to search without holding the lock.
    std::map<int, int> CopyChannelMap(int processor) const;
    // Empties the processor's channel map: the link's re-mapping after a connect or a scene call.
    void ClearChannelMap(int processor);

    // The device tree; its root's device list holds the platform's processors.
    tagClientDevList m_DevList;
    // The number the next camera gets; set to 1 before each numbering.
    int m_nLeafCounter = 1;
    std::map<int, std::string> m_mapNumberName;
    // Per processor position: (card << 16) | channel -> camera number.
    std::map<int, int> m_mapChannelCamera[kProcessorMaps];

private:
    void BuildLocked(const tagClientDevList& node);

    // Name -> its smallest number, kept beside m_mapNumberName by Build and Clear so a tree of
    // thousands of cameras finds each number without walking the numbers.
    std::unordered_map<std::string, int> m_mapNameNumber;

    mutable std::shared_mutex m_lock;
};
