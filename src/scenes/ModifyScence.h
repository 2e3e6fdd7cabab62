#pragma once
// The scene property dialog: one scene's id (read-only) and its name, which the operator edits
// before a scene is saved or renamed. The name edit copies and pastes with its own shortcuts;
// no key is taken from the desktop for it.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CModifyScence;
}

class QLineEdit;

class CModifyScence : public QDialog {
    Q_OBJECT
public:
    explicit CModifyScence(QWidget* parent = nullptr);
    ~CModifyScence() override;

    // Presets the id and the name before DoModal. Returns 1.
    int SetScene(int id, const QString& name);
    // The name as typed, after OK. Returns 1.
    int GetName(QString& out) const;
    int DoModal();

    QLineEdit* IdEdit() const;
    QLineEdit* NameEdit() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CModifyScence> m_ui;
    int m_nId = 0;
    QString m_strName;
};
