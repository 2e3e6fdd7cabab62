#pragma once

#include "settings/PingJieSettings.h"

class CMainFrame;

// The program's context: the main frame, its wall view and its scene bar. The reset of the wall's
// windows is only asked for: the frame runs it once the dialog has ended (ResetRequested).
class CFrameSplicingContext : public ISplicingContext {
public:
    explicit CFrameSplicingContext(CMainFrame& frame) : m_frame(frame) {}
    bool ResetRequested() const { return m_bResetRequested; }
    tagPanelConfig* PanelConfigs() override;
    QString SettingFile() const override;
    int ControllerIndex() const override;
    void ResetAllWindows() override;
    void BuildGroupGeometry(int panel) override;
    void CenterGroupInView(int panel) override;
    void ReloadScenes(int group) override;

private:
    CMainFrame& m_frame;
    bool m_bResetRequested = false;
};
