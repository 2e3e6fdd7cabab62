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
    m_noticeHandlerBefore = SetOperatorNoticeHandler(
        [this](const tagOperatorNotice& notice, bool bSucceeded) { TakeOperatorNotice(notice, bSucceeded); });
    StartUnreadRetries();
    // The frame keeps its minimum itself: the layout's, raised to the frame's own.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    ApplyMinimumSize();
}

CMainFrame::~CMainFrame()
{
    SetOperatorNoticeHandler(std::move(m_noticeHandlerBefore));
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
