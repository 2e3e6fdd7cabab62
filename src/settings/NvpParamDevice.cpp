/*
 * Carries an input's video parameters to the processor library or the network SDK, and holds the
 * helpers that choose between the library's extended and plain calls. The device object keeps no
 * state: each call uses the program's current handles and login, so it follows them when they
 * change. PlatformMode must be asked first, since ReadProcessorNvp and SendProcessorNvp go to the
 * processor library without checking it.
 */
#include "settings/NvpParamDevice.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "controls/NumSpinCtrl.h"
#include "devices/contrl/Contrl.h"
#include "scenes/SceneStore.h"

bool CNvpParamDevice::PlatformMode() const
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

bool CNvpParamDevice::ExtendedParams() const
{
    // The scene store's group-scene check also decides which parameter calls are used.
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
    // Made on first use and kept until the program ends, so a dialog may hold a reference to it.
    static CNvpParamDevice device;
    return device;
}

bool ReadProcessorNvp(INvpParamDevice& device, int channel, tagNVPParamConfig* record)
{
    // The call fills a local record, so a refused read cannot leave the caller's half written;
    // ApplyParams relies on this to keep what it sent.
    tagNVPParamConfig read;
    read.nChannel = channel;
    if ((device.ExtendedParams() ? device.GetParam51(&read) : device.GetParam(&read)) == 0)
        return false;
    *record = read;
    return true;
}

void SendProcessorNvp(INvpParamDevice& device, const tagNVPParamConfig& record)
{
    if (device.ExtendedParams())
        device.SetParam51(record);
    else
        device.SetParam(record);
}

void ShowNvpValues(const tagNVPParamConfig& record, bool crops, const std::array<CNumSpinCtrl*, 8>& spins)
{
    const int values[8] = {record.nContrast, record.nBrightness, record.nSaturation, record.nGrey,
                           record.nCropLeft, record.nCropRight,  record.nCropTop,    record.nCropBottom};
    // Without crops only indexes 0 to 3 are written, contrast to grey, and the crop spins keep
    // what they show.
    for (size_t i = 0; i < (crops ? 8u : 4u); ++i)
        spins[i]->SetValue(values[i]);
}

bool IsNvpCheckedKey(int key)
{
    // Other keys, such as Backspace, give false and pass through the dialog's filter unchecked.
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Up || key == Qt::Key_Down;
}
