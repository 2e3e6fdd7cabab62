#pragma once

#include "settings/CombGroupCtrl.h"

class CMainFrame;

// The program's: the frame's panels, the application's users and login, CMYColorDialog.
class CFrameCombGroupContext : public ICombGroupContext {
public:
    explicit CFrameCombGroupContext(CMainFrame& frame) : m_frame(frame) {}
    tagPanelConfig FirstPanel() const override;
    std::vector<tagUserInfo> Users() const override;
    int LoginUserType() const override;
    bool ChooseColor(COLORREF crInitial, COLORREF* pChosen) override;

private:
    CMainFrame& m_frame;
};
