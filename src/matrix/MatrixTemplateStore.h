#pragma once
// The operator's own switch-command templates of the VGA, DVI, video and RGB matrices, kept in
// Controllers\Config\setting.ini.

#include <QString>

class CMatrixTemplateStore {
public:
    // The program's one store, created on the first call and never freed.
    static CMatrixTemplateStore& GetInstance();

    // Takes in the settings file (full path). The templates inside are not read yet: the file is
    // only found and taken in.
    void Load(const QString& path);

    // The file the templates last came from, and how many times they were loaded.
    QString m_strPath;
    int m_nLoads = 0;
};
