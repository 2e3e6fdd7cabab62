#pragma once
// The routes of one audio card of the processor as a crossbar: inputs are rows, outputs columns,
// and a white square in a cell means the row's input reaches the column's output. A click on a
// square switches that route on or off, a double click sends the row's input to every output,
// a double click on a row or column header renames the channel, and "复位" and "1:1映射" take
// every route off or put input n on output n.
//
// The source tree reads the card's channel map (CAudioCardLayout::ReadChannelMap), gives the
// dialog the card and runs it modally. Routes live in the audio-card layer and on the card; the
// dialog keeps the geometry, the hover state and the names, which go to the audio device store
// at once. Only when the layer holds this card's routes does the grid show them and do the
// clicks and buttons switch: a card whose routes could not be read shows an empty grid.

#include "matrix/audio/AudioMatrixGrid.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class CAudioCardLayout;
class CAudioDeviceStore;
class QFontMetrics;
class QPainter;
class QPushButton;

class CAudioMatrixSwitchDlgEx : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 493 };
    // The buttons' ids.
    enum { IDC_EXIT = 1, IDC_CANCEL = 2, IDC_RESET = 3, IDC_ONE_TO_ONE = 4 };
    // What the mouse is doing in the hovered cell.
    enum { kInCell = 0, kOverSquare = 1, kSquareClicked = 3 };

    // The program's audio-card layer and audio device store, unless a test gives its own.
    explicit CAudioMatrixSwitchDlgEx(QWidget* parent = nullptr, CAudioCardLayout* layout = nullptr,
                                     CAudioDeviceStore* names = nullptr);
    // The card the dialog shows; set before it opens.
    void SetChannel(int channel);
    int GetChannel() const { return nCard; }

    const CAudioMatrixGrid& Grid() const { return m_grid; }
    int GetHoverInput() const { return nHoverInput; }
    int GetHoverOutput() const { return nHoverOutput; }
    int GetCellState() const { return nCellState; }
    // A header's name as read at opening or set by a rename; empty outside the grid.
    QString GetInputName(int input) const;
    QString GetOutputName(int output) const;
    QPushButton* Button(int id) const;
    // The information box drawn with the cursor at that point; an empty rectangle where none is.
    CRect InfoBoxAt(const CPoint& cursor) const;

    // A header as it is painted: its rectangle, its number, its name, the name as shown (with an
    // ellipsis when the header is narrower than it) and the rectangle the name is centred in.
    struct HeadText {
        QRect rect;
        QString number;
        QString name;
        QString shown;
        QRect nameRect;
    };
    // The row headers, then the column headers.
    QList<HeadText> HeadTexts() const;
    QFont HeadFont() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Places and sizes the window by the screen, then lays the grid out and reads the names.
    void OnInitDialog();
    void OnReset();
    void OnOneToOne();
    // Whether the layer holds this card's routes.
    bool CardRead() const;
    // The operator renames an input or output channel; what the store then holds is shown.
    void Rename(bool input, int channel);
    // The lines of the information box at the cursor, and whether one is drawn there.
    bool InfoLines(const CPoint& cursor, QStringList* lines, QStringList* nameLines) const;
    void Paint(QPainter& painter) const;
    static HeadText MakeHeadText(const QFontMetrics& metrics, const CRect& rc, int number, const QString& name);
    void PaintHeader(QPainter& painter, const CRect& rc, int number, const QString& name, bool hovered) const;
    void PaintInfoBox(QPainter& painter) const;
    QString StoredInputName(int input) const;
    QString StoredOutputName(int output) const;

    CAudioCardLayout* m_layout;
    CAudioDeviceStore* m_names;
    CAudioMatrixGrid m_grid;
    QString m_strInputNames[CAudioMatrixGrid::kMaxChannels];
    QString m_strOutputNames[CAudioMatrixGrid::kMaxChannels];
    QPushButton* m_buttons[4] = {};  // ids 1..4
    int nHoverInput = -1;
    int nHoverOutput = -1;
    int nCellState = kInCell;
    int nCard = 0;
    bool m_bOpened = false;
    // Where the mouse was last seen over the dialog; the information box follows it.
    bool m_bCursorSeen = false;
    CPoint m_ptCursor;
};
