#pragma once
// Every dialog, prompt and menu the program opens from a row of a list or tree, and every source of
// a change the program takes in the background, which may land while one of them is open: a modal
// dialog runs the event loop, and a scene call, a read or a refill of the list runs inside it. So a
// dialog takes its key when it opens (for a scene row: the group and the scene number) and finds its
// item again by that key at OK; it never holds the row, and never asks the list what it shows then.
//
// The tables are the one statement of both kinds: the tests take their rows from them, so a dialog
// or a source added here fails its test until the test plays it. A pair that cannot meet is listed
// with the reason, never left out in silence.

#include <cstddef>

// What may change the program's lists while the operator has a row's dialog open.
enum class BackgroundChange {
    SceneKey,     // the operator's hot key of a scene (the key table), grabbed on the desktop
    FixedKey,     // a fixed key of the key plug-in: a scene called by number or stepped
    PeerCall,     // a peer's <CALL> through the alarm and remote-control service
    AlarmBox,     // an alarm box's input, which calls its scene
    PollingStep,  // a step of the scene polling
    ReadRetry,    // the retry of a group's read that failed, bringing the processor's windows
    Restore,      // the read-back of the walls after a restore that changed the controller, once it connected
};

struct tagBackgroundChange {
    BackgroundChange change;
    const char* name;
};

inline constexpr tagBackgroundChange kBackgroundChanges[] = {
    {BackgroundChange::SceneKey, "a scene's hot key"},
    {BackgroundChange::FixedKey, "a fixed key of the key plug-in"},
    {BackgroundChange::PeerCall, "a peer's call"},
    {BackgroundChange::AlarmBox, "the alarm box"},
    {BackgroundChange::PollingStep, "a step of the scene polling"},
    {BackgroundChange::ReadRetry, "a read's retry"},
    {BackgroundChange::Restore, "the restore of a backup"},
};

// A dialog, prompt or menu opened from a row.
enum class RowDialog {
    ScenesRowMenu,       // the Scenes page's menu on a scene's row
    ScenesSaveName,      // the Scenes page's Save: the scene's name dialog
    ScenesSaveDone,      // the Scenes page's Save: the prompt that tells the save
    ScenesEditName,      // the Scenes page's Edit: the scene's name dialog
    ScenesDeleteAsk,     // the Scenes page's Delete: its confirmation
};

struct tagRowDialog {
    RowDialog dialog;
    const char* where;  // the list or tree it opens from
    const char* name;
    const char* key;    // what it acts on, taken when it opens
};

inline constexpr tagRowDialog kRowDialogs[] = {
    {RowDialog::ScenesRowMenu, "the Scenes page", "the row's menu", "the group shown and the scene number"},
    {RowDialog::ScenesSaveName, "the Scenes page", "Save's name dialog", "the group shown and the scene number"},
    {RowDialog::ScenesSaveDone, "the Scenes page", "Save's prompt", "the group shown and the scene number"},
    {RowDialog::ScenesEditName, "the Scenes page", "Edit's name dialog", "the group shown and the scene number"},
    {RowDialog::ScenesDeleteAsk, "the Scenes page", "Delete's confirmation", "the group shown and the scene number"},
};

// The pairs that cannot meet, with the reason; every other pair can.
struct tagUnreachable {
    RowDialog dialog;
    BackgroundChange change;
    const char* why;
};

inline constexpr const char* kScenesPageWithoutPolling =
    "the Scenes page offers its menu only while scene polling is off, and polling starts only from the "
    "operator's own commands, which the page's menu or dialog blocks while it is open";

inline constexpr tagUnreachable kUnreachable[] = {
    {RowDialog::ScenesRowMenu, BackgroundChange::PollingStep, kScenesPageWithoutPolling},
    {RowDialog::ScenesSaveName, BackgroundChange::PollingStep, kScenesPageWithoutPolling},
    {RowDialog::ScenesSaveDone, BackgroundChange::PollingStep, kScenesPageWithoutPolling},
    {RowDialog::ScenesEditName, BackgroundChange::PollingStep, kScenesPageWithoutPolling},
    {RowDialog::ScenesDeleteAsk, BackgroundChange::PollingStep, kScenesPageWithoutPolling},
};

// Why the change cannot land while the dialog is open; null when it can.
constexpr const char* WhyUnreachable(RowDialog dialog, BackgroundChange change)
{
    for (const tagUnreachable& pair : kUnreachable) {
        if (pair.dialog == dialog && pair.change == change)
            return pair.why;
    }
    return nullptr;
}
