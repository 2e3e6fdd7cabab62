#include "frame/MainFrame.h"

#include <QLayout>
#include <QPointer>

namespace {

QPointer<QWidget> g_mainWindow;

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    InitMessageMap();
    InitConnectMessages();
    ConstructFrame();
    // The handlers are handed back in the order the frames go, so one made after this frame may
    // hand this one's back after it is gone: it reaches only a frame that lives.
    const QPointer<CMainFrame> self(this);
    m_noticeHandlerBefore = SetOperatorNoticeHandler([self](const tagOperatorNotice& notice, bool bSucceeded) {
        if (self)
            self->TakeOperatorNotice(notice, bSucceeded);
    });
    StartUnreadRetries();
    WatchUnansweredCalls();
    // The frame keeps its minimum itself: the layout's, raised to the frame's own.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    ApplyMinimumSize();
}

CMainFrame::~CMainFrame()
{
    SetOperatorNoticeHandler(std::move(m_noticeHandlerBefore));
    EndUnansweredCallWatch();
    EndUnreadRetries();
    EndFrame();
}

CMainFrame* GetMainFrame()
{
    return qobject_cast<CMainFrame*>(g_mainWindow.data());
}

void SetMainWindow(QWidget* w)
{
    g_mainWindow = w;
}

QWidget* GetMainWindow()
{
    return g_mainWindow.data();
}
