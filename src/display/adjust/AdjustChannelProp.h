#pragma once
// "调整通道属性" of the screen menu: the adjustment dialog of the screen group's protocol, given
// the screens selected on the wall view.
//
//   5, 17       COpenScreenParaCtrl    block address bytes (column first under AddressMode 4)
//   27          CScrModifyProp
//   29          CSCREEN_PARAM_ADJUST   block address bytes (column first) and the input code
//   37          CSCREEN_PARAM_ADJUST2  the block and the input code
//   21, 23, 47  CCorvaneDlg            the numbers of the block's screens, row by row

#include <QDialog>

#include <functional>
#include <vector>

namespace display {

// What the wall view knows of the selection when the command comes.
struct tagAdjustTarget {
    int nProtocol = 0;     // the group's screen protocol
    int nAddressMode = 0;  // the protocol's AddressMode
    int nCols = 0;         // the group's panel
    int nRows = 0;
    bool bSelected = false;  // a screen is selected; the block below is its bounding box
    int nFirstRow = 0;
    int nLastRow = 0;
    int nFirstCol = 0;
    int nLastCol = 0;
    int nInput = 0;  // input code of the screen last selected by click
};

// The numbers (row - 1) x columns + column of the block's screens, row by row; the single
// number 0 without a selection.
std::vector<int> CorvaneScreenList(const tagAdjustTarget& target);

// Runs a dialog modally; tests put their own in place to script it.
using AdjustDialogRunner = std::function<int(QDialog& dialog)>;
// Replaces the runner; an empty one restores exec.
void SetAdjustDialogRunner(AdjustDialogRunner runner);

// Opens the dialog of the target's protocol. Nothing opens for another protocol, for the block
// protocols without a selection, for a Corvane protocol the controller's table does not hold,
// and for a block beyond row or column 15 under 5, 17 and 29, which is refused with a message.
// The dialog's result, or 0 when none opened.
int OpenAdjustChannelProp(const tagAdjustTarget& target, QWidget* parent = nullptr);

// The memory dialog preset with the number and the mode (1 display memory call, 0 input memory
// select). The chosen number, with *save set when "保存" closed it; 0 when it was cancelled.
int AskScreenMemory(int memoryId, int mode, bool* save, QWidget* parent = nullptr);

}  // namespace display
