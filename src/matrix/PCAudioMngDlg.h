#pragma once
// The audio management window of the audio matrix and the audio cards. The frame keeps one; the
// audio commands show it.
//
// So far it holds only what the frame needs; the audio management fills it in.

#include <QDialog>

class CPCAudioMngDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPCAudioMngDlg(QWidget* parent = nullptr);
};
