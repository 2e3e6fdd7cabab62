// The window menu's commands on the IP decoder card a window shows: the outside platform's
// streams stopped, and the card's split changed.
#include "app/Log.h"
#include "app/RunOnThread.h"
#include "app/TessalyApp.h"
#include "app/Threads.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/editing/WindowMenuContext.h"
#include "wall/view/ExampleView.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMingSoft = 2;
constexpr int kMebell = 3;
// The card is given this long to lay out its new split before it is read again.
constexpr int kCardModePauseMs = 800;

// The first selected window of the panel, when the operator may act on it: the card serves
// every window of its input, but the command is the operator's on this one.
tagWallWindow* OperableFirstSelected(CExampleView& view, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return nullptr;
    tagWallWindow* w = view.m_wall.FirstSelected(panel);
    return w && view.CanOperateOnWindow(*w, panel) ? w : nullptr;
}

}  // namespace

void CExampleView::OnCloseCamera()
{
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    tagWallWindow* w = OperableFirstSelected(*this, Context().CurrentPanel());
    if (!login.n3PartyPlatformEnable || !w)
        return;
    const int card = w->nSource;
    if (login.n3PartyPlatformKind == kMebell) {
        for (int wall = 0; wall < CWallPanels::kPanelCount; ++wall)
            CWindowRegistry::GetInstance()->ReleaseDecoderChannel(card, wall);
    } else if (login.n3PartyPlatformKind == kMingSoft) {
        const int pictures = CommandContext().LocalPlatform().GetChannelCount(card);
        for (int i = 0; i < pictures; ++i) {
            CMingSoftPlatform::GetInstance()->StopDecoderStream(card, i);
            if (i < static_cast<int>(std::size(w->nCellCamera)))
                w->nCellCamera[i] = -1;
        }
        w->nKind = 11;
        InvalidateView();
    }
}

void CExampleView::OnStopIpCardStream()
{
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    const tagWallWindow* w = OperableFirstSelected(*this, Context().CurrentPanel());
    if (!login.n3PartyPlatformEnable || login.n3PartyPlatformKind != kMingSoft || !w)
        return;
    const int pictures = CommandContext().LocalPlatform().GetChannelCount(w->nSource);
    for (int i = 0; i < pictures; ++i)
        CMingSoftPlatform::GetInstance()->StopDecoderStream(w->nSource, i);
}

void CExampleView::SetIpCardMode(int mode)
{
    const tagWallWindow* w = OperableFirstSelected(*this, Context().CurrentPanel());
    if (!w || w->nSource < 1)
        return;
    const int slot = w->nSource;
    if (!m_cardModesUnderWay.insert(slot).second)
        return;
    int cardType = 0;
    for (const tagSourceRecord& source : CommandContext().SourceList(0)) {
        if (source.nSlotId == slot) {
            cardType = source.nCardType;
            break;
        }
    }
    // The card may take up to three time-outs to answer: the exchange runs on a worker, which
    // hands the result back to this thread, to this view only while it lives.
    std::erase_if(m_cardModeWorkers, [](const std::unique_ptr<CWorkerThread>& t) { return t->IsFinished(); });
    CLocalPlatform* platform = &CommandContext().LocalPlatform();
    const QPointer<CExampleView> view(this);
    m_cardModeWorkers.push_back(CWorkerThread::Start("card mode", [=](std::stop_token) {
        const int done = CIPDecoderCards::SetMode(*platform, slot, cardType, mode);
        PostToThreadOf(
            qApp,
            [view, slot, mode, done] {
                if (view)
                    view->OnCardModeExchanged(slot, mode, done);
            });
    }));
}

void CExampleView::OnCardModeExchanged(int slot, int mode, int done)
{
    if (!done) {
        WriteLog(GetLogDir(), 0, "解码卡%d未设置%d画面模式", slot, mode);
        m_cardModesUnderWay.erase(slot);
        return;
    }
    auto finish = [this, slot, mode] { FinishCardMode(slot, mode); };
    if (m_cardModePause)
        m_cardModePause(finish);
    else
        QTimer::singleShot(kCardModePauseMs, this, finish);
}

void CExampleView::FinishCardMode(int slot, int mode)
{
    m_cardModesUnderWay.erase(slot);
    CommandContext().LocalPlatform().SetChannelCount(slot, mode);
    m_windowMenus->RefreshIPCardConfig(slot, mode);
    InvalidateView();
}
