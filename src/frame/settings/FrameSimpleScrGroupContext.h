/*
 * Connects the simple screen-group control to the main frame, which it references and must not
 * outlive.
 */
#pragma once

#include "settings/SimpleScrGroup.h"

class CMainFrame;

class CFrameSimpleScrGroupContext : public ISimpleScrGroupContext {
public:
    explicit CFrameSimpleScrGroupContext(CMainFrame& frame) : m_frame(frame) {}
    tagPanelConfig PanelConfig(int wall) const override;
    QString ControllerDir() const override;

private:
    CMainFrame& m_frame;
};
