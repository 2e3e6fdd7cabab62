#pragma once
// The client of the MingSoft video platform.

#include <QString>

class CMingSoftPlatform {
public:
    static CMingSoftPlatform* GetInstance();

    // The file its settings are kept in (the platform-login file of the program folder).
    QString m_strConfigFile;

    // The server's version: 2 for V2.9, 1 for V2.8. Held for the run.
    int ReadVersion() const { return m_nVersion; }
    void SetVersion(int version) { m_nVersion = version == 2 ? 2 : 1; }

private:
    int m_nVersion = 1;
};
