#pragma once
// The main frame as the background-picture dialog sees it (IBackgroundContext): its panel records,
// the controller's Bkmap.ini and connection, the platform login, and its walls' background records.

#include "settings/BackgroundContext.h"

class CMainFrame;

class CFrameBackgroundContext : public IBackgroundContext {
public:
    explicit CFrameBackgroundContext(CMainFrame& frame) : m_frame(frame) {}
    const tagPanelConfig* PanelConfigs() const override;
    QString BkmapFile() const override;
    bool PlatformMode() const override;
    bool NetworkController() const override;
    void StoreWallBackground(int nWall, const tagWallBackground& record) override;
    void MarkOffline() override;

private:
    CMainFrame& m_frame;
};
