/*
 * Shows the camera held in m_camera in a modal form and reports how the form was closed. The
 * constructor builds the form and sets its texts in the interface language; the caller then fills
 * m_camera, and DoModal copies it into the edit fields before running the dialog. Nothing is
 * copied back, so m_camera is unchanged whichever button is pressed.
 */
#include "cameras/RedaduzuCameraUrl.h"

#include "app/DialogResult.h"
#include "app/Language.h"
#include "platform/CodePage.h"

#include "ui_RedaduzuCameraUrl.h"

namespace {

// Simplified Chinese, Traditional Chinese, then English for every other language.
QString CameraUrlText(const char* simplified, const char* traditional, const char* english)
{
    const int language = GetLanguageIndex();
    return QString::fromUtf8(language == 0 ? simplified : language == 1 ? traditional : english);
}

}  // namespace

CRedaduzuCameraUrl::CRedaduzuCameraUrl(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CRedaduzuCameraUrl>())
{
    ui->setupUi(this);
    setWindowTitle(CameraUrlText("摄像机属性", "攝像機屬性", "Camera properties"));
    ui->label1292->setText(CameraUrlText("名称", "名稱", "Name"));
    ui->id1->setText(CameraUrlText("确定", "確定", "OK"));
    ui->id2->setText(CameraUrlText("取消", "取消", "Cancel"));
    connect(ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr can delete the Ui class only where its full definition is
// included.
CRedaduzuCameraUrl::~CRedaduzuCameraUrl() = default;

QLineEdit* CRedaduzuCameraUrl::NameEdit() const { return ui->edit1292; }
QLineEdit* CRedaduzuCameraUrl::IdEdit() const { return ui->edit1579; }
QLineEdit* CRedaduzuCameraUrl::UrlEdit() const { return ui->edit1904; }
QPushButton* CRedaduzuCameraUrl::OkButton() const { return ui->id1; }
QPushButton* CRedaduzuCameraUrl::CancelButton() const { return ui->id2; }

// Runs at the start of each DoModal, so text typed during an earlier showing is replaced by the
// values in m_camera.
void CRedaduzuCameraUrl::OnInitDialog()
{
    NameEdit()->setText(platform::FromAnsi(m_camera.strDisplayName));
    IdEdit()->setText(platform::FromAnsi(m_camera.strNodeName));
    UrlEdit()->setText(platform::FromAnsi(m_camera.strKey));
}

int CRedaduzuCameraUrl::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
