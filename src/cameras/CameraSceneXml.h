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

#include "app/XmlStorePrinter.h"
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
    // Writes the name list, in key order. 0 when written. -1 when it is not, the file left as it
    // was: refused, *fault saying why (the caller tells it where the names were typed), for a name
    // holding a NUL (StoreValueRule), a list no bytes read back as, and a file holding anything
    // but a name list or nothing (another root, damage), which is kept as it is and also told as
    // not saved until it loads; or not written (read or write failed, logged), *fault None and the
    // operator told that the names were put back: the program keeps no name list but the file's.
    int SaveSceneList(const std::map<int, tagCameraSceneName>& list, const QString& path,
                      XmlStoreValueFault* fault = nullptr);
    // The frame asks after loading the polling list; there is nothing to wait for.
    int IsReady() const { return 1; }

    // Empties the polling map and fills it from the file: every entry with cursor 0 and polling
    // off. Returns 0 whatever the file held.
    int LoadLoopList(const QString& path);
    // Writes the entries into the polling list: the first SCENE of each entry's signal is
    // updated, an entry without one is appended, and every other SCENE stays as it was. A missing,
    // empty or declaration-only file is given its root. 1 when written; 0 otherwise: refused with
    // *fault OtherRoot when the file exists but does not parse or has another root (it is left
    // untouched and told as not saved until it loads; the caller tells the refusal where the list
    // was edited); refused with *fault Unwritable when the file's own text (a declaration whose
    // value ends in a cut character, say) cannot be written so that it reads back, which no save
    // can mend: left untouched and told as not saved; or, *fault None, the file could not be read
    // or written (logged), which is told as a list kept in the program for the next good save.
    int SaveLoopList(const std::map<int, tagCameraLoopEntry>& map, const QString& path,
                     XmlStoreValueFault* fault = nullptr);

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
    int WriteSceneList(const std::map<int, tagCameraSceneName>& list, const QString& path, XmlStoreValueFault* fault);
    int WriteLoopList(const std::map<int, tagCameraLoopEntry>& map, const QString& path, XmlStoreValueFault* fault);

    QString m_strLoopListPath;
};
