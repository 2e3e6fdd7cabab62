// The update rules of the frame's command table, driven by states of the program without a frame.
#include "frame/FrameCommandTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the element of an id shows: 'E' enabled, 'D' disabled, '-' the router's default; then
// 'C' checked, 'U' unchecked, '-' the router's default.
std::string Shown(uint id, const tagCommandState& state)
{
    // One rule carries two independent three-way answers: a negative nEnable or nCheck leaves that
    // half to the router, zero means disabled or unchecked, and a positive value means enabled or
    // checked.
    tagCommandRule rule;
    // "no rule" is longer than the two-letter answers, so an id without a rule stays distinct from
    // "--", an id whose rule leaves both halves to the router.
    if (!CFrameCommandTable::GetRule(id, state, &rule))
        return "no rule";
    std::string text;
    // The sign is tested before the truth value because a negative number also counts as true and
    // would otherwise read as 'E'. For example, nEnable 0 with nCheck 1 gives "DC".
    text += rule.nEnable < 0 ? '-' : (rule.nEnable ? 'E' : 'D');
    text += rule.nCheck < 0 ? '-' : (rule.nCheck ? 'C' : 'U');
    return text;
}

// The base state for the tests: user type 0 on processor type 4 unless a test passes another.
// Everything else keeps the defaults of tagCommandState, and many rows rely on them: the "offline"
// rows set nothing and expect a cleared link, and the rows that leave nGroup alone expect group 0
// to be current. Changing a default there can change what these rows test.
tagCommandState Admin(int type = 4)
{
    tagCommandState s;
    s.nUserType = 0;
    s.nProcessorType = type;
    return s;
}

// One row of the table below. The label is repeated across rows and serves the failure message, so
// the id is what tells such rows apart.
struct Case {
    const char* what;
    // Edits a fresh administrator state in place, so a row names just what differs from Admin();
    // an empty body tests the base state itself.
    std::function<void(tagCommandState&)> set;
    uint id;
    const char* shown;
};

}  // namespace

// Each row checks one id in one state, and several conditions get a row on either side. The link
// shows why both commands need their own rows: with bLinkUp set and bOnline clear, 33220 and 33221
// are both "D-", so neither is simply the opposite of the other.
TEST(rules, EachRuleFollowsTheStateItReads)
{
    const Case cases[] = {
        // The link: connect while neither online nor linked, disconnect while online.
        {"offline", [](tagCommandState&) {}, 33220, "E-"},
        {"offline", [](tagCommandState&) {}, 33221, "D-"},
        {"online", [](tagCommandState& s) { s.bOnline = s.bLinkUp = true; }, 33220, "D-"},
        {"online", [](tagCommandState& s) { s.bOnline = s.bLinkUp = true; }, 33221, "E-"},
        {"linked, not yet online", [](tagCommandState& s) { s.bLinkUp = true; }, 33220, "D-"},
        {"linked, not yet online", [](tagCommandState& s) { s.bLinkUp = true; }, 33221, "D-"},
        // User types.
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 33200, "D-"},
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 33124, "D-"},
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 33401, "D-"},
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 33116, "E-"},
        {"advanced operator", [](tagCommandState& s) { s.nUserType = 2; }, 33200, "E-"},
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 33333, "D-"},
        {"advanced operator", [](tagCommandState& s) { s.nUserType = 2; }, 33333, "D-"},
        {"locked administrator", [](tagCommandState& s) { s.nUserType = 3; }, 33333, "E-"},
        {"administrator", [](tagCommandState&) {}, 33333, "E-"},
        // Configuration that only an administrator reaches.
        {"administrator", [](tagCommandState&) {}, 33336, "E-"},
        {"locked administrator", [](tagCommandState& s) { s.nUserType = 3; }, 33336, "D-"},
        {"advanced operator", [](tagCommandState& s) { s.nUserType = 2; }, 33354, "D-"},
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 33112, "D-"},
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 33325, "D-"},
        {"operator", [](tagCommandState& s) { s.nUserType = 1; }, 15, "D-"},
        {"administrator", [](tagCommandState&) {}, 20, "E-"},
        // Processor types.
        {"window opening", [](tagCommandState&) {}, 33206, "E-"},
        {"window opening, type 1", [](tagCommandState& s) { s.nProcessorType = 1; }, 33206, "D-"},
        {"window opening, camera page", [](tagCommandState& s) { s.nNavPageKind = 1; }, 33206, "D-"},
        {"close all, type 3", [](tagCommandState& s) { s.nProcessorType = 3; }, 33230, "D-"},
        {"cards, type 5", [](tagCommandState& s) { s.nProcessorType = 5; }, 33224, "E-"},
        {"screen groups, type 5", [](tagCommandState& s) { s.nProcessorType = 5; }, 33216, "E-"},
        {"screen groups, type 1", [](tagCommandState& s) { s.nProcessorType = 1; }, 33216, "D-"},
        {"background, no type", [](tagCommandState& s) { s.nProcessorType = 0; }, 33219, "D-"},
        {"background, platform operator",
         [](tagCommandState& s) {
             // The next row keeps the platform flag but leaves the user type at 0 and expects
             // "E-", so the pair shows that the user type decides here.
             s.bPlatform = true;
             s.nUserType = 2;
         },
         33219, "D-"},
        {"background, platform administrator", [](tagCommandState& s) { s.bPlatform = true; }, 33219, "E-"},
        {"scene polling, platform", [](tagCommandState& s) { s.bPlatform = true; }, 33210, "D-"},
        // Group modes of the current group.
        {"cascade on group 1",
         [](tagCommandState& s) {
             // nGroup counts from 0 and picks the entry of nPanelMode that counts. The mode is put
             // at index 1 alone, so a rule that read entry 0 whatever the group would miss it.
             s.nGroup = 1;
             s.nPanelMode[1] = 2;
         },
         33343, "-C"},
        {"cascade on group 1",
         [](tagCommandState& s) {
             // The same state seen from another mode command: mode 2 checks 33343 and leaves 33329
             // enabled but unchecked.
             s.nGroup = 1;
             s.nPanelMode[1] = 2;
         },
         33329, "EU"},
        {"pass-through, operator",
         [](tagCommandState& s) {
             // The two halves are decided separately: the operator may not use the command, yet
             // its check still shows the mode of group 0.
             s.nUserType = 1;
             s.nPanelMode[0] = 1;
         },
         33330, "DC"},
        {"design mode", [](tagCommandState& s) { s.nPanelMode[0] = 4; }, 33346, "-C"},
        {"4K", [](tagCommandState& s) { s.b4KMode = 1; }, 33350, "-C"},
        {"4K", [](tagCommandState& s) { s.b4KMode = 1; }, 33348, "-U"},
        {"2K", [](tagCommandState& s) { s.b4KMode = 0; }, 33348, "-C"},
        // Screen walls.
        {"wall 3 current",
         [](tagCommandState& s) {
             // Ids 33321 to 33323 stand for groups 0 to 2, so group 2 is wall 3. Both the current
             // group and the enabled panel have to match for "EC"; the next row has neither for
             // wall 1 and gets "DU".
             s.nGroup = 2;
             s.bPanelEnabled[2] = true;
         },
         33323, "EC"},
        {"wall 1 not current, disabled panel", [](tagCommandState& s) { s.nGroup = 2; }, 33321, "DU"},
        {"operator of wall 2 on wall 1",
         [](tagCommandState& s) {
             // nLoginUserWall counts from 1, unlike nGroup and the panel index. Panel 0 is enabled
             // here, so the "D" can come only from the operator belonging to another wall.
             s.nUserType = 1;
             s.nLoginUserWall = 2;
             s.bPanelEnabled[0] = true;
         },
         33321, "D-"},
        {"operator of wall 2 on wall 2",
         [](tagCommandState& s) {
             // Login wall 2 is panel index 1, hence bPanelEnabled[1]. The current group is still
             // 0, so the wall is enabled but unchecked.
             s.nUserType = 1;
             s.nLoginUserWall = 2;
             s.bPanelEnabled[1] = true;
         },
         33322, "EU"},
        {"mixed matrix, wall 1", [](tagCommandState& s) { s.nProcessorType = 5; s.bPanelEnabled[0] = true; }, 33321,
         "EC"},
        {"mixed matrix, wall 2", [](tagCommandState& s) { s.nProcessorType = 5; }, 33322, "DU"},
        {"output-channel processor", [](tagCommandState& s) { s.nProcessorType = 1; }, 33321, "--"},
        // Panes, bars, windows, banks, the power-off lock.
        {"scene bar shown", [](tagCommandState& s) { s.bSceneBarVisible = true; }, 33225, "-C"},
        {"workspace shown", [](tagCommandState& s) { s.bWorkspaceVisible = true; }, 33233, "D-"},
        {"workspace shown", [](tagCommandState& s) { s.bWorkspaceVisible = true; }, 33232, "-C"},
        {"locked selection", [](tagCommandState& s) { s.bLockedSelection = true; }, 33237, "D-"},
        {"locked selection", [](tagCommandState& s) { s.bLockedSelection = true; }, 33235, "-C"},
        {"locked selection, quick top on",
         [](tagCommandState& s) {
             // The lock disables the command without hiding that quick top is on.
             s.bLockedSelection = true;
             s.bQuickTop = true;
         },
         33239, "DC"},
        {"to top, operator", [](tagCommandState& s) { s.nUserType = 1; }, 33238, "D-"},
        {"no banks", [](tagCommandState&) {}, 33227, "D-"},
        {"banks shown on group 1",
         [](tagCommandState& s) {
             // The bank flags are kept per group, so both are set at the index that nGroup names.
             s.nGroup = 1;
             s.bPanelHasBanks[1] = true;
             s.bPanelBanksOn[1] = true;
         },
         33227, "EC"},
        {"power-off lock", [](tagCommandState& s) { s.bPowerOffLock = true; }, 33331, "D-"},
        {"power-off lock", [](tagCommandState& s) { s.bPowerOffLock = true; }, 33332, "E-"},
        {"reload held back", [](tagCommandState& s) { s.bReloadAllowed = false; }, 33215, "D-"},
        {"HDMI on", [](tagCommandState& s) { s.bHdmiOn = true; }, 33244, "-C"},
        {"SDI channel map", [](tagCommandState& s) { s.bSdiChannelMap = true; }, 33338, "-C"},
        // Category commands against the view in front.
        {"view 2 in front", [](tagCommandState& s) { s.nViewIndex = 2; }, 33102, "D-"},
        {"view 2 in front", [](tagCommandState& s) { s.nViewIndex = 2; }, 33101, "E-"},
        {"no document", [](tagCommandState&) {}, 33100, "--"},
        // The shared rule of the ids with no handler.
        {"no handler", [](tagCommandState& s) { s.nUserType = 1; }, 32968, "E-"},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so nothing a row sets reaches the next one.
        tagCommandState state = Admin();
        c.set(state);
        EXPECT_EQ(Shown(c.id, state), c.shown) << c.what << ", id " << c.id;
    }
}

// Having a rule and having a handler are separate properties: 32951 and 33431 have a handler but
// no rule, 32968 has a rule but no handler, and 33401 has both.
TEST(rules, IdsWithoutARuleAndIdsWithoutAHandler)
{
    // Whether an id has a rule never depends on the state.
    tagCommandState busy = Admin(5);
    busy.nUserType = 1;
    busy.bOnline = busy.bLinkUp = true;
    busy.bPlatform = true;
    // The ids come from the table itself, so a newly added one is covered as well. The null rule
    // asks just whether a rule exists; its content may differ between the two states.
    for (const uint id : CFrameCommandTable::AllCommandIds())
        EXPECT_EQ(CFrameCommandTable::GetRule(id, Admin(), nullptr), CFrameCommandTable::GetRule(id, busy, nullptr))
            << id;

    for (const uint id : {32951u, 32969u, 32972u, 33118u, 33166u, 33167u, 33187u, 33188u, 33400u, 33403u, 33431u})
        EXPECT_EQ(Shown(id, Admin()), "no rule") << id;
    for (const uint id : {33401u, 33402u})
        EXPECT_NE(Shown(id, Admin()), "no rule") << id;

    for (const uint id : {32905u, 32906u, 32907u, 32968u})
        EXPECT_FALSE(CFrameCommandTable::HasExecute(id)) << id;
    for (const uint id : {11u, 20u, 32951u, 33221u, 33401u, 33431u, 35524u})
        EXPECT_TRUE(CFrameCommandTable::HasExecute(id)) << id;
    // Several of these ids sit right beside one in the list above: 10 before 11, 21 after 20,
    // 33432 after 33431 and 35525 after 35524. A range that reached one id too far would fail
    // here.
    for (const uint id : {10u, 21u, 33117u, 33432u, 35525u, 57664u})
        EXPECT_FALSE(CFrameCommandTable::HasExecute(id)) << id;
}

TEST(rules, TheApplicationMenuIsTheAdministratorsOnly)
{
    const uint menu[] = {33336, 33354, 33352, 33112, 11, 20, 35523, 33402, 33347};
    // Type 4 has no row in the rules test; here it must be refused like types 1 and 2.
    for (int userType = 0; userType <= 4; ++userType) {
        for (const uint id : menu)
            EXPECT_EQ(CFrameCommandTable::ShowsInApplicationMenu(id, userType), userType == 0)
                << "user type " << userType << ", id " << id;
        // The locked administrator's way back into the configuration.
        EXPECT_EQ(CFrameCommandTable::ShowsInApplicationMenu(33333, userType), userType == 0 || userType == 3)
            << "user type " << userType;
    }
    // Commands the ribbon sends, and commands that do nothing, are not in it.
    for (const uint id : {33220u, 33116u, 33145u, 33349u, 33400u})
        EXPECT_FALSE(CFrameCommandTable::ShowsInApplicationMenu(id, 0)) << id;
}
