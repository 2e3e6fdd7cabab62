#pragma once
// "输入信号源选项": the input slot of a display-wall controller's screens, SLOT 1 to 3.

#include <QDialog>

#include <memory>

namespace Ui {
class CMITSUISBUSHIInputSelect;
}
class QComboBox;

class CMITSUISBUSHIInputSelect : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 520 };
    explicit CMITSUISBUSHIInputSelect(QWidget* parent = nullptr);
    ~CMITSUISBUSHIInputSelect() override;

    // The slot (1..3) and the second value, 1 and 1 unless set; OK replaces the slot.
    void SetParam(int slot, int second)
    {
        m_nSlot = slot;
        m_nSecond = second;
    }
    void GetParam(int& slot, int& second) const
    {
        slot = m_nSlot;
        second = m_nSecond;
    }

    // Lists SLOT 1 to 3 and chooses the stored slot.
    void OnInitDialog();
    int exec() override;
    void accept() override;

    QComboBox* SlotBox() const;

private:
    std::unique_ptr<Ui::CMITSUISBUSHIInputSelect> m_ui;
    int m_nSlot = 1;
    int m_nSecond = 1;
};
