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

// Puts the interface language's words on the dialog's Qt texts (the program's own texts are
// Chinese; Qt's are English, which the English-speaking languages keep).
void RelabelQtDialog(QWidget* dialog);
