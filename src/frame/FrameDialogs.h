#pragma once
// The modal dialogs the frame's commands open, by class name. A dialog's own room registers how
// to run it (RegisterFrameDialogs lists them); a command whose dialog is not there yet gets
// "cancelled" and changes nothing. Tests put stand-ins in their place.

#include <QString>

#include <any>
#include <functional>
#include <vector>

class CMainFrame;

// Runs the dialog modally with the frame as its owner (may be null) and returns IDOK or IDCANCEL.
using FrameDialogRunner = std::function<int(CMainFrame* pFrame)>;

// Replaces the runner of the class name; an empty runner removes it.
void SetFrameDialog(const QString& className, FrameDialogRunner runner);
bool HasFrameDialog(const QString& className);
// The dialog's result; IDCANCEL when no dialog of that name is registered.
int RunFrameDialog(const QString& className, CMainFrame* pFrame);

// What a dialog takes from its command and gives back besides its result; each dialog names the
// types it reads and writes. The command fills the input before the run and reads the output
// after it.
struct tagFrameDialogIo {
    std::any input;
    std::any output;
};
int RunFrameDialog(const QString& className, CMainFrame* pFrame, tagFrameDialogIo* pIo);
// The record of the dialog that runs now (the innermost one while dialogs nest); null outside a
// run and for a command that passed none.
tagFrameDialogIo* CurrentFrameDialogIo();
// The dialogs of the program that exist so far.
void RegisterFrameDialogs();

// What the camera search hands back after IDOK (output): the MEbell camera's code, the MingSoft
// camera's name and the local platform camera's number.
struct tagFindCameraPick {
    QString strCode;
    QString strName;
    int nCameraId = 0;
};

// The test-module settings, input and output: the processor type and the frame's six ints; the
// six come back whatever the dialog ended with.
struct tagProcessModuleIo {
    int nProcessorType = 0;
    int nModule[6] = {};
};
