#pragma once
// A long read-only message (in practice the list of keyboard shortcut conflicts) that the
// operator confirms (IDOK) or cancels (Cancel or Escape, IDCANCEL).

#include <QDialog>

#include <memory>

namespace Ui {
class CErrorPanel;
}

class CErrorPanel : public QDialog {
    Q_OBJECT
public:
    explicit CErrorPanel(QWidget* parent = nullptr);
    ~CErrorPanel() override;

    // The text shown; set before the dialog is shown.
    void SetMessageText(const QString& text);
    QString GetShownText() const;
    // Runs modally: IDOK or IDCANCEL.
    int DoModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CErrorPanel> m_ui;
    QString m_strMessage;
};
