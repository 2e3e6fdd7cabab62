#pragma once
// "矩阵预案": saves the matrices' present routes as a numbered layout (1..40) of one matrix and
// names it, or only renames the layout. The matrix switching panel opens it for its matrix.

#include <QDialog>
#include <QString>

#include <memory>

class CMatrixManager;

namespace Ui {
class CMatrixSceneSave;
}

class CMatrixSceneSave : public QDialog {
    Q_OBJECT
public:
    // The manager it saves through; null: the program's one.
    explicit CMatrixSceneSave(QWidget* parent = nullptr, CMatrixManager* manager = nullptr);
    ~CMatrixSceneSave() override;

    // The matrix (1..6) whose layouts it saves and names; the caller sets it before exec().
    void SetMatrixId(int matrixId) { m_nMatrixId = matrixId; }
    int GetMatrixId() const { return m_nMatrixId; }
    // How many named layouts the matrix had when the dialog opened.
    int GetLayoutCount() const { return m_nLayoutCount; }

    // Shows layout 1 and its name. exec() runs it first.
    void OnInitDialog();
    int exec() override;

    // "保存": the routes become layout <id>, named with the name trimmed; a name of blanks
    // saves nothing. An existing layout is overwritten without asking. A layout file of someone
    // else's (another root) is kept, told with LayoutRefusalText; a copy that failed is told in
    // the status bar; either way nothing is named and the dialog stays open.
    void OnSave();
    static QString LayoutRefusalText();
    // "更改名称": the layout is named as typed; no file is copied.
    void OnRename();

    // The layout id shown (the spin's position), and the name edit.
    int GetLayoutId() const;
    void SetLayoutId(int id);
    QString GetName() const;
    void SetName(const QString& name);

private:
    // The id changed: the name edit shows that layout's stored name, or nothing.
    void ShowStoredName(int id);

    std::unique_ptr<Ui::CMatrixSceneSave> m_ui;
    CMatrixManager* m_pManager;
    int m_nMatrixId = 1;
    int m_nLayoutCount = 0;
};
