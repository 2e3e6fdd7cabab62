// Fuzz target: the two camera-scene files (the name list and the polling list), fed with any
// bytes the files may hold. Whatever is read is saved and read again: the name list gives the same
// keys and names, a line end among them included; the polling list gives the same cameras and
// loop time for every entry that had cameras, and no entry the first read lacked. A polling list
// that does not read is never written over, unless it holds no element at all; one of no element
// whose own text the XML stores' printer cannot write back (a declaration cut in a character) is
// refused with its fault named and kept as it is, as no save could ever write it; every other save
// is written.

#include "FileTargetSetup.h"
#include "app/Log.h"
#include "app/TinyXmlText.h"
#include "app/XmlStorePrinter.h"
#include "cameras/CameraSceneXml.h"

#include <QDir>
#include <QFile>

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "camera-scene files: %s\n", what);
        std::abort();
    }
}

QString g_folder;

QString FilePath(const char* name)
{
    return g_folder + QLatin1Char('/') + QLatin1String(name);
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "cannot write the input");
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    Check(file.open(QIODevice::ReadOnly), "cannot read a saved file");
    return file.readAll();
}

// A document of no element (a declaration, comments): it holds no list to lose, and a save
// gives it its root.
bool HoldsNoElement(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    TiXmlDocument doc;
    ParseTinyXmlText(doc, bytes);
    return !doc.Error() && !doc.RootElement();
}

// Whether the document, given the polling list's root, is written by the XML stores' printer so
// that it reads back.
bool TakesItsRoot(const QByteArray& bytes)
{
    TiXmlDocument doc;
    ParseTinyXmlText(doc, bytes);
    doc.InsertEndChild(TiXmlElement("CAMERA_SCENE_LOOP_LIST"));
    QByteArray printed;
    return PrintXmlStoreBytes(doc, &printed);
}

void CheckSceneList(const QByteArray& bytes)
{
    CCameraSceneXml* files = CCameraSceneXml::GetInstance();
    std::map<int, tagCameraSceneName> first;
    if (!CCameraSceneXml::ParseSceneList(bytes, &first))
        return;
    const QString path = FilePath("camera_scene_list.xml");
    Check(files->SaveSceneList(first, path) == 0, "the name list was not saved");
    std::map<int, tagCameraSceneName> second;
    files->LoadSceneList(&second, path);
    Check(second.size() == first.size(), "the saved name list reads back another number of scenes");
    for (const auto& [key, scene] : first) {
        const auto it = second.find(key);
        Check(it != second.end(), "a scene is missing from the saved name list");
        Check(it->second.id == std::to_string(key), "a saved scene's id is not its key");
        Check(it->second.name == scene.name, "a saved name reads back changed");
    }
    Check(files->SaveSceneList(second, path) == 0, "the name list was not saved again");
    std::map<int, tagCameraSceneName> third;
    files->LoadSceneList(&third, path);
    Check(third.size() == second.size(), "a second save changed the name list");
    for (const auto& [key, scene] : second)
        Check(third.count(key) && third[key].name == scene.name, "a second save changed a name");
}

void CheckLoopList(const QByteArray& bytes)
{
    CCameraSceneXml* files = CCameraSceneXml::GetInstance();
    const QString path = FilePath("camera_scene_loop_list.xml");
    WriteBytes(path, bytes);
    std::map<int, tagCameraLoopEntry> first;
    const bool read = CCameraSceneXml::ParseLoopList(bytes, &first);
    for (const auto& [key, entry] : first) {
        Check(entry.cursor == 0 && entry.enabled == 0, "an entry read with a cursor or polling on");
        for (size_t i = 0; i < entry.cameraIds.size(); ++i)
            for (size_t j = i + 1; j < entry.cameraIds.size(); ++j)
                Check(entry.cameraIds[i] != entry.cameraIds[j], "a camera listed twice in an entry");
    }

    files->LoadLoopList(path);
    const std::map<int, tagCameraLoopEntry> loaded = CCameraLoopMap::GetInstance().Snapshot();
    Check(loaded.size() == first.size(), "the polling map differs from what the file reads");

    QByteArray content = bytes;
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    XmlStoreValueFault fault = XmlStoreValueFault::None;
    const int saved = files->SaveLoopList(first, path, &fault);
    // A save that did not write says why: nothing here fails to read or write a file.
    Check(saved == 1 || fault != XmlStoreValueFault::None, "a polling list was not saved, with no fault named");
    if (!read && !content.trimmed().isEmpty() && !HoldsNoElement(bytes)) {
        Check(saved == 0, "a polling list that does not read was saved over");
        Check(ReadBytes(path) == bytes, "a polling list that does not read was changed");
        return;
    }
    if (!read && !content.trimmed().isEmpty() && !TakesItsRoot(bytes)) {
        Check(saved == 0, "a polling list no save can write back was saved");
        Check(fault == XmlStoreValueFault::Unwritable, "a polling list no save can write back was not refused so");
        Check(ReadBytes(path) == bytes, "a polling list no save can write back was changed");
        return;
    }
    Check(saved == 1, "the polling list was not saved");
    std::map<int, tagCameraLoopEntry> second;
    Check(CCameraSceneXml::ParseLoopList(ReadBytes(path), &second), "the saved polling list does not read");
    for (const auto& [key, entry] : second)
        Check(first.count(key) == 1, "the saved polling list holds an entry the file had not");
    for (const auto& [key, entry] : first) {
        if (entry.cameraIds.empty())
            continue;
        const auto it = second.find(key);
        Check(it != second.end(), "an entry with cameras is missing from the saved polling list");
        Check(it->second.cameraIds == entry.cameraIds, "an entry's cameras read back changed");
        Check(it->second.loopTime == entry.loopTime, "an entry's loop time reads back changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = fuzzfiles::MakeScratchFolder("/tmp/fuzz-camera-scene-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckSceneList(bytes);
    CheckLoopList(bytes);
    return 0;
}
