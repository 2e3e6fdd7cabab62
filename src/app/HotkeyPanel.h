#pragma once
// The hot-key panel: the shortcuts of the three program functions (help, maximise and call the
// scene, restore the state before the scene), edited in the hot-key manager's table. The caller
// saves and registers them (see CHotkeyManager).

#include <QDialog>

#include <memory>

namespace Ui {
class CHotkeyPanel;
}

class CHotKeyCtrl;

class CHotkeyPanel : public QDialog {
    Q_OBJECT
public:
    explicit CHotkeyPanel(QWidget* parent = nullptr);
    ~CHotkeyPanel() override;

    // The key-entry control of a control id (2068..2077); null for another id.
    CHotKeyCtrl* KeyControl(int controlId) const;
    // Fills the controls of ids 110, 111 and 112 from the table.
    void LoadKeys();
    int DoModal();
    // OK: the three controls' keys into the table (a cleared control removes its entry).
    void accept() override;

private:
    std::unique_ptr<Ui::CHotkeyPanel> m_ui;
};
