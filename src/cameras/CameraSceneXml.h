#pragma once
// The camera-scene lists of the program folder's camera_scene\ files, among them the polling
// list of camera scenes.

#include <QString>

class CCameraSceneXml {
public:
    static CCameraSceneXml* GetInstance();

    // Empties the camera-scene polling map and fills it from the loop-list file. The design
    // handed the path over in the ANSI code page; paths stay QString here.
    int LoadLoopList(const QString& path);

    QString GetLoopListPath() const { return m_strLoopListPath; }

private:
    CCameraSceneXml() = default;

    QString m_strLoopListPath;
};
