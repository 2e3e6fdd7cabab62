#pragma once
// Edits one entry of a custom timing table field by field: porches, active size, totals, sync
// widths and polarities and the refresh rate. It computes the entry's offsets and pixel clock,
// writes the entry into the custom table and its file, can put the standard entry back, and hands
// the edited timing to the page that opened it. A timing no output can be driven with is refused
// with a message before anything is stored.

#include "app/ResolutionTiming.h"

#include <QDialog>
#include <QLoggingCategory>

#include <memory>

namespace Ui {
class CPixelRateSetting;
}

// The traces of the custom-timing dialog (off unless enabled by a logging rule).
Q_DECLARE_LOGGING_CATEGORY(lcOutputTiming)

class CPixelRateSetting : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 311 };

    explicit CPixelRateSetting(QWidget* parent = nullptr);
    ~CPixelRateSetting() override;

    // The wall and processor type the timing is for.
    void SetTarget(int nWall, int nProcessorType);
    // The entry to edit: its output type, its id and its timing. Before the dialog opens. 1.
    int SetTiming(int nOutputType, int nIndex, tagRESOLUTION_TIMING timing);
    // The edited timing after the dialog returned IDOK. 1.
    int GetTiming(tagRESOLUTION_TIMING* pTiming) const;
    // Sends the timing to the wall (the mixed matrix's outputs for processor type 5); the
    // library's result, 0 for a timing no output can take. No command calls it.
    int SendTiming();

    // The boxes as a timing: a box beyond its arrows' range gives their position; the offsets
    // and the clock computed; id, default, interlace values kept from the entry.
    tagRESOLUTION_TIMING ReadBoxes() const;
    // The boxes' own texts as the entry to store, the offsets taken from the timing read.
    tagRESOLUTION_TIMING SaveRecord(const tagRESOLUTION_TIMING& read) const;
    // Why the boxes cannot be stored (empty when they can).
    QString Refusal(const tagRESOLUTION_TIMING& read) const;

    // "应用": stores the boxes; the dialog stays open (a timing its file did not take is told,
    // and the dialog keeps the timing it had).
    void OnApply();
    // "退出", Escape and the close box: stores the boxes and ends with IDOK, or tells why the
    // timing cannot be taken (refused, or put back as its file did not take it) and ends with
    // IDCANCEL.
    void OnExit();
    // "恢复": the standard entry back in the table (not in the file) and in the boxes.
    void OnRestore();
    void reject() override;

    QWidget* GetDlgItem(int id) const;

    int m_nWall = 0;
    int m_nProcessorType = 4;
    int m_nOutputType = 0;
    int m_nIndex = 0;
    tagRESOLUTION_TIMING m_Timing;

private:
    void OnInitDialog();
    void ShowTiming();
    // Stores the boxes' entry in the table and its file; false, told where typed, when the file
    // did not take it and the table put it back.
    bool SaveToTable(const tagRESOLUTION_TIMING& read);

    std::unique_ptr<Ui::CPixelRateSetting> ui;
};
