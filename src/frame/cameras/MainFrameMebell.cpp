// The frame's members for the outside video platforms: the glue between the frame's records and
// CWindowRegistry and the platform node list.
#include "frame/MainFrame.h"

#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderSlotCamera.h"
#include "cameras/WindowRegistry.h"

#include <algorithm>

int CMainFrame::FetchMebellLists()
{
    const tagWebServiceSettings& web = m_WebService;
    // The values are matched to the fields by position, so a change of order in tagMebellServices
    // must be followed here.
    const tagMebellServices services{web.bMEBellEnable, web.strCameraUrl, web.strUserID, web.strAddrUrl,
                                     web.strAddressName};
    // The callback captures the frame, which must still exist whenever the registry calls it to
    // rebuild the tree.
    return CWindowRegistry::GetInstance()->FetchLists(services, [this] { m_wndNavigationBar.m_wndMebellTree.BuildTree(); });
}

int CMainFrame::FindPlatformNode(int id, PlatformNodeIter* out)
{
    // The leading :: reaches the free function; without it the lookup would stop at this member of
    // the same name.
    return ::FindPlatformNode(m_listPlatformNodes, id, out);
}

int CMainFrame::FindNodeOfDevice(int id, PlatformNodeIter* out)
{
    return ::FindNodeOfDevice(m_listPlatformNodes, id, out);
}

int CMainFrame::FindPlatformChildByName(tagPlatformNode& node, const QString& name, PlatformNodeIter* out)
{
    return ::FindPlatformChildByName(node, name, out);
}

void CMainFrame::BuildAebellList()
{
    const std::vector<tagSourceRecord>& sources = m_vecSources[0];
    const auto decoder = std::find_if(sources.begin(), sources.end(),
                                      [](const tagSourceRecord& s) { return s.nCardType == kIpDecoderCardType; });
    // The first decoder card in list order gives the slot, and 1 stands in when there is none.
    // With decoders in slots 3 and 7, in that order, 3 is passed.
    CWindowRegistry::GetInstance()->FillAebellList(decoder == sources.end() ? 1 : decoder->nSlotId);
}

void CMainFrame::ReloadPlatformCameraList()
{
    ReloadOutsidePlatform(theApp.g_PlatformLogin, &m_OutsidePlatform, &m_listPlatformNodes);
    ShowPrompt(tr("读取摄像机列表失败"));
}
