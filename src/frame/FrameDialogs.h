#pragma once
// The modal dialogs the frame's commands open, by class name. A dialog's own room registers how
// to run it (RegisterFrameDialogs lists them); a command whose dialog is not there yet gets
// "cancelled" and changes nothing. Tests put stand-ins in their place.

#include <QString>

#include <functional>

class CMainFrame;

// Runs the dialog modally with the frame as its owner (may be null) and returns IDOK or IDCANCEL.
using FrameDialogRunner = std::function<int(CMainFrame* pFrame)>;

// Replaces the runner of the class name; an empty runner removes it.
void SetFrameDialog(const QString& className, FrameDialogRunner runner);
bool HasFrameDialog(const QString& className);
// The dialog's result; IDCANCEL when no dialog of that name is registered.
int RunFrameDialog(const QString& className, CMainFrame* pFrame);
// The dialogs of the program that exist so far.
void RegisterFrameDialogs();
