#pragma once
// Texts of the camera dialogs in the three interface languages the program ships: Simplified
// Chinese (the dialogs' own), Traditional Chinese, and English for every other language.

#include <QString>

#include <initializer_list>

class QWidget;

struct tagCameraDialogText {
    const char* simplified;
    const char* traditional;
    const char* english;
};

// The text in the interface language (GetLanguageIndex): 1 Traditional Chinese, above 1 English,
// else Simplified Chinese.
QString CameraDialogText(const tagCameraDialogText& text);

// One control of a dialog by its object name ("id1596") and its text.
struct tagCameraControlText {
    const char* objectName;
    tagCameraDialogText text;
};

// Gives the dialog its caption and each named control (button, check box, label, group box) its
// text in the interface language; a name the dialog lacks is skipped.
void RelabelCameraDialog(QWidget* dialog, const tagCameraDialogText& caption,
                         std::initializer_list<tagCameraControlText> controls);
