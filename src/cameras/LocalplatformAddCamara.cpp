/*
 * Turns the form into a camera record and back, in two modes chosen by the camera id: -1 enters
 * new cameras, another id edits the stored one. The ids and the tree pointer have to be set before
 * DoModal, which fills the form and then runs the dialog. On OK or apply, ReadForm collects the
 * input and a lookup of its id decides the way: OnOK changes a known camera, and an unknown one
 * goes through AddNewCamera, which asks the tree for the group. CLocalPlatform holds the records,
 * so the dialog has only the form and the two ids.
 */
#include "cameras/LocalplatformAddCamara.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_LocalplatformAddCamara.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

CLocalplatformAddCamara::CLocalplatformAddCamara(CLocalPlatform& platform, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CLocalplatformAddCamara>()), m_platform(platform)
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(ui->id1, &QPushButton::clicked, this, &CLocalplatformAddCamara::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->id1733, &QPushButton::clicked, this, &CLocalplatformAddCamara::OnApply);
}

CLocalplatformAddCamara::~CLocalplatformAddCamara() = default;

QLineEdit* CLocalplatformAddCamara::IdEdit() const { return ui->id1952; }
QLineEdit* CLocalplatformAddCamara::ChannelEdit() const { return ui->id2012; }
CSpinButtonCtrl* CLocalplatformAddCamara::ChannelSpin() const { return ui->id2013; }
QLineEdit* CLocalplatformAddCamara::NameEdit() const { return ui->id1954; }
QLineEdit* CLocalplatformAddCamara::UrlEdit() const { return ui->id1951; }
QComboBox* CLocalplatformAddCamara::AccessList() const { return ui->id1957; }
QCheckBox* CLocalplatformAddCamara::PtzBox() const { return ui->id1596; }
QLineEdit* CLocalplatformAddCamara::IpEdit() const { return ui->id1177; }
QLineEdit* CLocalplatformAddCamara::PortEdit() const { return ui->id1181; }
QLineEdit* CLocalplatformAddCamara::UserEdit() const { return ui->id1961; }
QLineEdit* CLocalplatformAddCamara::PasswordEdit() const { return ui->id1828; }
QPushButton* CLocalplatformAddCamara::ApplyButton() const { return ui->id1733; }
QPushButton* CLocalplatformAddCamara::OkButton() const { return ui->id1; }

void CLocalplatformAddCamara::SetIds(int groupId, int cameraId)
{
    m_nGroupId = groupId;
    m_nCameraId = cameraId;
}

int CLocalplatformAddCamara::DoModal()
{
    // The form is filled here and not in the constructor, because SetIds is called on the finished
    // object.
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CLocalplatformAddCamara::OnInitDialog()
{
    ChannelSpin()->SetBuddy(ChannelEdit());
    ChannelSpin()->SetRange32(0, kChannelMax);
    // A new camera starts at channel 1; for a stored one the last line of this method sets its own
    // channel.
    ChannelSpin()->SetPos32(1);
    QComboBox* access = AccessList();
    access->clear();
    // The mode travels as item data, so sorting the texts cannot break the link between them. An
    // index in the list says nothing about the mode.
    for (const AccessEntry& entry : kAccessEntries)
        access->addItem(LoadResourceString(entry.nStringId), entry.nMode);
    // The list keeps its entries in text order.
    access->model()->sort(0);
    // Nothing is preselected for a new camera, and ReadForm reports an untouched list as -1.
    access->setCurrentIndex(-1);

    if (m_nCameraId == -1) {
        OfferNextCamera();
        return;
    }
    // Apply serves to enter several cameras in a row, so it is hidden when one camera is edited.
    ApplyButton()->hide();
    tagCameraInfo camera;
    if (!m_platform.GetCameraById(m_nCameraId, camera))
        return;
    IdEdit()->setText(QString::number(m_nCameraId));
    NameEdit()->setText(QString::fromStdWString(camera.strName));
    UrlEdit()->setText(QString::fromStdWString(camera.strUrl));
    IpEdit()->setText(QString::fromStdWString(camera.strIp));
    PortEdit()->setText(QString::fromStdWString(camera.strPort));
    UserEdit()->setText(QString::fromStdWString(camera.strUser));
    PasswordEdit()->setText(QString::fromStdWString(camera.strPassword));
    PtzBox()->setChecked(camera.nPtz != 0);
    // The first entry is the fallback for a stored mode that the list does not have. With mode 14,
    // findData gives -1 and the first entry stays selected, so OK then stores that entry's mode in
    // place of 14.
    access->setCurrentIndex(0);
    if (const int index = access->findData(camera.nAcceptMode); index >= 0)
        access->setCurrentIndex(index);
    ChannelSpin()->SetPos32(camera.nChannel);
}

tagCameraInfo CLocalplatformAddCamara::ReadForm() const
{
    // Fields without a control, such as strGuid, strSubUrl and nStatus, keep their defaults. The
    // result is therefore no full replacement for a stored record, and OnOK copies it field by
    // field.
    tagCameraInfo form;
    form.nCameraId = DecimalTextToInt(IdEdit()->text());
    form.strName = NameEdit()->text().toStdWString();
    form.strUrl = UrlEdit()->text().toStdWString();
    form.strIp = IpEdit()->text().toStdWString();
    form.strPort = PortEdit()->text().toStdWString();
    form.strUser = UserEdit()->text().toStdWString();
    form.strPassword = PasswordEdit()->text().toStdWString();
    // Without a selection currentData() would convert to 0, so -1 marks that case explicitly.
    form.nAcceptMode = AccessList()->currentIndex() >= 0 ? AccessList()->currentData().toInt() : -1;
    form.nChannel = ChannelSpin()->GetPos32();
    form.nPtz = PtzBox()->isChecked() ? 1 : 0;
    return form;
}

bool CLocalplatformAddCamara::CheckNameAndUrl(const tagCameraInfo& form) const
{
    // Only empty texts are refused; a text of blanks passes.
    if (!form.strName.empty() && !form.strUrl.empty())
        return true;
    ShowPrompt(LoadResourceString(1025));
    return false;
}

void CLocalplatformAddCamara::SaveList()
{
    // A failed save is logged but not returned, so the callers carry on and the change stays in
    // memory.
    if (!m_platform.SaveCameraList())
        WriteLog(GetLogDir(), 0, "摄像机列表保存失败: %s", m_platform.strCameraListPath.toUtf8().constData());
}

bool CLocalplatformAddCamara::AddNewCamera(const tagCameraInfo& form)
{
    // OnOK has checked this already, but OnApply comes here directly.
    if (!CheckNameAndUrl(form))
        return false;
    tagCameraInfo camera = form;
    camera.strSubUrl.clear();
    camera.strGuid.clear();
    camera.nStatus = 1;
    // The tree goes first because it supplies the group id that UpdateCamera needs. Without a tree
    // the group is -1, and nothing has reached the platform or the list file by then.
    const int group = m_pTree ? m_pTree->AddCameraToSelectedGroup(camera.nCameraId, camera) : -1;
    if (group < 0) {
        // Nowhere to put it: the operator picks a group and tries again, the form as typed.
        ShowPrompt(LanguageText("请先在摄像机列表中选择摄像机所属的机构", "請先在攝像機列表中選擇攝像機所屬的機構",
                                "Select the group of the new camera in the camera list first"));
        return false;
    }
    m_platform.UpdateCamera(camera.nCameraId, camera, group);
    SaveList();
    return true;
}

void CLocalplatformAddCamara::OnOK()
{
    const tagCameraInfo form = ReadForm();
    if (!CheckNameAndUrl(form))
        return;
    tagCameraInfo camera;
    // The id in the form decides, not m_nCameraId: a known id is updated in place, any other is
    // added as a new camera.
    if (m_platform.GetCameraById(form.nCameraId, camera)) {
        // Changing the looked-up record instead of storing the form keeps what the form does not
        // show, such as nStatus and strSubUrl.
        camera.strName = form.strName;
        camera.nPtz = form.nPtz;
        camera.strUrl = form.strUrl;
        camera.nAcceptMode = form.nAcceptMode;
        camera.strIp = form.strIp;
        camera.strPort = form.strPort;
        camera.strUser = form.strUser;
        camera.strPassword = form.strPassword;
        camera.nChannel = form.nChannel;
        camera.strGuid.clear();
        m_platform.UpdateCamera(form.nCameraId, camera, m_nGroupId);
        SaveList();
    } else if (!AddNewCamera(form)) {
        return;
    }
    accept();
}

void CLocalplatformAddCamara::OnApply()
{
    const tagCameraInfo form = ReadForm();
    tagCameraInfo existing;
    // A camera that was not taken stays in the form for the operator to put right.
    if (!m_platform.GetCameraById(form.nCameraId, existing) && !AddNewCamera(form))
        return;
    OfferNextCamera();
}

void CLocalplatformAddCamara::OfferNextCamera()
{
    // Only the texts are emptied. Access kind, PTZ box and channel keep their values for the next
    // camera.
    IdEdit()->setText(QString::number(m_platform.NextCameraId()));
    for (QLineEdit* edit : {NameEdit(), UrlEdit(), PortEdit(), IpEdit(), UserEdit(), PasswordEdit()})
        edit->clear();
}
