// The retry of the unread groups, as the frame runs it: its worker started when a group comes to
// be wanted, what it reads taken on the user-interface thread by the wall view, and its end at a
// disconnect, a connect or the close.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/RunOnThread.h"
#include "platform/DeviceWait.h"
#include "wall/view/ExampleView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <utility>

// The frame as the retry sees it: its reads and its stop reach the wall view, never inside an
// operator's device call that waits (they rebuild what that call works on), and its reads not
// while the operator works on their panel.
class CFrameUnreadRetryContext : public IUnreadRetryContext {
public:
    explicit CFrameUnreadRetryContext(CMainFrame& frame) : m_frame(frame) {}

    void TakeRetriedReads(std::vector<tagGroupReadBack>& reads) override
    {
        CMainFrame* frame = &m_frame;
        platform::RunWhenNoDeviceWaits(frame, [frame, reads = std::move(reads)]() mutable {
            CExampleView* view = frame->GetWallView();
            if (!view)
                return;
            // Only a group still unread when taken: something since may have shown it. A group
            // whose panel the operator works on waits for that work to end.
            for (tagGroupReadBack& read : reads)
                view->TakeBackgroundRead(frame, std::move(read), true);
            view->InvalidateView();
        });
    }

    void RetryStopped(const std::vector<tagUnreadGroup>& groups, bool bNoAnswer) override
    {
        CMainFrame* frame = &m_frame;
        platform::RunWhenNoDeviceWaits(frame, [frame, groups, bNoAnswer] {
            if (CExampleView* view = frame->GetWallView())
                view->TellUnreadGroupsStopped(groups, bNoAnswer);
        });
    }

private:
    CMainFrame& m_frame;
};

void CMainFrame::StartUnreadRetries()
{
    m_pUnreadRetryContext = std::make_unique<CFrameUnreadRetryContext>(*this);
    m_pUnreadRetry = std::make_unique<CUnreadRetry>(this, *m_pUnreadRetryContext);
    // A group comes to be wanted on the user-interface thread, inside a take: the worker starts
    // after it.
    // A frame made after this one may hand the hook back to it after it is gone (the hooks are
    // handed back in the order the frames go): the post reaches only a frame that lives.
    const QPointer<CMainFrame> self(this);
    m_retryHookBefore = CWallChanges::Get().SetRetryHook([self] {
        PostToThreadOf(QCoreApplication::instance(), [self] {
            if (self)
                self->WantUnreadRetry();
        });
    });
}

void CMainFrame::EndUnreadRetries()
{
    CWallChanges::Get().SetRetryHook(std::move(m_retryHookBefore));
    EndUnreadRetry();
    m_pUnreadRetry.reset();
    m_pUnreadRetryContext.reset();
}

void CMainFrame::WantUnreadRetry()
{
    if (m_pUnreadRetry)
        m_pUnreadRetry->Want(g_lDeviceHandle);
}

void CMainFrame::EndUnreadRetry()
{
    if (m_pUnreadRetry)
        m_pUnreadRetry->Stop(ProcessorWaitName().c_str());
}

void CMainFrame::ForgetUnreadGroupNotices()
{
    if (m_operatorNotices.ClearIf(IsUnreadGroupNotice))
        ShowOperatorNotices();
}

void CMainFrame::TellUnreadGroupsLinkDown()
{
    if (CExampleView* view = GetWallView())
        view->TellUnreadGroupsLinkDown();
}
