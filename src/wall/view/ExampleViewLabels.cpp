// The texts written on the wall's windows and screens: captions, label lines, screen names and
// the monitor box. CWallLabels composes them; here they are drawn in the pass's window font.
#include "wall/view/ExampleView.h"

#include "wall/view/GdiPaint.h"
#include "wall/view/WallLabels.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Gives the label composer text widths through ILabelMetrics, so that it can lay out lines without
// holding a painter. The widths are right only if this font is the one the lines are later drawn
// with.
class CPainterMetrics : public ILabelMetrics {
public:
    explicit CPainterMetrics(const QFont& font) : m_font(font) {}
    int TextWidth(const QString& text) const override { return GdiTextWidth(m_font, text); }

private:
    // Held by value, so a later font change on the painter does not alter the widths measured
    // here.
    QFont m_font;
};

// The composer of one call, measuring with the painter's font (the application's font for
// texts that are not measured).
class CPainterLabels {
public:
    explicit CPainterLabels(const CExampleView& view) : CPainterLabels(view, QFont()) {}
    CPainterLabels(const CExampleView& view, const QPainter& dc) : CPainterLabels(view, dc.font()) {}
    CPainterLabels(const CExampleView& view, const QFont& font)
        : m_metrics(font), m_labels(view.LabelContext(), m_metrics, view.LabelSettings())
    {
    }
    // Lets a temporary composer be used in one expression. The temporary lives until the end of
    // the full expression, so in DrawLabelLines(dc, CPainterLabels(...)->WindowLines(...)) it
    // outlasts the drawing; a pointer kept beyond that statement would dangle.
    const CWallLabels* operator->() const { return &m_labels; }

private:
    // Must stay declared before m_labels: members are initialised in declaration order, and
    // m_labels is constructed with m_metrics.
    CPainterMetrics m_metrics;
    CWallLabels m_labels;
};

tagLabelPictures PicturesOf(const CExampleView& view, const tagWallWindow& window)
{
    tagLabelPictures pictures;
    pictures.nCount = view.PaintContext().SourceSplitCount(window.nSource);
    // The lookup writes to a local, so when it fails nCameraCell keeps the default of
    // tagLabelPictures instead of taking cell 0.
    int cell = 0;
    if (view.FindCameraCellOfWindow(window, &cell))
        pictures.nCameraCell = cell;
    return pictures;
}

}  // namespace

// A context set in m_labels wins over the default one. The default is dereferenced without a test,
// so it must exist whenever m_labels is null.
IWallLabelContext& CExampleView::LabelContext() const
{
    return m_labels ? *m_labels : *m_defaults.labels;
}

// Lines are drawn in list order, each within its own clip rectangle, so where two overlap the
// later one lies on top. An empty list draws nothing.
void CExampleView::DrawLabelLines(QPainter& dc, const std::vector<tagLabelLine>& lines)
{
    CGdiTextWriter writer(dc);
    for (const tagLabelLine& line : lines)
        writer.TextOut(line.pt.x, line.pt.y, line.text, &line.clip);
}

QString CExampleView::GetSignalTypeText(const tagWallWindow& window) const
{
    return CPainterLabels(*this)->GetSignalTypeText(window);
}

int CExampleView::GetRouteOfControllerInput(int input, int subInput, int& matrix, int& matrixInput,
                                            int& matrixOutput) const
{
    return LabelContext().RouteOfControllerInput(input, subInput, matrix, matrixInput, matrixOutput) ? 1 : 0;
}

void CExampleView::GetWindowPartRect(CRect& out, const tagWallWindow& window, int count, int index)
{
    CWallLabels::GetWindowPartRect(out, window, count, index);
}

std::array<QString, 5> CExampleView::MonitorInfoTexts(const tagMonitorProp& monitor) const
{
    return CWallLabels::MonitorInfoTexts(LabelContext(), monitor);
}

// ---- Hooks of the paint pass -----------------------------------------------------------------

QString CExampleView::WindowCaptionText(tagWallWindow& window, int panel)
{
    return CPainterLabels(*this)->CaptionText(window, panel);
}

// The composer measures with the font dc has at this moment, so the window font must be selected
// before the call.
void CExampleView::DrawWindowLabels(QPainter& dc, tagWallWindow& window, int)
{
    DrawLabelLines(dc, CPainterLabels(*this, dc)->WindowLines(window, PicturesOf(*this, window)));
}

void CExampleView::DrawQuarterWindowLabels(QPainter& dc, tagWallWindow& window, int)
{
    DrawLabelLines(dc, CPainterLabels(*this, dc)->QuarterWindowLines(window));
}

void CExampleView::DrawMixWindowLabels(QPainter& dc, tagWallWindow& window, int physical, int logical)
{
    // The source channel and picture count of the window's signal, as the pass found them.
    int channel = 0;
    // Stays 1 unless both lookups succeed. With a record whose nPhysical is 7 but no source for
    // channel 7, the composer gets channel 7 and one picture; with no record it gets channel 0 and
    // one picture.
    int pictures = 1;
    tagMixOutput record;
    if (m_paint->FindOutputRecord2(window.nSignalId, record)) {
        channel = record.nPhysical;
        tagPaintSource source;
        if (m_paint->FindSource(channel, source))
            pictures = source.nPictures;
    }
    DrawLabelLines(dc, CPainterLabels(*this, dc)->MixWindowLines(window, physical, logical, channel, pictures));
}

void CExampleView::DrawOutputModeLabels(QPainter& dc, tagWallWindow& window, int)
{
    const int type = m_context->ProcessorType();
    // Looked up only for processor type 5, from the logical output of the screen under the
    // window's centre. For other types, or when no such output is found, the composer receives 0.
    int physical = 0;
    if (type == 5) {
        tagMixOutput logical;
        if (m_paint->FindLogicalOutput(ScreenUnderCentre(window), logical))
            physical = logical.nPhysical;
    }
    DrawLabelLines(dc, CPainterLabels(*this, dc)->OutputModeLines(window, type, PicturesOf(*this, window), physical));
}

QString CExampleView::ScreenNameText(int panel, int screen)
{
    return CWallLabels::ScreenName(LabelContext(), panel, screen);
}

// ---- Pieces of the lines ------------------------------------------------------------------------

void CExampleView::DrawMatrixInputLabel(QPainter& dc, const tagWallWindow& window, int x, int y)
{
    tagLabelLines lines;
    CPainterLabels(*this, dc)->MatrixInputLine(window, x, y, lines);
    DrawLabelLines(dc, lines);
}

void CExampleView::DrawCutModeName(QPainter& dc, const tagWallWindow& window, int x, int y)
{
    tagLabelLines lines;
    CPainterLabels(*this, dc)->CutModeLine(window, x, y, lines);
    DrawLabelLines(dc, lines);
}

// Here pos is the caller's own point, unlike the x and y values of DrawCutModeName, so any move
// the composer makes to it carries over to whatever the caller places next.
void CExampleView::DrawCardLabels(QPainter& dc, const tagWallWindow& window, CPoint& pos, int language)
{
    tagLabelLines lines;
    CPainterLabels(*this, dc)->CardLines(window, PicturesOf(*this, window), pos, language, lines);
    DrawLabelLines(dc, lines);
}

void CExampleView::DrawSourceRouteLabels(QPainter& dc, const tagWallWindow& window, CPoint& pos)
{
    tagLabelLines lines;
    CPainterLabels(*this, dc)->SourceRouteLines(window, pos, lines);
    DrawLabelLines(dc, lines);
}

void CExampleView::DrawQuadRouteLabels(QPainter& dc, const tagWallWindow& window, CPoint& pos)
{
    tagLabelLines lines;
    CPainterLabels(*this, dc)->QuadRouteLines(window, pos, lines);
    DrawLabelLines(dc, lines);
}
