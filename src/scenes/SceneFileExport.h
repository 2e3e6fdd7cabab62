#pragma once
// The configuration export: the program folder's configuration, scene, log and picture folders
// copied into a folder the operator names, as a backup the restore reads back. The backup holds
// the platform login and the camera logins, and the dialog says so.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class CSceneFileExport;
}

class QCheckBox;
class QLabel;

class CSceneFileExport : public QDialog {
    Q_OBJECT
public:
    // Asks the operator for the backup's path: the save-as file dialog, whose name becomes a
    // folder. Empty when the operator cancels.
    using PathPicker = std::function<QString(QWidget* parent)>;

    explicit CSceneFileExport(QWidget* parent = nullptr);
    ~CSceneFileExport() override;

    int DoModal();
    // Tests answer the file dialog and name a program folder of their own.
    void SetPathPicker(PathPicker picker) { m_picker = std::move(picker); }
    void SetProgramFolder(const QString& folder) { m_strProgramFolder = folder; }

    QCheckBox* DataCheck() const;
    QCheckBox* DeviceDataCheck() const;
    QLabel* LoginsNotice() const;

    // "确定": with "预案数据" checked, the path asked and the folders copied; the dialog closes.
    void OnOK();
    // The export folder made (an existing one is used as it is) and the nine folders of the
    // program folder copied into it in order. 0, with nothing copied, when it cannot be made.
    static int ExportFolders(const QString& programFolder, const QString& target);

private:
    static QString AskPath(QWidget* parent);

    std::unique_ptr<Ui::CSceneFileExport> m_ui;
    PathPicker m_picker;
    QString m_strProgramFolder;
};
