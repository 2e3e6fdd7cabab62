#pragma once
// "更改通道属性": one matrix input channel's name and the physical channel behind its logical
// number. The caller presets them, runs the dialog and on IDOK reads them back and stores them
// (the matrix manager's SetChannelInfo); the dialog stores nothing itself.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class CModifyMatrixChannelProp;
}

class CModifyMatrixChannelProp : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 582 };

    explicit CModifyMatrixChannelProp(QWidget* parent = nullptr);
    ~CModifyMatrixChannelProp() override;

    void SetChannel(int channelId, int physicalId, const QString& name);
    void GetChannel(int* physicalId, QString& name) const;
    // OK hands the physical channel and the name to `take` before the dialog closes: the refusal
    // it gives back (empty: taken) is told, and the dialog stays open for another name.
    void SetTake(std::function<QString(int physicalId, const QString& name)> take) { m_take = std::move(take); }
    // Fills the edits, runs the dialog: IDOK or IDCANCEL.
    int DoModal();
    void OnInitDialog();
    // OK: the physical edit as a decimal number (empty: 0) and the name are taken.
    void accept() override;

    QWidget* GetDlgItem(int id) const;

    QString strName;
    int nChannelId = 0;
    int nPhysicalId = 0;

private:
    std::unique_ptr<Ui::CModifyMatrixChannelProp> ui;
    std::function<QString(int, const QString&)> m_take;
};
