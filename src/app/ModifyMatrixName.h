#pragma once
// "更改名称": a name in the matrix, audio and scene panels. The id is kept for the caller but
// neither shown nor used.

#include "app/NameDialog.h"

#include <memory>

namespace Ui {
class CModifyMatrixName;
}

class CModifyMatrixName : public CNameDialog {
    Q_OBJECT
public:
    explicit CModifyMatrixName(QWidget* parent = nullptr);
    ~CModifyMatrixName() override;
    // The operator renames item id: true, with the new name in *name, on OK.
    // With a taker, OK stores the name through it and the dialog stays open on a refusal.
    static bool Edit(int id, QString* name, QWidget* parent = nullptr, NameTaker take = {});

    void SetItem(int id, const QString& name);
    void GetName(QString& out) const { out = m_strName; }
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CModifyMatrixName> m_ui;
};
