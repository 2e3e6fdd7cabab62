#pragma once
// Imports the scenes of a backup into a mixed-matrix processor as its device scenes: for every
// scene file of the backup's Layouts folder (ids 1 to the processor's scene count) the output
// timings are set, each output is switched to its stored input, and the processor saves the
// result under the scene's id.
//
// The import runs on a worker thread. The worker touches no widget: the progress and the button
// states reach the dialog as queued calls. The dialog cannot be closed while the worker runs, and
// its destructor waits for it, so the worker never writes into a destroyed dialog.

#include <QDialog>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

class CSceneStore;

namespace Ui {
class CImportToDevice;
}

class CImportToDevice : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 584 };
    static constexpr int kFilesBarId = 2136;
    static constexpr int kOutputsBarId = 2135;
    static constexpr int kStartId = 9;
    static constexpr int kOkId = 1;

    // store: where the processor's scene count comes from (the program's store when null).
    explicit CImportToDevice(QWidget* parent = nullptr, const CSceneStore* store = nullptr);
    ~CImportToDevice() override;

    // The folder of the scene files to import (the backup's "Controllers\1\Layouts").
    void SetPath(const QString& path) { m_strPath = path; }
    // The processor connection the import goes to; the program's connection unless set.
    void SetDeviceHandle(long handle) { m_lHandle = handle; }

    // Lists the files (see the file comment), sets the bars and disables "确定". Runs when the
    // dialog is first shown; tests call it directly.
    void InitImport();
    // "开始": disables both buttons and starts the worker.
    void StartImport();
    bool IsImporting() const { return m_bRunning.load(); }
    // The scene ids found and their files, in increasing id.
    const std::map<int, QString>& ImportMap() const { return m_mapImport; }

    // Imports one file: returns the result of the second HT_SaveScene. Runs on the worker.
    int ImportScene(int sceneId, const QString& path);
    // Sets one output's timing from the custom timing table entry of that type, size and refresh
    // rate (output 0: every output). 1 when the processor took it; 0 when there is no such entry
    // (nothing is sent) or the processor refused.
    int SetOutputTiming(int output, int outputType, int width, int height, int refresh);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void RunImport();
    // Queued to the user-interface thread from the worker.
    void PostOutputs(int count, int done);
    void PostFilesDone(int done);
    void PostFinished();

    std::unique_ptr<Ui::CImportToDevice> ui;
    const CSceneStore* m_store;
    QString m_strPath;
    long m_lHandle;
    std::map<int, QString> m_mapImport;
    bool m_bInitialised = false;
    std::thread m_thread;
    // From "开始" until the dialog has taken the worker's last step.
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
};
