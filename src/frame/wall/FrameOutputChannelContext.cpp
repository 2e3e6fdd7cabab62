/*
 * Answers the output-channel view by reading the program's globals, stores and main frame afresh
 * at each call. Names are read and written in the signal-source store under the current
 * controller's index, and reads also pass the current language. The channel list and the scene
 * call go through the main frame; without one they give an empty list and 0. The viewport pointer
 * is the only state kept, and only the cursor query uses it.
 */
#include "frame/wall/FrameOutputChannelContext.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/SignalSourceStore.h"
#include "app/StoreValueRefusal.h"
#include "frame/MainFrame.h"
#include "platform/Profile.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>

namespace {

int CurrentController()
{
    return CDeviceList::GetInstance().GetCurrentIndex();
}

}  // namespace

int CFrameOutputChannelContext::OutputChannelSetting() const
{
    const CMainFrame* frame = GetMainFrame();
    // The frame's own folder wins when it is set; otherwise the folder is worked out from the
    // current controller's index. The file name is appended directly, so either folder must
    // already end in a separator.
    const QString folder = frame && !frame->m_strControllerDir.isEmpty() ? frame->m_strControllerDir
                                                                          : CMainFrame::ControllerDir(CurrentController());
    return platform::GetPrivateProfileInt(QStringLiteral("MixMatrix"), QStringLiteral("OutputChannal"), 16,
                                          folder + QStringLiteral("Config\\setting.ini"));
}

std::vector<int> CFrameOutputChannelContext::SourceChannels() const
{
    std::vector<int> channels;
    const CMainFrame* frame = GetMainFrame();
    if (!frame)
        return channels;
    // A negative list index falls back to list 0, so -1 still yields the first list's channels,
    // while 4 or more yields none.
    const int list = std::max(0, frame->SourceListIndex());
    if (list >= 4)
        return channels;
    for (const tagSourceRecord& record : frame->m_vecSources[list])
        channels.push_back(record.nSlotId);
    return channels;
}

bool CFrameOutputChannelContext::SourceName(int channel, QString& out) const
{
    return CSignalSourceStore::GetInstance().GetSourceName(CurrentController(), GetLanguageIndex(), channel, &out) != 0;
}

bool CFrameOutputChannelContext::OutputName(int output, QString& out) const
{
    return CSignalSourceStore::GetInstance().GetMixOutputText(CurrentController(), output, &out, GetLanguageIndex()) != 0;
}

QString CFrameOutputChannelContext::SetOutputName(int output, const QString& name)
{
    // The store's verdict on the new name is handed back as text for the caller to show.
    return StoreValueRefusalText(CSignalSourceStore::GetInstance().SetMixOutputName(CurrentController(), output, name));
}

int CFrameOutputChannelContext::ProcessorType() const
{
    return g_nProcessorType;
}

int CFrameOutputChannelContext::CallScene(int group, int sceneId)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->CallScene(group, sceneId) : 0;
}

void CFrameOutputChannelContext::Prompt(unsigned stringId)
{
    QString text;
    LoadLanguageString(text, stringId);
    ShowPrompt(text);
}

CPoint CFrameOutputChannelContext::CursorClientPos() const
{
    // Without a viewport there is nothing to map against, so the answer is a point with negative
    // coordinates, outside a client area that starts at 0,0.
    if (!m_viewport)
        return {-1000, -1000};
    const QPoint p = m_viewport->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}
