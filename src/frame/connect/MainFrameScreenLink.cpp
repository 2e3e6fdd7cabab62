// The processor link given up for the screens' own commands.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"

void CMainFrame::CloseLinkForScreens()
{
    if (!m_bLinkUp)
        return;
    HT_CloseConnection(g_lDeviceHandle);
    m_bLinkUp = 0;
    WriteLog(GetLogDir(), 0, "%s", "屏幕命令: 关闭处理器连接");
}
