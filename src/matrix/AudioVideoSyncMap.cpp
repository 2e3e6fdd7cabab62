/*
 * Reads one controller's audio bindings from the XML file and answers questions about them. Load
 * turns the controller's channel elements into a flat list of input records, one for a whole
 * picture or one per quarter, and IsInputEnabled scans that list. Window outputs live in a
 * separate map that Load neither fills nor clears; they come in through the setter. The state sits
 * in one shared instance, and the close, scene and switch calls return 0 without touching it.
 */
#include "matrix/AudioVideoSyncMap.h"

#include "app/Log.h"
#include "app/XmlStoreFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

CAudioVideoSyncMap* CAudioVideoSyncMap::GetInstance()
{
    static CAudioVideoSyncMap map;
    return &map;
}

namespace {

// An attribute that is there sets the field; one that is not leaves it.
void ReadField(const TiXmlElement* element, const char* name, int* field)
{
    QueryDecimalAttribute(element, name, field);
}

// "1" enables; any other text disables.
void ReadEnable(const TiXmlElement* element, int* enable)
{
    if (const char* text = element->Attribute("enable"))
        *enable = std::strcmp(text, "1") == 0 ? 1 : 0;
}

}  // namespace

int CAudioVideoSyncMap::Load(int controllerId, QString path)
{
    // Path and controller id are stored before the file is read, so the getters return the
    // requested ones even when Load returns 0.
    m_strPath = path;
    m_nControllerId = controllerId;
    TiXmlDocument doc;
    if (!CXmlStoreFile().Load(doc, path))
        return 0;
    // The old records go only once the file has loaded. A file without this controller therefore
    // leaves an empty list and still returns 1, while the device kind keeps its earlier value.
    m_vecInputs.clear();
    const TiXmlElement* root = doc.FirstChildElement("ROOT");
    for (const TiXmlElement* controller = root ? root->FirstChildElement("Controller") : nullptr; controller;
         controller = controller->NextSiblingElement("Controller")) {
        int id = 0;
        if (!QueryDecimalAttribute(controller, "id", &id) || id != controllerId)
            continue;
        if (const char* type = controller->Attribute("MapDevcieType"))
            m_bMatrixMode = std::strcmp(type, "Matrix") == 0 ? 1 : 0;
        const TiXmlElement* panel = controller->FirstChildElement("inputPanel");
        for (const TiXmlElement* channel = panel ? panel->FirstChildElement("channel") : nullptr; channel;
             channel = channel->NextSiblingElement("channel")) {
            tagAVSyncInputChannel record;
            if (!QueryDecimalAttribute(channel, "id", &record.id))
                continue;
            // A "main" element wins: the channel gives one record with main 0 and its "sub"
            // elements are not looked at.
            if (const TiXmlElement* whole = channel->FirstChildElement("main")) {
                ReadField(whole, "device_id", &record.device_id);
                ReadField(whole, "device_input", &record.device_input);
                ReadEnable(whole, &record.enable);
                m_vecInputs.push_back(record);
                continue;
            }
            // A quarter that leaves a field out keeps the one of the quarter before it.
            for (const TiXmlElement* sub = channel->FirstChildElement("sub"); sub; sub = sub->NextSiblingElement("sub")) {
                // For example, after a quarter with id 1, device_id 3, device_input 5, a quarter
                // with only id 2 and device_input 6 is stored as main 2, device_id 3, device_input
                // 6, with the same enable.
                ReadField(sub, "id", &record.main);
                ReadField(sub, "device_id", &record.device_id);
                ReadField(sub, "device_input", &record.device_input);
                ReadEnable(sub, &record.enable);
                m_vecInputs.push_back(record);
            }
        }
        break;
    }
    return 1;
}

// One enabled quarter is enough for the whole input; an input without records gives 0.
int CAudioVideoSyncMap::IsInputEnabled(int videoInput) const
{
    return std::any_of(m_vecInputs.begin(), m_vecInputs.end(),
                       [videoInput](const tagAVSyncInputChannel& r) { return r.id == videoInput && r.enable; })
               ? 1
               : 0;
}

int CAudioVideoSyncMap::GetDeviceOutputOfWindow(int windowId, int* out) const
{
    // Looked up with find, since operator[] would add a binding to output 0. On a miss *out is
    // left untouched.
    const auto it = m_mapWindowOutputs.find(windowId);
    if (it == m_mapWindowOutputs.end())
        return 0;
    if (out)
        *out = it->second;
    return 1;
}

int CAudioVideoSyncMap::CloseSyncedAudio(int inputId, int mainChannel, int output)
{
    (void)inputId;
    (void)mainChannel;
    (void)output;
    return 0;
}

int CAudioVideoSyncMap::SyncScene(int save, int sceneId)
{
    (void)save;
    (void)sceneId;
    return 0;
}

int CAudioVideoSyncMap::SwitchSyncedAudio(int inputId, int mainChannel, int window)
{
    WriteLog(GetLogDir(), 0, "音视频同步: 输入%d通道%d的音频切换到窗口%d", inputId, mainChannel, window);
    return 0;
}
