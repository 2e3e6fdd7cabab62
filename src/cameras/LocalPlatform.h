#pragma once
// The local camera platform: its camera list and the address of its service.

#include <QString>

class CLocalPlatform {
public:
    static CLocalPlatform* GetInstance();

    // Takes the camera list from the file; 1 when the file was read, else 0. The groups and
    // cameras it holds are not read yet: the file is only found and taken in.
    int LoadCameraList(const QString& path);
    // [setting] "ip" and "port" (12345 when absent) of the platform's service.
    void LoadServiceSettings(const QString& iniPath);

    // The file the camera list last came from, and how many times a list was loaded.
    QString m_strCameraListFile;
    int m_nCameraListLoads = 0;
    QString m_strServiceIP;
    int m_nServicePort = 12345;
};
