/*
 * Carries the wall's window calls to one of two libraries, each with the global handle that
 * library works on. Opening, moving and switching a window pass their result through
 * wallcmd::Counted, with the group the change touches; the other calls hand the library's result
 * straight back. Nothing is kept between calls, so a caller has to read each result by the rule of
 * the library behind it.
 */
#include "wall/commands/WindowDevice.h"

#include "app/Globals.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "wall/commands/WallChanges.h"

int CProcessorWindowDevice::OpenWindow(const tagWINCONTEXT& context)
{
    return wallcmd::Counted(context.nGroup, HT_OpenWindow(g_lDeviceHandle, &context));
}

int CProcessorWindowDevice::MoveWindowEx(const tagWINCONTEXT& context)
{
    return wallcmd::Counted(context.nGroup, HT_MoveWindowEx(g_lDeviceHandle, &context));
}

int CProcessorWindowDevice::ReadWindow(tagWINCONTEXT& context)
{
    // Not counted, unlike the open and the move: the library is given the caller's own structure
    // to fill.
    return HT_ReadWindow(g_lDeviceHandle, &context);
}

int CProcessorWindowDevice::ChangeWindowSignalSource(const tagSIGNAL_INNER_DEPA& source)
{
    // On a mixed matrix the window is an output, and this switches it.
    CMixMatrixStore::GetInstance().NoteOutputChange();
    // The call names the window only: it counts on every group.
    return wallcmd::Counted(-1, HT_ChangeWindowSignalSource(g_lDeviceHandle, &source));
}

int CProcessorWindowDevice::QueryWindow(int group, int window, ClientSDK::_source_& source)
{
    // The SDK call also takes a place for the window's rectangle; it is dropped, and only the
    // source reaches the caller.
    ClientSDK::_windows_ rect;
    return ClientSDK::client_query_window(g_nClientSdkHandle, theApp.g_strControlIID, group, window, &source, &rect);
}

int CProcessorWindowDevice::ModifySource(int group, int window, const ClientSDK::_source_& source)
{
    return ClientSDK::client_modify_source(g_nClientSdkHandle, theApp.g_strControlIID, group, window, source);
}

int CProcessorWindowDevice::SetIPSlotCardURL(const tagIPSLOTCARD_URL& url)
{
    return HT_SetIPSlotCardURL(g_lDeviceHandle, &url);
}

int CProcessorWindowDevice::ModifyWindow(int group, const ClientSDK::_source_& source, const ClientSDK::_windows_& rect)
{
    return ClientSDK::client_modify_window(g_nClientSdkHandle, theApp.g_strControlIID, group, source, rect);
}

int CProcessorWindowDevice::SetCardUrl(int card, int picture, const std::string& resource)
{
    return ClientSDK::client_set_cardurl(g_nClientSdkHandle, theApp.g_strControlIID, card, picture, resource);
}
