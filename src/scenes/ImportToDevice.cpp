/*
 * Replays stored scene files against a processor, one file at a time, on a worker thread that the
 * dialog owns. InitImport fixes the list of files, StartImport launches RunImport, and that calls
 * ImportScene for the files in increasing id until the list ends or m_bStop is set. The worker
 * reads m_mapImport and m_lHandle without a lock, so both have to stay unchanged while m_bRunning
 * is true. Progress goes back through the Post methods, and the last of them clears m_bRunning,
 * which is what lets the dialog close again.
 */
#include "scenes/ImportToDevice.h"

#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/MixMatrixStore.h"
#include "app/ResolutionFileManger.h"
#include "app/RunOnThread.h"
#include "devices/contrl/Contrl.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"

#include "ui_ImportToDevice.h"

#include <QCloseEvent>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

// What a scene file holds of one window of group 0 for the import.
struct ImportWindow {
    // The zeros matter: they are what remains when a resolution text ends early, and ImportScene
    // then sees a difference from the base timing.
    int width = 0, height = 0, refresh = 0;
    int input = 0, output = 0, outputType = 0;
};

// n counts from 0, so the first window comes from section "0wind0".
ImportWindow ReadWindow(const platform::ProfileReader& file, int n)
{
    const QString section = QStringLiteral("0wind%1").arg(n);
    ImportWindow w;
    // "%d*%d@%d": a field that is missing stays 0.
    const QByteArray resolution = file.GetString(section, QStringLiteral("Resolution"), QString(), 64).toLatin1();
    // "1920*1080@60" gives 1920, 1080 and 60. Parsing stops at the first mismatch, so "1920*1080"
    // fills the size and leaves refresh at 0.
    std::sscanf(resolution.constData(), "%d*%d@%d", &w.width, &w.height, &w.refresh);
    w.input = file.GetInt(section, QStringLiteral("MixInputChannelID"), 0);
    w.output = file.GetInt(section, QStringLiteral("MixOutputChannelID"), 0);
    w.outputType = file.GetInt(section, QStringLiteral("outputType"), 0);
    return w;
}

}  // namespace

// The program's connection handle is read once, here. A later change of the global does not reach
// this dialog; SetDeviceHandle replaces the copy.
CImportToDevice::CImportToDevice(QWidget* parent, const CSceneStore* store)
    : QDialog(parent),
      ui(std::make_unique<Ui::CImportToDevice>()),
      m_store(store ? store : CSceneStore::GetInstance()),
      m_lHandle(g_lDeviceHandle.load())
{
    ui->setupUi(this);
    setFixedSize(size());
    connect(ui->buttonStart, &QPushButton::clicked, this, &CImportToDevice::StartImport);
    connect(ui->buttonOk, &QPushButton::clicked, this, &QDialog::accept);
}

CImportToDevice::~CImportToDevice()
{
    // Closing is refused while the worker runs, but the dialog may still go with its parent:
    // the worker then stops after the step it is in.
    m_bStop = true;
    // A worker that has ended but was not joined is still joinable, and destroying such a
    // std::thread would terminate the program.
    if (m_thread.joinable())
        m_thread.join();
}

void CImportToDevice::showEvent(QShowEvent* event)
{
    // A dialog hidden and shown again keeps its list and its progress.
    if (!m_bInitialised)
        InitImport();
    QDialog::showEvent(event);
}

void CImportToDevice::InitImport()
{
    // The worker iterates m_mapImport, so the map must not be rebuilt under it.
    if (m_bRunning)
        return;
    m_bInitialised = true;
    m_mapImport.clear();
    // A missing or unreadable file leaves a gap and does not end the search: with files 1 and 3
    // present the map holds those two ids and the file bar runs from 0 to 2. SetPath has to come
    // first, as the paths are built here.
    for (int id = 1; id <= m_store->GetDeviceSceneCount(); ++id) {
        const QString path = QStringLiteral("%1/%2.Layouts.scd").arg(m_strPath).arg(id);
        QFile file(platform::NativePath(path));
        if (file.open(QIODevice::ReadOnly))
            m_mapImport.emplace(id, path);
    }
    ui->barFiles->setRange(0, static_cast<int>(m_mapImport.size()));
    ui->barFiles->setValue(0);
    // A provisional range; PostOutputs replaces it with the window count of the scene being
    // imported.
    ui->barOutputs->setRange(1, 100);
    ui->barOutputs->setValue(1);
    ui->buttonOk->setEnabled(false);
}

void CImportToDevice::StartImport()
{
    if (m_bRunning)
        return;
    if (m_thread.joinable())
        m_thread.join();  // the previous run's worker, which has ended
    ui->buttonStart->setEnabled(false);
    ui->buttonOk->setEnabled(false);
    ui->barFiles->setValue(0);
    // Set before the thread exists, so closing is refused from the worker's first step and the
    // false queued by PostFinished cannot be overwritten by this line.
    m_bRunning = true;
    m_thread = std::thread([this] { RunImport(); });
}

void CImportToDevice::RunImport()
{
    // Counts files worked through, whatever ImportScene returned for them, so the bar reaches its
    // end even when the processor refused a scene.
    int done = 0;
    for (const auto& [id, path] : m_mapImport) {
        if (m_bStop)
            break;
        ImportScene(id, path);
        PostFilesDone(++done);
    }
    PostFinished();
}

int CImportToDevice::ImportScene(int sceneId, const QString& path)
{
    const platform::ProfileReader file(path);
    const QString background = QStringLiteral("background");
    // Read as long long so that the product of two damaged counts cannot overflow before it is
    // capped: 100000 rows by 100000 columns is 10000000000, too large for an int.
    const long long rows = file.GetInt(background, QStringLiteral("rowcount0"), 0);
    const long long columns = file.GetInt(background, QStringLiteral("columncount0"), 0);
    const int baseWidth = file.GetInt(background, QStringLiteral("HResolute0"), 1920);
    const int baseHeight = file.GetInt(background, QStringLiteral("VResolute0"), 1080);
    const int baseRefresh = file.GetInt(background, QStringLiteral("Refresh0"), 60);
    const int baseType = file.GetInt(background, QStringLiteral("OutputType0"), 60);
    // A damaged count must not send millions of switches: no wall holds more windows than the
    // scene store reads.
    const int outputs = rows > 0 && columns > 0
                            ? static_cast<int>(std::min<long long>(rows * columns, CSceneStore::kMaxWindows))
                            : 0;
    PostOutputs(outputs, 0);

    // The base timing goes to output 0, meaning the whole wall, before the loop. Sent later, it
    // would overwrite the timings set for single outputs.
    SetOutputTiming(0, baseType, baseWidth, baseHeight, baseRefresh);
    for (int k = 1; k <= outputs && !m_bStop; ++k) {
        // k counts from 1 for the progress bar while the sections count from 0: on a 2 by 2 wall
        // the last round has k = 4 and reads "0wind3".
        const ImportWindow w = ReadWindow(file, k - 1);
        tagSWITCH_CHANNEL channel;
        channel.nOutput = w.output;
        channel.nInput = w.input;
        if (CMixMatrixStore::GetInstance().SwitchOutput(m_lHandle, channel))
            PostOutputs(outputs, k);
        // Outputs that match the base need no call of their own. One differing value is enough to
        // send a separate timing, after the output has been switched.
        if (w.outputType != baseType || w.width != baseWidth || w.height != baseHeight || w.refresh != baseRefresh)
            SetOutputTiming(w.output, w.outputType, w.width, w.height, w.refresh);
    }
    // The processor's scene index starts at 0, so file 1 is saved as index 0.
    HT_SaveScene(m_lHandle, sceneId - 1);
    return HT_SaveScene(m_lHandle, sceneId - 1);
}

int CImportToDevice::SetOutputTiming(int output, int outputType, int width, int height, int refresh)
{
    tagRESOLUTION_TIMING entry;
    // Without a table entry nothing is sent, and the output keeps the timing it had, in an import
    // the one set for the whole wall.
    if (!CResolutionFileManger::GetInst()->FindResolutionItem(outputType, width, height, refresh, &entry))
        return 0;
    const tagOUTPUT_CHANNL_RESOLUTION record = MakeTimingRecordEx(output, entry);
    return KORVATHS_500_SetScreenWallResolution(m_lHandle, &record) ? 1 : 0;
}

void CImportToDevice::PostOutputs(int count, int done)
{
    // Both numbers are captured by value, because the worker has moved on by the time the dialog
    // runs the call.
    PostToThreadOf(
        this,
        [this, count, done] {
            ui->barOutputs->setRange(0, count);
            ui->barOutputs->setValue(done);
        });
}

void CImportToDevice::PostFilesDone(int done)
{
    PostToThreadOf(this, [this, done] { ui->barFiles->setValue(done); });
}

void CImportToDevice::PostFinished()
{
    // The import counts as running until the dialog has taken this last step, so closing stays
    // refused while a progress call of the worker may still be on its way.
    PostToThreadOf(
        this,
        [this] {
            ui->buttonStart->setEnabled(true);
            ui->buttonOk->setEnabled(true);
            m_bRunning = false;
        });
}

void CImportToDevice::closeEvent(QCloseEvent* event)
{
    if (m_bRunning) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CImportToDevice::done(int result)
{
    // QDialog's accept and reject, and with them the Escape key, end in done, so this one check
    // covers the ways out that do not pass through closeEvent.
    if (m_bRunning)
        return;
    QDialog::done(result);
}
