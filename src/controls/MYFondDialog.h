#pragma once
// The font dialog of the program: Qt's own, relabelled by the interface language, with a colour
// list beside the effects (the text's colour is chosen with its font). Heights are points, as
// the callers keep them.

#include "app/Colorref.h"

#include <QFontDialog>

class QComboBox;

class CMYFondDialog : public QFontDialog {
    Q_OBJECT
public:
    // CF_TTONLY lists scalable fonts only; CF_EFFECTS adds the colour list (strike-out and
    // underline are always offered).
    enum : unsigned { CF_SCREENFONTS = 0x1, CF_EFFECTS = 0x100, CF_TTONLY = 0x40000 };

    CMYFondDialog(const QFont& initial, unsigned flags, QWidget* parent = nullptr);

    void SetColor(COLORREF colour);
    // The colour chosen in the list (the initial one while the list has none).
    COLORREF GetColor() const;
    QComboBox* ColorList() const { return m_pColors; }

private:
    // The colour list and its label beside the effects.
    void AddColorList();

    QComboBox* m_pColors = nullptr;
    COLORREF m_crColor = 0;
};
