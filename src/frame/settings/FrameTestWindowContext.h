/*
 * Presents the main frame to the test-window dialog through read-only questions; it holds a
 * reference, so the frame must outlive it.
 */
#pragma once

#include "settings/ProcessModule.h"

class CMainFrame;

class CFrameTestWindowContext : public ITestWindowContext {
public:
    explicit CFrameTestWindowContext(CMainFrame& frame) : m_frame(frame) {}
    int ProcessorType() const override;
    int Panel() const override;
    tagPanelConfig PanelConfig() const override;
    std::vector<int> InputChannels() const override;

private:
    CMainFrame& m_frame;
};
