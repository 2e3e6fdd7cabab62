#pragma once
// The output resolution of a splice screen of one screen (wall 0 of processor type 4) in one step:
// a trackbar over the normal and then the high-resolution timing table, a refresh-rate box and the
// custom-timing dialog. "确定" takes the choice over; "应用" takes it over and asks, counting down
// (ApplyResolution), whether to keep it, going back to the resolution read at opening unless the
// operator keeps it. The wall goes to the processor, into setting.ini's splicing keys and into the
// frame's panel record 0, which the dialog reaches through ISpliceScreenContext.
//
// A grid or resolution the processor refuses is told with the splicing settings' message: "确定"
// then stays open and "应用" counts nothing down. When the opening's read of the resolution
// failed there is nothing to go back to: the revert sends nothing and says so.

#include "devices/contrl/ContrlTypes.h"
#include "app/ResolutionTiming.h"
#include "settings/SpliceScreenContext.h"
#include "settings/SpliceScreenTable.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CPinjieOne;
}

class CPinjieOne : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1402 };

    explicit CPinjieOne(ISpliceScreenContext& context, QWidget* parent = nullptr);
    ~CPinjieOne() override;

    // What the opening read of the wall's resolution kept for the revert; false when it failed.
    bool HasKeptResolution() const { return m_bKept; }
    const tagSCREEN_RESOLUTIONEX& KeptResolution() const { return m_Kept; }

    // The trackbar on the first normal entry of that size, else the first high one, with the
    // refresh rates it offers (the rate selected), and the size shown.
    void SelectBySize(int width, int height, int refresh);
    // The box holds the rates of a 4K size, the one of rate selected (else the first).
    void Fill4kRefresh(int width, int height, int refresh);

    // The dialog's choice as a wall of one screen: the refresh rate, the grid, the output type,
    // the entry's id and size into record, the entry into timing, 0 windows into count. 0 when
    // the box holds no rate or the trackbar names no entry.
    int GetWallValues(tagPanelConfig* pRecord, tagRESOLUTION_TIMING* pTiming, int* pCount) const;
    // The grid and, unless the wall already runs it, the resolution of wall w to the processor;
    // 1 when it took them. A wall of the frame's own size and rate gets the grid only.
    int ApplyWallToDevice(int w, const tagPanelConfig& record, const tagRESOLUTION_TIMING& timing, int count);
    // Processor type 4 only (others: 1 at once): wall 0 to the processor, then its refresh rate
    // into the frame's record and its nine splicing keys into setting.ini. 0, with the refusal
    // told, when the processor refused; 0 when the dialog offers nothing to send.
    int ApplyAndSave();
    // ApplyAndSave, then for processor type 4 the frame's record 0 and scene store take the wall,
    // the windows are carried over to the new size and the panel is laid out again. Its result.
    int ApplyAndUpdate();
    // The frame's panel record 0 takes a wall of cols x rows screens without gaps or banks.
    void StoreWallToFrame(int cols, int rows, int outputType, int windowParam, int width, int height, int refresh);

    // The buttons and the trackbar.
    void OnOK();
    void OnApply();
    void OnAdvancedTiming();
    void OnTrackbarScrolled(int position);
    void OnTrackbarReleased();
    // The trackbar's tooltip for its position: "%dx%d" of the entry there.
    QString TrackbarTipText() const;

    QWidget* GetDlgItem(int id) const;

    // The working timing: the wall's current one at opening, the custom-timing dialog's after it.
    tagRESOLUTION_TIMING m_Timing;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetRefreshItems(const QList<tagRefreshItem>& items, int selected);
    void ShowSize(int width, int height);
    // The refresh rate the box shows; 0 when it shows none.
    int SelectedRate() const;
    // "恢复" or the countdown's end: the resolution read at opening goes back to the processor, the
    // frame and the wall view.
    void Revert();
    void TellRefusal();

    std::unique_ptr<Ui::CPinjieOne> ui;
    ISpliceScreenContext& m_context;
    const CSpliceScreenTable m_table;
    bool m_bKept = false;
    tagSCREEN_RESOLUTIONEX m_Kept;
    long m_lKeptMode = 0;
    int m_nKeptType = 0;
    // Why the last ApplyWallToDevice failed: its grid (else its resolution) was refused.
    bool m_bCombinationRefused = false;
};
