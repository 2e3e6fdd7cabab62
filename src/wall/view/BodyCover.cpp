/*
 * Works out, for a stack of windows given in drawing order, the area their opaque parts cover and
 * the part of each body left uncovered. The constructor does all the work: it gathers captions and
 * opaque bodies, unites them with a band sweep, then cuts from each body its own caption and the
 * opaque parts of later windows. A coarse grid narrows the search for those windows, and the same
 * sweep turns the cuts into a region. Results are stored by window index, so a lookup afterwards
 * computes nothing.
 */
#include "wall/view/BodyCover.h"

#include <algorithm>
#include <utility>

namespace {

// This is a bounding box, so it may take in ground that neither rectangle covers; it serves to
// find candidates, and the cuts themselves use the caption and body separately.
QRect OpaqueBoundsOfLayer(const CBodyCover::tagLayer& layer)
{
    return layer.opaque ? layer.caption.united(layer.body) : layer.caption;
}

// QRect's right and bottom are the last pixel inside, hence <=: columns 0 to 9 and 10 to 19 do not
// meet, while 0 to 10 and 10 to 19 share one column.
bool BodyCoverRectsMeet(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Regions are built here band by band, the way QRegion keeps them: bands across at every top
// and one past every bottom edge, each band's rectangles from left to right, none touching the
// next. One sweep over the rectangles costs far less than uniting or subtracting them one by one.
class CBandSweep {
public:
    // Sorts the rectangles by their left edges and finds the bands, within `whole` if given.
    void Begin(std::vector<QRect>& rects, const QRect* whole)
    {
        // Rows 0 to 9 and 5 to 14 give the edges 0, 5, 10 and 15, so three bands. The edges of
        // `whole` add bands for rows that no rectangle reaches.
        m_edges.clear();
        if (whole) {
            m_edges.push_back(whole->top());
            m_edges.push_back(whole->bottom() + 1);
        }
        for (const QRect& rect : rects) {
            m_edges.push_back(rect.top());
            m_edges.push_back(rect.bottom() + 1);
        }
        std::sort(m_edges.begin(), m_edges.end());
        // Without duplicates the edges strictly increase, so no band has zero height.
        m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
        std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        m_pieces.clear();
    }
    size_t Bands() const { return m_edges.size() < 2 ? 0 : m_edges.size() - 1; }
    // The band that starts at the edge y.
    size_t BandAt(int y) const
    {
        // The y must be an edge gathered by Begin. The edge below the lowest rectangle gives
        // Bands(), which works as an exclusive end for loops.
        return static_cast<size_t>(std::lower_bound(m_edges.begin(), m_edges.end(), y) - m_edges.begin());
    }
    int Top(size_t band) const { return m_edges[band]; }
    int Bottom(size_t band) const { return m_edges[band + 1]; }
    // Every rectangle's top and bottom are band edges, so a rectangle spans a band completely or
    // misses it; partial overlap cannot occur.
    static bool Crosses(const QRect& rect, int top, int bottom) { return rect.top() <= top && rect.bottom() + 1 >= bottom; }
    // Here right and bottom are exclusive, unlike QRect's own, so the differences are the width
    // and height.
    void Piece(int left, int right, int top, int bottom) { m_pieces.emplace_back(left, top, right - left, bottom - top); }
    QRegion Region() const
    {
        QRegion region;
        // setRects takes the pieces as they are, so callers must add them band by band downwards
        // and left to right, without overlap.
        if (!m_pieces.empty())
            region.setRects(m_pieces.data(), static_cast<int>(m_pieces.size()));
        return region;
    }

private:
    std::vector<int> m_edges;
    std::vector<QRect> m_pieces;
};

// The union of the rectangles. Each band looks only at the rectangles across it.
QRegion UnionOfCoverRects(std::vector<QRect>& rects, CBandSweep& sweep)
{
    sweep.Begin(rects, nullptr);
    const size_t bands = sweep.Bands();
    std::vector<int> start(bands + 1, 0);
    for (const QRect& rect : rects) {
        // Counts go one place ahead so that the running sum below turns them into start offsets.
        // Bands crossed by 1, 2 and 1 rectangles give starts 0, 1, 3, 4.
        for (size_t band = sweep.BandAt(rect.top()); band < sweep.BandAt(rect.bottom() + 1); ++band)
            ++start[band + 1];
    }
    for (size_t band = 0; band < bands; ++band)
        start[band + 1] += start[band];
    std::vector<int> across(static_cast<size_t>(start.back()));
    std::vector<int> fill(start.begin(), start.end() - 1);
    // Going through the rectangles in their sorted order leaves each band's list ordered by left
    // edge, which the merging below relies on.
    for (size_t k = 0; k < rects.size(); ++k) {
        for (size_t band = sweep.BandAt(rects[k].top()); band < sweep.BandAt(rects[k].bottom() + 1); ++band)
            across[static_cast<size_t>(fill[band]++)] = static_cast<int>(k);
    }
    for (size_t band = 0; band < bands; ++band) {
        const int top = sweep.Top(band);
        const int bottom = sweep.Bottom(band);
        bool open = false;
        int from = 0;
        int to = 0;
        for (int k = start[band]; k < start[band + 1]; ++k) {
            const QRect& rect = rects[static_cast<size_t>(across[static_cast<size_t>(k)])];
            // Since `to` is exclusive, touching rectangles join too: after columns 0 to 9 it is
            // 10, and a rectangle starting at 10 extends the same piece.
            if (open && rect.left() <= to) {
                to = std::max(to, rect.right() + 1);
                continue;
            }
            if (open)
                sweep.Piece(from, to, top, bottom);
            open = true;
            from = rect.left();
            to = rect.right() + 1;
        }
        if (open)
            sweep.Piece(from, to, top, bottom);
    }
    return sweep.Region();
}

// `whole` less the cuts (each within it).
QRegion WholeLessCoverRects(const QRect& whole, std::vector<QRect>& cuts, CBandSweep& sweep)
{
    if (cuts.empty())
        return QRegion(whole);
    sweep.Begin(cuts, &whole);
    for (size_t band = 0; band < sweep.Bands(); ++band) {
        const int top = sweep.Top(band);
        const int bottom = sweep.Bottom(band);
        // x is the first column not yet passed by a cut. With columns 0 to 99 and cuts 20 to 39
        // and 30 to 49, the pieces are 0 to 19 and 50 to 99.
        int x = whole.left();
        for (const QRect& cut : cuts) {
            if (!CBandSweep::Crosses(cut, top, bottom))
                continue;
            if (cut.left() > x)
                sweep.Piece(x, cut.left(), top, bottom);
            // The maximum keeps x from moving back when a cut lies inside an earlier, wider one.
            x = std::max(x, cut.right() + 1);
        }
        if (x <= whole.right())
            sweep.Piece(x, whole.right() + 1, top, bottom);
    }
    return sweep.Region();
}

// The drawn windows by the cells of a coarse grid their opaque parts reach, so the windows over
// a body are found without looking at every window.
class CCoverGrid {
public:
    explicit CCoverGrid(const std::vector<QRect>& bounds)
    {
        bool any = false;
        for (const QRect& b : bounds) {
            if (b.isEmpty())
                continue;
            m_extent = any ? m_extent.united(b) : b;
            any = true;
        }
        if (!any)
            return;
        // The cell size grows with the extent, which limits the grid to 32 columns and 32 rows: a
        // width of 1920 gives cells of 61 and 32 columns.
        m_cellW = std::max(16, m_extent.width() / 32 + 1);
        m_cellH = std::max(16, m_extent.height() / 32 + 1);
        m_cols = m_extent.width() / m_cellW + 1;
        m_rows = m_extent.height() / m_cellH + 1;
        m_start.assign(static_cast<size_t>(m_cols) * m_rows + 1, 0);
        // First pass counts windows per cell, the second files their indices, so m_start[c] to
        // m_start[c + 1] delimits cell c's part of m_windows.
        for (const QRect& b : bounds)
            ForCells(b, [&](size_t cell) { ++m_start[cell + 1]; });
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_windows.resize(m_start.back());
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (size_t j = 0; j < bounds.size(); ++j)
            ForCells(bounds[j], [&](size_t cell) { m_windows[fill[cell]++] = static_cast<int>(j); });
    }

    // Calls `fn` with each window whose cells meet those of `rect`, once each, in no order.
    template <typename Fn>
    void ForWindowsNear(const QRect& rect, std::vector<int>& seen, int stamp, Fn fn) const
    {
        ForCells(rect, [&](size_t cell) {
            for (int k = m_start[cell]; k < m_start[cell + 1]; ++k) {
                const int j = m_windows[k];
                // A window spanning several cells turns up in each; the stamp lets it through
                // once. Each query needs its own stamp, which saves clearing `seen` between
                // queries.
                if (seen[j] != stamp) {
                    seen[j] = stamp;
                    fn(static_cast<size_t>(j));
                }
            }
        });
    }

private:
    template <typename Fn>
    void ForCells(const QRect& rect, Fn fn) const
    {
        // With no non-empty bounds m_cols stays 0, and this return keeps queries away from the
        // empty m_start.
        if (rect.isEmpty() || m_cols == 0 || !BodyCoverRectsMeet(rect, m_extent))
            return;
        // A rectangle may reach beyond the extent, so the cell range is clamped to the grid.
        const int c0 = std::max(0, (rect.left() - m_extent.left()) / m_cellW);
        const int c1 = std::min(m_cols - 1, (rect.right() - m_extent.left()) / m_cellW);
        const int r0 = std::max(0, (rect.top() - m_extent.top()) / m_cellH);
        const int r1 = std::min(m_rows - 1, (rect.bottom() - m_extent.top()) / m_cellH);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                fn(static_cast<size_t>(r) * m_cols + c);
    }

    QRect m_extent;
    int m_cellW = 1;
    int m_cellH = 1;
    int m_cols = 0;
    int m_rows = 0;
    std::vector<int> m_start;
    std::vector<int> m_windows;
};

}  // namespace

CBodyCover::CBodyCover(const std::vector<tagLayer>& windows)
{
    const size_t n = windows.size();
    CBandSweep sweep;
    std::vector<QRect> bounds(n);
    std::vector<QRect> opaque;
    opaque.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const tagLayer& layer = windows[i];
        if (!layer.drawn)
            continue;
        // Undrawn windows keep an empty rectangle here, which the grid skips, so they cover
        // nothing.
        bounds[i] = OpaqueBoundsOfLayer(layer);
        if (!layer.caption.isEmpty())
            opaque.push_back(layer.caption);
        if (layer.opaque && !layer.body.isEmpty())
            opaque.push_back(layer.body);
    }
    m_opaque = UnionOfCoverRects(opaque, sweep);

    // Each body less its own caption and the opaque parts of the windows drawn after it.
    const CCoverGrid grid(bounds);
    std::vector<int> seen(n, -1);
    std::vector<QRect> cuts;
    m_parts.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const tagLayer& layer = windows[i];
        if (!layer.drawn || layer.body.isEmpty())
            continue;
        const QRect& body = layer.body;
        cuts.clear();
        const auto cut = [&](const QRect& rect) {
            // Clipping to the body meets the sweep's condition that cuts lie within the whole;
            // otherwise their edges would make bands outside the body.
            if (!rect.isEmpty() && BodyCoverRectsMeet(rect, body))
                cuts.push_back(rect.intersected(body));
        };
        cut(layer.caption);
        grid.ForWindowsNear(body, seen, static_cast<int>(i), [&](size_t j) {
            // Only later windows lie above this one. The grid also returns earlier ones, the
            // window itself and mere cell neighbours, which are dropped here.
            if (j <= i || !BodyCoverRectsMeet(bounds[j], body))
                return;
            cut(windows[j].caption);
            if (windows[j].opaque)
                cut(windows[j].body);
        });
        m_parts[i] = WholeLessCoverRects(body, cuts, sweep);
    }
}

QRegion CBodyCover::BodyPart(size_t i, const QRect& body) const
{
    // `body` is used only for an index beyond the stored windows, which counts as uncovered;
    // otherwise the answer belongs to the body given at construction.
    return i < m_parts.size() ? m_parts[i] : QRegion(body);
}
