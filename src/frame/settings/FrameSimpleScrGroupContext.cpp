/*
 * Hands out panel records and the controller directory; a wall out of range gets a default record,
 * not an error.
 */
#include "frame/settings/FrameSimpleScrGroupContext.h"

#include "frame/MainFrame.h"

tagPanelConfig CFrameSimpleScrGroupContext::PanelConfig(int wall) const
{
    return wall >= 0 && wall < CSimpleScrGroup::kWalls ? m_frame.m_PanelConfig[wall] : tagPanelConfig();
}

QString CFrameSimpleScrGroupContext::ControllerDir() const
{
    return m_frame.m_strControllerDir;
}
