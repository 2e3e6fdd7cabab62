/*
 * Takes a channel's split count from the local platform.
 */
#include "frame/MainFrame.h"

#include "cameras/LocalPlatform.h"

int CMainFrame::GetSourceSplitCount(int channel) const
{
    const int count = CLocalPlatform::GetInstance()->GetChannelCount(channel);
    // Zero or negative becomes 1.
    return count > 0 ? count : 1;
}
