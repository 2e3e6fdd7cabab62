#pragma once
// "更改监视器名称": a monitor's label, description and matrix route. "应用" (the default button,
// so Enter) switches the route and stays open; "确定" switches it and closes; "取消" closes,
// leaving routes already switched as they are. The dialog stores nothing itself.

#include "app/MonitorProp.h"

#include <QDialog>

#include <memory>

class CMatrixManager;

namespace Ui {
class CChangeMonitorProp;
}

class CChangeMonitorProp : public QDialog {
    Q_OBJECT
public:
    explicit CChangeMonitorProp(QWidget* parent = nullptr);
    ~CChangeMonitorProp() override;
    // The operator edits the monitor: true, with the record in *prop, on OK.
    static bool Edit(tagMonitorProp* prop, QWidget* parent = nullptr);

    void SetProp(const tagMonitorProp& prop) { m_prop = prop; }
    void GetProp(tagMonitorProp* out) const { *out = m_prop; }
    // The matrices come from this manager (the program's one unless told).
    void SetMatrixManager(CMatrixManager* manager) { m_pManager = manager; }

    void OnInitDialog();
    int DoModal();
    // Takes the controls into the record and switches its route; closes with IDOK unless keepOpen.
    void Apply(bool keepOpen);

private:
    std::unique_ptr<Ui::CChangeMonitorProp> m_ui;
    tagMonitorProp m_prop;
    CMatrixManager* m_pManager;
};
