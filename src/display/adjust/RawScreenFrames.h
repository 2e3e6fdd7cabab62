#pragma once
// The fixed frames of the screen adjustment dialogs, built here so that each is known without a
// dialog, and the one way they leave: SendRawScreenFrame hands a frame, with the dialog's
// protocol, to the display wall of the current screen group (wall g_nPanel + 1) through
// SCREENWALL_SendRawData, which takes the group's configured link or the processor's serial
// loop-out. The frames go out on the shared sender's worker in the order they were built, so a
// link that does not answer never holds a dialog, and a release sent as a dialog closes still
// goes out after it is gone.
//
// Protocols and their dialogs:
//   5, 17  COpenScreenParaCtrl     D5 S E cmd v AA / F5 B0 11 FF cmd v AE
//   29     CSCREEN_PARAM_ADJUST    E8 S E K V 00 00 00 00 00 EE
//   37     CSCREEN_PARAM_ADJUST2   "<" + four address letters + 6-character command + ">"
//   27     CScrModifyProp          E8 11 FF cmd 01 00 EE
//   21, 23, 47  CCorvaneDlg        short 94 a b FF, long 80 v a b c FF FF FF (temperature models)

#include "display/adjust/ScreenFrameSender.h"
#include "display/adjust/ScreenFrames.h"

#include <string>

namespace display {

// Block address bytes from first and last row and column (1-based): column in the high nibble
// when columnFirst, else the row. False, with S and E untouched, when a row or column lies
// outside 1..15: it would spill into the other nibble and address other screens.
bool BlockAddress(int firstRow, int lastRow, int firstCol, int lastCol, bool columnFirst, std::uint8_t* s,
                  std::uint8_t* e);

// Tells the operator that the chosen screens reach beyond row or column 15 and nothing was sent.
void PromptBlockTooLarge();

// COpenScreenParaCtrl: the frame of a button under protocol 5 or 17; strength is the defog
// strength of button 1994. Empty for a button the protocol does not offer.
ScreenFrame OpenScreenParaFrame(int protocol, int button, std::uint8_t s, std::uint8_t e, int strength);

// CSCREEN_PARAM_ADJUST: the frame of a button for the clicked screen's input code. Empty for a
// button of brightness or contrast when the input is none of 2, 4, 7, 8, 11: the screen has no
// command byte for it.
ScreenFrame ParamAdjustFrame(int button, std::uint8_t s, std::uint8_t e, int input);

// CSCREEN_PARAM_ADJUST2: the address letters ("a" for 1) of first column, first row, last
// column, last row.
std::string AddressLetters(int firstCol, int lastCol, int firstRow, int lastRow);
// The 6-character command of a button for the input code; empty for another button.
std::string ParamAdjust2Command(int button, int input);
// The backlight command "syl" + three digits; empty outside 0..100.
std::string BacklightCommand(int level);
// "<" + letters + command + ">".
ScreenFrame ParamAdjust2Frame(const std::string& letters, const std::string& command);

// CScrModifyProp: "透雾" (4) and "低照度" (5); empty for another button.
ScreenFrame ScrModifyPropFrame(int button);

// CCorvaneDlg, temperature models (23, 47) or not (21).
struct CorvaneTarget {
    bool bTemperature = false;
    bool bWholeWall = false;
    std::vector<int> screens;  // numbers of the selected screens, row by row
};
// The frames that select the target's screens when the panel opens, and release them when it
// closes. A screen number above 255 has no byte: it is left out and written to *skipped.
std::vector<ScreenFrame> CorvaneSelectFrames(const CorvaneTarget& target, std::vector<int>* skipped);
std::vector<ScreenFrame> CorvaneReleaseFrames(const CorvaneTarget& target);
// The command of a control (its id) with the chosen defog strength; empty for a control that
// sends nothing in that model.
ScreenFrame CorvaneCommandFrame(bool temperature, int control, int strength);

// The sender every adjustment dialog shares, and the wall view's screen commands with them.
CScreenFrameSender& RawFrameSender();
// Queues the frame for wall g_nPanel + 1 under the protocol; an empty frame sends nothing.
void SendRawScreenFrame(int protocol, const ScreenFrame& frame);

}  // namespace display
