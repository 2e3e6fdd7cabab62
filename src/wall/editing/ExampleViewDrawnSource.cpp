// What a window drawn with the mouse shows when the navigation bar's monitor tree or local camera
// tree is in front: a matrix input switched to a matrix output wired to the processor, or a
// camera put on a picture of an IP decoder card.

#include "app/Prompt.h"
#include "cameras/PTZDialog.h"
#include "matrix/MatrixManager.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/view/ExampleView.h"

#include <algorithm>

namespace {

constexpr int kMonitorTreePage = 2;
constexpr int kCameraTreePage = 3;
constexpr int kPlainDecoderKind = 11;
constexpr int kCameraDecoderKind = 14;

QString OtherWindowsQuestion(int language, const char* chinese)
{
    return language == 0 ? QString::fromUtf8(chinese) : CMatrixManager::BusyOutputsQuestion(language);
}

}  // namespace

int CExampleView::RouteSourceThroughMatrix(int matrixId, int matrixInput, int* matrixOutput, int* controllerInput,
                                           int* subInput)
{
    IWallCommandContext& commands = CommandContext();
    CMatrixManager& matrices = commands.MatrixManager();
    int output = 0;
    int processorInput = 0;
    int sub = 0;
    const int found = matrices.ChooseOutputForInput(matrixId, matrixInput, &output, &processorInput, &sub);
    if (found == -1) {
        // Nothing of the matrix is wired to the processor: a window would show some other input.
        output = matrices.NextBoundOutput(matrixId);
        if (output <= 0 || !matrices.FindControllerInput(matrixId, output, &processorInput, &sub))
            return 0;
        if (!matrices.SwitchChannel(matrixId, matrixInput, output))
            return 0;
    } else if (output > 0) {
        if (found == 0 && !ShowPrompt(CMatrixManager::BusyOutputsQuestion(commands.LanguageIndex()), PromptKind::Confirm))
            return 0;
        if (!matrices.SwitchChannel(matrixId, matrixInput, output))
            return 0;
    }
    if (matrixOutput)
        *matrixOutput = output;
    if (controllerInput)
        *controllerInput = processorInput;
    if (subInput)
        *subInput = sub;
    return 1;
}

std::vector<tagDecoderChannelRef> CExampleView::CollectDecoderWindows(int panel)
{
    std::vector<tagDecoderChannelRef> out;
    if (!CWallPanels::IsPanel(panel))
        return out;
    CLocalPlatform& platform = CommandContext().LocalPlatform();
    for (const tagWallWindow& w : m_wall.windows[panel]) {
        if (w.nKind != kCameraDecoderKind)
            continue;
        const auto add = [&](int picture) {
            tagCameraInfo camera;
            if (platform.GetChannelCamera(w.nSource, picture, camera))
                out.push_back({w.nSource, picture, QString::fromStdWString(camera.strUrl)});
        };
        // A window showing one picture of its card uses only that picture's channel.
        int own = 0;
        if (FindCameraCellOfWindow(w, &own)) {
            add(own);
            continue;
        }
        const int pictures = std::max(1, platform.GetChannelCount(w.nSource));
        for (int i = 0; i < pictures; ++i)
            add(i);
    }
    return out;
}

int CExampleView::AssignCameraToSelectedDecoderWindow(int group, int cameraId)
{
    CLocalPlatform& platform = CommandContext().LocalPlatform();
    tagCameraInfo camera;
    int input = -1;
    for (int panel = 0; panel < 4 && input < 0; ++panel) {
        for (tagWallWindow& w : m_wall.windows[panel]) {
            if (!w.bSelected || w.nKind != kPlainDecoderKind)
                continue;
            if (!platform.GetCamera(group, cameraId, camera))
                return 0;
            w.nCellCamera[0] = cameraId;
            input = w.nSource;
            break;
        }
    }
    if (input < 0)
        return 0;
    for (auto& list : m_wall.windows) {
        for (tagWallWindow& w : list) {
            if (w.nKind == kPlainDecoderKind && w.nSource == input)
                w.nCellCamera[0] = cameraId;
        }
    }
    CommandContext().SetChannelCamera(input << 16, cameraId);
    return 1;
}

// The channel and cut mode a drawn window opens with, switching a matrix or choosing a decoder
// picture for the page in front. 0 when nothing is to be opened; camera.nCameraId is nonzero when a
// camera of the local platform goes on `picture` of the card after the open.
int CExampleView::ChooseDrawnSource(tagWallWindow& item, int& channel, int& cutMode, tagCameraInfo& camera,
                                    int& picture)
{
    IWallCommandContext& commands = CommandContext();
    camera = tagCameraInfo();
    picture = 0;
    const int page = commands.NavPageKind();
    if (page == kMonitorTreePage) {
        int matrix = 0;
        int input = 0;
        if (!commands.SelectedMatrixInput(matrix, input))
            return 0;
        int output = 0;
        if (!RouteSourceThroughMatrix(matrix, input, &output, &channel, &cutMode))
            return 0;
        return 1;
    }
    if (page != kCameraTreePage)
        return 1;

    cutMode = -1;
    CLocalPlatform& platform = commands.LocalPlatform();
    const int cameraId = commands.SelectedCameraId();
    tagCameraInfo known;
    if (!platform.GetCamera(0, cameraId, known))
        return 1;  // the source tree's channel, with the window's own cut
    int card = -1;
    int found = -1;
    if (!platform.FindChannelByUrl(QString::fromStdWString(known.strUrl), &card, &found)) {
        if (!commands.Online())
            return 0;
        const std::vector<tagDecoderChannelRef> inUse = CollectDecoderWindows(m_context->CurrentPanel());
        if (!platform.FindUnusedChannel(0, inUse, &card, &found)) {
            // Without any decoder card there is no picture to take over.
            if (card < 0)
                return 0;
            if (!ShowPrompt(OtherWindowsQuestion(commands.LanguageIndex(),
                                                 "IP 解码卡输入通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??"),
                            PromptKind::Confirm))
                return 0;
        }
    }
    int cut[4] = {};
    if (!platform.GetChannelRect(card, found, cameraId, cut))
        return 0;
    std::copy(std::begin(cut), std::end(cut), std::begin(item.rcSourceCut));
    channel = card;
    picture = found;
    camera = known;
    return 1;
}

// After a window drawn on the local camera page opened: the camera goes on its picture.
void CExampleView::FinishDrawnCamera(int card, const tagCameraInfo& camera, int picture)
{
    if (camera.nCameraId == 0)
        return;
    IWallCommandContext& commands = CommandContext();
    tagCameraInfo still;
    if (!commands.LocalPlatform().GetCamera(0, camera.nCameraId, still))
        return;
    if (commands.SetDecoderSlotCamera(card, kCameraDecoderKind, picture, still))
        AssignCameraToSelectedDecoderWindow(0, camera.nCameraId);
}

// A decoder-card window picked up: the PTZ pad follows whether its camera can be steered.
void CExampleView::EnablePtzPadFor(const tagWallWindow& window)
{
    if (window.nKind != kPlainDecoderKind && window.nKind != kCameraDecoderKind)
        return;
    IWallCommandContext& commands = CommandContext();
    CPTZDialog* pad = commands.PtzPad();
    tagCameraInfo camera;
    if (pad && commands.LocalPlatform().GetCameraById(window.nCameraId, camera))
        pad->EnablePtz(camera.nPtz == 1 ? 1 : 0);
}
