#pragma once
// A camera of the local camera platform, new or changed: its name, stream URL, access kind, PTZ
// switch, the address and login of its device and its channel there. The local camera tree opens
// it from its menu; every accepted camera goes to CLocalPlatform and the camera list file is
// saved at once. A new camera is shown under the tree's selected group, and without a selected
// group it is not taken: the dialog says so and keeps what was typed.
//
// User-interface thread only.

#include <QDialog>

#include <memory>

class CLocalCameraPlatformTree;
class CLocalPlatform;
class CSpinButtonCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct tagCameraInfo;

namespace Ui {
class CLocalplatformAddCamara;
}

class CLocalplatformAddCamara : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 509 };
    static constexpr int kChannelMax = 1024;
    // The access kinds of the list: string id and the stored nAcceptMode.
    struct AccessEntry {
        unsigned nStringId;
        int nMode;
    };
    static constexpr AccessEntry kAccessEntries[] = {{951, 10}, {952, 11}, {953, 12},
                                                     {954, 13}, {956, 15}, {958, 16}};

    explicit CLocalplatformAddCamara(CLocalPlatform& platform, QWidget* parent = nullptr);
    ~CLocalplatformAddCamara() override;

    // The camera to edit and its group; without it the dialog enters a new camera.
    void SetIds(int groupId, int cameraId);
    // Fills the form and runs the dialog; IDOK after "确定".
    int DoModal();

    // The tree a new camera is shown in (under its selected item); null: no group to add to.
    CLocalCameraPlatformTree* m_pTree = nullptr;

    // Fills the form from the ids (DoModal does it before showing the dialog).
    void OnInitDialog();
    // "确定": stores the camera and closes; stays open when the camera was not taken.
    void OnOK();
    // "应用" (new cameras): adds the camera unless its id exists, then offers the next id.
    void OnApply();

    QLineEdit* IdEdit() const;
    QLineEdit* ChannelEdit() const;
    CSpinButtonCtrl* ChannelSpin() const;
    QLineEdit* NameEdit() const;
    QLineEdit* UrlEdit() const;
    QComboBox* AccessList() const;
    QCheckBox* PtzBox() const;
    QLineEdit* IpEdit() const;
    QLineEdit* PortEdit() const;
    QLineEdit* UserEdit() const;
    QLineEdit* PasswordEdit() const;
    QPushButton* ApplyButton() const;
    QPushButton* OkButton() const;

private:
    // The camera the form shows (id, texts, access, channel, PTZ).
    tagCameraInfo ReadForm() const;
    // A new camera from the form under the tree's selected group, saved; false with a message
    // when its name or URL is empty or no group is selected.
    bool AddNewCamera(const tagCameraInfo& form);
    bool CheckNameAndUrl(const tagCameraInfo& form) const;
    // The next free id in the id edit and the texts emptied.
    void OfferNextCamera();
    void SaveList();

    std::unique_ptr<Ui::CLocalplatformAddCamara> ui;
    CLocalPlatform& m_platform;
    int m_nCameraId = -1;
    int m_nGroupId = 0;
};
