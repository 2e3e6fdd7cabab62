#pragma once
// What the screen commands of a display-panel wall need beyond the wall view's and the menus'
// contexts: the upper-platform switch and login, the current controller's screen status file,
// the main frame's processor link, the sender that takes the calls to the screens off the
// user-interface thread, and the dialogs the commands open. The program answers from the frame
// and its stores (the frame's, in frame/wall/); tests fill a CScreenCommandContext.

#include "display/adjust/AdjustChannelProp.h"
#include "display/adjust/ScreenFrameSender.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

class IScreenCommandContext {
public:
    virtual ~IScreenCommandContext() = default;
    // The client works for the upper platform: the screens' power goes through the network SDK.
    virtual bool UpperPlatformMode() const = 0;
    // The network SDK's login handle and the processor's id, for the platform's power calls.
    virtual int SdkHandle() const = 0;
    virtual std::string SdkProcessorId() const = 0;
    // The current controller's "ScreenColor.ini".
    virtual QString ScreenStatusPath() const = 0;
    // The main frame's processor link is open; closing it clears that flag.
    virtual bool ProcessorLinkOpen() const = 0;
    virtual void CloseProcessorLink() = 0;
    // The worker that sends to the screens, in order, while the user-interface thread goes on.
    virtual CScreenFrameSender& ScreenSender() = 0;
    // The adjustment dialog of the target's protocol (display::OpenAdjustChannelProp).
    virtual int OpenAdjustDialog(const display::tagAdjustTarget& target, QWidget* parent) = 0;
    // The memory dialog (display::AskScreenMemory): the number chosen, *save set by "保存"; 0
    // when cancelled.
    virtual int AskScreenMemory(int memoryId, int mode, bool* save, QWidget* parent) = 0;
    // The matrix switch dialog preset with a route class and its route value, shown modally.
    virtual void ShowMatrixSwitch(int routeClass, int route, QWidget* parent) = 0;
};

// The plain form: values set directly, dialogs recorded (and run through the hooks when set).
class CScreenCommandContext : public IScreenCommandContext {
public:
    struct MatrixSwitch {
        int nClass = 0;
        int nRoute = 0;
    };

    bool bUpperPlatform = false;
    int nSdkHandle = -1;
    std::string strSdkProcessorId;
    QString strScreenStatusPath;
    bool bLinkOpen = false;
    int nLinkCloses = 0;
    CScreenFrameSender sender;
    std::vector<display::tagAdjustTarget> adjustTargets;
    std::function<int(const display::tagAdjustTarget&, QWidget*)> adjustDialog;  // empty: records only
    int nMemoryChosen = 0;  // what the memory dialog gives (0: cancelled)
    bool bMemorySave = false;
    std::vector<int> memoryPresets;  // memory id, mode, per opening
    std::vector<MatrixSwitch> matrixSwitches;

    bool UpperPlatformMode() const override { return bUpperPlatform; }
    int SdkHandle() const override { return nSdkHandle; }
    std::string SdkProcessorId() const override { return strSdkProcessorId; }
    QString ScreenStatusPath() const override { return strScreenStatusPath; }
    bool ProcessorLinkOpen() const override { return bLinkOpen; }
    void CloseProcessorLink() override
    {
        ++nLinkCloses;
        bLinkOpen = false;
    }
    CScreenFrameSender& ScreenSender() override { return sender; }
    int OpenAdjustDialog(const display::tagAdjustTarget& target, QWidget* parent) override
    {
        adjustTargets.push_back(target);
        return adjustDialog ? adjustDialog(target, parent) : 0;
    }
    int AskScreenMemory(int memoryId, int mode, bool* save, QWidget*) override
    {
        memoryPresets.push_back(memoryId);
        memoryPresets.push_back(mode);
        if (save)
            *save = bMemorySave;
        return nMemoryChosen;
    }
    void ShowMatrixSwitch(int routeClass, int route, QWidget*) override { matrixSwitches.push_back({routeClass, route}); }
};
