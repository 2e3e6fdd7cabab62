#pragma once
// The SDI matrix scenes of the current controller: under a scene id, a name and a snapshot of the
// routing model taken when the operator saved the scene. The scene list shows the names, and asks
// here whether a scene exists before it calls the scene on the processor.
//
// The scenes live in the controller's "Config\SDIMatrixScene.xml":
//   <ROOT>
//     <scene id="3" name="UTF-8 name">
//       <input id="1">3,4,12,</input>   (the input's outputs, each followed by a comma)
//       <input id="2"></input>          (an input whose outputs were all moved away)
//     </scene>
//   </ROOT>
// A scene saved again moves to the end of ROOT. User-interface thread only.

#include "app/XmlStorePrinter.h"
#include "matrix/SDIMatrixRouting.h"

#include <QString>

#include <map>
#include <string>

struct tagSDIMatrixScene {
    std::string strSceneName;  // UTF-8
    CSDIMatrixRouting::RouteMap mapSnapshot;
};

class CSDIMatrixScenes {
public:
    using SceneMap = std::map<int, tagSDIMatrixScene>;

    static CSDIMatrixScenes& GetInstance();

    // Records the model's routes under the id in the file and in memory: 1. A write that fails
    // (its cause in the daily log), or a damaged file that cannot be put aside, keeps nothing of
    // the scene, as the file is read again at the next Save: 0, told as put back. A document that
    // cannot be read is kept beside it as "<name>.bad" (told in the status bar) and replaced by
    // one that holds this scene alone, as the program then does. A name the
    // document would not give back as it stands is refused first, and so is every scene while the
    // file holds a document of another root (kept as it is): 0, nothing changed, and why in *fault
    // when given. A file that is missing, empty or holds only a declaration gets its root.
    int SaveScene(int id, const std::string& strName, const CSDIMatrixRouting& routing,
                  XmlStoreValueFault* fault = nullptr);
    int HasScene(int id) const { return m_mapScenes.count(id) ? 1 : 0; }
    SceneMap GetScenes() const { return m_mapScenes; }

    // Binds the store to the document and reads its scenes: 1 when it was read. A missing or
    // damaged document leaves no scenes, so a controller change never shows the previous
    // controller's scenes.
    int Load(const QString& strPath);
    const QString& GetPath() const { return m_strPath; }

private:
    SceneMap m_mapScenes;
    QString m_strPath;
};
