#pragma once
// "屏幕同步模式": the processor's screen synchronisation mode of one panel. The processor keeps a
// value base + mode: base 0 for ordinary and high-definition output cards, 4 for 4K cards; mode
// 0 non-synchronous, 1 synchronous, 2 synchronous with delay. "应用" sends the chosen value and
// keeps the dialog open; "退出" ends it.

#include "app/ScreenGroup.h"

#include <QDialog>

#include <memory>

class QButtonGroup;

namespace Ui {
class CScreenSynMode;
}

class CScreenSynMode : public QDialog {
    Q_OBJECT
public:
    explicit CScreenSynMode(QWidget* parent = nullptr);
    ~CScreenSynMode() override;

    // The processor's group it works on; the wall sets the group the wall chosen shows before
    // exec().
    void SetGroup(ScreenGroup group) { m_group = group; }
    ScreenGroup GetGroup() const { return m_group; }
    // The group's value as last read or set here; -1 none.
    int ValueKnown() const { return m_nValueKnown; }

    // Reads the panel's value from the processor and chooses the radios it gives; a read the
    // processor refuses leaves them unset. exec() runs it first.
    void OnInitDialog();
    int exec() override;
    // "应用": the chosen value to the processor; the caption says "OK" or "Fail".
    void OnApply();

    // The radios: the card kind (0 ordinary, 1 4K; -1 none chosen) and the mode (0..2; -1).
    int GetCardKind() const;
    int GetMode() const;
    void SetChoice(int cardKind, int mode);

    // The processor's value for a card kind and a mode, both chosen.
    static int ValueOf(int cardKind, int mode) { return (cardKind == 1 ? 4 : 0) + mode; }

private:
    // "应用" only with both chosen: a value made of one of them would set another mode than the
    // operator asked for.
    void UpdateApply();

    std::unique_ptr<Ui::CScreenSynMode> m_ui;
    QButtonGroup* m_pCards;
    QButtonGroup* m_pModes;
    ScreenGroup m_group = ScreenGroup::Numbered(0);
    int m_nValueKnown = -1;
};
