#pragma once
// "属性": the position and source cut of the selected window. The values come in as the 40-int
// properties record (int 5 window number, int 6 input, int 8 screen group, ints 9..12 the cut,
// ints 13..16 the rectangle left, top, right, bottom; the rest 0). "应用" hands the entries to
// the device for the window the dialog was opened for (SetTarget; without one, the first
// selected window of the wall view's current group) and stays open, "确定" does the same and closes unless the
// device or the wall refused them. A window no longer on the wall (a rebuild of its group while
// the dialog was open) gets nothing: the operator is told and the dialog closes. In design mode
// nothing is sent: the rectangle, with the gaps between screens added, waits in the record for
// the opener (GetRects).

#include <QDialog>

#include <array>
#include <memory>

namespace Ui {
class CWindowProp;
}

class CExampleView;

using tagWindowPropRecord = std::array<int, 40>;

class CWindowProp : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 319 };
    static constexpr int kWindow = 5;
    static constexpr int kInput = 6;
    static constexpr int kPanel = 8;
    static constexpr int kCut = 9;
    static constexpr int kRect = 13;

    // A wall view as parent is the view whose windows the dialog edits.
    explicit CWindowProp(QWidget* parent = nullptr);
    ~CWindowProp() override;

    void SetWallView(CExampleView* view) { m_pView = view; }
    void SetWindowInfo(tagWindowPropRecord record) { m_record = record; }
    // The window the entries are for: its panel in the wall view and its number.
    void SetTarget(int panel, int nPos)
    {
        m_nPanel = panel;
        m_nWindow = nPos;
    }
    // The record's cut (ints 9..12) and rectangle (ints 13..16).
    void GetRects(int (*cut)[4], int (*rect)[4]) const;
    // IDOK or IDCANCEL.
    int DoModal();

    void OnInitDialog();
    // False when the wall or the device refused the entries.
    bool OnApply();
    void OnOK();

    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int ProcessorType() const;

    std::unique_ptr<Ui::CWindowProp> ui;
    CExampleView* m_pView = nullptr;
    tagWindowPropRecord m_record{};
    int m_nPanel = -1;   // -1: the view's current panel
    int m_nWindow = -1;  // -1: the first selected window
    bool m_bInitialised = false;
};
