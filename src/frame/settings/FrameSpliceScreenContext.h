#pragma once
// The main frame as the splice-screen resolution dialogs see it (ISpliceScreenContext): its panel
// records and settings file, its carrying of the windows to a new output size, and its wall view.

#include "settings/SpliceScreenContext.h"

class CMainFrame;

class CFrameSpliceScreenContext : public ISpliceScreenContext {
public:
    explicit CFrameSpliceScreenContext(CMainFrame& frame) : m_frame(frame) {}
    tagPanelConfig* PanelConfigs() override;
    QString SettingFile() const override;
    int ControllerIndex() const override;
    void SyncWindowPositions() override;
    void BuildGroupGeometry(int panel) override;
    void CenterGroupInView(int panel) override;

private:
    CMainFrame& m_frame;
};
