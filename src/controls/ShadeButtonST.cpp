/*
 * Generates a button's face as pictures whose 256-entry palette runs from the system shadow colour
 * through the face colour to the highlight, so each pixel is just a brightness number. BuildShade
 * computes the chosen pattern plus noise in an integer table, writes it into m_dNormal, tints that
 * and derives the other faces by copying it. PaintBackground only chooses between finished
 * pictures, so BuildShade has to run first and again for a new size, pattern or system colour. The
 * noise comes from Random, so a source set with SetRandomSource counts from the next BuildShade
 * on.
 */
#include "controls/ShadeButtonST.h"

#include "ui/SystemMetrics.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

constexpr int kShadeMetalScratches = 200;
constexpr int kShadeMetalShades = 40;

struct ShadeRgb3 {
    int r, g, b;
};

ShadeRgb3 ShadeChannels(COLORREF c)
{
    // A COLORREF holds red in its lowest byte, then green, then blue: 0x00C08040 gives r 0x40, g
    // 0x80, b 0xC0.
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// Entry step of steps between two colours.
void PutShadeBlend(CCeXDib& dib, int index, ShadeRgb3 from, ShadeRgb3 to, int step, int steps)
{
    // Multiplying before dividing keeps the integer blend from collapsing to zero: from 128 to
    // 192, step 64 of 128 gives 160.
    dib.PutPaletteEntry(index, static_cast<std::uint8_t>(from.r + (to.r - from.r) * step / steps),
                        static_cast<std::uint8_t>(from.g + (to.g - from.g) * step / steps),
                        static_cast<std::uint8_t>(from.b + (to.b - from.b) * step / steps));
}

// Shadow (0) through the face (128) to the highlight (255), in 128ths.
void PutShadePalette(CCeXDib& dib)
{
    const ShadeRgb3 shadow = ShadeChannels(GetSysColor(COLOR_3DSHADOW));
    const ShadeRgb3 face = ShadeChannels(GetSysColor(COLOR_3DFACE));
    const ShadeRgb3 hilight = ShadeChannels(GetSysColor(COLOR_3DHILIGHT));
    for (int i = 0; i < 128; ++i)
        PutShadeBlend(dib, i, shadow, face, i, 128);
    // Entry 128 is exactly the face colour; entry 255 stops at 127/128 of the way to the
    // highlight.
    for (int i = 128; i < 256; ++i)
        PutShadeBlend(dib, i, face, hilight, i - 128, 128);
}

QRgb ShadeToRgb(COLORREF c)
{
    // QRgb keeps red above blue, the reverse of a COLORREF, so the channels are repacked rather
    // than the number passed on.
    const ShadeRgb3 ch = ShadeChannels(c);
    return qRgb(ch.r, ch.g, ch.b);
}

int ShadeCube(int v)
{
    return v * v * v;
}

}  // namespace

CShadeButtonST::CShadeButtonST(QWidget* parent) : CButtonST(parent) {}

void CShadeButtonST::SetRandomSource(RandomSource source)
{
    m_random = std::move(source);
}

int CShadeButtonST::Random()
{
    // The clamp holds a supplied source to the range the noise divisor is computed for.
    if (m_random)
        return std::clamp(m_random(), 0, kRandomMax);
    // A generator of the range the noise is scaled to.
    m_nSeed = m_nSeed * 1103515245u + 12345u;
    // Takes bits 16 to 30 of the seed, because the low bits of such a generator repeat after short
    // cycles. The result is 0 to 32767; the first value from seed 1 is 16838.
    return static_cast<int>((m_nSeed / 65536u) % 32768u);
}

void CShadeButtonST::BuildShade(int nShadeID, int nGrain, int nHighlight, int nTint, COLORREF crTint)
{
    const int W = std::max(1, width());
    const int H = std::max(1, height());
    const int g = std::clamp(nGrain, 0, 255);
    // Scales a random number to about -g to g. With grain 8 the divisor is 32767 / 16 = 2047, so
    // Random() / divisor runs from 0 to 16 and the noise from -8 to 8. Grain 0 has its own divisor
    // to avoid dividing by zero.
    const int divisor = g > 0 ? kRandomMax / (2 * g) : kRandomMax;
    const auto noise = [&] { return Random() / divisor - g; };

    for (CCeXDib* dib : {&m_dNormal, &m_dDown, &m_dHighlight, &m_dOver, &m_dh, &m_dv})
        dib->Release();
    if (!m_dNormal.Allocate(W, H, 8) || !m_dh.Allocate(W, 1, 8) || !m_dv.Allocate(1, H, 8))
        return;
    for (CCeXDib* dib : {&m_dNormal, &m_dh, &m_dv})
        PutShadePalette(*dib);
    // The border strips alternate the two ends of the palette pixel by pixel, giving a dotted
    // line.
    for (int x = 0; x < W; ++x)
        m_dh.PutIndex(x, 0, (x & 1) ? 255 : 0);
    for (int y = 0; y < H; ++y)
        m_dv.PutIndex(0, y, (y & 1) ? 255 : 0);

    // Indexed [top-down line][column]; row is the line counted from the bottom, as stored.
    std::vector<int> value(static_cast<size_t>(W) * H, 0);
    const auto at = [&](int col, int line) -> int& { return value[static_cast<size_t>(line) * W + col]; };

    switch (nShadeID) {
    case SHS_DIAGSHADE: {
        // Each direction gets half of the range left after keeping g free at both ends for the
        // noise. With grain 8, k is 119: the bottom left pixel is 0 + 8 + 119 = 127 before noise,
        // and the top left is the brightest corner.
        const int k = (255 - 2 * g) / 2;
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col) {
                const int row = H - 1 - line;
                at(col, line) = k * row / H + g + (W - col) * k / W + noise();
            }
        break;
    }
    case SHS_HSHADE:
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col) {
                const int row = H - 1 - line;
                at(col, line) = (255 - 2 * g) * row / H + g + noise();
            }
        break;
    case SHS_VSHADE:
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col)
                at(col, line) = (W - col) * (255 - 2 * g) / W + g + noise();
        break;
    case SHS_HBUMP:
    case SHS_HARDBUMP: {
        const int grain = nShadeID == SHS_HARDBUMP ? 2 * g : g;
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col) {
                const int row = H - 1 - line;
                // The cube keeps its sign and is flat near zero, so the middle stays level and the
                // edges fall off steeply. At the bottom row, -127 cubed / 16384 is -125, which
                // with grain 8 gives 120 * -125 / 128 + 128 = 11; offsets within 25 of the middle
                // give t = 0.
                const int t = ShadeCube(row * 255 / H - 127) / 16384;
                at(col, line) = (128 - grain) * t / 128 + 128 + noise();
            }
        if (nShadeID == SHS_HARDBUMP) {
            // The rim: half ellipses of radius r across the left and right ends. A button too
            // narrow for a radius keeps its bump without a rim.
            const int r = std::min(W / 6, 16);
            if (r > 0) {
                const double ry = H / 2.0;
                for (int line = 0; line < H; ++line) {
                    const double dy = (line + 0.5 - ry) / ry;
                    for (int col = 0; col < W; ++col) {
                        double dx = 0;
                        bool bLeft = false;
                        if (col < r) {
                            // dx and dy are distances from the ellipse's centre in units of its
                            // radii, measured at pixel centres; pixels inside the ellipse keep the
                            // bump.
                            dx = (r - col - 0.5) / r;
                            bLeft = true;
                        } else if (col >= W - r) {
                            dx = (col + 0.5 - (W - r)) / r;
                        } else {
                            continue;
                        }
                        if (dx * dx + dy * dy <= 1.0)
                            continue;
                        // The rim is light on the left and dark on the right. With r 16 and grain
                        // 8 it runs from 247 down to 127 on the left, and from 136 down to 16 on
                        // the right, before noise.
                        at(col, line) = (bLeft ? 255 - g - col * 128 / r : ((W - col) * 128) / r + g) + noise();
                    }
                }
            }
        }
        break;
    }
    case SHS_VBUMP:
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col) {
                const int t = ShadeCube((W - col) * 255 / W - 127) / 16384;
                at(col, line) = (128 - g) * t / 128 + 128 + noise();
            }
        break;
    case SHS_SOFTBUMP:
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col) {
                const int row = H - 1 - line;
                // The cubes are added before dividing. They reinforce each other at the top left
                // and bottom right, where the sum can overshoot the palette and needs the clamp,
                // and nearly cancel at the other two corners.
                const int t = (ShadeCube(row * 255 / H - 127) + ShadeCube((W - col) * 255 / W - 127)) / 16384;
                at(col, line) = std::clamp((128 - g) * t / 128 + 128, g, 255 - g) + noise();
            }
        break;
    case SHS_METAL: {
        // Scratches, then the diagonal light over them. A button under 2 pixels each way has no
        // room for a scratch.
        const int limit = std::min(W, H) / 2;
        if (limit > 0) {
            for (int i = 0; i < kShadeMetalScratches; ++i) {
                const int x = Random() % W;
                const int y = Random() % H;
                const int length = Random() % limit;
                const int shade = Random() % kShadeMetalShades;
                for (int p = 0; p < length; ++p) {
                    // Each scratch is drawn twice: down and to the left from x, and up and to the
                    // right from the mirrored column W - x. The tests cut off what leaves the
                    // face; for x = 0 the mirrored start is already outside.
                    if (x - p >= 0 && y + p < H)
                        at(x - p, y + p) = shade;
                    if (W - x + p < W && y - p >= 0)
                        at(W - x + p, y - p) = shade;
                }
            }
        }
        // The light leaves room for the scratch shades it is added to. With grain 8, k is 99, so
        // the sum is at most 39 + 99 + 99 + 8 + 8 = 253.
        const int k = (255 - 2 * g - kShadeMetalShades) / 2;
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col) {
                const int row = H - 1 - line;
                at(col, line) += k * row / H + (W - col) * k / W + noise() + g;
            }
        break;
    }
    default:
        for (int line = 0; line < H; ++line)
            for (int col = 0; col < W; ++col)
                at(col, line) = 128 + noise();
        break;
    }

    // Clamping comes before the narrowing, since 256 would otherwise wrap to 0 and turn a
    // highlight into shadow.
    for (int line = 0; line < H; ++line)
        for (int col = 0; col < W; ++col)
            m_dNormal.PutIndex(col, line, static_cast<std::uint8_t>(std::clamp(at(col, line), 0, 255)));

    // The tint comes before the copies so that every face carries it, and the hovered face is
    // copied only after the highlight has been lightened.
    m_dNormal.TintPalette(ShadeToRgb(crTint), nTint);
    m_dDown.CopyFrom(m_dNormal);
    m_dHighlight.CopyFrom(m_dNormal);
    m_dHighlight.TintPalette(ShadeToRgb(GetSysColor(COLOR_3DHILIGHT)), nHighlight);
    m_dOver.CopyFrom(m_dHighlight);
    update();
}

void CShadeButtonST::PaintBackground(QPainter* dc, const QRect& /*rect*/)
{
    // A pressed button is under the mouse: it shows the hovered face, pushed in by a pixel.
    if (m_bIsPressed)
        m_dOver.Render(dc, 1, 1);
    else if (m_bHover)
        m_dOver.Render(dc, 0, 0);
    else
        m_dNormal.Render(dc, 0, 0);
}
