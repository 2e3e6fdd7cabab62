#pragma once
// The save-camera-scheme dialog (template 479): the operator picks a scene of the current wall of
// the upper platform, sees the scheme id proposed for it (one above the scene's scheme count) and
// names the scheme. It saves nothing itself: its owner reads the three results after OK.

#include <QDialog>

#include <memory>

namespace Ui {
class CSchemeSaveDlg;
}

class QComboBox;
class QLineEdit;

class CSchemeSaveDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 479;

    explicit CSchemeSaveDlg(QWidget* parent = nullptr);
    ~CSchemeSaveDlg() override;

    // Fills the scene list from a copy of the scheme table's scenes of the current wall, selects
    // the scene m_nSceneId and proposes its scheme id (DoModal does it before showing).
    void OnInitDialog();
    int DoModal();
    // A scene chosen: the proposal for it.
    void OnSceneChanged();
    // Without a chosen scene nothing happens and the dialog stays; else the results are taken
    // and the dialog ends with OK.
    void OnOK();

    QComboBox* SceneCombo() const;
    QLineEdit* SchemeIdEdit() const;
    QLineEdit* SchemeNameEdit() const;

    int m_nSceneId = 0;       // in: the scene to select; out: the scene chosen
    int m_nSchemeId = 0;      // out
    QString m_strSchemeName;  // out

private:
    void ProposeSchemeId(int sceneId);

    std::unique_ptr<Ui::CSchemeSaveDlg> m_ui;
};
