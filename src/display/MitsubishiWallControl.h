#pragma once
// The outside wall controller of the current controller: its windows, addresses, sizes and
// resolution (Controllers\<n>\Config\MITSUIBISHI.txt).

#include <QString>

class CMitsubishiWallControl {
public:
    static CMitsubishiWallControl* GetInstance();

    // Keeps the path and reads the controller's file.
    void Load(QString path);

    QString GetPath() const { return m_strPath; }

private:
    CMitsubishiWallControl() = default;

    QString m_strPath;
};
