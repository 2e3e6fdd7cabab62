#include "frame/connect/ScreenWallPassthrough.h"

#include "app/RunOnThread.h"
#include "frame/MainFrame.h"

#include <QByteArray>
#include <QCoreApplication>

void ScreenWallPassthroughCallback(int nType, int nId, int nLength, const unsigned char* pData)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QByteArray bytes;
    if (pData && nLength > 0)
        bytes = QByteArray(reinterpret_cast<const char*>(pData), nLength);
    // The frame and its tables belong to the user-interface thread; the bytes go there by value.
    PostToThreadOf(
        app,
        [nType, nId, bytes] {
            if (CMainFrame* frame = GetMainFrame())
                frame->OnScreenWallPassthrough(nType, nId, bytes);
        });
}
