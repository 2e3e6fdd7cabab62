#pragma once
// A picture button whose face is a generated shade: noise, diagonal, level or upright ramps,
// bumps or brushed metal over the palette that runs from the shadow through the face to the
// highlight colour of the 3D look, tinted toward a colour. The pressed button shows the face
// lightened toward the highlight colour, moved by one pixel. BuildShade makes the faces for the
// button's size at the time of the call. User-interface thread only.

#include "controls/ButtonST.h"
#include "controls/CeXDib.h"

#include <functional>

class CShadeButtonST : public CButtonST {
    Q_OBJECT
public:
    enum {
        SHS_NOISE = 0,
        SHS_DIAGSHADE = 1,
        SHS_HSHADE = 2,
        SHS_VSHADE = 3,
        SHS_HBUMP = 4,
        SHS_VBUMP = 5,
        SHS_SOFTBUMP = 6,
        SHS_HARDBUMP = 7,
        SHS_METAL = 8,
    };
    // The largest value the random source gives; the noise is scaled to it.
    static constexpr int kRandomMax = 32767;

    explicit CShadeButtonST(QWidget* parent = nullptr);

    // Kind 0..8 (another kind: noise), grain 0..255 of noise, highlight and tint in percent, tint
    // colour. Builds the face, the pressed face, the highlighted and the hovered face, and the
    // two border strips.
    void BuildShade(int nShadeID = SHS_NOISE, int nGrain = 8, int nHighlight = 10, int nTint = 0,
                    COLORREF crTint = 0);

    // Where the noise comes from: values 0..kRandomMax (null: the button's own generator).
    using RandomSource = std::function<int()>;
    void SetRandomSource(RandomSource source);

    const CCeXDib& Face() const { return m_dNormal; }
    const CCeXDib& PressedFace() const { return m_dDown; }
    const CCeXDib& HighlightedFace() const { return m_dHighlight; }
    const CCeXDib& HoveredFace() const { return m_dOver; }
    const CCeXDib& HorizontalBorder() const { return m_dh; }
    const CCeXDib& VerticalBorder() const { return m_dv; }

protected:
    void PaintBackground(QPainter* dc, const QRect& rect) override;

private:
    int Random();

    CCeXDib m_dNormal;
    CCeXDib m_dDown;
    CCeXDib m_dHighlight;
    CCeXDib m_dOver;
    CCeXDib m_dh;
    CCeXDib m_dv;
    RandomSource m_random;
    unsigned m_nSeed = 1;
};
