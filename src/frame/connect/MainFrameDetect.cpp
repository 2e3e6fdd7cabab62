// The processor type of the connected processor, from its hardware-type text.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "link/ProcessorType.h"

int CMainFrame::DetectProcessorType()
{
    const std::string text = ReadHardwareType();
    RunOnUi([&] { ApplyHardwareType(text.c_str()); });
    return 0;
}

std::string CMainFrame::ReadHardwareType()
{
    // A failed read leaves the text empty, which reads as a splicing processor of four screens.
    char text[1024] = {};
    HT_GetHarewareType(g_lDeviceHandle, text, sizeof(text));
    return text;
}

void CMainFrame::ApplyHardwareType(const char* pszText)
{
    int counts[5] = {};
    ParseModelCounts(pszText, counts);
    const tagHardwareKind kind = ClassifyHardwareType(pszText);
    g_nProcessorType = kind.nType;
    g_nModeScreenCount = kind.nModeScreenCount;
    g_nOstrelCount = counts[3];
    theApp.SetCurrentDeviceType(kind.nType);
    FollowProcessorType();
}
