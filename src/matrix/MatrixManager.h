#pragma once
// The matrix manager: the outside matrix switchers of the current controller and the names of
// their saved layouts.

#include <QString>

#include <map>

class CMatrixManager {
public:
    // The program's one manager, created on the first call and never freed.
    static CMatrixManager& GetInstance();

    // Forgets the layout names and takes in the names file of the current controller
    // (program folder + "Controllers/<n>/matrixLayout/name/Layout_Name.xml"). The names inside
    // are not read yet: the file is only found and taken in.
    void LoadMatrixSceneNames();

    // Points the manager at controller n's files below the program folder (which ends with a
    // separator): its route file and its settings file.
    void SetControllerPaths(QString folder, int controller);
    // Reads the matrix records and the route file of the controller set last; 1 when the route
    // file was read.
    int Reload();

    // The inputs the wall's windows show, by window number, so that a matrix layout can follow
    // them. ClearGroupWindows forgets the windows of group g (numbers 200 x g .. 200 x g + 199);
    // UpdateWindowSource records the input of a window and returns 1 when the window was known.
    void ClearGroupWindows(int group);
    int UpdateWindowSource(int source, int windowId);
    // The input recorded for the window; -1 when none is.
    int WindowSource(int windowId) const;

    // The file the names last came from, and how many times they were loaded.
    QString m_strSceneNamesFile;
    int m_nSceneNameLoads = 0;

    QString strRoutePath;    // Controllers\<n>\Config\Matrix-Route.xml
    QString strSettingPath;  // Controllers\<n>\Config\setting.ini

private:
    std::map<int, int> m_mapWindowSources;  // window number -> input
};
