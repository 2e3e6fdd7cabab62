#pragma once
// The number dialog of the screen memories: a display memory to call (mode 1, 1..256) or an
// input memory to select (mode 0, 1..128). It only collects the number; its opener acts on it.

#include <QDialog>

#include <memory>

namespace Ui {
class CScreenMode;
}

class CScreenMode : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 401 };
    explicit CScreenMode(QWidget* parent = nullptr);
    ~CScreenMode() override;

    // Before exec: the number shown first (17 unless set) and the mode (1 unless set).
    void SetMemoryId(int id) { m_nMemoryId = id; }
    void SetMode(int mode) { m_nMode = mode; }

    // After IDOK: the chosen number, and which button closed the dialog (exactly one is set).
    int GetMemoryId() const { return m_nMemoryId; }
    bool IsCall() const { return m_bCall; }
    bool IsSave() const { return m_bSave; }

    // The range, label and caption of the mode, the number preset.
    void OnInitDialog();
    int exec() override;

    void OnCall();  // "调取"
    void OnSave();  // "保存"

private:
    std::unique_ptr<Ui::CScreenMode> m_ui;
    int m_nMemoryId = 17;
    int m_nMode = 1;
    bool m_bCall = false;
    bool m_bSave = false;
};
