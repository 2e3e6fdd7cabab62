/*
 * Chooses the adjustment dialog by protocol number, loads it with the selected block in the form
 * that protocol needs, and runs it modally. The openers share one replaceable runner, through
 * which each dialog passes. Checks run from the loosest to the strictest: some protocols open
 * without a selection, one needs just the block, the rest need it packed into address bytes.
 */
#include "display/adjust/AdjustChannelProp.h"

#include "display/ScreenCtrlSettings.h"
#include "display/adjust/CorvaneDlg.h"
#include "display/adjust/OpenScreenParaCtrl.h"
#include "display/adjust/RawScreenFrames.h"
#include "display/adjust/ScrModifyProp.h"
#include "display/adjust/ScreenMode.h"
#include "display/adjust/ScreenParamAdjust.h"
#include "display/adjust/ScreenParamAdjust2.h"

namespace display {

namespace {

AdjustDialogRunner& Runner()
{
    static AdjustDialogRunner runner;
    return runner;
}

int Run(QDialog& dialog)
{
    // The openers prepare the dialog themselves; exec of the base runs it as it is.
    return Runner() ? Runner()(dialog) : dialog.QDialog::exec();
}

bool IsCorvane(int protocol)
{
    return protocol == 21 || protocol == 23 || protocol == 47;
}

}  // namespace

// On a panel of 4 columns, rows 2 to 3 and columns 1 to 2 give 5, 6, 9, 10.
std::vector<int> CorvaneScreenList(const tagAdjustTarget& target)
{
    if (!target.bSelected)
        return {0};
    std::vector<int> screens;
    for (int row = target.nFirstRow; row <= target.nLastRow; ++row)
        for (int col = target.nFirstCol; col <= target.nLastCol; ++col)
            screens.push_back((row - 1) * target.nCols + col);
    return screens;
}

void SetAdjustDialogRunner(AdjustDialogRunner runner)
{
    Runner() = std::move(runner);
}

int OpenAdjustChannelProp(const tagAdjustTarget& target, QWidget* parent)
{
    const int protocol = target.nProtocol;
    if (IsCorvane(protocol)) {
        if (!CScreenCtrlSettings::GetInstance()->GetProtocolTable().contains(protocol))
            return 0;
        const std::vector<int> screens = CorvaneScreenList(target);
        CCorvaneDlg dialog(parent);
        dialog.SetExtended(protocol == 21 ? 0 : 1);
        // The second argument is true when the block covers the whole panel, as with 9 screens on
        // a 3 x 3 one.
        dialog.SetScreens(screens, static_cast<int>(screens.size()) == target.nCols * target.nRows);
        dialog.SetProtocol(protocol);
        dialog.SetRange({target.nAddressMode, target.nCols, target.nRows, target.nFirstRow, target.nLastRow,
                         target.nFirstCol, target.nLastCol});
        dialog.OnInitDialog();
        return Run(dialog);
    }
    if (protocol == 27) {
        CScrModifyProp dialog(parent);
        dialog.SetProtocol(protocol);
        return Run(dialog);
    }
    if (protocol != 5 && protocol != 17 && protocol != 29 && protocol != 37)
        return 0;
    if (!target.bSelected)
        return 0;
    // Handled before the address bytes are built, so the limit of 15 on rows and columns does not
    // apply here.
    if (protocol == 37) {
        CSCREEN_PARAM_ADJUST2 dialog(parent);
        dialog.SetParam(target.nFirstCol, target.nLastCol, target.nFirstRow, target.nLastRow, target.nInput);
        dialog.OnInitDialog();
        return Run(dialog);
    }
    std::uint8_t start = 0;
    std::uint8_t end = 0;
    // Protocol 29 is column first whatever its address mode; 5 and 17 follow the mode.
    const bool columnFirst = protocol == 29 || target.nAddressMode == 4;
    if (!BlockAddress(target.nFirstRow, target.nLastRow, target.nFirstCol, target.nLastCol, columnFirst, &start,
                      &end)) {
        PromptBlockTooLarge();
        return 0;
    }
    if (protocol == 29) {
        CSCREEN_PARAM_ADJUST dialog(parent);
        dialog.SetProtocol(protocol);
        dialog.SetParam(start, end, target.nInput);
        return Run(dialog);
    }
    COpenScreenParaCtrl dialog(parent);
    dialog.SetProtocol(protocol);
    dialog.SetAddress(start, end);
    dialog.OnInitDialog();
    return Run(dialog);
}

// On cancel *save is left untouched, so the caller must look at the returned number first.
int AskScreenMemory(int memoryId, int mode, bool* save, QWidget* parent)
{
    CScreenMode dialog(parent);
    dialog.SetMemoryId(memoryId);
    dialog.SetMode(mode);
    dialog.OnInitDialog();
    if (Run(dialog) != QDialog::Accepted)
        return 0;
    if (save)
        *save = dialog.IsSave();
    return dialog.GetMemoryId();
}

}  // namespace display
