#pragma once
// The operator's keyboard shortcuts for scenes and program functions, kept in xcode_config.ini of
// the program folder.
//
// So far it holds only the file the frame names; the hot-key management fills it in.

#include <QString>

class CHotkeyManager {
public:
    static CHotkeyManager& GetInstance();

    // The file the shortcuts are read from and saved to.
    void SetIniPath(const QString& path) { m_strIniPath = path; }
    const QString& GetIniPath() const { return m_strIniPath; }

private:
    CHotkeyManager() = default;

    QString m_strIniPath;
};
