// Steps of the connect sequence whose reads are not built yet: each answers nothing, so the
// sequence runs through them in its order and they are filled in place.
#include "frame/MainFrame.h"

#include "app/TessalyApp.h"
#include "cameras/CameraTreeIndex.h"

// The output slot cards and their signal kinds.
void CMainFrame::ReadOutputCards()
{
}

// The picture sizes of the quad cards and the regions of their four channels.
void CMainFrame::ReadQuadCardRegions()
{
}

// The addresses of the IP decoder cards.
void CMainFrame::ReadIPCardAddresses()
{
}

// The stream addresses set on the IP decoder cards' pictures.
void CMainFrame::RefreshIPCardUrls()
{
}

void CMainFrame::MapIPCardUrlsToCameras()
{
    // What the current platform processor's decoder channels show is learnt again from the
    // switching that follows; nothing is put back.
    CCameraTreeIndex::GetInstance()->ClearChannelMap(theApp.GetClientDeviceIndex());
}

void CMainFrame::ReadAllIPCardPictureRegions()
{
}

// The text-overlay history files of the inputs.
void CMainFrame::ReadFontOverlayHistory()
{
}

