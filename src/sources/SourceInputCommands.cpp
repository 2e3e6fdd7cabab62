/*
 * Runs the commands for a single source input, each by opening a modal dialog or file chooser on
 * the given target. The commands keep no state of their own: the channel, type and mode come in
 * with the target, and effects outside the dialogs go through the context. A command that does not
 * suit the input's type ends early, with a prompt or silently.
 */
#include "sources/SourceInputCommands.h"

#include "app/DialogResult.h"
#include "app/Prompt.h"
#include "settings/FontOverlap.h"
#include "settings/NVPParaAdjust.h"
#include "sources/EdidFile.h"
#include "sources/SourceTreeContext.h"
#include "sources/VGAtoYpbpr.h"
#include "sources/VgaChannelSetting.h"

#include <QString>

namespace {

constexpr int kInputCommandVgaType = 1;
constexpr unsigned kInputCommandNotVgaString = 1031;
constexpr unsigned kInputCommandEdidWrittenString = 1034;

}  // namespace

void RunVgaInputCommand(QWidget* parent, ISourceTreeContext& context, bool bYpbpr, const tagSourceInputTarget& input)
{
    if (input.nSourceType != kInputCommandVgaType) {
        ShowPrompt(context.ResourceString(kInputCommandNotVgaString));
        return;
    }
    if (!bYpbpr) {
        CVgaChannelSetting dialog(parent);
        dialog.SetChannel(input.nChannel);
        dialog.exec();
        return;
    }
    CVGAtoYpbpr dialog(parent);
    dialog.SetChannel(input.nChannel, input.nMixId);
    dialog.exec();
}

void RunVideoParameterCommand(QWidget* parent, ISourceTreeContext& context, const tagSourceInputTarget& input)
{
    // Only source types 9 and 10 have these parameters; for others the command does nothing and
    // shows no message.
    if (input.nSourceType != 9 && input.nSourceType != 10)
        return;
    CNVPParaAdjust dialog(parent);
    dialog.nChannel = input.nChannel;
    // Captures the context by reference, which holds because the dialog ends within this call. The
    // order is height before width, as in SetQuadrantRects below.
    dialog.ResendInputCuts = [&context](int channel, int height, int width) {
        context.ResendInputCuts(channel, height, width);
    };
    if (dialog.exec() != IDOK)
        return;
    // Quadrants of no size would leave the card's modes without a picture.
    const tagNVPParamConfig& params = dialog.LastParams;
    if (params.nWidth > 0 && params.nHeight > 0)
        context.SetQuadrantRects(input.nChannel, params.nHeight, params.nWidth);
}

void RunCharacterOverlayCommand(QWidget* parent, ISourceTreeContext& context, const tagSourceInputTarget& input)
{
    // Polling would change the wall under the operator while the overlay is set.
    context.StopScenePolling();
    {
        // The inner block destroys the dialog before polling starts again.
        CFontOverlap dialog(parent);
        dialog.SetOverlayTarget(input.nChannel, input.nSourceType, input.nMode);
        dialog.exec();
    }
    context.StartScenePolling(1);
}

void RunEdidUpdateCommand(QWidget* parent, ISourceTreeContext& context, const tagSourceInputTarget& input,
                          bool bKnown)
{
    // An empty path means that no file was chosen, so the command ends without a message.
    const QString path = ChooseEdidFile(parent);
    if (path.isEmpty())
        return;
    const int channel = input.nChannel;
    // For an input that is not known nothing is written, and the 0 leads to the same text as an
    // invalid file. 1 means written; other values give the failure text with the channel number.
    const int result = bKnown ? WriteChannelEdid(channel, path) : 0;
    QString text;
    if (result == 1)
        text = context.ResourceString(kInputCommandEdidWrittenString);
    else if (result == 0)
        text = InvalidEdidText();
    else
        text = (context.LanguageIndex() > 1    ? QStringLiteral("Update channel #%1 EDIT, Fail!!")
                : context.LanguageIndex() == 1 ? QStringLiteral("更新#%1通道的EDIT信息失敗!!")
                                               : QStringLiteral("更新#%1通道的EDIT信息失败!!"))
                   .arg(channel);
    ShowPrompt(text);
}
