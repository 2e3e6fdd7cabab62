#pragma once
// "设置名称" of a window, or of an entry or group of a source or camera tree: the id is shown
// but cannot be changed.

#include "app/NameDialog.h"

#include <memory>

namespace Ui {
class CModifyControlName;
}

class CModifyControlName : public CNameDialog {
    Q_OBJECT
public:
    explicit CModifyControlName(QWidget* parent = nullptr);
    ~CModifyControlName() override;
    // The operator renames item id: true, with the new name in *name, on OK.
    static bool Edit(int id, QString* name, QWidget* parent = nullptr);

    void SetIdAndName(int id, const QString& name);
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CModifyControlName> m_ui;
};
