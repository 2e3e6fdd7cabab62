/*
 * Binds a channel map's context to one main frame, which is kept by reference and so must outlive
 * the object.
 */
#pragma once

#include "sources/MixMatrixChanMap.h"

class CMainFrame;

class CFrameMixMatrixChanMapContext : public IMixMatrixChanMapContext {
public:
    explicit CFrameMixMatrixChanMapContext(CMainFrame& frame) : m_frame(frame) {}
    std::vector<tagSourceRecord> Sources() const override;
    std::vector<tagMixOutput> LogPhyMap() const override;
    std::unique_ptr<ISourceTreeContext> MakeSourceTreeContext() override;

private:
    CMainFrame& m_frame;
};
