#pragma once
// "信号源图像切割模式": the name and rectangle of one cut mode of an input. The opener fills the
// mode in and reads it back after OK. The four fixed modes (index 4 or below) keep their
// rectangle; an input that already has the most modes it may keep opens with everything off and
// a caption that says so.

#include "wall/commands/SourceModes.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class COpenWinMode;
}

class COpenWinMode : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 397 };

    explicit COpenWinMode(QWidget* parent = nullptr);
    ~COpenWinMode() override;

    // The mode (its id is its index among the input's modes) and its name.
    void SetMode(const tagCutMode& mode, const QString& name)
    {
        m_mode = mode;
        m_strName = name;
    }
    const tagCutMode& GetMode() const { return m_mode; }
    const QString& GetName() const { return m_strName; }
    // The input has the most modes it may keep: nothing can be saved.
    void DisallowSave() { m_bAllowed = 0; }
    // Asked by OK with the mode and name as edited, before the dialog closes, to store them: an
    // answer that is not empty says why they were not taken; it is shown to the operator and the
    // dialog stays open with what was typed.
    std::function<QString()> m_fnTake;

    void OnInitDialog();
    void OnOK();

    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::COpenWinMode> ui;
    tagCutMode m_mode;
    QString m_strName;
    int m_bAllowed = 1;
    bool m_bInitialised = false;
};
