/*
 * Declares the adapter through which the multi-screen control reaches the main frame; it keeps a
 * reference, so the frame must outlive it.
 */
#pragma once

#include "display/MultiScrControl.h"

class CMainFrame;

class CFrameMultiScrControlContext : public IMultiScrControlContext {
public:
    explicit CFrameMultiScrControlContext(CMainFrame& frame) : m_frame(frame) {}
    QStringList ComPortNames() const override;
    int Controller() const override;
    tagLoopOutAddress ControllerAddress() const override;
    bool SaveScreenNames() override;
    int RunConfigPanel(int group, QWidget* parent) override;

private:
    CMainFrame& m_frame;
};
