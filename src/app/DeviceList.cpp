#include "app/DeviceList.h"

#include "app/Helpers.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kFirstController = 1;
constexpr int kLastController = 4;

bool IsControllerNumber(int n)
{
    return n >= kFirstController && n <= kLastController;
}

// Calls f(element, id) for each device element with a readable id. The walk starts at the first
// element named "device" and then takes every following sibling element, whatever its name, as
// the list has always been read.
template <class F>
void ForEachDeviceElement(TiXmlElement* root, F f)
{
    for (TiXmlElement* e = root->FirstChildElement("device"); e; e = e->NextSiblingElement()) {
        int id = 0;
        if (QueryDecimalAttribute(e, "id", &id))
            f(e, id);
    }
}

tagControllerInfo ReadRecord(const TiXmlElement* e)
{
    tagControllerInfo rec;
    QueryDecimalAttribute(e, "enable", &rec.nEnable);
    if (const char* name = e->Attribute("name"))
        rec.strName = Utf8ToWide(name);
    QueryDecimalAttribute(e, "type", &rec.nType);
    QueryDecimalAttribute(e, "NetModeType", &rec.nNetMode);
    if (const char* ip = e->Attribute("ip"))
        rec.strIP = Utf8ToWide(ip);
    QueryDecimalAttribute(e, "port", &rec.nPort);
    QueryDecimalAttribute(e, "baudrate", &rec.nBaudRate);
    if (const char* com = e->Attribute("com")) {
        int n = 0;
        if (std::sscanf(com, "COM%9d", &n) == 1)
            rec.nCom = n;
    }
    return rec;
}

// Everything but the type, which only the type setter writes.
void WriteRecord(TiXmlElement* e, const tagControllerInfo& rec)
{
    e->SetAttribute("enable", rec.nEnable);
    e->SetAttribute(std::string("name"), WideToUtf8(rec.strName));
    e->SetAttribute(std::string("ip"), WideToUtf8(rec.strIP));
    e->SetAttribute("port", rec.nPort);
    e->SetAttribute("NetModeType", rec.nNetMode);
    e->SetAttribute(std::string("com"), "COM" + std::to_string(rec.nCom));
    e->SetAttribute("baudrate", rec.nBaudRate);
}

// A device element for a controller the file did not list, its attributes in the order the
// list's file has always held them.
TiXmlElement* NewDeviceElement(int id, const tagControllerInfo& rec)
{
    auto* e = new TiXmlElement("device");
    e->SetAttribute("id", id);
    e->SetAttribute("enable", rec.nEnable);
    e->SetAttribute(std::string("name"), WideToUtf8(rec.strName));
    e->SetAttribute("type", rec.nType);
    e->SetAttribute("NetModeType", rec.nNetMode);
    WriteRecord(e, rec);
    return e;
}

}  // namespace

CDeviceList::CDeviceList() = default;

CDeviceList& CDeviceList::GetInstance()
{
    static CDeviceList list;
    return list;
}

TiXmlElement* CDeviceList::Root()
{
    return m_doc.FirstChildElement("device_list");
}

void CDeviceList::Load(const QString& path)
{
    m_strPath = path;
    m_mapDevices.clear();
    if (!m_file.Load(m_doc, path))
        return;
    TiXmlElement* root = Root();
    if (!root)
        return;
    QueryDecimalAttribute(root, "selected", &m_nCurrent);
    ForEachDeviceElement(root, [this](TiXmlElement* e, int id) {
        if (IsControllerNumber(id))
            m_mapDevices[id] = ReadRecord(e);
    });
}

void CDeviceList::SetCurrentIndex(int n)
{
    m_nCurrent = n;
    Save();
}

const tagControllerInfo& CDeviceList::GetDevice(int id) const
{
    static const tagControllerInfo kUnlisted;
    const auto it = m_mapDevices.find(id);
    return it == m_mapDevices.end() ? kUnlisted : it->second;
}

tagControllerInfo& CDeviceList::EditDevice(int id)
{
    return m_mapDevices[id];
}

bool CDeviceList::GetCurrentDevice(tagControllerInfo* out) const
{
    const auto it = m_mapDevices.find(m_nCurrent);
    if (it == m_mapDevices.end())
        return false;
    *out = it->second;
    return true;
}

std::map<int, tagControllerInfo>& CDeviceList::GetDeviceMap(std::map<int, tagControllerInfo>& out) const
{
    out = m_mapDevices;
    return out;
}

bool CDeviceList::UpdateDevice(int id, tagControllerInfo rec, XmlStoreValueFault* fault)
{
    const XmlStoreValueFault why = CheckXmlStoreValues(m_doc, {}, {WideToUtf8(rec.strName), WideToUtf8(rec.strIP)});
    if (fault)
        *fault = why;
    if (why != XmlStoreValueFault::None)
        return false;
    if (m_mapDevices.find(id) == m_mapDevices.end())
        return Save();
    // The record is stored with its element, as the multi-device settings store it: a file
    // without one (empty, or a declaration alone) would lose the address at the next start.
    return StoreDevice(id, std::move(rec), fault);
}

bool CDeviceList::StoreDevice(int id, tagControllerInfo rec, XmlStoreValueFault* fault)
{
    XmlStoreValueFault why = CheckXmlStoreValues(m_doc, {}, {WideToUtf8(rec.strName), WideToUtf8(rec.strIP)});
    // A controller without its element would be gone at the next start: it gets one, and a fresh
    // folder's missing file the list it goes in. A file of another root is kept as it is.
    TiXmlElement* root = nullptr;
    if (why == XmlStoreValueFault::None && IsControllerNumber(id) && !m_file.IsDamaged()) {
        root = EditableStoreRoot(m_doc, "device_list");
        if (!root)
            why = XmlStoreValueFault::OtherRoot;
    }
    if (fault)
        *fault = why;
    if (why != XmlStoreValueFault::None)
        return false;
    TiXmlElement* added = nullptr;
    if (root) {
        bool hasElement = false;
        ForEachDeviceElement(root, [&](TiXmlElement*, int n) { hasElement = hasElement || n == id; });
        if (!hasElement)
            added = root->LinkEndChild(NewDeviceElement(id, rec))->ToElement();
    }
    const auto it = m_mapDevices.find(id);
    const std::optional<tagControllerInfo> before =
        it == m_mapDevices.end() ? std::nullopt : std::optional<tagControllerInfo>(it->second);
    m_mapDevices[id] = std::move(rec);
    // A write that fails puts the edit back: it is told so.
    m_file.SetEditsPutBackOnFailure(true);
    const bool saved = Save();
    m_file.SetEditsPutBackOnFailure(false);
    if (saved)
        return true;
    // The list in memory and the document stay what the file holds.
    if (before)
        m_mapDevices[id] = *before;
    else
        m_mapDevices.erase(id);
    if (added)
        root->RemoveChild(added);
    return false;
}

bool CDeviceList::RemoveDevice(int id)
{
    if (!m_mapDevices.erase(id))
        return true;
    if (TiXmlElement* root = Root()) {
        std::vector<TiXmlElement*> elements;
        ForEachDeviceElement(root, [&](TiXmlElement* e, int n) {
            if (n == id)
                elements.push_back(e);
        });
        for (TiXmlElement* e : elements)
            root->RemoveChild(e);
    }
    return Save();
}

void CDeviceList::SetCurrentDeviceType(int type)
{
    // Every connect stores the type: a file that would come out the same is not rewritten.
    bool changed = !Root();
    if (TiXmlElement* root = Root()) {
        int selected = 0;
        changed = !QueryDecimalAttribute(root, "selected", &selected) || selected != m_nCurrent;
        root->SetAttribute("selected", m_nCurrent);
        const auto it = m_mapDevices.find(m_nCurrent);
        if (it != m_mapDevices.end() && IsControllerNumber(m_nCurrent)) {
            ForEachDeviceElement(root, [&](TiXmlElement* e, int id) {
                if (id == m_nCurrent) {
                    int stored = 0;
                    changed = changed || !QueryDecimalAttribute(e, "type", &stored) || stored != type ||
                              it->second.nType != type;
                    it->second.nType = type;
                    e->SetAttribute("type", type);
                }
            });
        }
    }
    if (changed)
        Save();
}

std::map<int, tagControllerInfo>& CDeviceList::GetDevicesOfType(std::map<int, tagControllerInfo>& out,
                                                                int type) const
{
    out.clear();
    if (type != 5)
        return out;
    for (const auto& [id, rec] : m_mapDevices) {
        if (rec.nType == type)
            out.emplace(id, rec);
    }
    return out;
}

bool CDeviceList::Save()
{
    if (TiXmlElement* root = Root()) {
        root->SetAttribute("selected", m_nCurrent);
        // Lookups may add records under any number, but only the numbers the loader takes are
        // written: elements it ignores (id 0, 5, ...) stay as the file has them.
        ForEachDeviceElement(root, [this](TiXmlElement* e, int id) {
            const auto it = m_mapDevices.find(id);
            if (IsControllerNumber(id) && it != m_mapDevices.end())
                WriteRecord(e, it->second);
        });
    }
    return m_file.Save(m_doc);
}
