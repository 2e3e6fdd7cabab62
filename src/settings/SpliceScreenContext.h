#pragma once
// What the splice-screen resolution dialogs (CPinjieOne, CSplitOnePinjieSetting) need of the main
// frame. The program's answer is CFrameSpliceScreenContext (src/frame/settings/); tests give their own.

#include "app/PanelConfig.h"

#include <QString>

class ISpliceScreenContext {
public:
    virtual ~ISpliceScreenContext() = default;
    // The four panel records; the dialogs read and write record 0.
    virtual tagPanelConfig* PanelConfigs() = 0;
    // The global settings file the splicing keys go to, and the current controller, whose number
    // names their sections.
    virtual QString SettingFile() const = 0;
    virtual int ControllerIndex() const = 0;
    // The processor's windows of group 0 carried over from the output size g_nGroupResolution[0]
    // still holds to panel record 0's unit size.
    virtual void SyncWindowPositions() = 0;
    // The panel laid out again from its record, and scrolled into the middle of the view.
    virtual void BuildGroupGeometry(int panel) = 0;
    virtual void CenterGroupInView(int panel) = 0;
};
