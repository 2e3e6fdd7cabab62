#pragma once
// The commands the source trees run on one input: its card's dialogs, the character overlay and
// the EDID update. The trees find the input (their item data differ) and hand it here.
//
// User-interface thread only.

class ISourceTreeContext;
class QWidget;

// The input a command runs on: its channel, its source type, its mix id on the mixed matrix (-1
// elsewhere) and the cut mode the command addresses (0: the whole picture).
struct tagSourceInputTarget {
    int nChannel = 0;
    int nSourceType = 0;
    int nMixId = -1;
    int nMode = 0;
};

// The VGA channel settings (bYpbpr false) or the VGA-to-YPbPr dialog of a VGA input (source type
// 1); another input gets the prompt "the current channel is not a VGA source".
void RunVgaInputCommand(QWidget* parent, ISourceTreeContext& context, bool bYpbpr, const tagSourceInputTarget& input);
// The video parameters of a four-picture or video input (source types 9, 10); nothing for
// another type. The quadrants follow the parameters confirmed.
void RunVideoParameterCommand(QWidget* parent, ISourceTreeContext& context, const tagSourceInputTarget& input);
// The character overlay of the input; scene polling pauses while it is open.
void RunCharacterOverlayCommand(QWidget* parent, ISourceTreeContext& context, const tagSourceInputTarget& input);
// Writes an EDID file the operator chooses to the input and tells the result; with bKnown false
// (an input the processor does not list) nothing is written and the file counts as invalid. A
// cancelled file dialog does nothing.
void RunEdidUpdateCommand(QWidget* parent, ISourceTreeContext& context, const tagSourceInputTarget& input,
                          bool bKnown);
