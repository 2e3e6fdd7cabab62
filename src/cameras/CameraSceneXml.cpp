#include "cameras/CameraSceneXml.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "app/TinyXmlText.h"
#include "app/XmlMarkup.h"
#include "app/XmlStorePrinter.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

constexpr char kCameraSceneListRoot[] = "CAMERA_SCENE_LIST";
constexpr char kCameraLoopListRoot[] = "CAMERA_SCENE_LOOP_LIST";
constexpr char kCameraSceneElement[] = "SCENE";
// The name list's first line: the files of old were written in the GB2312 code page.
constexpr char kCameraSceneListDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

void LogCameraSceneFile(const QString& path, const char* problem)
{
    WriteLog(GetLogDir(), 0, "Camera-scene file %s: %s", platform::NativePath(path).toUtf8().constData(), problem);
}

// An attribute as the files of old were read: leading blanks, a sign and digits, the rest
// ignored; no digits read 0, a number beyond int the nearest int.
int CameraSceneAttributeInt(const char* text)
{
    if (!text)
        return 0;
    errno = 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// One id of a polling entry's camera text: blanks, a sign, digits. False for a piece without
// digits or a number beyond int: such a piece names no camera.
bool CameraSceneIdPiece(const std::string& piece, int* id)
{
    const char* begin = piece.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return false;
    *id = static_cast<int>(value);
    return true;
}

// The ids of a camera text, "3,7,12," or "3,7,12", each once.
void ReadLoopCameraIds(const char* text, tagCameraLoopEntry* entry)
{
    std::string rest(text);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t comma = rest.find(',', start);
        if (comma == std::string::npos)
            comma = rest.size();
        int id = 0;
        if (CameraSceneIdPiece(rest.substr(start, comma - start), &id))
            entry->AddCamera(id);
        start = comma + 1;
    }
}

// Parses the file's bytes as TinyXML's own loader would read them. False when they hold no
// document; a NUL byte counts as damage, since the parser would stop there and a save lose the
// rest.
bool ParseCameraSceneDocument(const QByteArray& bytes, TiXmlDocument* doc)
{
    if (bytes.contains('\0'))
        return false;
    ParseTinyXmlText(*doc, bytes);
    return !doc->Error();
}

// A file holding nothing but blanks (and perhaps a byte-order mark) has no list to lose.
bool IsBlankCameraSceneFile(const QByteArray& bytes)
{
    QByteArray rest = bytes;
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest.remove(0, 3);
    return rest.trimmed().isEmpty();
}

// A file holding no element at all (blank, or a declaration alone) has no list to lose either:
// it reads as an empty list and the first save gives it its root.
bool HoldsNoCameraSceneElement(const QByteArray& bytes)
{
    if (IsBlankCameraSceneFile(bytes))
        return true;
    TiXmlDocument doc;
    return ParseCameraSceneDocument(bytes, &doc) && !doc.RootElement();
}

// The key of a polling-list element as the reader takes it: Signal, else ID, else 0.
int CameraLoopElementKey(const TiXmlElement* scene)
{
    int key = 0;
    if (const char* id = scene->Attribute("ID"))
        key = CameraSceneAttributeInt(id);
    if (const char* signal = scene->Attribute("Signal"))
        key = CameraSceneAttributeInt(signal);
    return key;
}

std::string LoopCameraText(const std::vector<int>& ids)
{
    std::string text;
    for (int id : ids)
        text += std::to_string(id) + ',';
    return text;
}

void SetCameraLoopElement(TiXmlElement* scene, int key, const tagCameraLoopEntry& entry)
{
    scene->SetAttribute("ID", key);
    scene->SetAttribute("Signal", key);
    scene->SetAttribute("LoopTime", entry.loopTime);
    // The camera text takes the place of every text the element had: a text left after a comment
    // or a child element would join the new one when the file is read again.
    for (TiXmlNode* child = scene->FirstChild(); child;) {
        TiXmlNode* next = child->NextSibling();
        if (child->ToText())
            scene->RemoveChild(child);
        child = next;
    }
    const std::string text = LoopCameraText(entry.cameraIds);
    if (text.empty())
        return;
    TiXmlText node(text.c_str());
    if (TiXmlNode* next = scene->FirstChild())
        scene->InsertBeforeChild(next, node);
    else
        scene->InsertEndChild(node);
}

// The name list as a document the XML stores' printer writes.
TiXmlDocument CameraSceneListDocument(const std::map<int, tagCameraSceneName>& list)
{
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "GB2312", ""));
    TiXmlElement* root = doc.InsertEndChild(TiXmlElement(kCameraSceneListRoot))->ToElement();
    for (const auto& [key, entry] : list) {
        TiXmlElement scene(kCameraSceneElement);
        scene.SetAttribute("ID", key);
        scene.SetAttribute("NAME", entry.name);
        root->InsertEndChild(scene);
    }
    return doc;
}

// The list as saved reads back with the same keys, each with its key as its id and its name.
bool SameCameraSceneNames(const std::map<int, tagCameraSceneName>& saved,
                          const std::map<int, tagCameraSceneName>& read)
{
    if (saved.size() != read.size())
        return false;
    for (const auto& [key, entry] : saved) {
        const auto it = read.find(key);
        if (it == read.end() || it->second.id != std::to_string(key) || it->second.name != entry.name)
            return false;
    }
    return true;
}

}  // namespace

CCameraSceneXml* CCameraSceneXml::GetInstance()
{
    static CCameraSceneXml store;
    return &store;
}

QString CCameraSceneXml::LoopListPath(const QString& appDir)
{
    return appDir + QStringLiteral("camera_scene\\camera_scene_loop_list.xml");
}

QString CCameraSceneXml::SceneListPath(const QString& appDir)
{
    return appDir + QStringLiteral("camera_scene\\camera_scene_list.xml");
}

bool CCameraSceneXml::ParseSceneList(const QByteArray& bytes, std::map<int, tagCameraSceneName>* out)
{
    TiXmlDocument doc;
    if (!ParseCameraSceneDocument(bytes, &doc))
        return false;
    const TiXmlElement* root = doc.FirstChildElement(kCameraSceneListRoot);
    if (!root)
        return false;
    // The key carries over: an element without ID takes the one before it (the first one 1),
    // and the first element of a key is the one kept.
    int key = 1;
    for (const TiXmlElement* scene = root->FirstChildElement(kCameraSceneElement); scene;
         scene = scene->NextSiblingElement()) {
        tagCameraSceneName entry;
        if (const char* id = scene->Attribute("ID")) {
            key = CameraSceneAttributeInt(id);
            entry.id = id;
        }
        if (const char* name = scene->Attribute("NAME"))
            entry.name = name;
        out->emplace(key, std::move(entry));
    }
    return true;
}

void CCameraSceneXml::LoadSceneList(std::map<int, tagCameraSceneName>* out, const QString& path)
{
    if (!QFileInfo::exists(platform::NativePath(path))) {
        NotifyStoreLoadedOrSaved(path);
        return;
    }
    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(path, &ok);
    if (!ok) {
        LogCameraSceneFile(path, "cannot be read; the camera scenes read as none");
        return;
    }
    if (!HoldsNoCameraSceneElement(bytes) && !ParseSceneList(bytes, out))
        LogCameraSceneFile(path, "is damaged or has no CAMERA_SCENE_LIST; the camera scenes read as none");
    else
        NotifyStoreLoadedOrSaved(path);
}

int CCameraSceneXml::SaveSceneList(const std::map<int, tagCameraSceneName>& list, const QString& path,
                                   XmlStoreValueFault* fault)
{
    XmlStoreValueFault refused = XmlStoreValueFault::None;
    for (const auto& [key, entry] : list) {
        if (refused == XmlStoreValueFault::None)
            refused = StoreValueRule(entry.name);
    }
    if (refused == XmlStoreValueFault::None && QFileInfo::exists(platform::NativePath(path))) {
        bool ok = false;
        const QByteArray bytes = platform::ReadFileBytes(path, &ok);
        TiXmlDocument doc;
        if (!ok) {
            // The file cannot be read, so it cannot be told from someone else's: it stays.
            LogCameraSceneFile(path, "cannot be read; the names are not saved");
            NotifyStoreEditPutBack(path);
            return -1;
        }
        if (!HoldsNoCameraSceneElement(bytes) &&
            (!ParseCameraSceneDocument(bytes, &doc) || !doc.FirstChildElement(kCameraSceneListRoot))) {
            LogCameraSceneFile(path, "is damaged or has no CAMERA_SCENE_LIST; the names are not saved and the file is "
                                     "kept as it is");
            // Nothing goes into it until it loads, which the status bar says too.
            NotifyStoreNotSaved(path);
            refused = XmlStoreValueFault::OtherRoot;
        }
    }
    if (refused != XmlStoreValueFault::None) {
        // Refused before anything is written: the caller tells it where the names were typed.
        if (fault)
            *fault = refused;
        return -1;
    }
    const int result = WriteSceneList(list, path, fault);
    if (result == 0)
        NotifyStoreLoadedOrSaved(path);
    else if (!fault || *fault == XmlStoreValueFault::None)
        NotifyStoreEditPutBack(path);
    return result;
}

int CCameraSceneXml::WriteSceneList(const std::map<int, tagCameraSceneName>& list, const QString& path,
                                    XmlStoreValueFault* fault)
{
    // The markup writes a name's bytes as they stand but for its five escapes; a CR would read
    // back as a line feed. A list with one is written as the XML stores write theirs, with the
    // CR as a character reference; PrintXmlStoreBytes checks what it writes.
    bool holdsCr = false;
    for (const auto& [key, entry] : list)
        holdsCr = holdsCr || entry.name.find('\r') != std::string::npos;
    if (holdsCr) {
        QByteArray bytes;
        if (!PrintXmlStoreBytes(CameraSceneListDocument(list), &bytes)) {
            LogCameraSceneFile(path, "cannot be written so that it reads back the same; the names are not saved");
            if (fault)
                *fault = XmlStoreValueFault::Unwritable;
            return -1;
        }
        if (!platform::WriteFileAtomic(path, bytes)) {
            LogCameraSceneFile(path, ("cannot be written: " + platform::LastFileError().toStdString()).c_str());
            return -1;
        }
        return 0;
    }
    CXmlMarkup xml;
    xml.ParseText(kCameraSceneListDeclaration);
    xml.InsertElement(kCameraSceneListRoot);
    for (const auto& [key, entry] : list) {
        xml.InsertElement(kCameraSceneElement, nullptr, CXmlMarkup::kInsertChild);
        const int pos = xml.GetChildPosition();
        xml.SetAttributeInt(pos, "ID", key);
        xml.SetAttributeText(pos, "NAME", entry.name.c_str());
    }
    // Loaded as LoadSceneList reads the file, the text must give the list it was made of.
    std::map<int, tagCameraSceneName> back;
    const std::string& text = xml.GetDoc();
    if (!ParseSceneList(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), &back) ||
        !SameCameraSceneNames(list, back)) {
        LogCameraSceneFile(path, "cannot be written so that it reads back the same; the names are not saved");
        if (fault)
            *fault = XmlStoreValueFault::Unwritable;
        return -1;
    }
    if (!xml.SaveFile(path)) {
        LogCameraSceneFile(path, ("cannot be written: " + xml.GetResult()).c_str());
        return -1;
    }
    return 0;
}

bool CCameraSceneXml::ParseLoopList(const QByteArray& bytes, std::map<int, tagCameraLoopEntry>* out)
{
    TiXmlDocument doc;
    if (!ParseCameraSceneDocument(bytes, &doc))
        return false;
    const TiXmlElement* root = doc.FirstChildElement(kCameraLoopListRoot);
    if (!root)
        return false;
    for (const TiXmlElement* scene = root->FirstChildElement(kCameraSceneElement); scene;
         scene = scene->NextSiblingElement()) {
        // Cursor and polling flag are not stored: every entry starts at its first camera, off.
        tagCameraLoopEntry entry;
        entry.loopTime = CameraSceneAttributeInt(scene->Attribute("LoopTime"));
        const char* text = scene->GetText();
        if (!text)
            continue;
        ReadLoopCameraIds(text, &entry);
        out->emplace(CameraLoopElementKey(scene), std::move(entry));
    }
    return true;
}

int CCameraSceneXml::LoadLoopList(const QString& path)
{
    m_strLoopListPath = path;
    std::map<int, tagCameraLoopEntry> entries;
    bool loaded = true;
    if (QFileInfo::exists(platform::NativePath(path))) {
        bool ok = false;
        const QByteArray bytes = platform::ReadFileBytes(path, &ok);
        loaded = false;
        if (!ok)
            LogCameraSceneFile(path, "cannot be read; no camera is polled");
        else if (!HoldsNoCameraSceneElement(bytes) && !ParseLoopList(bytes, &entries))
            LogCameraSceneFile(path, "is damaged or has no CAMERA_SCENE_LOOP_LIST; no camera is polled and the file "
                                     "is kept as it is");
        else
            loaded = true;
    }
    if (loaded)
        NotifyStoreLoadedOrSaved(path);
    CCameraLoopMap::GetInstance().Assign(std::move(entries));
    return 0;
}

int CCameraSceneXml::SaveLoopList(const std::map<int, tagCameraLoopEntry>& map, const QString& path,
                                  XmlStoreValueFault* fault)
{
    XmlStoreValueFault refused = XmlStoreValueFault::None;
    const int result = WriteLoopList(map, path, &refused);
    if (fault)
        *fault = refused;
    if (result == 1)
        NotifyStoreLoadedOrSaved(path);
    else
        // Refused, the file not loaded: nothing goes into it until it does. Else the entries
        // stay in the polling map, and the next good save writes the whole map.
        NotifyStoreNotSaved(path, refused == XmlStoreValueFault::None,
                            {this, [this, map, path] { return SaveLoopList(map, path) == 1; }});
    return result;
}

int CCameraSceneXml::WriteLoopList(const std::map<int, tagCameraLoopEntry>& map, const QString& path,
                                   XmlStoreValueFault* fault)
{
    TiXmlDocument doc;
    QByteArray bytes;
    if (QFileInfo::exists(platform::NativePath(path))) {
        bool ok = false;
        bytes = platform::ReadFileBytes(path, &ok);
        if (!ok) {
            LogCameraSceneFile(path, "cannot be read; the polling list is not saved");
            return 0;
        }
    }
    TiXmlElement* root = nullptr;
    if (IsBlankCameraSceneFile(bytes)) {
        // Nothing to keep: the list starts anew rather than losing the operator's entries.
        doc.InsertEndChild(TiXmlDeclaration("1.0", "GB2312", ""));
        root = doc.InsertEndChild(TiXmlElement(kCameraLoopListRoot))->ToElement();
    } else {
        if (ParseCameraSceneDocument(bytes, &doc))
            root = doc.RootElement() ? doc.FirstChildElement(kCameraLoopListRoot)
                                     // A declaration alone: the root goes after it.
                                     : doc.InsertEndChild(TiXmlElement(kCameraLoopListRoot))->ToElement();
        if (!root) {
            LogCameraSceneFile(path, "is damaged or has no CAMERA_SCENE_LOOP_LIST; the polling list is not saved and "
                                     "the file is kept as it is");
            *fault = XmlStoreValueFault::OtherRoot;
            return 0;
        }
    }
    for (const auto& [key, entry] : map) {
        // The element the reader takes for this key is the one updated, so what is saved is
        // what reads back.
        TiXmlElement* found = nullptr;
        for (TiXmlElement* scene = root->FirstChildElement(kCameraSceneElement); scene && !found;
             scene = scene->NextSiblingElement()) {
            if (CameraLoopElementKey(scene) == key)
                found = scene;
        }
        if (!found)
            found = root->InsertEndChild(TiXmlElement(kCameraSceneElement))->ToElement();
        SetCameraLoopElement(found, key, entry);
    }
    // Written as the XML stores write theirs, so that the list loads back as it was given.
    QByteArray written;
    if (!PrintXmlStoreBytes(doc, &written)) {
        LogCameraSceneFile(path, "cannot be written so that it reads back the same; the polling list is not saved "
                                 "and the file is kept as it is");
        // The entries are numbers the printer always writes back: what it cannot is the file's
        // own text, which stays in every later save too. Refused, never kept for a save to come.
        *fault = XmlStoreValueFault::Unwritable;
        return 0;
    }
    if (!platform::WriteFileAtomic(path, written)) {
        LogCameraSceneFile(path, ("cannot be written: " + platform::LastFileError().toStdString()).c_str());
        return 0;
    }
    return 1;
}
