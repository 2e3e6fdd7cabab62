#pragma once
// The two camera-scene files of the program folder's camera_scene\ folder:
//   - camera_scene_list.xml, the names of the camera scenes:
//       <?xml version="1.0" encoding="GB2312"?>  (then CR LF)
//       <CAMERA_SCENE_LIST><SCENE ID="1" NAME="..."/>...</CAMERA_SCENE_LIST>
//     names are the ANSI code page's bytes as the callers hand them over;
//   - camera_scene_loop_list.xml, the camera polling list:
//       <CAMERA_SCENE_LOOP_LIST><SCENE ID="9" Signal="9" LoopTime="20">3,7,12,</SCENE>...
//     read into the process-wide polling map (cameras/CameraLoopMap.h), keyed by Signal.
// Both are written by other installations and by hand, so the readers take any bytes: a file
// that is missing, empty or damaged reads as an empty list, and a damaged polling list is never
// overwritten. Paths may be written the Windows way (platform::NativePath).

#include "cameras/CameraLoopMap.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

// One camera scene of the name list: the id as the file wrote it and the name in the ANSI code
// page. Callers keep the list keyed by the scene id.
struct tagCameraSceneName {
    std::string id;
    std::string name;
};

class CCameraSceneXml {
public:
    static CCameraSceneXml* GetInstance();

    // The polling list's place in a program folder (which ends with a separator).
    static QString LoopListPath(const QString& appDir);
    static QString SceneListPath(const QString& appDir);

    // Reads the name list into *out (entries already there stay, and keep their keys). Nothing
    // is read from a file that does not parse or lacks its root.
    void LoadSceneList(std::map<int, tagCameraSceneName>* out, const QString& path);
    // Writes the name list, in key order. 0 when written, -1 (logged) when the file could not be
    // written; the old file then stays whole, and the operator is told (once, until the file
    // loads or is saved).
    int SaveSceneList(const std::map<int, tagCameraSceneName>& list, const QString& path);
    // The frame asks after loading the polling list; there is nothing to wait for.
    int IsReady() const { return 1; }

    // Empties the polling map and fills it from the file: every entry with cursor 0 and polling
    // off. Returns 0 whatever the file held.
    int LoadLoopList(const QString& path);
    // Writes the entries into the polling list: the first SCENE of each entry's signal is
    // updated, an entry without one is appended, and every other SCENE stays as it was. A missing
    // or empty file is created with its root. 1 when written; 0 when the file exists but does not
    // parse or lacks its root (it is left untouched) or when the write failed (logged); either
    // is told to the operator as a list not written is.
    int SaveLoopList(const std::map<int, tagCameraLoopEntry>& map, const QString& path);

    // The path the last LoadLoopList read.
    QString GetLoopListPath() const { return m_strLoopListPath; }

    // The readers on the bytes of a file, for callers that hold them already. False when the
    // bytes do not parse or lack the root; *out then stays as it was.
    static bool ParseSceneList(const QByteArray& bytes, std::map<int, tagCameraSceneName>* out);
    static bool ParseLoopList(const QByteArray& bytes, std::map<int, tagCameraLoopEntry>* out);

private:
    CCameraSceneXml() = default;

    // The saves without telling the operator; the saves tell what they came to (a list that was
    // not written, once per file until it loads or is saved: app/StoreSaveNotice.h).
    int WriteSceneList(const std::map<int, tagCameraSceneName>& list, const QString& path);
    int WriteLoopList(const std::map<int, tagCameraLoopEntry>& map, const QString& path);
    static void TellSaved(const QString& path, bool saved);

    QString m_strLoopListPath;
};
