#pragma once
// The matrix manager: the outside matrix switchers of the current controller and the names of
// their saved layouts.

#include <QString>

class CMatrixManager {
public:
    // The program's one manager, created on the first call and never freed.
    static CMatrixManager& GetInstance();

    // Forgets the layout names and takes in the names file of the current controller
    // (program folder + "Controllers/<n>/matrixLayout/name/Layout_Name.xml"). The names inside
    // are not read yet: the file is only found and taken in.
    void LoadMatrixSceneNames();

    // The file the names last came from, and how many times they were loaded.
    QString m_strSceneNamesFile;
    int m_nSceneNameLoads = 0;
};
