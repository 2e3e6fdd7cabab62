/*
 * Returns copies of the frame's first source list and of the mix store's output records, so
 * changing a result leaves both untouched. The source tree context is made over the same frame.
 */
#include "frame/sources/FrameMixMatrixChanMapContext.h"

#include "app/MixMatrixStore.h"
#include "frame/MainFrame.h"
#include "frame/sources/FrameSourceTreeContext.h"
#include "sources/SignalSourceMixMatrixTree.h"
#include "sources/SourceTreeContext.h"

std::vector<tagSourceRecord> CFrameMixMatrixChanMapContext::Sources() const
{
    return m_frame.m_vecSources[0];
}

std::vector<tagMixOutput> CFrameMixMatrixChanMapContext::LogPhyMap() const
{
    return CMixMatrixStore::GetInstance().m_vecDeviceLogPhy;
}

std::unique_ptr<ISourceTreeContext> CFrameMixMatrixChanMapContext::MakeSourceTreeContext()
{
    return MakeFrameSourceTreeContext(&m_frame);
}
