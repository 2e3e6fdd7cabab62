#pragma once
// The main frame's command table without the frame: which ids it takes, which of them carry an
// update rule, and what each rule decides for a given state of the program. The frame binds the
// ids to its handlers and hands the rules its state; tests drive the rules with states of their
// own.

#include "ui/CmdUI.h"

#include <vector>

// Everything the update rules read.
struct tagCommandState {
    int nUserType = 0;       // g_nLoginUserType
    int nProcessorType = 0;  // g_nProcessorType
    bool bPlatform = false;  // logged in to the upper platform
    int nGroup = 0;          // g_nPanel, the current screen group 0..3
    int nPanelMode[4] = {};  // g_nPanelMode
    bool bOnline = false;
    bool bLinkUp = false;
    int nViewIndex = -1;          // the document's view in front; -1 without a document
    bool bReloadAllowed = true;   // the reload of the current group may run
    int nNavPageKind = 0;         // 0 while a source, scene or matrix page of the navigation bar is up
    bool bSceneBarVisible = false;
    bool bWorkspaceVisible = false;
    bool bLockedSelection = false;  // a selected window of the current group is locked
    bool bQuickTop = false;
    bool bPowerOffLock = false;
    int b4KMode = 1;
    bool bHdmiOn = false;      // the single splicing processor's HDMI output
    bool bSdiChannelMap = false;  // the SDI view shows the inputs' numbers on the ports
    int nLoginUserWall = 0;    // the wall an operator of user type 1 or 2 may work on (1..4)
    bool bPanelEnabled[4] = {};
    bool bPanelHasBanks[4] = {};  // some monitor bank of the panel has screens
    bool bPanelBanksOn[4] = {};   // the panel shows a monitor bank
};

// What a rule decides; a part left at -1 keeps what the router gives by default (enabled when the
// id has a handler, unchecked).
struct tagCommandRule {
    int nEnable = -1;
    int nCheck = -1;
};

class CFrameCommandTable {
public:
    // Every id the frame's table takes, ascending.
    static const std::vector<uint>& AllCommandIds();
    // False for the ids that only have an update rule.
    static bool HasExecute(uint id);
    // False when the id has no update rule; whether it has one never depends on the state.
    static bool GetRule(uint id, const tagCommandState& state, tagCommandRule* pRule);
    static void Apply(const tagCommandRule& rule, CCmdUI* pCmdUI);

    // The commands no ribbon element sends that the application menu offers, in menu order
    // (the outside tools 11..20 are added by the frame after them, for the tools configured).
    static const std::vector<uint>& ApplicationMenuCommands();
    // Whether a user of the type sees the application menu, and which of its commands.
    static bool ShowsApplicationMenu(int nUserType);
    static bool ShowsInApplicationMenu(uint id, int nUserType);

    static constexpr uint kFirstToolCommand = 11;
    static constexpr uint kLastToolCommand = 20;
};
