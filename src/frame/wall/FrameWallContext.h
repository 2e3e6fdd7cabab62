#pragma once
// The wall view's context in the running program: the processor type and current panel are the
// globals g_nProcessorType and g_nPanel, the panel records, operator areas and screen states
// come from the main frame (GetMainFrame), the operator's screens from CUserRights. Without a
// main frame the frame's tables read as empty.

#include "wall/view/WallViewContext.h"

class CFrameWallContext : public IWallViewContext {
public:
    int ProcessorType() const override;
    int CurrentPanel() const override;
    tagPanelConfig PanelConfig(int panel) const override;
    void SetCurrentPanel(int panel) override;
    std::vector<tagUserRegion> UserAreas() const override;
    bool ScreenStatus(int panel, int index, tagScreenStatus& out) const override;
    void SetScreenPower(int panel, int index, int power) override;
    void SetScreenInput(int panel, int index, int input) override;
    bool FindSourceType(int channel, int& sourceType) const override;
    QString SourceName(int channel) const override;
    bool FindLoginUserRights(tagUserScreenRights& out) const override;
    int PanelMode(int panel) const override;
    int LoginUserType() const override;
    int LoginUserWall() const override;
    int CanControl(int panel, int screen, int type) const override;
    // CMainFrame::ControllerDir of the current controller + "Config\Matrix.ini".
    QString MatrixPreviewPath() const override;
};
