#pragma once
// What the wall view needs of the rest of the program beyond the wall model's context: making a
// panel current, the main frame's operator areas, screen states and input list, and the
// logged-in operator's screens, and where the controller's matrix preview file lies. The
// application answers from the frame and the globals (CFrameWallContext); tests fill a
// CWallViewContext.

#include "app/SettingRecords.h"
#include "app/UserRights.h"
#include "wall/view/ScreenStatus.h"
#include "wall/view/WallContext.h"

#include <QString>

#include <vector>

class IWallViewContext : public IWallContext {
public:
    // Makes the panel the one shown (the program's current panel).
    virtual void SetCurrentPanel(int panel) = 0;
    // The main frame's operator areas, in their order.
    virtual std::vector<tagUserRegion> UserAreas() const = 0;
    // The state of the screen at `index` (screen number - 1) of the panel's screen list; false
    // when the list has no such entry.
    virtual bool ScreenStatus(int panel, int index, tagScreenStatus& out) const = 0;
    // Sets the power (1 on, 0 off) of that state; nothing without such an entry.
    virtual void SetScreenPower(int panel, int index, int power) = 0;
    // Sets the input code of that state; nothing without such an entry.
    virtual void SetScreenInput(int panel, int index, int input) = 0;
    // The source type of the first input of the current controller with that channel; false when
    // the input list holds none.
    virtual bool FindSourceType(int channel, int& sourceType) const = 0;
    // The display name of an input channel with the whole picture as its cut.
    virtual QString SourceName(int channel) const = 0;
    // The rights entry of the logged-in operator; false when the operator has none.
    virtual bool FindLoginUserRights(tagUserScreenRights& out) const = 0;
    // The mode of a panel: 0 window mode, 1 pass-through, 2 cascade, 4 design; 0 for a panel
    // outside 0..3.
    virtual int PanelMode(int panel) const = 0;
    // The logged-in operator's user type (0 Admin, 1 Users, 2 Advanced Users, 3 System Users)
    // and, for type 2, the one wall the operator may use, as panel + 1.
    virtual int LoginUserType() const = 0;
    virtual int LoginUserWall() const = 0;
    // The rights store's answer for the logged-in operator on a screen (number from 1) of a
    // panel, asked as user type `type`: 1 allowed, 0 denied.
    virtual int CanControl(int panel, int screen, int type) const = 0;
    // The current controller's matrix preview file, "Matrix.ini" in its Config folder.
    virtual QString MatrixPreviewPath() const = 0;
};

// The plain form: values set directly.
class CWallViewContext : public IWallViewContext {
public:
    struct Source {
        int nChannel = 0;
        int nSourceType = 0;
        QString strName;
    };

    int nProcessorType = 0;
    int nPanel = 0;
    tagPanelConfig panelConfig[4] = {};
    std::vector<tagUserRegion> userAreas;
    std::vector<tagScreenStatus> screens[4];
    std::vector<Source> sources;
    bool bUserFound = false;
    tagUserScreenRights user;
    int panelMode[4] = {};
    int nLoginUserType = 0;
    int nLoginUserWall = 0;
    QString strMatrixPreviewPath;

    int ProcessorType() const override { return nProcessorType; }
    int CurrentPanel() const override { return nPanel; }
    tagPanelConfig PanelConfig(int panel) const override
    {
        return panel >= 0 && panel < 4 ? panelConfig[panel] : tagPanelConfig{};
    }
    void SetCurrentPanel(int panel) override { nPanel = panel; }
    std::vector<tagUserRegion> UserAreas() const override { return userAreas; }
    bool ScreenStatus(int panel, int index, tagScreenStatus& out) const override
    {
        if (panel < 0 || panel >= 4 || index < 0 || index >= static_cast<int>(screens[panel].size()))
            return false;
        out = screens[panel][index];
        return true;
    }
    void SetScreenPower(int panel, int index, int power) override
    {
        if (panel >= 0 && panel < 4 && index >= 0 && index < static_cast<int>(screens[panel].size()))
            screens[panel][index].nPower = power;
    }
    void SetScreenInput(int panel, int index, int input) override
    {
        if (panel >= 0 && panel < 4 && index >= 0 && index < static_cast<int>(screens[panel].size()))
            screens[panel][index].nInput = input;
    }
    bool FindSourceType(int channel, int& sourceType) const override
    {
        for (const Source& s : sources) {
            if (s.nChannel == channel) {
                sourceType = s.nSourceType;
                return true;
            }
        }
        return false;
    }
    QString SourceName(int channel) const override
    {
        for (const Source& s : sources) {
            if (s.nChannel == channel)
                return s.strName;
        }
        return {};
    }
    bool FindLoginUserRights(tagUserScreenRights& out) const override
    {
        if (bUserFound)
            out = user;
        return bUserFound;
    }
    int PanelMode(int panel) const override { return panel >= 0 && panel < 4 ? panelMode[panel] : 0; }
    int LoginUserType() const override { return nLoginUserType; }
    int LoginUserWall() const override { return nLoginUserWall; }
    int CanControl(int panel, int screen, int type) const override
    {
        return CUserRights::CanControlEntry(bUserFound ? &user : nullptr, panel, screen, type);
    }
    QString MatrixPreviewPath() const override { return strMatrixPreviewPath; }
};
