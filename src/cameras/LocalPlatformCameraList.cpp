// The local platform's camera tree and the camera list file that keeps it.
//
// The file (CAMERA_LIST) is XML in UTF-8 under the declaration line; in every group its GROUP
// elements come first, each followed at once by its own contents, then its CAMERA elements in id
// order with the name as text. Older files have the addresses, URLs and logins in the ANSI code
// page, newer ones in UTF-8: a text is taken as UTF-8 when its bytes are valid UTF-8.
#include "cameras/LocalPlatform.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "app/XmlMarkup.h"
#include "platform/Files.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// Groups deeper than this are not read: a hostile file must not exhaust the stack.
constexpr int kMaxGroupDepth = 64;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF8\"?>\r\n";

int CameraKey(int group, int camera)
{
    return static_cast<int>((static_cast<unsigned>(group) << 16) + static_cast<unsigned>(camera));
}

void LogList(const QString& path, const QString& text)
{
    const QByteArray line = (platform::NativePath(path) + QStringLiteral(": ") + text).toUtf8();
    WriteLog(GetLogDir(), 0, "%s", line.constData());
}

// A file holding a password (what names it) that others may read is made the owner's alone.
void TightenSecretFile(const QString& path, const QString& what)
{
    const int tightened = platform::TightenToOwnerOnly(path);
    if (tightened > 0)
        LogList(path, QStringLiteral("保存了%1且他人可读，已改为只有所有者可读写").arg(what));
    else if (tightened < 0)
        LogList(path, QStringLiteral("保存了%1且他人可读，无法改为只有所有者可读写").arg(what));
}

// The texts of a camera are written for every camera at every save: encoded here directly (a
// wchar_t holds a whole code point), not through a QString.
std::string Utf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        auto u = static_cast<char32_t>(c);
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            u = 0xFFFD;
        platform::AppendUtf8(out, u);
    }
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdWString();
}

// UTF-8 when the bytes are valid UTF-8, else the ANSI code page the older files were written in.
std::wstring FromUtf8OrAnsi(const std::string& text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return (utf8.hasError() ? platform::FromAnsi(text) : decoded).toStdWString();
}

// A whole decimal number in int range: an optional sign and digits, nothing else.
bool ParseWholeNumber(const std::string& text, int* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (*end || errno || n < INT_MIN || n > INT_MAX || !(text[0] == '-' || text[0] == '+' || std::isdigit(static_cast<unsigned char>(text[0]))))
        return false;
    *value = static_cast<int>(n);
    return true;
}

// A number attribute as the program always read it: leading digits, 0 when there are none.
int NumberOf(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

tagCameraGroup* FindGroup(tagCameraGroup& root, int groupId)
{
    std::vector<tagCameraGroup*> todo = {&root};
    while (!todo.empty()) {
        tagCameraGroup* group = todo.back();
        todo.pop_back();
        if (group->nGroupId == groupId)
            return group;
        for (auto it = group->vecChildren.rbegin(); it != group->vecChildren.rend(); ++it)
            todo.push_back(&*it);
    }
    return nullptr;
}

class CameraListReader {
public:
    CameraListReader(CXmlMarkup& xml, CLocalPlatform& platform, const QString& path)
        : m_xml(xml), m_platform(platform), m_path(path)
    {
    }

    // The contents of the current parent element (CAMERA_LIST or a GROUP) into the group.
    void ReadGroup(tagCameraGroup& group, int depth)
    {
        while (m_xml.FindSibling(nullptr)) {
            const std::string tag = m_xml.GetTagName();
            if (tag == "GROUP")
                ReadChildGroup(group, depth);
            else if (tag == "CAMERA")
                ReadCamera(group);
        }
    }

private:
    std::string Attribute(const char* name) const { return m_xml.GetAttribute(m_xml.GetMainPosition(), name); }

    void ReadChildGroup(tagCameraGroup& parent, int depth)
    {
        tagCameraGroup child;
        const std::string id = Attribute("ID");
        if (!ParseWholeNumber(id, &child.nGroupId)) {
            LogList(m_path, QStringLiteral("GROUP 的 ID \"%1\" 不是整数，跳过该组").arg(QString::fromUtf8(id)));
            return;
        }
        if (depth >= kMaxGroupDepth) {
            if (!m_bDepthLogged)
                LogList(m_path, QStringLiteral("分组嵌套超过 %1 层，更深的分组不读取").arg(kMaxGroupDepth));
            m_bDepthLogged = true;
            return;
        }
        child.strName = FromUtf8(Attribute("Name"));
        m_xml.EnterChild();
        ReadGroup(child, depth + 1);
        m_xml.LeaveToParent();
        parent.vecChildren.push_back(std::move(child));
    }

    void ReadCamera(tagCameraGroup& group)
    {
        const std::string id = Attribute("ID");
        if (id.empty())
            return;
        tagCameraInfo camera;
        if (!ParseWholeNumber(id, &camera.nCameraId)) {
            LogList(m_path, QStringLiteral("CAMERA 的 ID \"%1\" 不是整数，跳过该摄像机").arg(QString::fromUtf8(id)));
            return;
        }
        camera.strUrl = FromUtf8OrAnsi(Attribute("url"));
        camera.strGuid = FromUtf8OrAnsi(Attribute("GUID"));
        const std::wstring subUrl = FromUtf8OrAnsi(Attribute("subUrl"));
        if (subUrl.size() > 1)
            camera.strSubUrl = subUrl;
        camera.strName = FromUtf8(m_xml.GetData(m_xml.GetMainPosition()));
        camera.nPtz = NumberOf(Attribute("ptz"));
        camera.nStatus = NumberOf(Attribute("status"));
        camera.nAcceptMode = NumberOf(Attribute("accept_mode"));
        camera.strIp = FromUtf8OrAnsi(Attribute("camera_ip"));
        camera.strPort = FromUtf8OrAnsi(Attribute("camera_port"));
        camera.strUser = FromUtf8OrAnsi(Attribute("camera_user"));
        camera.strPassword = FromUtf8OrAnsi(Attribute("camera_password"));
        camera.nChannel = NumberOf(Attribute("camera_channel_id"));
        m_platform.mapCameras.emplace(camera.nCameraId, camera);
        group.mapCameras[camera.nCameraId] = std::move(camera);
    }

    CXmlMarkup& m_xml;
    CLocalPlatform& m_platform;
    const QString& m_path;
    bool m_bDepthLogged = false;
};

// The contents of a group below the current element of the document: its groups, each with its
// own contents, then its cameras.
void WriteGroup(CXmlMarkup& xml, const tagCameraGroup& group)
{
    for (const tagCameraGroup& child : group.vecChildren) {
        xml.InsertElement("GROUP", nullptr, CXmlMarkup::kInsertChild);
        xml.SetAttributeInt(xml.GetChildPosition(), "ID", child.nGroupId);
        xml.SetAttributeText(xml.GetChildPosition(), "Name", Utf8(child.strName).c_str());
        xml.EnterChild();
        WriteGroup(xml, child);
        xml.LeaveToParent();
    }
    for (const auto& [id, camera] : group.mapCameras) {
        xml.InsertElement("CAMERA", Utf8(camera.strName).c_str(), CXmlMarkup::kInsertChild);
        const int pos = xml.GetChildPosition();
        xml.SetAttributeInt(pos, "ID", camera.nCameraId);
        xml.SetAttributeText(pos, "GUID", Utf8(camera.strGuid).c_str());
        xml.SetAttributeText(pos, "url", Utf8(camera.strUrl).c_str());
        xml.SetAttributeText(pos, "subUrl", Utf8(camera.strSubUrl).c_str());
        xml.SetAttributeInt(pos, "ptz", camera.nPtz);
        xml.SetAttributeInt(pos, "accept_mode", camera.nAcceptMode);
        xml.SetAttributeText(pos, "camera_ip", Utf8(camera.strIp).c_str());
        xml.SetAttributeText(pos, "camera_port", Utf8(camera.strPort).c_str());
        xml.SetAttributeText(pos, "camera_user", Utf8(camera.strUser).c_str());
        xml.SetAttributeText(pos, "camera_password", Utf8(camera.strPassword).c_str());
        xml.SetAttributeInt(pos, "camera_channel_id", camera.nChannel);
        xml.SetAttributeInt(pos, "status", camera.nStatus);
    }
}

}  // namespace

// ---- The camera list file ----

int CLocalPlatform::LoadCameraList(const QString& path)
{
    std::lock_guard lock(*m_pCameraLock);
    strCameraListPath = path;
    m_bListFileKept = false;
    mapCameras.clear();
    DeviceTree.devices.clear();
    DeviceTree.children.clear();
    RootGroup.mapCameras.clear();
    RootGroup.vecChildren.clear();

    const QString native = platform::NativePath(path);
    if (!QFileInfo::exists(native))
        return 0;
    TightenSecretFile(path, QStringLiteral("摄像机密码"));

    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(path, &ok);
    if (!ok) {
        m_bListFileKept = true;
        LogList(path, QStringLiteral("无法读取摄像机列表，该文件保留不改写"));
        return 0;
    }
    if (bytes.isEmpty())
        return 0;
    CXmlMarkup xml;
    // The parser reads up to the first NUL byte: what follows would be lost by the next save.
    const bool parsed = !bytes.contains('\0') && xml.ParseText(bytes.constData());
    if (!parsed || !xml.FindSibling("CAMERA_LIST")) {
        const QString problem = bytes.contains('\0') ? QStringLiteral("含有二进制数据")
                                : !parsed            ? QString::fromStdString(xml.GetResult())
                                                     : QStringLiteral("没有 CAMERA_LIST");
        QString aside;
        if (platform::MoveFileAside(path, &aside)) {
            LogList(path, QStringLiteral("摄像机列表已损坏 (%1)，已改名为 %2，摄像机列表按空的读取").arg(problem, aside));
        } else {
            m_bListFileKept = true;
            LogList(path, QStringLiteral("摄像机列表已损坏 (%1) 且无法改名 (%2)，该文件保留不改写").arg(problem, platform::LastFileError()));
        }
        return 0;
    }
    RootGroup.nGroupId = 0;
    RootGroup.strName = FromUtf8(xml.GetAttribute(xml.GetMainPosition(), "NAME"));
    xml.EnterChild();
    CameraListReader(xml, *this, path).ReadGroup(RootGroup, 0);
    return 1;
}

int CLocalPlatform::SaveCameraList()
{
    if (strCameraListPath.isEmpty())
        return 0;
    if (m_bListFileKept) {
        LogList(strCameraListPath, QStringLiteral("摄像机列表文件未能读取，修改没有保存"));
        NotifyStoreNotSaved(strCameraListPath);
        return 0;
    }
    if (!m_pListDocument)
        m_pListDocument = std::make_unique<CXmlMarkup>();
    CXmlMarkup& xml = *m_pListDocument;
    xml.ParseText(kDeclaration);
    xml.InsertElement("CAMERA_LIST");
    xml.SetAttributeInt(xml.GetMainPosition(), "ID", nListId);
    xml.SetAttributeText(xml.GetMainPosition(), "NAME", Utf8(RootGroup.strName).c_str());
    WriteGroup(xml, RootGroup);
    // A new file is the owner's alone; an existing one keeps its mode (tightened when loaded).
    if (!QFileInfo::exists(platform::NativePath(strCameraListPath)))
        platform::RequireOwnerOnly(strCameraListPath);
    if (!xml.SaveFile(strCameraListPath)) {
        LogList(strCameraListPath, QStringLiteral("摄像机列表无法保存: %1").arg(platform::LastFileError()));
        // The list stays in the program and goes with the next save that succeeds.
        NotifyStoreNotSaved(strCameraListPath, true, {this, [this] { return SaveCameraList() == 1; }});
        return 0;
    }
    NotifyStoreLoadedOrSaved(strCameraListPath);
    return 1;
}

void CLocalPlatform::LoadServiceSettings(const QString& iniPath)
{
    ServiceConfig.nEnable = 1;
    ServiceConfig.nForwardPort = 1;
    ServiceConfig.strUser.clear();
    ServiceConfig.strPassword.clear();
    ServiceConfig.strForwardIp.clear();
    ServiceConfig.strServiceIp =
        platform::GetPrivateProfileString(QStringLiteral("setting"), QStringLiteral("ip"), QString(), iniPath, 256);
    ServiceConfig.nServicePort =
        platform::GetPrivateProfileInt(QStringLiteral("setting"), QStringLiteral("port"), 12345, iniPath);
    strServiceIniPath = iniPath;
    // The file may hold the service login's password (ServiceLogin).
    if (!platform::GetPrivateProfileString(QStringLiteral("setting"), QStringLiteral("password"), QString(), iniPath, 256)
             .isEmpty())
        TightenSecretFile(iniPath, QStringLiteral("本地平台服务密码"));
}

void CLocalPlatform::SetRootName(const QString& name)
{
    RootGroup.strName = name.toStdWString();
}

QString CLocalPlatform::GetRootName() const
{
    return QString::fromStdWString(RootGroup.strName);
}

// ---- Groups and cameras ----

int CLocalPlatform::AddGroup(int parentId, int groupId, const QString& name)
{
    tagCameraGroup* parent = FindGroup(RootGroup, parentId);
    if (!parent)
        return 0;
    for (tagCameraGroup& child : parent->vecChildren) {
        if (child.nGroupId == groupId) {
            child.strName = name.toStdWString();
            return 1;
        }
    }
    tagCameraGroup group;
    group.nGroupId = groupId;
    group.strName = name.toStdWString();
    parent->vecChildren.push_back(std::move(group));
    return 1;
}

int CLocalPlatform::NextGroupId() const
{
    int largest = 0;
    std::vector<const tagCameraGroup*> todo = {&RootGroup};
    while (!todo.empty()) {
        const tagCameraGroup* group = todo.back();
        todo.pop_back();
        largest = std::max(largest, group->nGroupId);
        for (const tagCameraGroup& child : group->vecChildren)
            todo.push_back(&child);
    }
    return largest + 1;
}

int CLocalPlatform::NextCameraId() const
{
    return mapCameras.empty() ? 1 : std::max(0, mapCameras.rbegin()->first) + 1;
}

int CLocalPlatform::AddCameraToGroup(int groupId, const tagCameraInfo& camera)
{
    tagCameraGroup* group = FindGroup(RootGroup, groupId);
    if (!group)
        return 0;
    group->mapCameras[camera.nCameraId] = camera;
    return 1;
}

void CLocalPlatform::UpdateCamera(int cameraId, const tagCameraInfo& camera, int groupId)
{
    {
        std::lock_guard lock(*m_pCameraLock);
        mapCameras[cameraId] = camera;
    }
    AddCameraToGroup(groupId, camera);
}

int CLocalPlatform::DeleteCamera(int groupId, int cameraId)
{
    {
        std::lock_guard lock(*m_pCameraLock);
        if (!mapCameras.erase(cameraId))
            return 0;
    }
    if (tagCameraGroup* group = FindGroup(RootGroup, groupId))
        group->mapCameras.erase(cameraId);
    return 1;
}

int CLocalPlatform::DeleteGroup(int groupId)
{
    std::vector<tagCameraGroup*> todo = {&RootGroup};
    while (!todo.empty()) {
        tagCameraGroup* group = todo.back();
        todo.pop_back();
        auto& children = group->vecChildren;
        for (auto it = children.begin(); it != children.end(); ++it) {
            if (it->nGroupId == groupId) {
                children.erase(it);
                return 1;
            }
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            todo.push_back(&*it);
    }
    return 0;
}

int CLocalPlatform::GetCamera(int group, int camera, tagCameraInfo& out) const
{
    return GetCameraById(CameraKey(group, camera), out);
}

int CLocalPlatform::GetCameraById(int cameraId, tagCameraInfo& out) const
{
    const auto it = mapCameras.find(cameraId);
    if (it == mapCameras.end())
        return 0;
    out = it->second;
    return 1;
}

int CLocalPlatform::FindCameraByUrl(const QString& url, tagCameraInfo& out) const
{
    const std::wstring wanted = url.toStdWString();
    for (const auto& [key, camera] : mapCameras) {
        if (camera.strUrl == wanted) {
            out = camera;
            return 1;
        }
    }
    return 0;
}

void CLocalPlatform::CopyCameraMap(std::map<int, tagCameraInfo>& out) const
{
    out = mapCameras;
}

void CLocalPlatform::ClearCameras()
{
    std::lock_guard lock(*m_pCameraLock);
    mapCameras.clear();
}
