#pragma once
// The texts written on the wall's windows and screens: which text, where its cell's top-left
// corner goes and what it is clipped to. Composing them draws nothing and measures texts through
// an ILabelMetrics, so the lines of a window are known without a screen; the view draws what
// comes out with the window font. A look-up that finds nothing leaves its line (or its suffix)
// out.

#include "app/MonitorProp.h"
#include "app/Rect.h"
#include "wall/view/WallLabelContext.h"
#include "wall/view/WallWindow.h"

#include <QString>

#include <array>
#include <vector>

// One text to write: its cell's top-left corner and the rectangle it is clipped to.
struct tagLabelLine {
    QString text;
    CPoint pt;
    CRect clip;

    friend bool operator==(const tagLabelLine&, const tagLabelLine&) = default;
};
using tagLabelLines = std::vector<tagLabelLine>;

// Widths of texts in the font the lines are written in.
class ILabelMetrics {
public:
    virtual ~ILabelMetrics() = default;
    virtual int TextWidth(const QString& text) const = 0;
};

// What the lines of one pass depend on besides the stores.
struct tagLabelSettings {
    int nLineHeight = 16;    // the window text height at the pass's zoom
    int nWindowHeight = 16;  // the configured window text height (quarter windows step by it)
    int bMatrixControl = 0;  // the matrix module switch
};

// What the view knows of one window's source: its picture count and the decoder picture the
// window shows (-1 when it shows none in particular).
struct tagLabelPictures {
    int nCount = 1;
    int nCameraCell = -1;
};

class CWallLabels {
public:
    // String-table texts the lines use.
    static constexpr unsigned kIdNumber = 1064;
    static constexpr unsigned kIdRelatedMatrix = 1079;
    static constexpr unsigned kIdMatrixInput = 1080;
    static constexpr unsigned kIdMatrixOutput = 1081;
    static constexpr unsigned kIdWindowPosition = 1082;
    static constexpr unsigned kIdWindowSize = 1083;

    CWallLabels(const IWallLabelContext& context, const ILabelMetrics& metrics, const tagLabelSettings& settings);

    // The signal type of the window's source kind.
    QString GetSignalTypeText(const tagWallWindow& window) const;
    // The caption of a window of processor type 0, 2 or 4 or of a quarter window: the name is
    // rewritten as "Win-<number>" first, and the operator's window name follows in brackets.
    QString CaptionText(tagWallWindow& window, int panel) const;

    // The lines under the caption of a processor window (types 2 and 4).
    tagLabelLines WindowLines(const tagWallWindow& window, const tagLabelPictures& pictures) const;
    // The lines of a quarter window (kinds 6, 15, 17).
    tagLabelLines QuarterWindowLines(const tagWallWindow& window) const;
    // The lines of a mixed-matrix window on a panel in mode 0 or 4: the physical output and the
    // logical output (screen) the pass found, the source channel of the window's signal (0
    // without one) and that source's picture count.
    tagLabelLines MixWindowLines(const tagWallWindow& window, int physical, int logical, int sourceChannel,
                                 int pictureCount) const;
    // The lines of a window on a panel in mode 2, by processor type; `physical` is the output
    // the caption of a type-5 window found (0 without one).
    tagLabelLines OutputModeLines(const tagWallWindow& window, int processorType, const tagLabelPictures& pictures,
                                  int physical) const;

    // The pieces the lines are made of; each appends to `out`.
    // The decoder card lines from `pos`, in that language; `pos` is left where they end.
    void CardLines(const tagWallWindow& window, const tagLabelPictures& pictures, CPoint& pos, int language,
                   tagLabelLines& out) const;
    // The matrix line one line below (x, y).
    void MatrixInputLine(const tagWallWindow& window, int x, int y, tagLabelLines& out) const;
    // The name of the window's cut mode at (x, y).
    void CutModeLine(const tagWallWindow& window, int x, int y, tagLabelLines& out) const;
    // The source and its matrix route (panel mode 2); `pos` is left where they end.
    void SourceRouteLines(const tagWallWindow& window, CPoint& pos, tagLabelLines& out) const;
    // The source and the routes of its four sub-inputs (kind 9, panel mode 2).
    void QuadRouteLines(const tagWallWindow& window, CPoint& pos, tagLabelLines& out) const;

    // The screen's name: the first of its names on the wall; empty without one.
    static QString ScreenName(const IWallLabelContext& context, int wall, int screen);
    // The five lines of a monitor's information box: number, related matrix, input, output and
    // description.
    static std::array<QString, 5> MonitorInfoTexts(const IWallLabelContext& context, const tagMonitorProp& monitor);
    // Picture `index` of `count` of the window for the mixed-matrix lines; counts other than 2,
    // 4 and 9, and an index of count or more, give the whole window.
    static void GetWindowPartRect(CRect& out, const tagWallWindow& window, int count, int index);
    // Picture `index` of `count` as the window's dividers split it; the whole window for counts
    // the dividers do not know.
    static CRect PicturePart(const tagWallWindow& window, int count, int index);

private:
    QString String(unsigned id) const { return m_context.String(id); }
    QString SourceText(const QString& name, const tagWallWindow& window, const char* separator) const;
    QString CurrentSourceName(int channel, int language) const;
    QString ListOneSourceName(int channel) const;
    bool FindRoute(int input, int subInput, int& matrixInput, int& matrixOutput) const;
    // The matrix output at (x, y) and the matrix input one line below.
    void RouteLines(int matrixInput, int matrixOutput, int x, int y, const CRect& clip, tagLabelLines& out) const;
    QString ResolutionText(int physical, bool commaInEnglish) const;

    const IWallLabelContext& m_context;
    const ILabelMetrics& m_metrics;
    tagLabelSettings m_settings;
};
