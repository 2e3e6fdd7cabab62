/*
 * Gathers the operator's choices into a job, lets a worker thread carry it out through
 * CTestWindowRun::Run and shows its progress. OnRun copies what the thread needs, so the thread
 * reads no control; its reports come back through Worker::Report, which posts them to the dialog's
 * thread. OnRunEnded then joins the thread and keeps the counters for the next run. Leaving and
 * destruction both go through StopWorker, which raises the global stop flag, waits a limited time
 * and cuts the worker's link to the dialog. A non-null m_worker means a run is under way.
 */
#include "settings/ProcessModule.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/PanelConfig.h"
#include "app/RunOnThread.h"
#include "platform/DeviceWait.h"

#include "ui_ProcessModule.h"

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr int kLeaveWaitMs = 2000;

}  // namespace

// The worker's side: it reports to the dialog only while the dialog still listens.
struct CProcessModule::Worker {
    std::thread thread;
    std::mutex lock;
    std::condition_variable ended;
    bool bDone = false;
    CProcessModule* pDialog = nullptr;  // null once the dialog stopped listening

    // f runs on the dialog's thread with the dialog; a dialog that goes away drops what is
    // still queued for it.
    void Report(std::function<void(CProcessModule*)> f)
    {
        // The lock is held across the post, so StopWorker cannot clear pDialog between the test
        // and the use of the pointer.
        std::lock_guard<std::mutex> guard(lock);
        if (pDialog)
            PostToThreadOf(pDialog, [f = std::move(f), d = pDialog] { f(d); });
    }
};

CProcessModule::CProcessModule(ITestWindowContext& context, std::shared_ptr<ITestWindowDevice> device, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CProcessModule>()), m_context(context), m_device(std::move(device))
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(ui->id1404, &QPushButton::clicked, this, &CProcessModule::OnRun);
    connect(ui->id1407, &QPushButton::clicked, this, &CProcessModule::OnCloseAll);
    connect(ui->id2, &QPushButton::clicked, this, &CProcessModule::OnLeave);
    OnInitDialog();
}

CProcessModule::~CProcessModule()
{
    // A dialog destroyed without OnLeave must still end its run: reports use ui, and a std::thread
    // destroyed while joinable terminates the program. After OnLeave m_worker is empty and this
    // does nothing.
    StopWorker();
}

QWidget* CProcessModule::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CProcessModule::SetParams(const int params[6])
{
    std::copy(params, params + 6, m_Params);
    // Only the values at 1 and 2 reach controls, as list positions; the others are just kept for
    // GetParams. A position outside the list, such as the -1 of an empty input list, leaves the
    // selection alone.
    if (m_Params[1] >= 0 && m_Params[1] < ui->id1402->count())
        ui->id1402->setCurrentIndex(m_Params[1]);
    if (m_Params[2] >= 0 && m_Params[2] < ui->id1411->count())
        ui->id1411->setCurrentIndex(m_Params[2]);
}

void CProcessModule::GetParams(int params[6]) const
{
    std::copy(m_Params, m_Params + 6, params);
}

void CProcessModule::OnInitDialog()
{
    const QString counts[] = {tr("子窗口的数量1"), tr("子窗口的数量2(水平)"), tr("子窗口的数量2(垂直)"),
                              tr("子窗口的数量4")};
    for (int i = 0; i < 4; ++i)
        ui->id1402->addItem(counts[i], i + 1);
    ui->id1402->setCurrentIndex(0);
    ui->id1402->setEnabled(m_context.ProcessorType() == 4);
    const std::vector<int> channels = m_context.InputChannels();
    for (const int channel : channels)
        ui->id1411->addItem(QString::number(channel), channel);
    ui->id1411->setCurrentIndex(channels.empty() ? -1 : 0);
    ui->id1412->addItem(tr("信号源ID不变"), 0);
    ui->id1412->addItem(tr("信号源ID递增"), 1);
    ui->id1412->setCurrentIndex(0);
    m_Panel = m_context.PanelConfig();
    const int screens = PanelGridScreens(m_Panel.nCols, m_Panel.nRows, "test windows: the panel's outputs");
    for (int n = 1; n <= screens; ++n)
        ui->id1415->addItem(QString::number(n), n);
    ui->id1415->setCurrentIndex(ui->id1415->count() > 0 ? 0 : -1);
    ui->id1408->setText(QStringLiteral("%1X%2").arg(m_Panel.nRows).arg(m_Panel.nCols));
    ui->id1410->setText(QStringLiteral("%1X%2").arg(m_Panel.nUnitWidth).arg(m_Panel.nUnitHeight));
    // Without an input no window has anything to show.
    ui->id1404->setEnabled(!channels.empty());
    m_nSourceIndex = 0;
}

bool CProcessModule::IsRunning() const
{
    return m_worker != nullptr;
}

bool CProcessModule::OnRun()
{
    if (m_worker)
        return false;
    tagTestWindowJob job;
    job.channels = m_context.InputChannels();
    if (job.channels.empty())
        return false;
    m_nProcessorType = m_context.ProcessorType();
    const tagPanelConfig panel = m_context.PanelConfig();
    job.nCols = panel.nCols;
    job.nRows = panel.nRows;
    job.nUnitWidth = panel.nUnitWidth;
    job.nUnitHeight = panel.nUnitHeight;
    job.nProcessorType = m_nProcessorType;
    job.nWall = m_context.Panel();
    // The item data is the layout, one more than the position: the third entry, at index 2, gives
    // 3.
    job.nLayout = ui->id1402->currentIndex() >= 0 ? ui->id1402->currentData().toInt() : kOneWindow;
    m_nSourceIndex = std::max(0, ui->id1411->currentIndex());
    job.nSourceIndex = m_nSourceIndex;
    job.bIncrement = ui->id1412->currentIndex() == 1;
    job.nFirstOutput = ui->id1415->currentIndex() >= 0 ? ui->id1415->currentData().toInt() : 1;
    job.nWindowNo = m_nWindowNo;
    job.nProgress = m_nProgress;

    // StopWorker leaves the flag set, so it is cleared before the thread starts; otherwise a new
    // run would meet the last one's stop request.
    g_bStopTestWindows = false;
    setWindowTitle(QStringLiteral("Start"));
    ui->id1414->setRange(0, CTestWindowRun::ProgressRange(job));
    ui->id1414->setValue(0);
    ui->id1404->setEnabled(false);

    auto worker = std::make_shared<Worker>();
    worker->pDialog = this;
    m_worker = worker;
    std::shared_ptr<ITestWindowDevice> device = m_device;
    // The lambda holds its own references to worker and device and a copy of the job, so they
    // outlive the dialog if StopWorker has to detach the thread.
    worker->thread = std::thread([worker, device, job] {
        bool complete = false;
        const tagTestWindowJob left = CTestWindowRun::Run(
            job, *device, g_bStopTestWindows,
            [&worker](int position) {
                worker->Report([position](CProcessModule* d) { d->ui->id1414->setValue(position); });
            },
            &complete);
        Worker* self = worker.get();
        worker->Report([self, left, complete](CProcessModule* d) { d->OnRunEnded(self, left, complete); });
        std::lock_guard<std::mutex> guard(worker->lock);
        worker->bDone = true;
        worker->ended.notify_all();
    });
    return true;
}

void CProcessModule::OnRunEnded(const Worker* pWorker, const tagTestWindowJob& job, bool bComplete)
{
    // A worker the dialog already let go of was joined or left then.
    if (!m_worker || m_worker.get() != pWorker)
        return;
    // The end report is posted just before the thread finishes, so this join waits only for its
    // last steps. It must precede the reset, which may destroy the thread object.
    if (m_worker->thread.joinable())
        m_worker->thread.join();
    m_worker.reset();
    m_nSourceIndex = job.nSourceIndex;
    m_nWindowNo = job.nWindowNo;
    m_nProgress = job.nProgress;
    ui->id1404->setEnabled(true);
    emit RunEnded(bComplete);
}

void CProcessModule::OnCloseAll()
{
    m_device->ResetAllWindows(m_context.Panel());
    g_bStopTestWindows = false;
}

void CProcessModule::StopWorker()
{
    if (!m_worker)
        return;
    g_bStopTestWindows = true;
    // Moving m_worker out makes an end report still in the queue a no-op in OnRunEnded.
    std::shared_ptr<Worker> worker = std::move(m_worker);
    // The window paints while the run ends its processor call.
    platform::WaitDeviceFor(kLeaveWaitMs, nullptr, worker->lock, worker->ended, [&worker] { return worker->bDone; });
    std::unique_lock<std::mutex> guard(worker->lock);
    // From here on the worker reports to nobody.
    worker->pDialog = nullptr;
    const bool done = worker->bDone;
    // The thread needs this lock for its reports and for bDone, so it is released before the join.
    guard.unlock();
    if (done)
        worker->thread.join();
    else
        worker->thread.detach();
}

void CProcessModule::OnLeave()
{
    m_Params[1] = ui->id1402->currentIndex();
    m_Params[2] = ui->id1411->currentIndex();
    StopWorker();
    // Called by its qualified name, since the virtual reject() leads back to OnLeave and would
    // recurse without end.
    QDialog::reject();
}

void CProcessModule::reject()
{
    OnLeave();
}
