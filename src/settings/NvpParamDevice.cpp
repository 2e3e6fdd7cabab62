#include "settings/NvpParamDevice.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "scenes/SceneStore.h"

bool CNvpParamDevice::PlatformMode() const
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

bool CNvpParamDevice::ExtendedParams() const
{
    return CSceneStore::GetInstance()->IsGroupSceneSupported() != 0;
}

int CNvpParamDevice::GetParam51(tagNVPParamConfig* config)
{
    return HT_GetNVPParam51(g_lDeviceHandle, config);
}

int CNvpParamDevice::SetParam51(const tagNVPParamConfig& config)
{
    return HT_SetNVPParam51(g_lDeviceHandle, &config);
}

int CNvpParamDevice::GetParam(tagNVPParamConfig* config)
{
    return HT_GetNVPParam(g_lDeviceHandle, config);
}

int CNvpParamDevice::SetParam(const tagNVPParamConfig& config)
{
    return HT_SetNVPParam(g_lDeviceHandle, &config);
}

int CNvpParamDevice::ResetParam(int channel)
{
    return HT_ResetNVPParam(g_lDeviceHandle, channel);
}

int CNvpParamDevice::QueryPlatform(int channel, ClientSDK::_nvp_channel_param_& param)
{
    return ClientSDK::client_query_nvp_channel(g_nClientSdkHandle, theApp.g_strControlIID, channel, param);
}

int CNvpParamDevice::SetPlatform(int channel, const ClientSDK::_nvp_channel_param_& param)
{
    return ClientSDK::client_set_nvp_channel(g_nClientSdkHandle, theApp.g_strControlIID, channel, param);
}

int CNvpParamDevice::ResetPlatform(int channel)
{
    return ClientSDK::client_reset_vga_channel(g_nClientSdkHandle, theApp.g_strControlIID, channel);
}

CNvpParamDevice& CNvpParamDevice::Program()
{
    static CNvpParamDevice device;
    return device;
}
