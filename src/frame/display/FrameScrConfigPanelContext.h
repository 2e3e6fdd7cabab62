/*
 * Declares the configuration panel's adapter over the main frame, held by reference; the frame
 * must outlive the adapter and any links reference.
 */
#pragma once

#include "display/ScrConfigPanel.h"

class CMainFrame;

class CFrameScrConfigPanelContext : public IScrConfigPanelContext {
public:
    explicit CFrameScrConfigPanelContext(CMainFrame& frame) : m_frame(frame) {}
    int Controller() const override;
    tagPanelConfig PanelConfig(int group) const override;
    std::vector<tagScreenColorEntry>& ScreenLinks(int group) override;
    QString ScreenColorFile() const override;

private:
    CMainFrame& m_frame;
};
