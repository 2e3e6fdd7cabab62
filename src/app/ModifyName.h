#pragma once
// "设置名称": the name of a screen, the screen wall or another numbered item, its id shown
// read-only.

#include "app/NameDialog.h"

#include <memory>

namespace Ui {
class CModifyName;
}

class CModifyName : public CNameDialog {
    Q_OBJECT
public:
    explicit CModifyName(QWidget* parent = nullptr);
    ~CModifyName() override;
    // The operator renames item id: true, with the new name in *name, on OK.
    // With a taker, OK stores the name through it and the dialog stays open on a refusal.
    static bool Edit(int id, QString* name, QWidget* parent = nullptr, NameTaker take = {});

    void SetName(int id, const QString& name);
    void GetResult(int* id, QString& name) const;
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CModifyName> m_ui;
};
