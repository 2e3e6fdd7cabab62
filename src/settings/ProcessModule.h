#pragma once
// "工艺文件测试模块": fills the current wall with test windows. "执行" closes every window of the
// processor and opens one, two or four windows on each screen from the chosen output on, on a
// worker thread (CTestWindowRun); "关闭处理器所有窗口" closes the current wall's windows;
// "退出" stops a run before its next window and closes. The frame hands six values in with
// SetParams and takes them back with GetParams, so the window count and the first input are
// chosen again at the next opening.
//
// A run is one at a time: "执行" stays disabled until the worker ended. The worker works on its
// own copy of the job and reports through queued signals; leaving waits for it at most 2000 ms,
// and a worker still busy after that never touches the dialog again.

#include "app/PanelConfig.h"
#include "settings/TestWindowRun.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class CProcessModule;
}

// What the dialog needs of the program around it.
class ITestWindowContext {
public:
    virtual ~ITestWindowContext() = default;
    virtual int ProcessorType() const = 0;
    // The current wall (g_nPanel) and its configuration.
    virtual int Panel() const = 0;
    virtual tagPanelConfig PanelConfig() const = 0;
    // The channels of the current controller's inputs, in the frame's order.
    virtual std::vector<int> InputChannels() const = 0;
};

class CProcessModule : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 352 };

    CProcessModule(ITestWindowContext& context, std::shared_ptr<ITestWindowDevice> device, QWidget* parent = nullptr);
    ~CProcessModule() override;

    void SetParams(const int params[6]);
    void GetParams(int params[6]) const;

    QWidget* GetDlgItem(int id) const;

    // "执行": false when a run is under way or there is no input to show.
    bool OnRun();
    // "关闭处理器所有窗口".
    void OnCloseAll();
    // "退出", Escape and the close box.
    void OnLeave();
    void reject() override;

    bool IsRunning() const;
    // The counters a run starts from.
    int WindowNo() const { return m_nWindowNo; }
    int SourceIndex() const { return m_nSourceIndex; }

signals:
    // A run ended, whole or stopped.
    void RunEnded(bool bComplete);

private:
    struct Worker;
    void OnInitDialog();
    // The worker's report, on the dialog's thread.
    void OnRunEnded(const Worker* pWorker, const tagTestWindowJob& job, bool bComplete);
    void StopWorker();

    std::unique_ptr<Ui::CProcessModule> ui;
    ITestWindowContext& m_context;
    std::shared_ptr<ITestWindowDevice> m_device;
    tagPanelConfig m_Panel;
    int m_nProcessorType = 0;
    int m_nSourceIndex = 0;
    int m_nWindowNo = 0;
    int m_nProgress = 0;
    int m_Params[6] = {};
    std::shared_ptr<Worker> m_worker;
};
