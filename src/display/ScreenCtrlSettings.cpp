#include "display/ScreenCtrlSettings.h"

#include "app/Globals.h"

#include <algorithm>

CScreenCtrlSettings* CScreenCtrlSettings::GetInstance()
{
    static CScreenCtrlSettings settings;
    return &settings;
}

void CScreenCtrlSettings::LoadProtocolTable(QString programFolder, QString tableFile)
{
    m_strProgramFolder = programFolder;
    m_strTableFile = tableFile;
    std::fill(std::begin(g_nPanelMode), std::end(g_nPanelMode), 0);
}

void CScreenCtrlSettings::LoadScreenCtrlParam(int controller)
{
    m_nController = controller;
}
