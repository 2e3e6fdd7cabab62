#pragma once
// The screen protocols the system knows (one table for all controllers), and for the current
// controller the protocol and power link of each screen group.

#include <QString>

class CScreenCtrlSettings {
public:
    static CScreenCtrlSettings* GetInstance();

    // Keeps the program folder (the base of every per-controller file) and the table file, and
    // puts the four screen groups back in window mode (g_nPanelMode 0).
    void LoadProtocolTable(QString programFolder, QString tableFile);
    // Reads controller n's choice of protocol and power link per screen group.
    void LoadScreenCtrlParam(int controller);

    QString GetProgramFolder() const { return m_strProgramFolder; }
    QString GetTableFile() const { return m_strTableFile; }
    int GetController() const { return m_nController; }

private:
    CScreenCtrlSettings() = default;

    QString m_strProgramFolder;
    QString m_strTableFile;
    int m_nController = 0;
};
