#pragma once
// "系统版本": the older about box: three interface texts, the number "ID: %X" and the picture of
// bitmap resource 464 centred at the top. Nothing in the program opens it.

#include <QDialog>
#include <QPixmap>

#include <memory>

namespace Ui {
class CVersionDlg;
}

class CVersionDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 462 };

    CVersionDlg(const QString texts[3], int nId, QWidget* parent = nullptr);
    ~CVersionDlg() override;

    QWidget* GetDlgItem(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::CVersionDlg> ui;
    QPixmap m_picture;
};
