#pragma once
// Where an input's video parameters (picture size, contrast, brightness, saturation, grey level,
// crops) are read and set: the processor library on the connected processor, or the network SDK
// on the upper platform's processor. The dialogs ask the path first, in this order: the upper
// platform, then the extended calls of firmware from 0x130501 on, then the plain calls.

#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/ContrlTypes.h"

#include <array>

class CNumSpinCtrl;

class INvpParamDevice {
public:
    virtual ~INvpParamDevice() = default;
    // The upper-platform login is on: the network SDK carries the values (no crops).
    virtual bool PlatformMode() const = 0;
    // The processor's firmware answers the extended calls (the crops read back).
    virtual bool ExtendedParams() const = 0;
    // The processor library's calls: the channel in the record; nonzero = done.
    virtual int GetParam51(tagNVPParamConfig* config) = 0;
    virtual int SetParam51(const tagNVPParamConfig& config) = 0;
    virtual int GetParam(tagNVPParamConfig* config) = 0;
    virtual int SetParam(const tagNVPParamConfig& config) = 0;
    virtual int ResetParam(int channel) = 0;
    // The network SDK's calls; 0 = done.
    virtual int QueryPlatform(int channel, ClientSDK::_nvp_channel_param_& param) = 0;
    virtual int SetPlatform(int channel, const ClientSDK::_nvp_channel_param_& param) = 0;
    virtual int ResetPlatform(int channel) = 0;
};

// The program's: the processor library on g_lDeviceHandle, the firmware date the scene store
// holds, the network SDK on the platform's login and processor.
class CNvpParamDevice : public INvpParamDevice {
public:
    bool PlatformMode() const override;
    bool ExtendedParams() const override;
    int GetParam51(tagNVPParamConfig* config) override;
    int SetParam51(const tagNVPParamConfig& config) override;
    int GetParam(tagNVPParamConfig* config) override;
    int SetParam(const tagNVPParamConfig& config) override;
    int ResetParam(int channel) override;
    int QueryPlatform(int channel, ClientSDK::_nvp_channel_param_& param) override;
    int SetPlatform(int channel, const ClientSDK::_nvp_channel_param_& param) override;
    int ResetPlatform(int channel) override;

    // The one the dialogs use when they are given none.
    static CNvpParamDevice& Program();
};

// The processor library's read by the path the firmware answers, from a record with only the
// channel set; false (record untouched) when refused. The plain read's crops are 0.
bool ReadProcessorNvp(INvpParamDevice& device, int channel, tagNVPParamConfig* record);
// The processor library's set by the path the firmware answers; the result is not examined.
void SendProcessorNvp(INvpParamDevice& device, const tagNVPParamConfig& record);
// The spins of contrast, brightness, saturation and grey take the record's values, and with crops
// the spins of the left, right, top and bottom crops too.
void ShowNvpValues(const tagNVPParamConfig& record, bool crops, const std::array<CNumSpinCtrl*, 8>& spins);
// A key whose release has the dialogs check their edits: the digits (the keypad's too) and the up
// and down arrows.
bool IsNvpCheckedKey(int key);
