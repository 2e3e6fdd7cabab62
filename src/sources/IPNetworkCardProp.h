#pragma once
// "网络卡属性：": one IP decoder card of the processor, a four-channel card (type 11) or a
// nine-window card (type 14): the stream URL of each picture, the card's network address and
// its decoding mode (how many pictures it splits its output into). The dialog opens compact;
// "高级>>" shows the address part below the separator. URLs, address and mode go straight to the
// card (through the upper platform or the processor); the only client state it changes is the
// split kept in the input's record.
//
// URLs that could end the card's command early or slip in another, URLs longer than the record
// carries and addresses that are not whole addresses are refused with a message and nothing is
// sent. The URL list holds the URLs of the decoder-card table; a row dragged onto a URL edit
// fills it.

#include "controls/DragCapture.h"
#include "sources/IPCardPropContext.h"

#include <QDialog>
#include <QPersistentModelIndex>
#include <QRect>

#include <memory>

namespace Ui {
class CIPNetworkCardProp;
}

class QLabel;
class QLineEdit;

class CIPNetworkCardProp : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 430 };
    static constexpr int kRows = 9;
    // The edits and labels of URL0..URL8.
    static const int kUrlEdits[kRows];
    static const int kUrlLabels[kRows];

    // context: null takes the main frame's.
    explicit CIPNetworkCardProp(QWidget* parent = nullptr, std::unique_ptr<IIPCardPropContext> context = nullptr);
    ~CIPNetworkCardProp() override;

    // The card's input channel and type (11 or 14); called before the dialog shows.
    void SetCard(int channel, int cardType);

    void OnInitDialog();
    // "高级>>" / "<<": shows or hides the address part.
    void OnAdvanced();
    // "确定" applies the URLs and closes (stays when one was refused); "应用" applies them and stays.
    void OnOK();
    void OnApply();
    // "更改地址": writes the address of the four edits.
    void OnChangeAddress();
    // "更改": writes the selected decoding mode.
    void OnChangeMode();

    // The URLs of the edits to the card; false when one was refused and nothing was sent.
    bool ApplyUrls();
    // The decoder-card table's URLs into the list, numbered from 1.
    void FillUrlList();

    // A row drag: begun at a global point, moved, and dropped (a URL edit under the point takes
    // the row's URL). It runs until the button is released anywhere, Escape or the program
    // losing the pointer.
    bool OnBeginDrag(int row, const QPoint& global);
    void OnDragMove(const QPoint& global);
    void OnDrop(const QPoint& global);
    bool IsDragging() const { return m_bDragging != 0; }

    int CurrentMode() const { return m_nCurrentMode; }
    bool IsCompact() const { return height() < m_rcFull.height(); }
    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* UrlEdit(int row) const;
    // The URL edit under a global point, among those shown; null when none.
    QLineEdit* UrlEditAt(const QPoint& global) const;
    void ReadUrls();
    void ReadAddress();
    void EndDrag();

    std::unique_ptr<Ui::CIPNetworkCardProp> ui;
    std::unique_ptr<IIPCardPropContext> m_context;
    int m_nChannel = 0;
    int m_nCardType = 0;
    int m_nCurrentMode = 4;
    int m_nDragRow = -1;
    std::unique_ptr<QLabel> m_pDragImage;
    int m_bDragging = 0;
    bool m_bCursorSet = false;  // the drag's cursor is on top of the application's
    CDragCapture m_capture;
    QSize m_rcCompact;
    QRect m_rcFull;
    QRect m_rcSeparator;
    QPersistentModelIndex m_pressed;
    QPoint m_ptPress;
    bool m_bInitialised = false;
};
