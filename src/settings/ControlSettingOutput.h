#pragma once
// The page of one screen wall inside the splicing dialog: the wall's output type and timing
// entry, its grid of screens and gaps, its maximum window count, its two monitor banks, and
// whether it is a spliced wall or an LED wall given by its total size. The page sends nothing:
// the splicing dialog fills it (SetWallValues), reads it back (GetWallValues) and talks to the
// processor. The one value it writes elsewhere is the refresh rate of the wall's panel record
// after the custom-timing dialog was confirmed.
//
// The trackbar's position is the id of a timing entry. A custom table may lack ids (entries
// without a usable size), so the trackbar runs up to the largest id of the table: every entry
// can be chosen, and a position without an entry shows an empty label and gives no timing.

#include "app/PanelConfig.h"
#include "app/ResolutionTiming.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class CSpinButtonCtrl;

namespace Ui {
class CControlSettingOutput;
}

// What the custom-timing dialog is opened with from a page.
struct tagAdvancedTimingRequest {
    int nWall = 0;           // the wall the timing is for
    int nProcessorType = 0;
    int nOutputType = 0;
    int nIndex = 0;          // the entry's id
    tagRESOLUTION_TIMING entry;
};

class CControlSettingOutput : public QWidget {
    Q_OBJECT
public:
    enum { IDD = 276 };

    // pPanels: the four panel records of the main frame (read on opening; field 7 written after
    // the custom-timing dialog). The page of nWall opens at once.
    CControlSettingOutput(int nWall, tagPanelConfig* pPanels, QWidget* parent = nullptr);
    ~CControlSettingOutput() override;

    // Fills the page from a panel record and the wall's current timing. Returns 1.
    int SetWallValues(tagPanelConfig record, tagRESOLUTION_TIMING timing);
    // Writes the page's values into the record's fields 0..6, 8..15 and 17..20 (7, 16, 21 and
    // 22 keep theirs), the chosen entry into *pTiming and field 15 into *pMaxWindows. 1 when the
    // grid fits a wall and the trackbar names an entry; else 0, and fields 12..14 are not written.
    int GetWallValues(tagPanelConfig* pRecord, tagRESOLUTION_TIMING* pTiming, int* pMaxWindows);

    // The output type's radio, the trackbar at the entry's id and the entry's label.
    void ShowResolution(int index);
    // The ranges and values the frame's record of the wall gives, then the wall kind and the
    // entry of the record.
    void InitFromFrame();
    // Spliced wall (0) or LED wall (else) of that size and logical grid.
    void SetWallKind(int nWallType, int nWidth, int nHeight, int nLogRows, int nLogCols);
    // Enables the controls of a spliced wall or of an LED wall (bLed) and checks its radio.
    void EnableWallKind(int bLed);

    // The trackbar's tooltip for its position: "%dx%dP@%d" / "%dx%dI@%d" of the entry, or the
    // tooltip of the language without one.
    QString TrackbarTipText() const;
    // The label's text.
    QString ResolutionText() const;
    // The control of a template id (1185, 1187, 2140 ...); null for an id the page lacks.
    QWidget* GetDlgItem(int id) const;

    // How "高级计时" runs the custom-timing dialog: true and *pResult when the operator confirmed
    // it. Tests put their own in its place; an empty runner brings back CPixelRateSetting.
    using AdvancedTimingRunner =
        std::function<bool(QWidget* parent, const tagAdvancedTimingRequest& request, tagRESOLUTION_TIMING* pResult)>;
    static void SetAdvancedTimingRunner(AdvancedTimingRunner runner);
    // "高级计时" clicked.
    void OnAdvancedTiming();

    int m_nWall = 0;
    int m_nOutputType = 0;
    int m_nResolutionIndex = 0;
    tagRESOLUTION_TIMING m_CurTiming;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void ApplyProcessorTypeRules();
    void OnOutputTypeClicked(int type);
    void OnTrackbarMoved(int position);
    void OnLedSizeTyped(bool bHeight);
    // Rows and columns of an LED wall from its size and the unit size the label shows.
    void RecomputeLedGrid(bool bRows, bool bCols);
    // The trackbar's range over the ids of the output type's table, and its position.
    void SetTrackbar(int position);
    // The label of the entry with that id, "" when there is none.
    void ShowEntryLabel(int id, bool bInterlacedByEntry);
    void SetMaxWindowTrioVisible(bool bVisible);
    tagPanelConfig& FrameRecord(int wall);

    std::unique_ptr<Ui::CControlSettingOutput> ui;
    tagPanelConfig* m_pPanels = nullptr;
    tagPanelConfig m_spare[4] = {};  // the records of a page opened without the frame's
    QButtonGroup* m_outputTypes = nullptr;
    QButtonGroup* m_wallKinds = nullptr;
};
