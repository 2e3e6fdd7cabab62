#pragma once
// The colour dialog of the program: Qt's own (never the desktop's), opened full, whose title,
// labels and buttons speak the interface language. Colours go in and out as COLORREF.

#include "app/Colorref.h"

#include <QColorDialog>

class CMYColorDialog : public QColorDialog {
    Q_OBJECT
public:
    // Flags of the caller's choice; the dialog always opens full with the initial colour.
    enum : unsigned { CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2 };

    explicit CMYColorDialog(COLORREF crInit = 0, unsigned flags = 0, QWidget* parent = nullptr);
    // The chosen colour after OK.
    COLORREF GetColor() const;
};

// Give the dialog's caption, labels and buttons the interface language's texts (Simplified
// Chinese, Traditional Chinese, or English for every other language), each Qt text by the role
// it plays in the dialog; a text without a role keeps its own. Every control visited is traced
// as "\n <id>=<text>" to the tessaly.controls.relabel debug category.
void RelabelColorDialog(QWidget* dialog);
void RelabelFontDialog(QWidget* dialog);
