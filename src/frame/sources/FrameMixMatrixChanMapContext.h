#pragma once

#include "sources/MixMatrixChanMap.h"

class CMainFrame;

class CFrameMixMatrixChanMapContext : public IMixMatrixChanMapContext {
public:
    explicit CFrameMixMatrixChanMapContext(CMainFrame& frame) : m_frame(frame) {}
    std::vector<tagSourceRecord> Sources() const override;
    std::vector<tagMixOutput> LogPhyMap() const override;
    void FillSourceTree(CSignalSourceMixMatrixTree& tree) override;

private:
    CMainFrame& m_frame;
};
