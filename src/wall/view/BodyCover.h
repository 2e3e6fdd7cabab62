#pragma once
// What a paint pass of the wall fills of the screen ground and of each window body. A window's
// caption strip is opaque, and so is its body unless the window is locked (its body lets the
// grid show through): whatever the pass painted under them before is painted over. So the pass
// leaves those pixels out: the ground goes only where no window lies opaquely, a body only where
// neither its own caption nor a window drawn after it lies. The picture is the same, pixel for
// pixel; each pixel of the ground and of the bodies is filled once.

#include <QRect>
#include <QRegion>

#include <vector>

class CBodyCover {
public:
    // A window as the pass draws it, in view coordinates.
    struct tagLayer {
        QRect body;           // the pixels its body fills; empty for none
        bool opaque = true;   // whether the body fill hides what lies under it
        QRect caption;        // the pixels its caption strip fills, opaquely; empty for none
        bool drawn = true;    // whether the pass draws the window at all
    };

    // The windows in drawing order.
    explicit CBodyCover(const std::vector<tagLayer>& windows);

    // Every pixel some drawn window covers opaquely.
    const QRegion& Opaque() const { return m_opaque; }
    // The part of window i's body the pass fills (all of it for an index it was not built with).
    QRegion BodyPart(size_t i, const QRect& body) const;

private:
    QRegion m_opaque;
    std::vector<QRegion> m_parts;
};
