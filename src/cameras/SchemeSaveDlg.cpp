/*
 * Runs a modal dialog whose public members carry both input and results. The owner sets m_nSceneId
 * and calls DoModal, which fills the widgets and then blocks. Each scene change writes a fresh id
 * into the id field, replacing what was typed there. OK copies the widgets into the members before
 * closing, while Cancel leaves the members as they were.
 */
#include "cameras/SchemeSaveDlg.h"

#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/SchemeListTable.h"
#include "cameras/CameraDialogText.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_SchemeSaveDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

CSchemeSaveDlg::CSchemeSaveDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CSchemeSaveDlg>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    RelabelCameraDialog(this, {"保存摄像机预案", "保存攝像機預案", "Save Camera Scheme"},
                        {{"labelScene", {"场景：", "場景：", "Scene:"}},
                         {"labelSchemeId", {"预案ID：", "預案ID：", "Scheme ID:"}},
                         {"labelSchemeName", {"预案名称：", "預案名稱：", "Scheme name:"}},
                         {"id1", {"确定", "確定", "OK"}},
                         {"id2", {"取消", "取消", "Cancel"}}});
    connect(m_ui->id1896, &QComboBox::currentIndexChanged, this, &CSchemeSaveDlg::OnSceneChanged);
    connect(m_ui->id1, &QPushButton::clicked, this, &CSchemeSaveDlg::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CSchemeSaveDlg::~CSchemeSaveDlg() = default;

QComboBox* CSchemeSaveDlg::SceneCombo() const
{
    return m_ui->id1896;
}

QLineEdit* CSchemeSaveDlg::SchemeIdEdit() const
{
    return m_ui->id1604;
}

QLineEdit* CSchemeSaveDlg::SchemeNameEdit() const
{
    return m_ui->id1605;
}

int CSchemeSaveDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CSchemeSaveDlg::OnInitDialog()
{
    // A copy: the table may change while the dialog is open.
    const tagWallSchemeLists scenes = GetSchemeListTable()->m_Scenes;
    QComboBox* combo = SceneCombo();
    // Clearing and filling the combo moves its current index, which would run OnSceneChanged for
    // scenes nobody chose; the id is proposed once, below.
    const QSignalBlocker quiet(combo);
    combo->clear();
    if (g_nPanel >= 0 && g_nPanel < CSchemeListTable::kWalls) {
        for (const tagSchemeScene& scene : scenes[g_nPanel])
            combo->addItem(QStringLiteral("[%1] %2").arg(scene.nId).arg(AnsiToWide2(scene.strName.c_str())), scene.nId);
    }
    // findData gives -1 for a scene that is not on the wall, so nothing is selected and OK does
    // nothing until a scene is picked.
    combo->setCurrentIndex(combo->findData(m_nSceneId));
    ProposeSchemeId(m_nSceneId);
}

void CSchemeSaveDlg::ProposeSchemeId(int sceneId)
{
    std::list<tagSchemeItem> schemes;
    // The scheme count decides, not the highest id: three schemes propose 4, and a failed lookup
    // proposes 1.
    const int next =
        GetSchemeListTable()->GetSchemes(g_nPanel, sceneId, &schemes) ? static_cast<int>(schemes.size()) + 1 : 1;
    SchemeIdEdit()->setText(QString::number(next));
}

void CSchemeSaveDlg::OnSceneChanged()
{
    // The index is -1 while no scene is selected, and there is no scene id to read then.
    if (SceneCombo()->currentIndex() >= 0)
        ProposeSchemeId(SceneCombo()->currentData().toInt());
}

void CSchemeSaveDlg::OnOK()
{
    if (SceneCombo()->currentIndex() < 0)
        return;
    m_nSceneId = SceneCombo()->currentData().toInt();
    m_nSchemeId = DecimalTextValue(SchemeIdEdit()->text());
    m_strSchemeName = SchemeNameEdit()->text();
    accept();
}
