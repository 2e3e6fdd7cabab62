#pragma once
// "更改信号源名称": the name of a signal source of the source tree, shown with its id and type.

#include "app/NameDialog.h"

#include <memory>

namespace Ui {
class CChangeSignalName;
}

class CChangeSignalName : public CNameDialog {
    Q_OBJECT
public:
    explicit CChangeSignalName(QWidget* parent = nullptr);
    ~CChangeSignalName() override;
    // The operator renames the source of that packed id: true, with the new name in *name, on OK.
    static bool Edit(int packedId, QString* name, const QString& type, QWidget* parent = nullptr);

    // The flag is kept for the caller; nothing reads it.
    void SetSignal(int packedId, const QString& name, const QString& type, int flag);
    void OnInitDialog() override;
    // The id as the dialog shows it: the low byte when the top byte is 1, else the third byte
    // and, when the low byte is not 0, "-" and the low byte ("3-2").
    static QString IdText(int packedId);

    QString m_strType;
    int m_nFlag = 1;

private:
    std::unique_ptr<Ui::CChangeSignalName> m_ui;
};
