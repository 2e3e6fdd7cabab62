/*
 * Shows a tick box for each feature switch and turns the ticks back into stored settings on OK.
 * The constructor builds the boxes from one table and fills them from ReadChoices; accept collects
 * them into a tagChoices and hands that to ApplyChoices. The settings live in two places, the
 * CModuleConfig singleton and two global flags backed by setting.ini, and tagChoices carries both.
 * A new switch therefore needs an entry in the table, the struct, both static methods and both
 * transfers between struct and boxes.
 */
#include "app/AppModulConfig.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/ModuleConfig.h"
#include "app/StoreSaveNotice.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The text is kept untranslated and goes through tr() when its box is made, so the context given
// to QT_TRANSLATE_NOOP has to stay the class name.
struct BoxText {
    int id;
    const char* text;  // UTF-8
};

// In the order the boxes stand in the dialog.
const BoxText kBoxes[] = {
    {CAppModulConfig::IDC_ALARM_LINKED, QT_TRANSLATE_NOOP("CAppModulConfig", "报警联动")},
    {CAppModulConfig::IDC_DEPEND_MONITOR, QT_TRANSLATE_NOOP("CAppModulConfig", "独立监视器")},
    {CAppModulConfig::IDC_AUDIO_VIDEO_SYNC, QT_TRANSLATE_NOOP("CAppModulConfig", "音视频同步")},
    {CAppModulConfig::IDC_MATRIX_CONTROL, QT_TRANSLATE_NOOP("CAppModulConfig", "矩阵控制")},
    {CAppModulConfig::IDC_SCREEN_CONTROL, QT_TRANSLATE_NOOP("CAppModulConfig", "屏幕控制")},
    {CAppModulConfig::IDC_SCENE_CONTROL, QT_TRANSLATE_NOOP("CAppModulConfig", "预案导入导出")},
    {CAppModulConfig::IDC_DECODER_URL_SYNC, QT_TRANSLATE_NOOP("CAppModulConfig", "调预案时解码卡URL同步调取")},
    {CAppModulConfig::IDC_CALL_MATRIX_SCENE, QT_TRANSLATE_NOOP("CAppModulConfig", "矩阵预案同步调用")},
};

}  // namespace

// Reduces each integer to a bool, so unusual values do not survive an OK: a module switch of 2
// reads as on and is stored as 1, while g_bCallMatrixScene at 2 reads as off and is stored as 0.
CAppModulConfig::tagChoices CAppModulConfig::ReadChoices()
{
    const CModuleConfig& modules = CModuleConfig::GetInstance();
    tagChoices c;
    c.bAlarmLinkedControl = modules.GetAlarmLinkedControl() != 0;
    c.bAudioVideoSync = modules.GetAudioVideoSync() != 0;
    c.bDependMonitor = modules.GetDependMonitor() != 0;
    c.bMatrixControl = modules.GetMatrixControl() != 0;
    c.bScreenControl = modules.GetScreenControl() != 0;
    c.bSceneControl = modules.GetSceneControl() != 0;
    // Inverted here and inverted back in ApplyChoices, so 0 gives a tick and a tick stores 0; the
    // two places must change together.
    c.bDecoderUrlSync = g_bDecoderUseI2C == 0;
    c.bCallMatrixScene = g_bCallMatrixScene == 1;
    return c;
}

// Works in two separate steps: the module switches go first, and a later failure to write the two
// flags does not undo them.
void CAppModulConfig::ApplyChoices(const tagChoices& c)
{
    CModuleConfig& modules = CModuleConfig::GetInstance();
    // Every switch the dialog offers, in one write: a write that fails leaves them for the next OK.
    modules.SetTogether([&modules, &c] {
        modules.SetAlarmLinkedControl(c.bAlarmLinkedControl ? 1 : 0);
        modules.SetAudioVideoSync(c.bAudioVideoSync ? 1 : 0);
        modules.SetDependMonitor(c.bDependMonitor ? 1 : 0);
        modules.SetMatrixControl(c.bMatrixControl ? 1 : 0);
        modules.SetScreenControl(c.bScreenControl ? 1 : 0);
        modules.SetSceneControl(c.bSceneControl ? 1 : 0);
    });

    // The two flags of the settings of all controllers, in one write: taken when the file takes
    // them, else put back as the file holds them and told.
    const int decoderUseI2C = c.bDecoderUrlSync ? 0 : 1;
    const int callMatrixScene = c.bCallMatrixScene ? 1 : 0;
    const QString path = theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\setting.ini");
    // Both writes below name the same path as the batch and come before its Commit, whose one
    // result decides for the two together.
    platform::ProfileBatch batch(path);
    platform::WritePrivateProfileString(QStringLiteral("DECODER_USE_I2C"), QStringLiteral("Enale"),
                                        QString::number(decoderUseI2C), path);
    platform::WritePrivateProfileString(QStringLiteral("CallMatrixScene"), QStringLiteral("Enable"),
                                        QString::number(callMatrixScene), path);
    if (!batch.Commit()) {
        WriteLog(GetLogDir(), 0, "module flags not saved to %s", path.toUtf8().constData());
        NotifyStoreEditPutBack(path);
        return;
    }
    NotifyStoreLoadedOrSaved(path);
    // Assigned only after the commit succeeded, so the early return above skips both flags and
    // never just one.
    g_bDecoderUseI2C = decoderUseI2C;
    g_bCallMatrixScene = callMatrixScene;
}

CAppModulConfig::CAppModulConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    setWindowTitle(tr("功能模块配置"));
    auto* layout = new QVBoxLayout(this);
    for (const BoxText& b : kBoxes) {
        auto* box = new QCheckBox(tr(b.text), this);
        box->setObjectName(QStringLiteral("check%1").arg(b.id));
        layout->addWidget(box);
        // The map only borrows the pointer; the dialog, as parent, deletes the box.
        m_boxes[b.id] = box;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAppModulConfig::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAppModulConfig::reject);
    layout->addWidget(buttons);
    // Must come after the loop: OnInitDialog uses what GetBox returns without a check, so every
    // box has to be in the map by then.
    OnInitDialog();
}

CAppModulConfig::~CAppModulConfig() = default;

QCheckBox* CAppModulConfig::GetBox(int id) const
{
    const auto it = m_boxes.find(id);
    return it == m_boxes.end() ? nullptr : it->second;
}

void CAppModulConfig::OnInitDialog()
{
    // The decoder URL box stays hidden; its state is carried through so OK writes back what it found.
    GetBox(IDC_DECODER_URL_SYNC)->hide();
    const tagChoices c = ReadChoices();
    GetBox(IDC_ALARM_LINKED)->setChecked(c.bAlarmLinkedControl);
    GetBox(IDC_AUDIO_VIDEO_SYNC)->setChecked(c.bAudioVideoSync);
    GetBox(IDC_DEPEND_MONITOR)->setChecked(c.bDependMonitor);
    GetBox(IDC_MATRIX_CONTROL)->setChecked(c.bMatrixControl);
    GetBox(IDC_SCREEN_CONTROL)->setChecked(c.bScreenControl);
    GetBox(IDC_SCENE_CONTROL)->setChecked(c.bSceneControl);
    GetBox(IDC_DECODER_URL_SYNC)->setChecked(c.bDecoderUrlSync);
    GetBox(IDC_CALL_MATRIX_SCENE)->setChecked(c.bCallMatrixScene);
}

// The id must be one from the table, since the pointer from GetBox is used directly.
bool CAppModulConfig::IsTicked(int id) const
{
    return GetBox(id)->checkState() == Qt::Checked;
}

CAppModulConfig::tagChoices CAppModulConfig::ChoicesFromBoxes() const
{
    tagChoices c;
    c.bAlarmLinkedControl = IsTicked(IDC_ALARM_LINKED);
    c.bAudioVideoSync = IsTicked(IDC_AUDIO_VIDEO_SYNC);
    c.bDependMonitor = IsTicked(IDC_DEPEND_MONITOR);
    c.bMatrixControl = IsTicked(IDC_MATRIX_CONTROL);
    c.bScreenControl = IsTicked(IDC_SCREEN_CONTROL);
    c.bSceneControl = IsTicked(IDC_SCENE_CONTROL);
    // The hidden box is read like the others; without this line the field would stay false and
    // each OK would store 1 for DECODER_USE_I2C.
    c.bDecoderUrlSync = IsTicked(IDC_DECODER_URL_SYNC);
    c.bCallMatrixScene = IsTicked(IDC_CALL_MATRIX_SCENE);
    return c;
}

void CAppModulConfig::accept()
{
    // ApplyChoices returns nothing, so the dialog closes as accepted even when the flags could not
    // be written.
    ApplyChoices(ChoicesFromBoxes());
    QDialog::accept();
}
