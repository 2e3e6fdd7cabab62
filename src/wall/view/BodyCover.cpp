#include "wall/view/BodyCover.h"

#include <utility>

namespace {

// The opaque pixels of a window: its caption, and its body when that is opaque.
QRegion OpaqueOfLayer(const CBodyCover::tagLayer& layer)
{
    QRegion region(layer.caption);
    if (layer.opaque && !layer.body.isEmpty())
        region += layer.body;
    return region;
}

QRect OpaqueBoundsOfLayer(const CBodyCover::tagLayer& layer)
{
    return layer.opaque ? layer.caption.united(layer.body) : layer.caption;
}

// The union of many regions, two at a time, so a wall of windows costs n log n, not n squared.
QRegion UniteBodyCovers(std::vector<QRegion> regions)
{
    if (regions.empty())
        return {};
    while (regions.size() > 1) {
        size_t out = 0;
        for (size_t i = 0; i < regions.size(); i += 2)
            regions[out++] = i + 1 < regions.size() ? regions[i].united(regions[i + 1]) : std::move(regions[i]);
        regions.resize(out);
    }
    return std::move(regions.front());
}

}  // namespace

CBodyCover::CBodyCover(const std::vector<tagLayer>& windows)
{
    const size_t n = windows.size();
    std::vector<QRect> bounds(n);
    std::vector<QRegion> opaque;
    opaque.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!windows[i].drawn)
            continue;
        bounds[i] = OpaqueBoundsOfLayer(windows[i]);
        opaque.push_back(OpaqueOfLayer(windows[i]));
    }
    m_opaque = UniteBodyCovers(std::move(opaque));

    m_parts.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const tagLayer& layer = windows[i];
        if (!layer.drawn || layer.body.isEmpty())
            continue;
        QRegion part(layer.body);
        if (layer.caption.intersects(layer.body))
            part -= layer.caption;
        for (size_t j = i + 1; j < n && !part.isEmpty(); ++j) {
            if (windows[j].drawn && bounds[j].intersects(layer.body))
                part -= OpaqueOfLayer(windows[j]);
        }
        m_parts[i] = std::move(part);
    }
}

QRegion CBodyCover::BodyPart(size_t i, const QRect& body) const
{
    return i < m_parts.size() ? m_parts[i] : QRegion(body);
}
