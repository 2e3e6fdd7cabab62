// The mixed matrix's windows after the processor switched a signal to an output: the windows
// that show that output take the signal, the kind of the card behind it and its cameras.
#include "cameras/IPDecoderCards.h"
#include "wall/commands/LocalCameraDrop.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/view/ExampleView.h"

#include <type_traits>

namespace {

// The mixed matrix has one panel.
constexpr int kMixPanel = 0;
constexpr int kMixMatrixProcessor = 5;
// GetMixOutputCard's answer for a decoder card with a camera in picture 0.
constexpr int kCardWithCamera = 3;
// The pictures of a window a camera can be recorded for.
constexpr int kCellCount = static_cast<int>(std::extent_v<decltype(tagWallWindow::nCellCamera)>);

bool IsDecoderCardKind(int kind)
{
    return kind == 11 || kind == 14;
}

}  // namespace

int CExampleView::GetMixOutputCard(int signal, tagSourceRecord* record, tagCameraInfo* camera)
{
    tagMixOutput output;
    if (m_context->ProcessorType() != kMixMatrixProcessor || !m_paint->FindOutputRecord2(signal, output))
        return 0;
    IWallCommandContext& commands = CommandContext();
    return CIPDecoderCards::MixSignalCard(output.nPhysical, commands.SourceList(0), commands.LocalPlatform(), record,
                                          camera);
}

void CExampleView::ShowMixSignalOnWindow(int /*controller*/, int signal, const QString& /*text*/, int nPos)
{
    tagWallWindow* w = m_wall.FindWindow(nPos, kMixPanel);
    if (!w)
        return;
    w->nSignalId = signal;
    if (tagMixOutput record; m_paint->FindOutputRecord2(signal, record))
        w->nSource = record.nPhysical;
    tagSourceRecord source;
    tagCameraInfo camera;
    w->nCellCamera[0] = GetMixOutputCard(signal, &source, &camera) == kCardWithCamera ? camera.nCameraId : -1;
    InvalidateView();
}

void CExampleView::ShowMixSignalAtPoint(int /*controller*/, int signal, const QString& /*text*/, int /*screen*/,
                                        int useSelection, int x, int y)
{
    IWallCommandContext& commands = CommandContext();
    std::vector<tagWallWindow>& windows = m_wall.windows[kMixPanel];
    // The signal's record: its second int is the card input behind the signal.
    tagMixOutput record;
    const bool bRecord = m_paint->FindOutputRecord2(signal, record);
    tagWallWindow* target = nullptr;
    if (useSelection) {
        target = m_wall.FirstSelected(kMixPanel);
        if (!target)
            return;
        target->nSignalId = signal;
        if (bRecord) {
            target->nSource = record.nPhysical;
            // The channel map is keyed by the card input: the signal id would find cameras only
            // where it happened to equal it.
            LoadDecoderCellsOfWindow(*target, target->nPos, record.nPhysical);
        }
    } else {
        const CPoint pt = ViewPointFromGlobal(QPoint(x, y));
        if (!m_wall.geometry[kMixPanel].rcWall.PtInRect(pt))
            return;
        for (tagWallWindow& w : windows)
            w.bSelected = 0;
        for (tagWallWindow& w : windows) {
            if (w.rcWindow.PtInRect(pt)) {
                target = &w;
                break;
            }
        }
        if (!target) {
            InvalidateView();
            return;
        }
        target->nSignalId = signal;
        if (bRecord)
            target->nKind = SlotCardType(commands, record.nPhysical);
    }
    const int nPos = target->nPos;

    // Every window on the same physical output shows the same picture.
    tagMixOutput shown;
    if (m_paint->FindLogicalOutput(nPos, shown)) {
        for (tagWallWindow& w : windows) {
            tagMixOutput other;
            if (!m_paint->FindLogicalOutput(ScreenUnderCentre(w), other) || other.nPhysical != shown.nPhysical)
                continue;
            w.nSignalId = signal;
            if (bRecord)
                w.nKind = SlotCardType(commands, record.nPhysical);
        }
    }

    // The window dropped on shows the cameras of the card behind the signal.
    if (!useSelection && bRecord) {
        if (const tagWallWindow* w = m_wall.FindWindow(nPos, kMixPanel))
            LoadDecoderCellsOfWindow(*w, nPos, record.nPhysical);
    }
    InvalidateView();
}

void CExampleView::LoadDecoderCellsOfWindow(const tagWallWindow& window, int nPos, int input)
{
    if (!IsDecoderCardKind(window.nKind))
        return;
    const CLocalPlatform& platform = CommandContext().LocalPlatform();
    for (int picture = 0; picture < kCellCount; ++picture) {
        if (tagCameraInfo camera; platform.GetChannelCamera(input, picture, camera))
            SetDecoderCellCameraOfWindow(m_context->CurrentPanel(), nPos, picture, camera.nCameraId);
    }
}

void CExampleView::SetDecoderCellCameraOfWindow(int panel, int nPos, int picture, int cameraId)
{
    if (!CWallPanels::IsPanel(panel) || picture < 0 || picture >= kCellCount)
        return;
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (w.nPos == nPos && IsDecoderCardKind(w.nKind))
            w.nCellCamera[picture] = cameraId;
    }
}
