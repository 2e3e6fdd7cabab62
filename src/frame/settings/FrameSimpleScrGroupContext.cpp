#include "frame/settings/FrameSimpleScrGroupContext.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "controls/DragTree.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "display/walls/SimpleScrWnd.h"
#include "frame/MainFrame.h"
#include "settings/ChannelMapNumbering.h"

tagPanelConfig CFrameSimpleScrGroupContext::PanelConfig(int wall) const
{
    return wall >= 0 && wall < CSimpleScrGroup::kWalls ? m_frame.m_PanelConfig[wall] : tagPanelConfig();
}

QString CFrameSimpleScrGroupContext::ControllerDir() const
{
    return m_frame.m_strControllerDir;
}
