#pragma once
// What the SDI matrix's two port panels share: the grid of round ports in rows of eight, the port
// pictures, the hit tests, the painting of the ports with their numbers and names, the rubber
// band, the context menu's texts and the renaming of a port.
//
// Grid: with P = (client width - 40) / 8 (at least 1), port k of row i (both from 0) is number
// 8i + k + 1 with the cell (30 + P k, 30 + 80 i) - (30 + P (k + 1), 30 + 80 (i + 1)). Only whole
// rows are built; the content is 488 wide and as high as every row that has a port, partial rows
// counted. Every position below is in content coordinates.
//
// User-interface thread only.

#include "controls/DragCapture.h"
#include "matrix/sdi/InputPanelWindow.h"
#include "matrix/sdi/PortCell.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QRubberBand;

class CSdiPortPanel : public CInputPanelWindow {
    Q_OBJECT
public:
    static constexpr int kColumns = 8;
    static constexpr int kCellHeight = 80;
    static constexpr int kGridOrigin = 30;
    static constexpr int kGridMargin = 40;
    static constexpr int kContentWidth = 488;
    // The picture size when "port_normal.png" cannot be read.
    static constexpr int kDefaultPictureSize = 48;
    // Commands of the panels' context menu.
    static constexpr int ID_RENAME = 33112;
    static constexpr int ID_RESET_CHANNEL = 33156;

    int GetPortCount() const { return m_nPortCount; }
    const std::map<int, tagPortCell>& GetPorts() const { return m_mapPorts; }
    // The port's look; -1 for a port the grid does not hold.
    int GetPortState(int port) const;
    const tagPortCell* FindPort(int port) const;
    // The column pitch P of the grid last built.
    int GetPitch() const { return m_nPitch; }
    // W x H: the size of "port_normal.png".
    QSize GetPictureSize() const { return m_sizePicture; }
    // The first port in port order whose cell holds the point decides: hit when the point lies
    // within W / 2 of the picture's centre; 0 when it does not, or no cell holds the point.
    int HitTest(CPoint pt) const;
    // The point of a port a rubber band must hold to take it.
    CPoint BandPoint(const tagPortCell& cell) const;
    // A point of the viewport in content coordinates.
    CPoint ToContent(const QPoint& viewportPoint) const;

    // The ports of the block from `first`, `columns` wide and `rows` high on the grid of eight.
    static std::vector<int> BlockPorts(int first, int columns, int rows);
    // The block spanned by the lowest and the highest of the ports (not empty): first, columns,
    // rows.
    static void SpanBlock(const std::vector<int>& ports, int& first, int& columns, int& rows);
    // A picture of the program folder's "pictures" folder, its colours premultiplied by its
    // alpha; null when it cannot be read (logged once a file).
    static QImage LoadPortPicture(const QString& file);
    // The context menu's text of a command, in the interface language.
    static QString MenuText(int command);

protected:
    // The panel loads the first `pictureCount` port pictures (in state order).
    CSdiPortPanel(int pictureCount, QWidget* parent);
    ~CSdiPortPanel() override;

    // A new grid of `count` ports, all normal, and the content size to match.
    void BuildGrid(int count);
    tagPortCell* Port(int port);

    // The port's name in the store; empty for none.
    virtual QString PortName(int port) const = 0;
    // What a port shows over its picture (a number), drawn after the picture.
    virtual void DrawPortOverlay(QPainter& painter, int port, const tagPortCell& cell);
    // The number in the large font, centred on the port's picture.
    void DrawCentredNumber(QPainter& painter, const tagPortCell& cell, int number, const QColor& colour);
    void OnDraw(QPainter& painter) override;

    // Tracks a rubber band from the press point until the left button's release, which ends it
    // at the release point; Escape, a lost pointer or a hidden panel end it drawing nothing.
    void BeginBand(CPoint press);
    // The band has ended: drawn is true when it spans an area (the rectangle from the press to
    // `end`, normalized, is not empty).
    virtual void OnBandTracked(bool drawn, CPoint press, CPoint end) = 0;
    bool IsCapturing() const { return m_capture.IsActive(); }
    CDragCapture& Capture() { return m_capture; }

    // Opens the context menu with these commands at the screen point: the command chosen, 0
    // for none.
    int TrackMenu(const std::vector<int>& commands, const QPoint& global);
    // The name dialog for the port; on OK the name goes to the store for the current
    // controller and the panel repaints. Returns whether it was renamed.
    bool RenamePort(int port, bool output);

    std::map<int, tagPortCell> m_mapPorts;
    int m_nPortCount = 0;
    int m_nPitch = 1;
    QSize m_sizePicture{kDefaultPictureSize, kDefaultPictureSize};
    QImage m_pictures[kPortStateCount];

private:
    void UpdateFonts();
    void EndBand();

    QFont m_fontSmall;
    QFont m_fontLarge;
    QString m_strFontFace;
    bool m_bFontsMade = false;
    CDragCapture m_capture;
    std::unique_ptr<QRubberBand> m_pBand;
    CPoint m_ptBandStart;
};
