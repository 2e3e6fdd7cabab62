#pragma once
// The window-properties dialog: a window's number, input and panel, and its cut and rectangle,
// which the operator may edit. The values come in and go out as the 40-int properties record
// (int 5 window number, int 6 input, int 8 panel, ints 9..12 the cut, ints 13..16 the
// rectangle left, top, right, bottom; the rest 0).

#include <QDialog>

#include <array>

class QLabel;
class QSpinBox;

using tagWindowPropRecord = std::array<int, 40>;

class CWindowProp : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWindow = 5;
    static constexpr int kInput = 6;
    static constexpr int kPanel = 8;
    static constexpr int kCut = 9;
    static constexpr int kRect = 13;

    explicit CWindowProp(QWidget* parent = nullptr);

    void SetWindowInfo(tagWindowPropRecord record);
    // The cut and rectangle as they stand in the fields (the edited values after OK).
    void GetCutAndRect(int (*cut)[4], int (*rect)[4]) const;
    // IDOK or IDCANCEL.
    int DoModal();

    QSpinBox* CutBox(int i) const { return m_pCut[i]; }
    QSpinBox* RectBox(int i) const { return m_pRect[i]; }
    QString InfoText() const;

private:
    QLabel* m_pInfo;
    QSpinBox* m_pCut[4];
    QSpinBox* m_pRect[4];
};
