/*
 * Copies the program's data folders into a folder the operator names. OnOK asks the path through a
 * replaceable picker, passes it with the program folder to the static ExportFolders, and shows an
 * alarm box if the target cannot be used. The dialog then closes in every case, so its result does
 * not tell whether anything was copied.
 */
#include "scenes/SceneFileExport.h"

#include "app/AlarmInfo.h"
#include "app/DialogUnits.h"
#include "app/FolderCopy.h"
#include "app/Language.h"
#include "app/TessalyApp.h"
#include "platform/Paths.h"

#include "ui_SceneFileExport.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// In copy order; Controllers\ first, with the files lying directly in its target cleared.
const char* const kExportFolders[] = {"Controllers\\", "camera_scene\\", "Config\\",   "ImportFile\\", "info\\",
                                      "Languages\\",   "Log\\",          "pictures\\", "Layouts\\"};

}  // namespace

CSceneFileExport::CSceneFileExport(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSceneFileExport>()), m_picker(&CSceneFileExport::AskPath),
      m_strProgramFolder(theApp.g_strAppDir)
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    DataCheck()->setChecked(true);
    DeviceDataCheck()->setChecked(false);
    DeviceDataCheck()->setEnabled(false);
    LoginsNotice()->setText(LanguageText("备份中含有平台登录和摄像机登录信息，请妥善保管。",
                                         "備份中含有平臺登錄和攝像機登錄信息，請妥善保管。",
                                         "The backup holds the platform login and the camera logins: keep it safe."));
    connect(m_ui->id1, &QPushButton::clicked, this, &CSceneFileExport::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CSceneFileExport::~CSceneFileExport() = default;

int CSceneFileExport::DoModal()
{
    return exec() == QDialog::Accepted ? 1 : 2;
}

QCheckBox* CSceneFileExport::DataCheck() const
{
    return m_ui->id1610;
}

QCheckBox* CSceneFileExport::DeviceDataCheck() const
{
    return m_ui->id1597;
}

QLabel* CSceneFileExport::LoginsNotice() const
{
    return m_ui->labelLogins;
}

// Runs in save mode so that a name which does not exist yet can be entered. A name without a
// suffix gets the default one, so the preset becomes "File Backup.DAT". An empty string means the
// operator cancelled.
QString CSceneFileExport::AskPath(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Export Files to Folder"), QString(),
                       QStringLiteral("Backup data files (*.backup)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("DAT"));
    dialog.selectFile(QStringLiteral("File Backup"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

void CSceneFileExport::OnOK()
{
    if (DataCheck()->isChecked()) {
        // An empty picker counts as a cancel: the path stays empty and nothing is copied.
        const QString path = m_picker ? m_picker(this) : QString();
        if (!path.isEmpty() && !ExportFolders(m_strProgramFolder, path)) {
            CAlarmInfo box(this);
            box.SetText(LanguageText("无法创建导出文件夹: ", "無法創建導出文件夾: ",
                                     "The export folder cannot be created: ") +
                        path);
            box.DoModal();
        }
    }
    accept();
}

int CSceneFileExport::ExportFolders(const QString& programFolder, const QString& target)
{
    const QString folder = platform::NativePath(target);
    const QFileInfo info(folder);
    // An existing target must be a folder; a plain file of that name is refused. A missing one is
    // made with mkdir, which creates a single level, so its parent must exist already.
    if (info.exists() ? !info.isDir() : !QDir().mkdir(folder))
        return 0;
    for (const char* name : kExportFolders) {
        // The names are appended without a separator, so programFolder has to end in one.
        const QString source = programFolder + QLatin1String(name);
        const QString copy = folder + QLatin1Char('/') + QLatin1String(name);
        // Comparing pointers is enough here, because name is read from this same array; only its
        // first entry takes the replacing copy.
        if (name == kExportFolders[0])
            CopyFolderReplace(source, copy, 1);
        else
            CopyFolder(source, copy, 0);
    }
    // The result speaks for the target folder only, not for the single copies.
    return 1;
}
