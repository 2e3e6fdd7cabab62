/*
 * Answers the card dialog's calls by passing them to a main frame. Each call that needs the frame
 * resolves it afresh through Frame(), so a context made with null starts working once the
 * application has a main frame. Until then those calls answer 0 or null.
 */
#include "frame/sources/FrameIPCardPropContext.h"

#include "sources/IPCardPropContext.h"

#include "cameras/LocalPlatform.h"
#include "frame/MainFrame.h"

#include <iterator>

namespace {

class CFrameIPCardPropContext : public IIPCardPropContext {
public:
    explicit CFrameIPCardPropContext(CMainFrame* frame) : m_frame(frame) {}

    int GetIPCardMode(int card, int cardType, int* pictures) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->GetIPCardMode(card, cardType, pictures) : 0;
    }
    int SetIPCardMode(int card, int cardType, int pictures) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->SetIPCardMode(card, cardType, pictures) : 0;
    }
    int GetSlotCardType(int slot) const override
    {
        const CMainFrame* frame = Frame();
        return frame ? frame->GetSlotCardType(slot) : 0;
    }
    std::vector<tagSourceRecord>* Sources() override
    {
        CMainFrame* frame = Frame();
        if (!frame)
            return nullptr;
        // The index is tested against the array's size before an element's address is taken, so -1
        // gives null instead of a pointer outside m_vecSources. The result points at the frame's
        // own list, so edits through it change the frame.
        const int index = frame->SourceListIndex();
        return index >= 0 && index < static_cast<int>(std::size(frame->m_vecSources)) ? &frame->m_vecSources[index]
                                                                                      : nullptr;
    }
    CLocalPlatform& Platform() override { return *CLocalPlatform::GetInstance(); }

private:
    CMainFrame* Frame() const { return m_frame ? m_frame : GetMainFrame(); }

    CMainFrame* m_frame;
};

}  // namespace

std::unique_ptr<IIPCardPropContext> MakeFrameIPCardPropContext(CMainFrame* frame)
{
    return std::make_unique<CFrameIPCardPropContext>(frame);
}
