// Steps of the connect sequence whose reads are not built yet: each answers nothing, so the
// sequence runs through them in its order and they are filled in place.
#include "frame/MainFrame.h"

#include "link/KorvathsQuery.h"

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
}

void CMainFrame::ReadAllIPCardPictureRegions()
{
}

void CMainFrame::ReadMixMatrixGroup(int, bool)
{
}

// The text-overlay history files of the inputs.
void CMainFrame::ReadFontOverlayHistory()
{
}

// The mixed matrix's output query. Nothing is read yet, so it has ended as soon as it starts.
void CMainFrame::StartKorvaths500Query(int)
{
    g_nKorvathsQueryPos = 0;
    g_bKorvathsQueryDone = 1;
}

// The connection watcher.
void CMainFrame::StartConnectThread()
{
}

void CMainFrame::StopConnectThread()
{
}
