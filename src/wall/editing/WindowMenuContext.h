#pragma once
// What the window and panel menu commands keep outside the wall view: the names of windows,
// screens and walls, the ribbon that shows the wall names, and the decoder cards' regions. The program answers from the
// signal-source store, the interface texts and the main frame (the frame's, in frame/wall/);
// tests fill a CWindowMenuContext.

#include "app/NameSet.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class IWindowMenuContext {
public:
    virtual ~IWindowMenuContext() = default;
    // The stored name of a window number of a panel; empty when it has none.
    virtual QString WindowName(int panel, int window) const = 0;
    // Answers why the store refused the name, for the operator, or an empty text when it took it.
    virtual QString SetWindowName(int panel, int window, const QString& name) = 0;
    // The names of a screen (from 1) of a panel; false, `out` emptied, when it has none.
    virtual bool ScreenNames(int panel, int screen, tagNameSet& out) const = 0;
    // Names the screen as typed, in every language. Answers why the store refused the name, for
    // the operator, or an empty text when it took it.
    virtual QString SetScreenName(int panel, int screen, const QString& name) = 0;
    // The current controller's name of a wall (panel 0..3), and storing a new one: an empty
    // answer when the name was kept, else what the operator is told (a name refused, or a file
    // that did not take it, the name put back).
    virtual QString WallName(int panel) const = 0;
    virtual QString SaveWallName(int panel, const QString& name) = 0;
    // The ribbon built again with that category active (the wall names are on it).
    virtual void RebuildRibbon(int active) = 0;
    // After a decoder card's split changed to `mode` pictures: its configuration read again.
    virtual void RefreshIPCardConfig(int slot, int mode) = 0;
    // The audio management window ("音频管理"), a window of its own run modally.
    virtual void RunAudioManagement() = 0;
};

// The plain form: values set directly, stores and rebuilds recorded.
class CWindowMenuContext : public IWindowMenuContext {
public:
    std::map<std::pair<int, int>, QString> windowNames;   // (panel, window) -> name
    std::map<std::pair<int, int>, tagNameSet> screenNames;  // (panel, screen) -> names
    QString wallNames[4];
    std::vector<int> ribbonRebuilds;  // the active category of each rebuild
    std::vector<std::pair<int, int>> cardRefreshes;  // (slot, mode) of each refresh
    std::function<void(int, int)> refreshCard;       // also called with each refresh when set
    int audioManagementRuns = 0;

    QString WindowName(int panel, int window) const override
    {
        const auto it = windowNames.find({panel, window});
        return it == windowNames.end() ? QString() : it->second;
    }
    QString SetWindowName(int panel, int window, const QString& name) override
    {
        windowNames[{panel, window}] = name;
        return QString();
    }
    bool ScreenNames(int panel, int screen, tagNameSet& out) const override
    {
        out.Clear();
        const auto it = screenNames.find({panel, screen});
        if (it == screenNames.end())
            return false;
        out = it->second;
        return true;
    }
    QString SetScreenName(int panel, int screen, const QString& name) override
    {
        screenNames[{panel, screen}].SetAll(name);
        return QString();
    }
    QString WallName(int panel) const override { return panel >= 0 && panel < 4 ? wallNames[panel] : QString(); }
    QString SaveWallName(int panel, const QString& name) override
    {
        if (panel >= 0 && panel < 4)
            wallNames[panel] = name;
        return QString();
    }
    void RebuildRibbon(int active) override { ribbonRebuilds.push_back(active); }
    void RefreshIPCardConfig(int slot, int mode) override
    {
        cardRefreshes.emplace_back(slot, mode);
        if (refreshCard)
            refreshCard(slot, mode);
    }
    void RunAudioManagement() override { ++audioManagementRuns; }
};
