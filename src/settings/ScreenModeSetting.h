#pragma once
// Writes one timing into the current controller's own Config\res\resolution.ini, in a section
// named by two numbers its opener gives ("%d-%d"). No command opens it.

#include <QDialog>

#include <memory>

namespace Ui {
class CScreenModeSetting;
}

class CScreenModeSetting : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 300 };

    // controllerDir: the current controller's folder, ending in a separator; the entry goes to
    // section "<first>-<second>" and the file's count becomes first + 1.
    CScreenModeSetting(const QString& controllerDir, int nFirst, int nSecond, QWidget* parent = nullptr);
    ~CScreenModeSetting() override;

    QString TargetFile() const { return m_strFile; }
    QWidget* GetDlgItem(int id) const;

    // OK: the boxes' texts as they stand into the section, then [Setting] count, in one write;
    // closes. A write the file does not take is told where typed and in the status bar, and the
    // dialog stays open with the boxes as typed.
    void accept() override;

private:
    std::unique_ptr<Ui::CScreenModeSetting> ui;
    QString m_strFile;
    int m_nFirst = 0;
    int m_nSecond = 0;
};
