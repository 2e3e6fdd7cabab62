#pragma once
// "矩阵预案": the saved layouts of matrix 1, by name. Only the monitor tree's command opens it,
// with mode 1; calling a layout from here is not offered (the matrix switching page calls them).

#include <QDialog>
#include <QStringList>

#include <memory>

class CMatrixManager;

namespace Ui {
class CMatrixSceneCall;
}

class CMatrixSceneCall : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 547 };

    explicit CMatrixSceneCall(CMatrixManager& manager, QWidget* parent = nullptr);
    ~CMatrixSceneCall() override;

    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    // The names listed, in the manager's order.
    QStringList Names() const;

private:
    std::unique_ptr<Ui::CMatrixSceneCall> ui;
    int m_nMode = 0;
};
