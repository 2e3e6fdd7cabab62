#pragma once
// What the window commands share when they hand a window to the processor: the window at a
// position of a panel's list, the configuration the device arithmetic uses, the processor's
// rectangle with the screen gaps, and the two ways of sending a new rectangle.

#include "app/OperatorNotice.h"
#include "app/PanelConfig.h"
#include "devices/contrl/ContrlTypes.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/WallPanels.h"
#include "wall/view/WallWindow.h"

#include <vector>

namespace wallcmd {

// The window at `index` of the panel's list; null when there is none.
tagWallWindow* WindowAt(CWallPanels& wall, int panel, int index);

// The configuration of the placement arithmetic: processor type 4 reads the wall by its total
// size (wall type 1) or with overlaps folded into the unit; other types as read.
tagPanelConfig ConvertedConfig(tagPanelConfig cfg, int processorType);

// Whether the processor is reached through the upper platform's network SDK.
bool PlatformMode();

// The processor's group a window opened on the panel goes to: on the simulated matrix the group
// the panel shows (CWallPanels::GroupShown), on the other processors the panel's own.
ScreenGroup GroupShownOn(const CWallPanels& wall, int panel, int processorType);
// The processor's group a command on a window of the panel goes to, and is counted and told
// against: the group the panel shows, as GroupShownOn. A wall shows one group's windows, those
// its list gave and those opened there, so a window's group is always its wall's.
ScreenGroup CommandGroup(const CWallPanels& wall, int panel, int processorType);
// The same for the window `item` of the panel (its group is the panel's).
ScreenGroup CommandGroup(const CWallPanels& wall, const tagWallWindow& item, int panel, int processorType);
// The window's lock as the lock table keeps it for the group (locks are the group's, whichever wall
// shows it); left as it is when the table has none of it.
void ApplyGroupLock(tagWallWindow& item, ScreenGroup group);
// The device context of a window: input, group, number, cut and the rectangle given.
tagWINCONTEXT WindowContext(const tagWallWindow& item, int group, const CRect& rect);
// The network SDK's records of a window: its cut on `input`, and its number with the rectangle.
ClientSDK::_source_ SdkSource(const tagWallWindow& item, int input);
ClientSDK::_windows_ SdkWindow(const tagWallWindow& item, const CRect& rect);
// rcWall with the gaps between screens added back, as the splicing processors count pixels.
CRect WithGaps(const CRect& rcWall, const tagPanelConfig& cfg);

// The window's edges as fractions of the placement cells `cells` that cover it (left, right,
// top, bottom); nothing changes for empty cells.
void SetFracInCells(tagWallWindow& window, const CRect& cells);
// Whole screens c0..c1, r0..r1 in wall pixels of the unit size (right and bottom inclusive);
// false when the span is inverted or lies beyond what a rectangle holds.
bool ScreensToWall(int c0, int r0, int c1, int r1, const tagPanelConfig& cfg, CRect& out);
// A window of the processor's list of a group (configuration `listed`) as the view takes it onto
// a panel (configuration `shown`): in `rc` its screens on the matrices (types 2 and 5), else wall
// pixels, and in `wall` its wall rectangle. rc and wall are untouched unless None comes back.
DeviceRectFault ListedWindowPlace(int processorType, const tagPanelConfig& listed, const tagPanelConfig& shown,
                                  CRect& rc, CRect& wall);
// The card type of the input in the frame's first source list; 0 when it is not listed.
int KindOfInput(IWallCommandContext& commands, int input);
// The processor's context of a window being opened again where the processor type places it:
// type 4 the wall rectangle with the gaps of `cfg` added, type 2 the window's screens (unitSpan),
// other types the wall rectangle as it stands.
tagWINCONTEXT ReopenContext(const tagWallWindow& item, int group, int processorType, const tagPanelConfig& cfg);

// The new rectangle of a window of the current panel in the processor's pixels: through the
// network SDK in platform mode, else the processor library when the panel is in window mode.
// A refusal is logged; true when the device took the rectangle, which clears the group's window
// notice (false also when the panel's mode sends nothing).
bool SendWindowRect(const tagWallWindow& item, int panel, int panelMode, const CRect& rect, const char* what);
// The screens of unitSpan through the processor library, whatever the mode (the simulated
// matrix keeps windows as whole screens); likewise.
bool SendWindowScreens(const tagWallWindow& item, int panel, const char* what);
// A window's new place by the rules of the processor type: type 2 takes the window's screens,
// type 4 the rectangle `wall` with the gaps of `cfg` added back; other types take nothing. False
// only when a call was made and failed: the caller then puts the window back.
bool SendWindowPlace(const tagWallWindow& item, int panel, int processorType, int panelMode, const CRect& wall,
                     const tagPanelConfig& cfg, const char* what);

// How the calling thread's last failed window call failed: no answer (a silent or lost link,
// which the reconnect's re-read mends; nothing more is asked of the processor meanwhile) or a
// refusal. Asked on the thread that made the call, right after it, and only when a call was
// made: a worker hands the answer on with the call's result.
FailureCause LastFailureCause();

// The processor's window list of the group; false when it could not be read. Device I/O only,
// so a worker may call it.
bool ReadWindowList(long handle, int group, std::vector<tagWINDOWITEM>* items);

// What an open of a window of card type `kind` sent in `ctx`, for its notice, by the rules of the
// processor type: type 4 the rectangle as sent, type 2 the screens with the size the group's record
// gives one screen, types 0 and 5 the source change; a decoder card's window (kinds 11 and 14)
// only as such.
tagSentWindow SentWindow(const tagWINCONTEXT& ctx, int kind, int processorType, const tagPanelConfig& record);
// The same of an open that changes an output's source (types 0 and 5).
tagSentWindow SentSourceChange(int input);

// Whether the processor's window list of a group (from 0) shows done what a window notice of that
// group says the processor did not do: the one it did not close is gone, nothing is left of a
// close-all; the window it did not open is listed under its number with the input and rectangle the
// open sent, when the open went unanswered (an answer lost on the way). A window of that number
// after a refusal is another one (the processor's own, or another station's), a decoder card's
// window is done only with its stream, and an output of types 0 and 5 listed shows its source
// change done. A list cannot tell whether a move, a restack or a resize was carried out: their
// notices, and those of other groups, are not proven wrong by it.
bool WindowListShowsDone(const tagOperatorNotice& notice, int group, const std::vector<tagWINDOWITEM>& items);

}  // namespace wallcmd
