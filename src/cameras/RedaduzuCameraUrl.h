#pragma once
// "摄像机属性": one camera of the upper platform's tree, its name, resource id and stream URL. The
// URL can be edited but nothing is stored: the platform owns its cameras, so OK and Cancel only
// close the dialog.

#include "app/CameraTreeIndex.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class CRedaduzuCameraUrl;
}

class CRedaduzuCameraUrl : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 491 };

    explicit CRedaduzuCameraUrl(QWidget* parent = nullptr);
    ~CRedaduzuCameraUrl() override;

    // The camera shown; set before DoModal.
    tagCameraNodeInfo m_camera;

    // IDOK or IDCANCEL.
    int DoModal();

    QLineEdit* NameEdit() const;
    QLineEdit* IdEdit() const;
    QLineEdit* UrlEdit() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CRedaduzuCameraUrl> ui;
};
