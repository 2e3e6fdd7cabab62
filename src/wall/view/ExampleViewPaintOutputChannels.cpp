// The three layers of the output-channel view (processor types 1 and 3): the grid lines, the
// route marks and the frozen header bands with the input and output names.
#include "wall/view/ExampleView.h"

#include "app/FixedText.h"
#include "wall/view/ChannelLines.h"
#include "wall/view/LayoutMath.h"
#include "wall/view/OutputChannelContext.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The header bands: the 100 pixels right of the visible left edge hold the input names, the 100
// below the visible top edge the output names.
constexpr int kBand = 100;
// A name is cut at this many pixels.
constexpr int kNameWidth = 85;
constexpr int kHotWeight = 800;

using layoutmath::Trunc;

// The route marks take their size from the distance between the first two lines each way, so all
// three layers wait for two rows and two columns.
bool HasGrid(const COutputChannelModel& model)
{
    return model.inputRows.size() >= 2 && model.outputColumns.size() >= 2;
}

QFont HotFont(QFont font)
{
    font.setWeight(static_cast<QFont::Weight>(kHotWeight));
    return font;
}

}  // namespace

// The painter is already shifted by the scroll position, so lines are drawn at their own
// coordinates, and scroll plus kBand is where the visible area beyond a header band begins.
void CExampleView::DrawOutputChannelGrid(QPainter& dc, const CPoint&)
{
    const COutputChannelModel& model = m_outputChannels;
    if (!HasGrid(model))
        return;
    const CPoint scroll = GetScrollPosition();
    for (const tagChannelLine& row : model.inputRows) {
        const int y1 = Trunc(row.y1);
        if (y1 < scroll.y + kBand)
            continue;
        // A row reaching under the left band is cut to start 10 pixels inside it, clear of the 85
        // pixels a name may take. Scrolled by 50, a row from 100 starts at 140; unscrolled it
        // starts at 90.
        const int x1 = Trunc(row.x1) <= scroll.x + kBand ? scroll.x + kBand - 10 : Trunc(row.x1);
        dc.drawLine(x1, y1, Trunc(row.x2), Trunc(row.y2));
    }
    for (const tagChannelLine& column : model.outputColumns) {
        const int x1 = Trunc(column.x1);
        if (x1 < scroll.x + kBand)
            continue;
        const int y1 = Trunc(column.y1) <= scroll.y + kBand ? scroll.y + kBand - 10 : Trunc(column.y1);
        dc.drawLine(x1, y1, Trunc(column.x2), Trunc(column.y2));
    }
}

// Marks the crossing of each output with its routed input. States 0 and 1 look the same; any other
// state draws nothing.
void CExampleView::DrawOutputChannelRoutes(QPainter& dc)
{
    const COutputChannelModel& model = m_outputChannels;
    if (!HasGrid(model))
        return;
    const CPoint scroll = GetScrollPosition();
    const int dx = Trunc(model.outputColumns[1].x1) - Trunc(model.outputColumns[0].x1);
    const int dy = Trunc(model.inputRows[1].y1) - Trunc(model.inputRows[0].y1);
    // The count is held to the size of the crosspoint table before it is used as an index.
    const int outputs = std::clamp(model.nOutputs, 0, COutputChannelModel::kCrosspoints);
    for (int k = 0; k < outputs; ++k) {
        const tagCrosspoint& route = model.crosspoints[k];
        if (route.nState != 0 && route.nState != 1)
            continue;
        // Lines are looked up by id, not by index, because unnamed inputs and outputs have no
        // entry in the lists.
        const tagChannelLine* column = FindChannelLine(model.outputColumns, k + 1);
        const tagChannelLine* row = FindChannelLine(model.inputRows, route.nInput);
        if (!column || !row)
            continue;
        const int x = Trunc(column->x1);
        const int y = Trunc(row->y1);
        if (x < scroll.x + kBand || y < scroll.y + kBand)
            continue;
        // Blue above the row line, red below it; right and bottom edges excluded as a GDI fill.
        const int left = x - dx / 3;
        const int right = x + dx / 3;
        dc.fillRect(QRect(QPoint(left, y - dy / 6 - 1), QPoint(right - 1, y - 1)), QColor(0, 0, 255));
        dc.fillRect(QRect(QPoint(left, y), QPoint(right - 1, y + dy / 6 - 1)), QColor(255, 0, 0));
    }
}

// Names are placed at the scroll position itself on one axis, which cancels the painter's shift
// and holds the bands at the view's edges, while on the other axis they move with their lines.
void CExampleView::DrawOutputChannelHeaders(QPainter& dc)
{
    const COutputChannelModel& model = m_outputChannels;
    if (!HasGrid(model))
        return;
    const CPoint scroll = GetScrollPosition();
    // The hot row and column follow the cursor as it is at this paint.
    const CPoint client = OutputChannelContext().CursorClientPos();
    // The line positions include the scroll offset, so the cursor needs it too before they are
    // compared.
    const CPoint cursor{client.x + scroll.x, client.y + scroll.y};
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);

    const QFont inputFont = m_fontChannelLabels;
    const QFont inputHot = HotFont(inputFont);
    for (const tagChannelLine& row : model.inputRows) {
        const int y1 = Trunc(row.y1);
        if (y1 - scroll.y < kBand)
            continue;
        const QString name = FixedText(row.szName);
        QFontMetrics metrics(inputFont);
        int h = metrics.height();
        // The normal font's height decides what is hot; only then do the metrics change to the
        // heavy font, so the zone under the cursor does not depend on the highlight.
        const bool hot = cursor.y >= y1 - h / 2 && cursor.y <= y1 + h / 2;
        if (hot)
            metrics = QFontMetrics(inputHot);
        const int w = metrics.horizontalAdvance(name);
        h = metrics.height();
        // Saved for each name, since the clips intersect and would otherwise narrow from one name
        // to the next.
        dc.save();
        dc.setFont(hot ? inputHot : inputFont);
        dc.setClipRect(QRect(QPoint(scroll.x, y1 - h / 2 - h - 1), QPoint(scroll.x + std::min(w, kNameWidth) - 1, y1 - h / 2 + h)),
                       Qt::IntersectClip);
        // drawText expects the baseline, so the ascent is added to the top of a text box centred
        // on the row line.
        dc.drawText(scroll.x, y1 - h / 2 + metrics.ascent(), name);
        dc.restore();
    }

    // Output names run downward, turned 90 degrees clockwise.
    QFont outputFont(QStringLiteral("Times New Roman"));
    outputFont.setPixelSize(17);
    const QFont outputHot = HotFont(outputFont);
    for (const tagChannelLine& column : model.outputColumns) {
        const int x1 = Trunc(column.x1);
        if (x1 - scroll.x < kBand)
            continue;
        const QString name = FixedText(column.szName);
        QFontMetrics metrics(outputFont);
        int h = metrics.height();
        const bool hot = cursor.x >= x1 - h / 2 && cursor.x <= x1 - h / 2 + h;
        if (hot) {
            metrics = QFontMetrics(outputHot);
            h = metrics.height();
        }
        dc.save();
        dc.setFont(hot ? outputHot : outputFont);
        // The clip has to be set before the painter is moved and turned, as it is given in
        // unrotated coordinates: one text height wide and at most 85 pixels down.
        dc.setClipRect(QRect(QPoint(x1 - h / 2, scroll.y), QPoint(x1 - h / 2 + h - 1, scroll.y + kNameWidth - 1)),
                       Qt::IntersectClip);
        // After the turn the text advances downward and its own downward axis points left.
        // Starting at the right edge, x1 + h / 2, therefore centres the name on its column line.
        dc.translate(x1 + h / 2, scroll.y);
        dc.rotate(90);
        dc.drawText(0, metrics.ascent(), name);
        dc.restore();
    }
    dc.restore();
}
