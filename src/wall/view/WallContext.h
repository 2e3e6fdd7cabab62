#pragma once
// What the wall model needs to know of the rest of the program: the processor type of the
// current controller, the panel shown, and the main frame's configuration of each panel.
// The application answers from its own state; tests fill a CWallContext per case.

#include "app/PanelConfig.h"

class IWallContext {
public:
    virtual ~IWallContext() = default;
    // 0 unset; 2, 4 and 5 processors that open windows; 1 and 3 output-channel processors;
    // 6 the SDI matrix line.
    virtual int ProcessorType() const = 0;
    virtual int CurrentPanel() const = 0;
    // A copy of the panel's record; an all-zero record for a panel outside 0..3.
    virtual tagPanelConfig PanelConfig(int panel) const = 0;
};

// The plain form: values set directly.
class CWallContext : public IWallContext {
public:
    int nProcessorType = 0;
    int nPanel = 0;
    tagPanelConfig panelConfig[4] = {};

    int ProcessorType() const override { return nProcessorType; }
    int CurrentPanel() const override { return nPanel; }
    tagPanelConfig PanelConfig(int panel) const override
    {
        return panel >= 0 && panel < 4 ? panelConfig[panel] : tagPanelConfig{};
    }
};
