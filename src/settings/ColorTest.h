#pragma once
// "测试窗口": the test-pattern generator of the current wall. Opening turns the wall red; the
// colour buttons, the level slider and the grid button change what it shows; OK makes black (or,
// with the hidden "设置为背景色" box checked, the colour shown last) the wall's background colour
// and keeps it in the controller's Config\Bkmap.ini; Cancel, Escape and the close box put the
// stored background colour back. The commands themselves are CColorTestCommands'.

#include "settings/ColorTestCommands.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CColorTest;
}

class QTimer;

class CColorTest : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 297 };

    // bkmapFile: the controller's Config\Bkmap.ini.
    CColorTest(ITestPatternDevice& device, int nProcessorType, int nPanel, bool bPlatform, const QString& bkmapFile,
               QWidget* parent = nullptr);
    ~CColorTest() override;

    QWidget* GetDlgItem(int id) const;
    CColorTestCommands& Commands() { return m_commands; }

    // A colour button by its control id; the grid button; the level slider paged or released.
    void OnColourButton(int id);
    void OnGrid();
    void OnLevel();
    void OnOK();
    void OnCancel();

    void reject() override;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CColorTest> ui;
    CColorTestCommands m_commands;
    QString m_strBkmapFile;
    int m_nPanel = 0;
    QTimer* m_pTimer = nullptr;
};
