#pragma once
// The ribbon's scene polling and scene save commands: the frame's steps around their dialogs.

class CMainFrame;

// Command 33210: the polling dialog of the group the processor keeps scenes for, its result
// applied, then polling going on (enabled groups step after 2 s). Nothing in upper-platform mode.
void OnScenePollSettings(CMainFrame& frame);
// Command 33211: a new scene saved under the first free id; the scenes bar shows it.
void OnSaveNewScene(CMainFrame& frame);
