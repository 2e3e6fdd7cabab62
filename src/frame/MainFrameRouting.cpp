// The main frame's message routing: its table of timers, private messages and bar
// notifications, the sending and posting of messages from any thread, and the ribbon pages.
#include "frame/MainFrame.h"

#include "app/RunOnThread.h"
#include "app/TessalyApp.h"
#include "frame/TessalyDoc.h"
#include "platform/DeviceWait.h"
#include "ui/BaseTabWnd.h"
#include "ui/RibbonBar.h"
#include "ui/UiPalette.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<int> g_sendTimeout{CMainFrame::kDefaultSendTimeout};

// A message sent from another thread, shared by the waiting sender and the queued call.
struct SendState {
    std::mutex lock;
    std::condition_variable_any done;
    bool bDone = false;
    bool bAbandoned = false;
    LRESULT result = 0;
};

constexpr uint kFirstLookCommand = 32969;

}  // namespace

void CMainFrame::InitMessageMap()
{
    m_messageMap.Add(BCGM_CHANGE_ACTIVE_TAB, [this](const tagFrameMessage& msg) {
        QWidget* const* tabWnd = std::any_cast<QWidget*>(&msg.data);
        return OnChangeActiveTab(static_cast<int>(msg.wParam), tabWnd ? *tabWnd : nullptr);
    });
    m_messageMap.Add(BCGM_ON_CHANGE_RIBBON_CATEGORY, [this](const tagFrameMessage& msg) {
        CRibbonBar* const* ribbon = std::any_cast<CRibbonBar*>(&msg.data);
        return OnChangeRibbonCategory(ribbon ? *ribbon : nullptr);
    });

    InitTimerMessages();
    InitCommandTable();
}

LRESULT CMainFrame::DispatchFrameMessage(const tagFrameMessage& msg)
{
    LRESULT result = 0;
    m_messageMap.Dispatch(msg, &result);
    return result;
}

void CMainFrame::SetSendTimeout(int ms)
{
    g_sendTimeout = std::max(ms, 1);
}

LRESULT CMainFrame::SendMessage(uint message, WPARAM wParam, LPARAM lParam, std::any data, std::stop_token stop)
{
    tagFrameMessage msg{message, wParam, lParam, std::move(data)};
    if (QThread::currentThread() == thread())
        return DispatchFrameMessage(msg);

    auto state = std::make_shared<SendState>();
    PostToThreadOf(
        this,
        [this, msg = std::move(msg), state] {
            {
                std::lock_guard<std::mutex> guard(state->lock);
                if (state->bAbandoned)
                    return;
            }
            const LRESULT result = DispatchFrameMessage(msg);
            std::lock_guard<std::mutex> guard(state->lock);
            state->result = result;
            state->bDone = true;
            state->done.notify_all();
        });

    // The user-interface thread may itself be waiting for this thread (stopping it): a send
    // that waited for ever would hang both. A device call that waits there holds the message
    // back until it has returned: the send keeps its request until then, and its time after.
    const std::chrono::milliseconds span(g_sendTimeout.load());
    auto deadline = std::chrono::steady_clock::now() + span;
    std::unique_lock<std::mutex> lock(state->lock);
    while (!state->done.wait_until(lock, stop, deadline, [&] { return state->bDone; }) && !stop.stop_requested() &&
           platform::DeviceWaitPostpones(&deadline, span)) {
    }
    if (!state->bDone) {
        state->bAbandoned = true;
        return 0;
    }
    return state->result;
}

void CMainFrame::PostMessage(uint message, WPARAM wParam, LPARAM lParam, std::any data)
{
    PostToThreadOf(
        this, [this, msg = tagFrameMessage{message, wParam, lParam, std::move(data)}] { DispatchFrameMessage(msg); });
}

void CMainFrame::SetTimer(uint id, uint ms)
{
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        // Named by its id, so that the period can be looked up (tests).
        timer->setObjectName(QStringLiteral("timer %1").arg(id));
        connect(timer, &QTimer::timeout, this, [this, id] { OnFrameTimer(id); });
    }
    timer->start(static_cast<int>(std::clamp<uint>(ms, 10, INT_MAX)));
}

// A timer's work calls devices (a scene poll, timed power, the encoder bar): while a device call
// waits on this thread it runs once, after the call, and only if the timer is still set.
void CMainFrame::OnFrameTimer(uint id)
{
    if (!platform::DeviceCallWaiting()) {
        SendMessage(WM_TIMER, id);
        return;
    }
    if (!m_deferredTimers.insert(id).second)
        return;
    platform::RunWhenNoDeviceWaits(this, [this, id] {
        m_deferredTimers.erase(id);
        if (IsTimerSet(id))
            SendMessage(WM_TIMER, id);
    });
}

bool CMainFrame::KillTimer(uint id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    // The handler that kills its own timer runs inside that timer's signal.
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
    return true;
}

bool CMainFrame::IsTimerSet(uint id) const
{
    return m_timers.count(id) != 0;
}

void CMainFrame::AttachRibbonBar(CRibbonBar* ribbon)
{
    if (m_pRibbon)
        disconnect(m_pRibbon, &CRibbonBar::categoryChanged, this, nullptr);
    m_pRibbon = ribbon;
    if (!ribbon)
        return;
    ribbon->SetCommandRouter(&m_cmdRouter);
    connect(ribbon, &CRibbonBar::categoryChanged, this,
            [this, ribbon] { SendMessage(BCGM_ON_CHANGE_RIBBON_CATEGORY, 0, 0, std::any(ribbon)); });
}

CRibbonBar* CMainFrame::GetRibbonBar() const
{
    return m_pRibbon;
}

void CMainFrame::AttachTabWindow(CBaseTabWnd* tabWnd)
{
    if (!tabWnd)
        return;
    disconnect(tabWnd, &CBaseTabWnd::activeTabChanged, this, nullptr);
    connect(tabWnd, &CBaseTabWnd::activeTabChanged, this,
            [this](int nTab, CBaseTabWnd* pTabWnd) { NotifyActiveTabChanged(nTab, pTabWnd); });
}

void CMainFrame::SetNavigationTabWindow(CBaseTabWnd* tabWnd)
{
    m_pNavigationTabWnd = tabWnd;
    AttachTabWindow(tabWnd);
}

void CMainFrame::NotifyActiveTabChanged(int nTabId, QWidget* pTabWnd)
{
    SendMessage(BCGM_CHANGE_ACTIVE_TAB, static_cast<WPARAM>(nTabId), 0, std::any(pTabWnd));
}

void CMainFrame::SetActiveDocument(CBCGPTessalyDoc* doc)
{
    m_pDocument = doc;
}

CBCGPTessalyDoc* CMainFrame::GetActiveDocument() const
{
    return m_pDocument;
}

LRESULT CMainFrame::OnChangeActiveTab(int nTabId, QWidget* pTabWnd)
{
    if (pTabWnd && pTabWnd != m_pNavigationTabWnd)
        return 0;
    if (nTabId >= 1 && m_pRibbon && m_pCategories[1])
        m_pRibbon->SetActiveCategory(m_pCategories[1], false);
    return 0;
}

LRESULT CMainFrame::OnChangeRibbonCategory(CRibbonBar* pRibbon)
{
    if (pRibbon && pRibbon == m_pRibbon)
        SelectCategoryPage(pRibbon->GetActiveCategory());
    return 0;
}

void CMainFrame::SelectCategoryPage(CRibbonCategory* category)
{
    // There is no print preview to hold the page back.
    if (category) {
        if (category == m_pCategories[0])
            m_nRibbonPage = 0;
        else if (category == m_pCategories[1])
            m_nRibbonPage = 1;
        else if (category == m_pCategories[2] || category == m_pCategories[3])
            m_nRibbonPage = 2;
    }
    ShowViewOfProcessorType();
}

void CMainFrame::ActivateCategory(int index)
{
    m_nRibbonPage = index;
    CRibbonCategory* category = index >= 0 && index < 4 ? m_pCategories[index] : nullptr;
    if (!m_pRibbon)
        return;
    if (m_pRibbon->IsMinimized())
        SelectCategoryPage(category);
    else if (category)
        m_pRibbon->SetActiveCategory(category, false);
}

void CMainFrame::OnApplicationLook(uint id)
{
    uint index = id - kFirstLookCommand;
    if (index > 3)
        index = 0;
    theApp.m_nApplicationLook = static_cast<int>(index);
    // Look index 0..3 in command order: aqua, blue, black, silver.
    static const UiLook kLooks[4] = {UiLook::Aqua, UiLook::Blue, UiLook::Black, UiLook::Silver};
    CUiPalette::ApplyLook(kLooks[index]);
}
