#pragma once
// What painting the wall reads of the rest of the program beyond the view's context: the text
// settings and the zoom factor they follow, the interface font, the window-echo and screen-name
// switches, the input list with its picture counts, the decoder pictures of the camera platform,
// the mixed-matrix output maps, the audio bound to windows, string-table texts, the preview
// frames and the windows of an outside display-wall controller. The program answers from its stores (CFramePaintContext); tests fill a
// CWallPaintContext.

#include "app/DisplaySettings.h"
#include "app/MixOutput.h"
#include "cameras/LocalPlatform.h"

#include <QString>

#include <map>
#include <vector>

class CJpegFrameCache;

// One input of the current controller's input list: its channel, type code and pictures.
struct tagPaintSource {
    int nChannel = 0;
    int nType = 0;
    int nPictures = 1;
};

// A window an outside display-wall controller lays over whole screens: its number and the 0-based
// columns and rows of its corner screens, both ends included.
struct tagOutsideWallWindow {
    int nWinId = 0;
    int nFirstCol = 0;
    int nFirstRow = 0;
    int nLastCol = 0;
    int nLastRow = 0;
};

class IWallPaintContext {
public:
    virtual ~IWallPaintContext() = default;

    virtual tagDisplaySettings DisplaySettings() const = 0;
    // The zoom factor of this pass, and a text height scaled by it.
    virtual void SetZoomFactor(float factor) = 0;
    virtual int ScaleSize(int size) const = 0;
    // The face of the interface font of the language in use; empty for the system's font.
    virtual QString InterfaceFace() const = 0;
    // Live preview pictures in the windows.
    virtual int WindowEcho() const = 0;
    // Screen names written into the cells of a panel.
    virtual int ShowScreenNames(int panel) const = 0;
    // The matrix module switch.
    virtual int MatrixControl() const = 0;
    // The first input of list 0 with that channel; false when there is none.
    virtual bool FindSource(int channel, tagPaintSource& out) const = 0;
    // Pictures of an input as the camera platform lists them; 1 when it is not listed.
    virtual int SourceSplitCount(int channel) const = 0;
    // The picture regions of a decoder card input.
    virtual std::vector<tagPictureRegion> PictureRegions(int input) const = 0;
    // The mixed-matrix store of the current controller: the processor's record of a signal, and
    // the configured logical output.
    virtual bool FindOutputRecord2(int signal, tagMixOutput& out) const = 0;
    virtual bool FindLogicalOutput(int logical, tagMixOutput& out) const = 0;
    // The device audio output bound to a window number.
    virtual bool DeviceOutputOfWindow(int window, int& output) const = 0;
    // A text of the string table of the language in use.
    virtual QString ResourceString(unsigned id) const = 0;
    // The preview frames; null when there are none.
    virtual const CJpegFrameCache* FrameCache() const = 0;
    // The windows of the outside display-wall controller on a panel of its screen protocol, in
    // the controller's order; none on any other panel.
    virtual std::vector<tagOutsideWallWindow> OutsideWallWindows(int panel) const = 0;
};

// The plain form: values set directly. Text heights follow its own CDisplaySettings.
class CWallPaintContext : public IWallPaintContext {
public:
    CDisplaySettings settings;
    QString strFace;
    int bWindowEcho = 0;
    int bShowScreenNames[4] = {};
    int bMatrixControl = 0;
    std::vector<tagPaintSource> sources;
    std::map<int, int> splitCounts;
    std::map<int, std::vector<tagPictureRegion>> regions;
    std::map<int, tagMixOutput> outputRecords2;   // by signal id
    std::map<int, tagMixOutput> logicalOutputs;   // by logical output
    std::map<int, int> audioOutputs;              // window number -> device output
    std::map<unsigned, QString> strings;
    const CJpegFrameCache* pFrameCache = nullptr;
    std::vector<tagOutsideWallWindow> outsideWindows[4];

    tagDisplaySettings DisplaySettings() const override
    {
        tagDisplaySettings out;
        settings.GetSettings(&out);
        return out;
    }
    void SetZoomFactor(float factor) override { settings.SetZoomFactor(factor); }
    int ScaleSize(int size) const override { return settings.ScaleSize(size); }
    QString InterfaceFace() const override { return strFace; }
    int WindowEcho() const override { return bWindowEcho; }
    int ShowScreenNames(int panel) const override { return panel >= 0 && panel < 4 ? bShowScreenNames[panel] : 0; }
    int MatrixControl() const override { return bMatrixControl; }
    bool FindSource(int channel, tagPaintSource& out) const override
    {
        for (const tagPaintSource& s : sources) {
            if (s.nChannel == channel) {
                out = s;
                return true;
            }
        }
        return false;
    }
    int SourceSplitCount(int channel) const override
    {
        const auto it = splitCounts.find(channel);
        return it == splitCounts.end() ? 1 : it->second;
    }
    std::vector<tagPictureRegion> PictureRegions(int input) const override
    {
        const auto it = regions.find(input);
        return it == regions.end() ? std::vector<tagPictureRegion>{} : it->second;
    }
    bool FindOutputRecord2(int signal, tagMixOutput& out) const override { return Find(outputRecords2, signal, out); }
    bool FindLogicalOutput(int logical, tagMixOutput& out) const override { return Find(logicalOutputs, logical, out); }
    bool DeviceOutputOfWindow(int window, int& output) const override { return Find(audioOutputs, window, output); }
    QString ResourceString(unsigned id) const override
    {
        const auto it = strings.find(id);
        return it == strings.end() ? QString() : it->second;
    }
    const CJpegFrameCache* FrameCache() const override { return pFrameCache; }
    std::vector<tagOutsideWallWindow> OutsideWallWindows(int panel) const override
    {
        return panel >= 0 && panel < 4 ? outsideWindows[panel] : std::vector<tagOutsideWallWindow>{};
    }

private:
    template <typename Key, typename Value>
    static bool Find(const std::map<Key, Value>& map, Key key, Value& out)
    {
        const auto it = map.find(key);
        if (it == map.end())
            return false;
        out = it->second;
        return true;
    }
};

// Window echo (live previews in the windows), switched by the window menu.
extern int g_bWindowEcho;
