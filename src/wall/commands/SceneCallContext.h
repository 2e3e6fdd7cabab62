#pragma once
// What calling a scene and rebuilding the wall from it needs of the main frame beyond the wall
// view's contexts: the scene store, the call itself, the panel records the call writes back, the
// output timings, the frame's scene-window lists and the placement of a window on its group's
// grid. The program answers from the main frame (IWallFrame::MakeSceneCalls); tests fill a
// CSceneCallContext.

#include "app/DeviceRecords.h"
#include "app/Globals.h"
#include "app/PanelConfig.h"
#include "app/ScreenGroup.h"
#include "devices/contrl/Contrl.h"
#include "scenes/SceneStore.h"
#include "wall/view/WallViewContext.h"
#include "wall/view/WallWindow.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ISceneCallContext {
public:
    virtual ~ISceneCallContext() = default;
    virtual CSceneStore& Store() = 0;
    // Calls the scene on the group's devices; 0 when the call failed.
    virtual int CallScene(ScreenGroup group, int sceneId) = 0;
    // Whether the last CallScene that failed went unanswered rather than refused, as the
    // processor's call ended: the calls that follow it on the devices (audio, decoder cards)
    // change nothing of it.
    virtual bool LastCallUnanswered() const = 0;
    // The panel's record as the scene's header changed it (the wall view reads it back through
    // its own context).
    virtual void SetPanelConfig(int panel, const tagPanelConfig& cfg) = 0;
    // The id of the output timing of that size for the panel; 1 when found.
    virtual int FindResolutionId(int panel, int width, int height, int* id) const = 0;
    // The frame's list of the group's windows, the lock flag in the last int of each entry.
    virtual std::vector<tagDeviceWindow>& SceneWindows(ScreenGroup group) = 0;
    // Places the item on its group's placement grid from its wall rectangle.
    virtual void RegisterWallWindow(tagWallWindow& item) = 0;
    // Stores the wall view's windows of the group (of all four groups when the processor keeps
    // no group scenes) as a scene held by this client; 1 in upper-platform mode, else 0.
    virtual int SaveWallScene(int group, int sceneId, const QString& name, int processorType) = 0;
};

// The plain form: its own store and lists; the panel records are those of a wall view context.
class CSceneCallContext : public ISceneCallContext {
public:
    explicit CSceneCallContext(CWallViewContext& wall) : m_wall(wall) {}

    CSceneStore& Store() override { return store; }
    int CallScene(ScreenGroup group, int sceneId) override
    {
        calls.emplace_back(group.Index(), sceneId);
        return callScene ? callScene(group.Index(), sceneId) : nCallResult;
    }
    // The library's word on the calling thread's last call, as a call with no follow-up leaves it.
    bool LastCallUnanswered() const override { return contrl::LastCallUnanswered(g_lDeviceHandle); }
    void SetPanelConfig(int panel, const tagPanelConfig& cfg) override
    {
        if (panel >= 0 && panel < 4)
            m_wall.panelConfig[panel] = cfg;
    }
    int FindResolutionId(int, int width, int height, int* id) const override
    {
        for (const auto& [size, found] : timings) {
            if (size.first == width && size.second == height) {
                *id = found;
                return 1;
            }
        }
        return 0;
    }
    std::vector<tagDeviceWindow>& SceneWindows(ScreenGroup group) override { return sceneWindows[group.Index() & 3]; }
    void RegisterWallWindow(tagWallWindow& item) override
    {
        if (registerWindow)
            registerWindow(item);
    }
    int SaveWallScene(int group, int sceneId, const QString& name, int processorType) override
    {
        wallSaves.push_back({group, sceneId});
        return saveWallScene ? saveWallScene(group, sceneId, name, processorType) : 0;
    }

    CSceneStore store;
    // Answers the calls when set; else each is answered nCallResult.
    std::function<int(int panel, int sceneId)> callScene;
    int nCallResult = 1;
    std::vector<std::pair<int, int>> calls;  // (group, scene id)
    std::vector<std::pair<std::pair<int, int>, int>> timings;  // ((width, height), id)
    std::vector<tagDeviceWindow> sceneWindows[4];
    std::function<void(tagWallWindow&)> registerWindow;
    // Answers the wall saves when set.
    std::function<int(int group, int sceneId, const QString& name, int processorType)> saveWallScene;
    std::vector<std::pair<int, int>> wallSaves;  // (group, scene id)

private:
    CWallViewContext& m_wall;
};
