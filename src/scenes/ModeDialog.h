#pragma once
// The quick mode page: three buttons that call the device scenes the device initialisation made
// on screen group 0 (one, four and eight windows), and reload the group's windows afterwards.

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class CModeDialog;
}

class QPushButton;

// What the page takes from the program.
struct tagModeDialogContext {
    std::function<long()> deviceHandle;
    // The decoder cards take their scenes themselves: the page then calls nothing.
    std::function<bool()> decoderUseI2C;
    // The frame reads the group's windows from the processor again.
    std::function<void()> reloadGroupWindows;
};

class CModeDialog : public QWidget {
    Q_OBJECT
public:
    explicit CModeDialog(tagModeDialogContext context, QWidget* parent = nullptr);
    ~CModeDialog() override;

    // The button of control id 2058 ("1X1模式"), 2059 ("2X2模式") or 2060 ("2X4模式"); null otherwise.
    QPushButton* Button(int controlId) const;
    // Calls device scene index (0, 1, 2) of group 0; 1 when the processor took it.
    int CallMode(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::CModeDialog> m_ui;
    tagModeDialogContext m_context;
};
