#pragma once
// What the background-picture dialog (CCustomedTimeCtl) needs of the main frame. The program's
// answer is CFrameBackgroundContext (src/frame/settings/); tests give their own.

#include "app/PanelConfig.h"
#include "settings/BkmapFile.h"

#include <QString>

class IBackgroundContext {
public:
    virtual ~IBackgroundContext() = default;
    // The four panel records, whose grids the virtual wall shows.
    virtual const tagPanelConfig* PanelConfigs() const = 0;
    // The current controller's Config\Bkmap.ini.
    virtual QString BkmapFile() const = 0;
    // The upper platform's login is on: settings are read through the network SDK and not sent.
    virtual bool PlatformMode() const = 0;
    // The current controller is reached over the network (pictures travel only there).
    virtual bool NetworkController() const = 0;
    // The frame keeps the wall's background as the processor took it.
    virtual void StoreWallBackground(int nWall, const tagWallBackground& record) = 0;
    // A call of the dialog found the processor's link dead: the client shows itself offline.
    virtual void MarkOffline() = 0;
};
