#pragma once
// The bars' tooltip window: an icon, the title in bold and the description below it, wrapped at
// the maximum width of its parameters. Classes that show another icon override the icon size and
// the icon drawing. Shown by the tooltip manager (CTooltipManager), one at a time.
//
// User-interface thread only.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

// How tooltips look; the manager gives every tooltip of a kind the same.
struct CToolTipParams {
    bool m_bBoldLabel = true;
    bool m_bDrawDescription = true;
    bool m_bDrawIcon = true;
    // Colours of the current look (CUiPalette) rather than the ones below.
    bool m_bVislManagerTheme = false;
    // The widest the icon, the title and the description may be together, in pixels; 0: no limit.
    int m_nMaxWidth = 0;
    QColor m_clrFill{255, 255, 225};
    QColor m_clrFillGradient;  // invalid: a plain fill
    QColor m_clrText{Qt::black};
    QColor m_clrBorder{118, 118, 118};
};

class CToolTipCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 6;    // inside the border, on every side
    static constexpr int kIconGap = 6;   // between the icon and the texts

    // Null parameters: the defaults (the manager sets its own before showing it).
    explicit CToolTipCtrl(const CToolTipParams* params = nullptr);

    void SetParams(const CToolTipParams* params);
    const CToolTipParams& GetParams() const { return m_params; }
    void SetTitle(const QString& title);
    void SetDescription(const QString& description);
    void SetIcon(const QPixmap& icon);
    QString GetTitle() const { return m_strTitle; }
    QString GetDescription() const { return m_strDescription; }
    // The texts wrap no narrower than this (pixels), whatever the parameters' maximum width; 0:
    // the parameters alone decide.
    void SetLeastWrapWidth(int width);
    // The width the title and the description wrap at.
    int TextWidthLimit();

    // The icon's size; (0, 0) for none.
    virtual QSize GetIconSize();
    // Draws the icon in the rectangle; false when there is none.
    virtual bool OnDrawIcon(QPainter* dc, const QRect& rect);

    // The size the texts and the icon need, within the maximum width.
    QSize CalcSize();
    // Sized and shown near the global point, kept on its screen.
    void ShowAt(const QPoint& global);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont TitleFont() const;
    QColor FillColour() const;
    QColor TextColour() const;
    QColor BorderColour() const;

    CToolTipParams m_params;
    QString m_strTitle;
    QString m_strDescription;
    QPixmap m_icon;
    int m_nLeastWrapWidth = 0;
};
