/*
 * Sends each VGA channel call down one of two paths, chosen anew at every call from the platform
 * login flag. The platform calls report success as 0 and the direct ones as nonzero; both become
 * true here, so callers need not know the path. Reading and writing also translate between the
 * platform's channel record and the one the dialogs use.
 */
#include "sources/VgaChannelCalls.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"

namespace sources {

namespace {

bool Platform()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

}  // namespace

bool ReadVgaChannel(int channel, tagVGAChannelConfig* config)
{
    if (!config)
        return false;
    if (Platform()) {
        ClientSDK::_channel_param_ p;
        if (ClientSDK::client_query_vga_channel(g_nClientSdkHandle, theApp.g_strControlIID, channel, &p) != 0)
            return false;
        // Filled only after the query succeeded, so a failure leaves the caller's record as it
        // was.
        config->nChannel = channel;
        config->nContrast = p.nContrast;
        config->nBrightness = p.nBrightness;
        config->nFrequency = p.nFrequency;
        config->nPhase = p.nPhase;
        // Both records name the area by its edges: right and bottom are end positions, not a width
        // and a height.
        config->nHStart = p.nLeft;
        config->nHEnd = p.nRight;
        config->nVStart = p.nTop;
        config->nVEnd = p.nBottom;
        config->nReserved = p.nReserved;
        return true;
    }
    tagVGAChannelConfig first;
    first.nChannel = channel;
    // The result of this first read is ignored; only the second one decides between success and
    // failure.
    HT_GetVgaChannelConfig(g_lDeviceHandle, &first);
    tagVGAChannelConfig second;
    second.nChannel = channel;
    if (!HT_GetVgaChannelConfig(g_lDeviceHandle, &second))
        return false;
    *config = second;
    return true;
}

bool WriteVgaChannel(const tagVGAChannelConfig& config)
{
    if (Platform()) {
        ClientSDK::_channel_param_ p;
        p.nContrast = config.nContrast;
        p.nBrightness = config.nBrightness;
        p.nFrequency = config.nFrequency;
        p.nPhase = config.nPhase;
        p.nLeft = config.nHStart;
        p.nRight = config.nHEnd;
        p.nTop = config.nVStart;
        p.nBottom = config.nVEnd;
        return ClientSDK::client_set_vga_channel(g_nClientSdkHandle, theApp.g_strControlIID, config.nChannel, p) == 0;
    }
    return HT_SetVgaChannelConfig(g_lDeviceHandle, &config) != 0;
}

bool ResetVgaChannel(int channel)
{
    if (Platform())
        return ClientSDK::client_reset_vga_channel(g_nClientSdkHandle, theApp.g_strControlIID, channel) == 0;
    return HT_ResetVgaChannelConfig(g_lDeviceHandle, channel) != 0;
}

bool ReadVgaMode(int channel, int* mode)
{
    // The caller's pointer goes straight to the library, so it must be valid.
    if (Platform())
        return ClientSDK::client_get_srcmode(g_nClientSdkHandle, theApp.g_strControlIID, channel, mode) == 0;
    return HT_GetVgaMode(g_lDeviceHandle, channel, mode) != 0;
}

bool WriteVgaMode(int channel, int mode)
{
    if (Platform())
        return ClientSDK::client_set_srcmode(g_nClientSdkHandle, theApp.g_strControlIID, channel, mode) == 0;
    return HT_SetVgaMode(g_lDeviceHandle, channel, mode) != 0;
}

}  // namespace sources
