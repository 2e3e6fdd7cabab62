/*
 * Turns a snapshot of the program's state into the enabled and checked look of each frame command.
 * The ranges expand once into a sorted id list, which HasExecute searches. GetRule maps an id and
 * a tagCommandState to a tagCommandRule, and Apply passes that rule on to a CCmdUI. A rule part of
 * -1 means no decision and travels through to Apply, which then makes no call for it. The
 * application menu functions filter a separate list by user type alone.
 */
#include "frame/FrameCommandTable.h"

#include <algorithm>

namespace {

constexpr uint kAdvancedPassword = 33333;

// The ids of the table as ranges.
struct IdRange {
    uint first;
    uint last;
};

// Both ends are inclusive. The ranges must stay ascending and must not overlap, because HasExecute
// does a binary search over the ids in the order they expand.
constexpr IdRange kRanges[] = {
    {11, 20},          {32905, 32907},    {32951, 32951},    {32968, 32972},    {33100, 33105},
    {33112, 33112},    {33116, 33116},    {33118, 33119},    {33124, 33124},    {33126, 33126},
    {33145, 33146},    {33151, 33151},    {33166, 33167},    {33187, 33188},    {33200, 33202},
    {33205, 33208},    {33210, 33211},    {33213, 33213},    {33215, 33216},    {33219, 33221},
    {33223, 33227},    {33230, 33233},    {33235, 33239},    {33241, 33242},    {33244, 33244},
    {33321, 33326},    {33328, 33338},    {33343, 33343},    {33346, 33354},    {33400, 33431},
    {35404, 35404},    {35520, 35520},    {35523, 35524},
};

tagCommandRule Enabled(bool bOn)
{
    return {bOn ? 1 : 0, -1};
}

tagCommandRule Checked(bool bOn)
{
    return {-1, bOn ? 1 : 0};
}

// "Always enabled": the element is enabled whatever the state.
const tagCommandRule kAlways{1, -1};

bool NotUser1(const tagCommandState& s)
{
    return s.nUserType != 1;
}

bool OutputChannelProcessor(const tagCommandState& s)
{
    return s.nProcessorType == 1 || s.nProcessorType == 3;
}

// An out-of-range group gives -1, which equals none of the modes GetRule compares with, so no mode
// command is checked.
int Mode(const tagCommandState& s)
{
    return s.nGroup >= 0 && s.nGroup < 4 ? s.nPanelMode[s.nGroup] : -1;
}

// The screen-wall buttons: wall k (0..3) of a processor with walls.
tagCommandRule WallRule(int k, const tagCommandState& s)
{
    const int type = s.nProcessorType;
    // Type 5 has only wall 0: its other buttons are disabled and unchecked, while a type without
    // walls gets the empty rule and keeps the defaults.
    if (k > 0 && type == 5)
        return {0, 0};
    const bool hasWalls = type == 2 || type == 4 || (k == 0 && type == 5);
    if (!hasWalls)
        return {};
    // The user's wall counts from 1 and k from 0: with nLoginUserWall 3 only k = 2 gets past this
    // test. User types 0 and 3 skip the restriction.
    if (s.nUserType != 0 && s.nUserType != 3 && s.nLoginUserWall != k + 1)
        return {0, -1};
    return {s.bPanelEnabled[k] ? 1 : 0, s.nGroup == k ? 1 : 0};
}

}  // namespace

const std::vector<uint>& CFrameCommandTable::AllCommandIds()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<uint> ids = [] {
        std::vector<uint> all;
        for (const IdRange& range : kRanges) {
            for (uint id = range.first; id <= range.last; ++id)
                all.push_back(id);
        }
        return all;
    }();
    return ids;
}

bool CFrameCommandTable::HasExecute(uint id)
{
    const std::vector<uint>& ids = AllCommandIds();
    if (!std::binary_search(ids.begin(), ids.end(), id))
        return false;
    // These ids are in the table for their update rule only, so being found in the list is not
    // enough.
    return !(id >= 32905 && id <= 32907) && id != 32968;
}

bool CFrameCommandTable::GetRule(uint id, const tagCommandState& s, tagCommandRule* pRule)
{
    tagCommandRule rule;
    // Keeps the bank arrays below in bounds by falling back to panel 0. Mode does its own check
    // and reports -1 instead.
    const int g = s.nGroup >= 0 && s.nGroup < 4 ? s.nGroup : 0;
    if (id >= kFirstToolCommand && id <= kLastToolCommand) {
        // Outside tools run programs: only an administrator starts them.
        rule = Enabled(s.nUserType == 0);
    } else if (id >= 33100 && id <= 33105) {
        // The command of the view already in front is disabled: with nViewIndex 2 that is 33102.
        // Without a document the rule stays empty, yet the function still returns true, as the id
        // does have a rule.
        if (s.nViewIndex >= 0)
            rule = Enabled(static_cast<int>(id - 33100) != s.nViewIndex);
    } else if (id >= 33321 && id <= 33324) {
        // 33321 to 33324 become walls 0 to 3.
        rule = WallRule(static_cast<int>(id - 33321), s);
    } else {
        switch (id) {
        case 32905:
        case 32906:
        case 32907:
        case 32968:
        case 33116:
        case 33119:
        case 33126:
        case 33145:
        case 33146:
        case 33151:
        case 33201:
        case 33208:
        case 33213:
        case 33223:
        case 33226:
        case 33231:
        case 33236:
        case 33241:
        case 33242:
        case 33326:
        case 33334:
        case 33335:
        case 33337:
        case 33349:
        case 33351:
        case 33353:
        case 35404:
        case 35520:
        case 35524:
            rule = kAlways;
            break;
        // Configuration an operator must not reach: the outside-tool list, the controllers, the
        // modules, the hot keys, the device initialisation, the alarm links, the design apply
        // and the restore of a backup over the program's files.
        case 33112:
        case 33325:
        case 33336:
        case 33347:
        case 33352:
        case 33354:
        case 33402:
        case 35523:
            rule = Enabled(s.nUserType == 0);
            break;
        case 33124:
        case 33200:
        case 33202:
        case 33205:
        case 33207:
        case 33211:
        case 33328:
        case 33332:
        case 33401:
            rule = Enabled(NotUser1(s));
            break;
        case 33206:
            rule = Enabled(NotUser1(s) && !OutputChannelProcessor(s) && s.nNavPageKind == 0);
            break;
        case 33210:
            rule = Enabled(!s.bPlatform);
            break;
        case 33215:
            rule = Enabled(s.bReloadAllowed);
            break;
        case 33216:
            rule = Enabled((s.nProcessorType == 2 || s.nProcessorType == 4 || s.nProcessorType == 5) &&
                           NotUser1(s));
            break;
        case 33219:
            // Needs a processor type other than 0; while logged in to the platform, user type 0 is
            // required as well.
            rule = Enabled(s.nProcessorType != 0 && (!s.bPlatform || s.nUserType == 0));
            break;
        case 33220:
            rule = Enabled(!s.bOnline && !s.bLinkUp);
            break;
        case 33221:
            rule = Enabled(s.bOnline);
            break;
        case 33224:
        case 33230:
            rule = Enabled(NotUser1(s) && !OutputChannelProcessor(s));
            break;
        case 33225:
            rule = Checked(s.bSceneBarVisible);
            break;
        case 33227:
            // The check mark means something only when the panel has banks; otherwise the command
            // is disabled and its check left alone.
            if (s.bPanelHasBanks[g])
                rule = {1, s.bPanelBanksOn[g] ? 1 : 0};
            else
                rule = Enabled(false);
            break;
        case 33232:
            rule = Checked(s.bWorkspaceVisible);
            break;
        case 33233:
            rule = Enabled(!s.bWorkspaceVisible);
            break;
        case 33235:
            rule = Checked(s.bLockedSelection);
            break;
        case 33237:
        case 33238:
            rule = Enabled(NotUser1(s) && !OutputChannelProcessor(s) && !s.bLockedSelection);
            break;
        case 33239:
            // A locked selection disables the command, but the check mark still shows bQuickTop.
            rule = {s.bLockedSelection ? 0 : 1, s.bQuickTop ? 1 : 0};
            break;
        case 33244:
            rule = Checked(s.bHdmiOn);
            break;
        case 33329:
            // This id, 33330, 33343 and 33346 stand for modes 0, 1, 2 and 4. At most one is
            // checked, and mode 3 checks none.
            rule = {NotUser1(s) ? 1 : 0, Mode(s) == 0 ? 1 : 0};
            break;
        case 33330:
            rule = {NotUser1(s) ? 1 : 0, Mode(s) == 1 ? 1 : 0};
            break;
        case 33331:
            rule = Enabled(!s.bPowerOffLock && NotUser1(s));
            break;
        case kAdvancedPassword:
            // Type 3 must stay enabled here, since this is the one command ShowsInApplicationMenu
            // leaves that user.
            rule = Enabled(s.nUserType != 1 && s.nUserType != 2);
            break;
        case 33338:
            rule = Checked(s.bSdiChannelMap);
            break;
        case 33343:
            rule = Checked(Mode(s) == 2);
            break;
        case 33346:
            rule = Checked(Mode(s) == 4);
            break;
        case 33348:
            rule = Checked(s.b4KMode == 0);
            break;
        case 33350:
            rule = Checked(s.b4KMode == 1);
            break;
        default:
            // Ids of the table without a rule, such as 33118, end here too, and *pRule is left
            // untouched.
            return false;
        }
    }
    // A null pRule is allowed, for a caller that only asks whether the id has a rule.
    if (pRule)
        *pRule = rule;
    return true;
}

void CFrameCommandTable::Apply(const tagCommandRule& rule, CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    if (rule.nEnable >= 0)
        pCmdUI->Enable(rule.nEnable != 0);
    if (rule.nCheck >= 0)
        pCmdUI->SetCheck(rule.nCheck);
}

const std::vector<uint>& CFrameCommandTable::ApplicationMenuCommands()
{
    // This is menu order, not ascending order, so the lookup in ShowsInApplicationMenu is a linear
    // find rather than a binary search.
    static const std::vector<uint> ids = {33336, 33354, 33352, 33402, 35523, 33347, kAdvancedPassword, 33112};
    return ids;
}

bool CFrameCommandTable::ShowsApplicationMenu(int nUserType)
{
    return nUserType == 0 || nUserType == 3;
}

bool CFrameCommandTable::ShowsInApplicationMenu(uint id, int nUserType)
{
    if (nUserType == 0) {
        const std::vector<uint>& ids = ApplicationMenuCommands();
        return std::find(ids.begin(), ids.end(), id) != ids.end() ||
               (id >= kFirstToolCommand && id <= kLastToolCommand);
    }
    // An administrator who locked the configuration gets back into it through the advanced
    // password; nothing else of the menu is his while it is locked.
    return nUserType == 3 && id == kAdvancedPassword;
}
