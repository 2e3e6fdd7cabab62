#pragma once
// The client of the MingSoft video platform.

#include <QString>

class CMingSoftPlatform {
public:
    static CMingSoftPlatform* GetInstance();

    // The file its settings are kept in (the platform-login file of the program folder).
    QString m_strConfigFile;
};
