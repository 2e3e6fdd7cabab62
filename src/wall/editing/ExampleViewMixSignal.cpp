// The mixed matrix's windows after the processor switched a signal to an output: the windows
// that show that output take the signal, the kind of the card behind it and its cameras.
#include "wall/commands/LocalCameraDrop.h"
#include "wall/view/ExampleView.h"

#include <iterator>

namespace {

// The mixed matrix has one panel.
constexpr int kMixPanel = 0;

bool IsDecoderCardKind(int kind)
{
    return kind == 11 || kind == 14;
}

}  // namespace

void CExampleView::ShowMixSignalAtPoint(int /*controller*/, int signal, const QString& /*text*/, int /*screen*/,
                                        int useSelection, int x, int y)
{
    IWallCommandContext& commands = CommandContext();
    std::vector<tagWallWindow>& windows = m_wall.windows[kMixPanel];
    tagMixOutput record;
    const bool bRecord = m_paint->FindOutputRecord2(signal, record);
    tagWallWindow* target = nullptr;
    if (useSelection) {
        for (tagWallWindow& w : windows) {
            if (w.bSelected) {
                target = &w;
                break;
            }
        }
        if (!target)
            return;
        if (bRecord)
            target->nSource = record.nPhysical;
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
        if (bRecord)
            target->nKind = SlotCardType(commands, record.nPhysical);
    }
    target->nSignalId = signal;

    // Every window on the same physical output shows the same picture.
    tagMixOutput shown;
    if (m_paint->FindLogicalOutput(target->nPos, shown)) {
        for (tagWallWindow& w : windows) {
            tagMixOutput other;
            if (!m_paint->FindLogicalOutput(ScreenUnderCentre(w), other) || other.nPhysical != shown.nPhysical)
                continue;
            w.nSignalId = signal;
            if (bRecord)
                w.nKind = SlotCardType(commands, record.nPhysical);
        }
    }

    // The cameras the local platform records for the pictures of the card behind the signal go
    // into the pictures of the windows of that number.
    if (bRecord && IsDecoderCardKind(target->nKind)) {
        const CLocalPlatform& platform = commands.LocalPlatform();
        const int nPos = target->nPos;
        for (int picture = 0; picture < static_cast<int>(std::size(target->nCellCamera)); ++picture) {
            tagCameraInfo camera;
            tagCameraInfo known;
            if (!platform.GetChannelCamera(record.nPhysical, picture, camera) || !platform.GetCamera(0, camera.nCameraId, known))
                continue;
            for (tagWallWindow& w : m_wall.windows[kMixPanel]) {
                if (w.nPos == nPos && IsDecoderCardKind(w.nKind))
                    w.nCellCamera[picture] = known.nCameraId;
            }
        }
    }
    InvalidateView();
}
