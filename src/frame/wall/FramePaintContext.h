#pragma once
// What painting the wall reads in the running program.

#include "wall/view/WallPaintContext.h"

// The program's answers: CDisplaySettings, the language's interface font, the wall's switches,
// the main frame's input list 0, the local camera platform, the mixed-matrix store of the
// current controller, the audio-video map, the string table, g_JpegFrameCache and the outside
// display-wall controller.
class CFramePaintContext : public IWallPaintContext {
public:
    tagDisplaySettings DisplaySettings() const override;
    void SetZoomFactor(float factor) override;
    int ScaleSize(int size) const override;
    QString InterfaceFace() const override;
    int WindowEcho() const override;
    int ShowScreenNames(int panel) const override;
    int MatrixControl() const override;
    bool FindSource(int channel, tagPaintSource& out) const override;
    int SourceSplitCount(int channel) const override;
    std::vector<tagPictureRegion> PictureRegions(int input) const override;
    bool FindOutputRecord2(int signal, tagMixOutput& out) const override;
    bool FindLogicalOutput(int logical, tagMixOutput& out) const override;
    bool DeviceOutputOfWindow(int window, int& output) const override;
    QString ResourceString(unsigned id) const override;
    const CJpegFrameCache* FrameCache() const override;
    // The outside display-wall controller's windows, on a panel of its screen protocol.
    std::vector<tagOutsideWallWindow> OutsideWallWindows(int panel) const override;
};
