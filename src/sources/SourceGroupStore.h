#pragma once
// The operator's groups of signal sources of the current controller,
// Controllers/<n>/Config/Group_SIGNAL.txt.

#include <QString>

class CSourceGroupStore {
public:
    // The program's one store.
    static CSourceGroupStore& GetInstance();

    // Takes in the groups file (full path). The groups inside are not read yet: the file is only
    // found and taken in.
    void Load(const QString& path);

    // The file the groups last came from, and how many times they were loaded.
    QString m_strPath;
    int m_nLoads = 0;
};
