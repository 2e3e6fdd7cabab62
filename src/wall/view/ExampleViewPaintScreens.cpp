// Painting the screen layer of a panel: the screen area and its grids, the numbered screen
// cells, the screens of a display-panel wall, the screen numbers and names.
#include "wall/view/ExampleView.h"

#include "app/Colorref.h"
#include "wall/view/GdiPaint.h"

#include <QPainter>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kScreenArea(180, 180, 180);
const QColor kSelectedScreen(65, 240, 252);
const QColor kSelectedFrame(115, 115, 115);
const QColor kScreenNumber(120, 120, 100);
const QColor kOutsideWallWindow(230, 110, 20);

// Label and fill of each input code of a display-panel screen.
struct tagInputLook {
    const char* label;
    QRgb fill;
};
constexpr tagInputLook kInputLooks[] = {
    {"[BNC]", qRgb(190, 234, 87)},       {"[COMPONET]", qRgb(190, 234, 87)}, {"[DVI]", qRgb(143, 244, 177)},
    {"[DVI2]", qRgb(144, 238, 83)},      {"[HDMI]", qRgb(211, 235, 72)},     {"[RGB]", qRgb(250, 165, 72)},
    {"[S-Video]", qRgb(75, 140, 250)},   {"[VGA]", qRgb(190, 130, 230)},     {"[AV1]", qRgb(210, 210, 110)},
    {"[AV2]", qRgb(145, 150, 175)},      {"[YPBPR]", qRgb(180, 140, 165)},   {"[VGA2]", qRgb(190, 139, 235)},
    {"[CVBS]", qRgb(190, 140, 125)},     {"[CVBS2]", qRgb(160, 160, 185)},   {"[DVI3]", qRgb(160, 150, 195)},
    {"[DVI4]", qRgb(180, 140, 195)},     {"[CV1]", qRgb(140, 140, 195)},     {"[CV2]", qRgb(110, 160, 195)},
    {"[SV]", qRgb(115, 150, 205)},       {"[SC]", qRgb(120, 150, 185)},      {"[PC]", qRgb(170, 100, 185)},
    {"[HDMI2]", qRgb(211, 235, 72)},
};
constexpr int kInputCodes = static_cast<int>(std::size(kInputLooks));

// Cells narrower than this carry no number or name; up to kBigCell they use the half font.
constexpr int kSmallCell = 30;
constexpr int kBigCell = 80;

}  // namespace

namespace {

void SetGridPen(QPainter& dc, int solid, int width)
{
    // Dots alternate with the white of an opaque background.
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.setBackground(kWhite);
    dc.setPen(QPen(kBlack, std::max(1, width), solid ? Qt::SolidLine : Qt::DotLine, Qt::FlatCap));
}

// Margin of transparent pixels around a dotted strip, for any pixel the pen sets beside the line.
constexpr int kStripMargin = 2;

// The dotted sub-cell lines are many and long, and the pen works its dots out pixel by pixel on
// every line. The dots start afresh at each line's start, so a line's pixels depend only on its
// direction and length: each is drawn once, by the same pen, into a strip that later lines copy.
// Painting runs on the user-interface thread only.
const QImage& DottedStrip(bool vertical, int length)
{
    static std::map<std::pair<bool, int>, QImage> strips;
    const auto key = std::make_pair(vertical, length);
    if (auto found = strips.find(key); found != strips.end())
        return found->second;
    if (strips.size() >= 64)  // a new zoom or layout: the old lengths are done with
        strips.clear();
    const int along = length + 2 * kStripMargin;
    const int across = 1 + 2 * kStripMargin;
    QImage strip(vertical ? across : along, vertical ? along : across, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        SetGridPen(painter, 0, 1);
        const CPoint start{kStripMargin, kStripMargin};
        GdiLine(painter, start, vertical ? CPoint{kStripMargin, kStripMargin + length} : CPoint{kStripMargin + length, kStripMargin});
    }
    return strips.emplace(key, std::move(strip)).first->second;
}

// Whether copying a strip sets the very pixels the pen would: a thin axis-parallel line, a plain
// painter moved by whole pixels at most, and the line well inside the device (the pen trims lines
// that run off it, which moves their dots).
bool CanCopyDottedStrip(const QPainter& dc, const CPoint& from, const CPoint& to, int width)
{
    if (width > 1 || (from.x != to.x && from.y != to.y) || from == to)
        return false;
    if (dc.testRenderHint(QPainter::Antialiasing) || dc.compositionMode() != QPainter::CompositionMode_SourceOver ||
        dc.opacity() != 1.0)
        return false;
    const QTransform& t = dc.worldTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const QPaintDevice* device = dc.device();
    if (device == nullptr)
        return false;
    const QRect inside = QRect(0, 0, device->width(), device->height()).adjusted(4, 4, -4, -4);
    const QPoint a = QPoint(from.x, from.y) + QPoint(int(t.dx()), int(t.dy()));
    const QPoint b = QPoint(to.x, to.y) + QPoint(int(t.dx()), int(t.dy()));
    return inside.contains(a) && inside.contains(b);
}

}  // namespace

void CExampleView::DrawGridLine(QPainter& dc, const CPoint& from, const CPoint& to, int solid, int width)
{
    if (!solid && CanCopyDottedStrip(dc, from, to, width)) {
        const bool vertical = from.x == to.x;
        const int length = vertical ? std::abs(to.y - from.y) : std::abs(to.x - from.x);
        // A line drawn towards the origin ends, one pixel short, where the strip's line would start.
        // Keep the pen for those, rare in a grid.
        if ((vertical && to.y > from.y) || (!vertical && to.x > from.x)) {
            dc.drawImage(from.x - kStripMargin, from.y - kStripMargin, DottedStrip(vertical, length));
            return;
        }
    }
    dc.save();
    SetGridPen(dc, solid, width);
    GdiLine(dc, from, to);
    dc.restore();
}

void CExampleView::DrawScreens(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const tagPanelGeometry& geo = m_wall.geometry[panel];
    const auto& vert = geo.gridScreens.vecVert;
    const auto& horz = geo.gridScreens.vecHorz;
    const int mode = m_context->PanelMode(panel);

    // 1. The screen area, where no window hides it.
    const CRect area = ScreenArea(panel);
    if (m_bodyCover) {
        QRect ground = ToQRect(area);
        if (dc.hasClipping())
            ground &= dc.clipBoundingRect().toAlignedRect();
        for (const QRect& rect : QRegion(ground).subtracted(m_bodyCover->Opaque()))
            dc.fillRect(rect, kScreenArea);
    } else {
        dc.fillRect(ToQRect(area), kScreenArea);
    }

    // A line that opaque windows hide from end to end is not drawn.
    const auto hidden = [this](const tagGridLine& line) {
        if (!m_bodyCover)
            return false;
        const QRect pixels(QPoint(std::min(line.x1, line.x2), std::min(line.y1, line.y2)),
                           QPoint(std::max(line.x1, line.x2), std::max(line.y1, line.y2)));
        return QRegion(pixels).subtracted(m_bodyCover->Opaque()).isEmpty();
    };

    // 2. The sub-cell lines inside the screens, where windows are placed on them.
    if (mode == 0 || mode == 4) {
        // A damaged configuration may hold no sub-cell count: one sub-cell per screen then.
        const int sub = std::max(1, m_layout.ConvertedConfig(panel).nLogSub);
        const auto& subVert = geo.gridPlacement.vecVert;
        const auto& subHorz = geo.gridPlacement.vecHorz;
        for (size_t i = 0; i < subVert.size(); ++i) {
            if (i % sub != 0 && !hidden(subVert[i]))
                DrawGridLine(dc, {subVert[i].x1, subVert[i].y1}, {subVert[i].x2, subVert[i].y2}, 0, 1);
        }
        for (size_t i = 0; i < subHorz.size(); ++i) {
            if (i % sub != 0 && !hidden(subHorz[i]))
                DrawGridLine(dc, {subHorz[i].x1, subHorz[i].y1}, {subHorz[i].x2, subHorz[i].y2}, 0, 1);
        }
    }

    // 3. The screen lines.
    for (const tagGridLine& line : vert) {
        if (!hidden(line))
            DrawGridLine(dc, {line.x1, line.y1}, {line.x2, line.y2}, 1, 1);
    }
    for (const tagGridLine& line : horz) {
        if (!hidden(line))
            DrawGridLine(dc, {line.x1, line.y1}, {line.x2, line.y2}, 1, 1);
    }

    // 4. The numbered cells, row by row.
    m_wall.screenCells.clear();
    const int cols = static_cast<int>(vert.size()) - 1;
    for (int r = 0; r + 1 < static_cast<int>(horz.size()); ++r) {
        for (int c = 0; c < cols; ++c) {
            tagScreenCell cell;
            cell.rc = {vert[c].x1, horz[r].y1, vert[c + 1].x1, horz[r + 1].y1};
            cell.nNumber = r * cols + c + 1;
            m_wall.screenCells.push_back(cell);
        }
    }

    // 5. The screens of a display-panel wall.
    if (mode == 1) {
        const tagDisplaySettings settings = m_paint->DisplaySettings();
        dc.save();
        dc.setFont(GdiFont(m_paint->InterfaceFace(), m_paint->ScaleSize(settings.nWindowFontHeight)));
        dc.setPen(kBlack);
        const QString channelText = m_paint->ResourceString(1207);
        const QString stateText = m_paint->ResourceString(1208);
        for (const tagDisplayScreen& screen : m_layout.displayScreens[panel]) {
            QColor fill = kScreenArea;
            QString channel = channelText;
            const QString state = stateText + (screen.nPower ? QStringLiteral(" :[On]") : QStringLiteral(" :[Off]"));
            tagScreenStatus status;
            if (screen.nPower == 1 && m_context->ScreenStatus(panel, screen.nNumber - 1, status) &&
                status.nInput >= 0 && status.nInput < kInputCodes) {
                channel += QLatin1String(kInputLooks[status.nInput].label);
                fill = QColor(kInputLooks[status.nInput].fill);
            }
            const CRect& rs = screen.rcScreen;
            const CRect cell{rs.left + 1, rs.top + 1, rs.right, rs.bottom - 1};
            if (screen.bSelected || screen.bSelected2) {
                dc.fillRect(ToQRect({rs.left + 2, rs.top + 1, rs.right - 1, rs.bottom - 2}), kSelectedScreen);
                dc.save();
                dc.setPen(kSelectedFrame);
                GdiLine(dc, {rs.left + 3, rs.top + 3}, {rs.right - 3, rs.top + 3});
                GdiLine(dc, {rs.right - 3, rs.top + 3}, {rs.right - 3, rs.bottom - 4});
                GdiLine(dc, {rs.right - 3, rs.bottom - 4}, {rs.left + 3, rs.bottom - 4});
                GdiLine(dc, {rs.left + 3, rs.bottom - 4}, {rs.left + 3, rs.top + 3});
                dc.restore();
            } else {
                dc.fillRect(ToQRect(cell), fill);
            }
            if (cell.Height() >= 40) {
                const CSize stateSize = GdiTextExtent(dc, state);
                const CSize channelSize = GdiTextExtent(dc, channel);
                const int y = cell.top + (cell.Height() - stateSize.cy) / 2 - 10;
                GdiTextOut(dc, cell.left + (cell.Width() - stateSize.cx) / 2, y, state, &cell);
                GdiTextOut(dc, cell.left + (cell.Width() - channelSize.cx) / 2, y + channelSize.cy, channel, &cell);
            }
        }
        dc.restore();

        // 6. The windows of an outside display-wall controller over the screens.
        DrawOutsideWallWindows(dc, panel);
    }

    // 7. Screen numbers.
    const int numberHeight = m_paint->DisplaySettings().nScreenFontHeight;
    const QFont bigFont = GdiFont(QStringLiteral("Arial"), numberHeight);
    const QFont smallFont = GdiFont(QStringLiteral("Arial"), numberHeight / 2);
    dc.save();
    dc.setPen(kScreenNumber);
    for (const tagScreenCell& cell : m_wall.screenCells) {
        const int width = cell.rc.Width();
        if (width < kSmallCell)
            continue;
        const bool big = width >= kBigCell;
        dc.setFont(big ? bigFont : smallFont);
        GdiTextOut(dc, cell.rc.left + (big ? 5 : 2), cell.rc.top, QString::number(cell.nNumber));
    }
    dc.restore();

    // 8. The rubber band of a display-panel selection: its outline inverts what lies under it.
    if (mode == 1 && bMouseDown) {
        CRect band{ptAnchor.x, ptAnchor.y, ptDragEnd.x, ptDragEnd.y};
        band.NormalizeRect();
        band.left = std::max(band.left, area.left);
        band.right = std::max(std::min(band.right, area.right), area.left);
        band.top = std::max(band.top, area.top);
        band.bottom = std::max(std::min(band.bottom, area.bottom), area.top);
        const int w = band.Width();
        const int h = band.Height();
        if (w > 0 && h > 0) {
            dc.save();
            dc.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            // Each border pixel once, or a corner would be inverted back.
            dc.fillRect(QRect(band.left, band.top, w, 1), kBlack);
            if (h > 1)
                dc.fillRect(QRect(band.left, band.bottom - 1, w, 1), kBlack);
            if (h > 2) {
                dc.fillRect(QRect(band.left, band.top + 1, 1, h - 2), kBlack);
                if (w > 1)
                    dc.fillRect(QRect(band.right - 1, band.top + 1, 1, h - 2), kBlack);
            }
            dc.restore();
        }
    }
}

void CExampleView::DrawScreenNames(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const tagDisplaySettings settings = m_paint->DisplaySettings();
    const QFont bigFont = GdiFont(m_paint->InterfaceFace(), settings.nScreenFontHeight);
    const QFont smallFont = GdiFont(m_paint->InterfaceFace(), settings.nScreenFontHeight / 2);
    dc.save();
    dc.setPen(ColorrefToQColor(settings.crScreenColor));
    for (const tagScreenCell& cell : m_wall.screenCells) {
        const int width = cell.rc.Width();
        if (width < kSmallCell)
            continue;
        const QString name = ScreenNameText(panel, cell.nNumber);
        if (name.isEmpty())
            continue;
        dc.setFont(width >= kBigCell ? bigFont : smallFont);
        const CSize nameSize = GdiTextExtent(dc, name);
        const int x = nameSize.cx > width ? cell.rc.left : cell.rc.right - nameSize.cx;
        const int y = cell.rc.bottom - nameSize.cy;
        GdiTextOut(dc, x, y, name, &cell.rc);
        const QString number = QString::number(cell.nNumber);
        const CSize numberSize = GdiTextExtent(dc, number);
        GdiTextOut(dc, cell.rc.right - numberSize.cx - 2, y - numberSize.cy, number);
    }
    dc.restore();
}

std::vector<std::pair<int, CRect>> CExampleView::OutsideWallWindowRects(int panel) const
{
    std::vector<std::pair<int, CRect>> out;
    if (!CWallPanels::IsPanel(panel) || m_context->PanelMode(panel) != 1)
        return out;
    for (const tagOutsideWallWindow& window : m_paint->OutsideWallWindows(panel)) {
        CRect covered;
        bool any = false;
        for (const tagDisplayScreen& screen : m_layout.displayScreens[panel]) {
            const int col = screen.nCol - 1;
            const int row = screen.nRow - 1;
            if (col < window.nFirstCol || col > window.nLastCol || row < window.nFirstRow || row > window.nLastRow)
                continue;
            const CRect& rs = screen.rcScreen;
            covered = any ? CRect{std::min(covered.left, rs.left), std::min(covered.top, rs.top),
                                  std::max(covered.right, rs.right), std::max(covered.bottom, rs.bottom)}
                          : rs;
            any = true;
        }
        if (any)
            out.emplace_back(window.nWinId, covered);
    }
    return out;
}

void CExampleView::DrawOutsideWallWindows(QPainter& dc, int panel)
{
    const std::vector<std::pair<int, CRect>> windows = OutsideWallWindowRects(panel);
    if (windows.empty())
        return;
    dc.save();
    dc.setFont(GdiFont(m_paint->InterfaceFace(), m_paint->ScaleSize(m_paint->DisplaySettings().nWindowFontHeight)));
    dc.setBackgroundMode(Qt::TransparentMode);
    for (const auto& [winId, rc] : windows) {
        const CRect frame{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
        if (frame.Width() <= 0 || frame.Height() <= 0)
            continue;
        dc.setPen(QPen(kOutsideWallWindow, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(QRect(frame.left + 1, frame.top + 1, frame.Width() - 3, frame.Height() - 3));
        // Bottom left: the screen numbers take the top left, the screen names the bottom right.
        const QString label = QStringLiteral("WIN%1").arg(winId);
        dc.setPen(kOutsideWallWindow);
        GdiTextOut(dc, frame.left + 6, frame.bottom - 6 - GdiTextExtent(dc, label).cy, label, &frame);
    }
    dc.restore();
}
