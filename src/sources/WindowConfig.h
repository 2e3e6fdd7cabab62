#pragma once
// "Window 窗口配置": how the wall draws its captions: the font heights of window and screen
// captions (5 to 100), the screen caption colour, the window back colour and whether windows
// use it, and whether texts follow the wall's zoom. A colour chosen with "选择" takes effect at
// once; OK stores the rest and writes the settings file, Cancel writes nothing. An OK the file
// does not take puts every setting back as the dialog found it, is told, and leaves the dialog
// open.

#include "app/DisplaySettings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CWindowConfig;
}

class CWindowConfig : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 577 };

    explicit CWindowConfig(QWidget* parent = nullptr);
    ~CWindowConfig() override;

    void OnInitDialog();
    void OnScreenColor();
    void OnWindowBackColor();
    void OnOK();

    QWidget* GetDlgItem(int id) const;

private:
    std::unique_ptr<Ui::CWindowConfig> ui;
    tagDisplaySettings m_opened;  // the settings as the dialog found them
};
