#pragma once
// The window calls the wall's send and drop operations make on the processor: through the
// processor library, and through the network SDK when the client works for the upper platform.
// Results keep the libraries' forms: nonzero success for the processor library, 0 success for
// the network SDK. The program's form talks to the connected device; tests give a recorder or
// the processor library against the simulator.

#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/ContrlTypes.h"

class IWindowDevice {
public:
    virtual ~IWindowDevice() = default;
    virtual int OpenWindow(const tagWINCONTEXT& context) = 0;
    virtual int MoveWindowEx(const tagWINCONTEXT& context) = 0;
    virtual int ReadWindow(tagWINCONTEXT& context) = 0;
    virtual int ChangeWindowSignalSource(const tagSIGNAL_INNER_DEPA& source) = 0;
    // Network SDK, on the platform device and wall the client works on.
    virtual int QueryWindow(int group, int window, ClientSDK::_source_& source) = 0;
    virtual int ModifySource(int group, int window, const ClientSDK::_source_& source) = 0;
    // A decoder card's picture takes a stream line (processor library; nonzero success).
    virtual int SetIPSlotCardURL(const tagIPSLOTCARD_URL& url) = 0;
    // Network SDK (0 success): a window moved to another input and place; a picture of a decoder
    // card given a stream resource.
    virtual int ModifyWindow(int group, const ClientSDK::_source_& source, const ClientSDK::_windows_& rect) = 0;
    virtual int SetCardUrl(int card, int picture, const std::string& resource) = 0;
};

// The processor library on g_lDeviceHandle and the network SDK on g_nClientSdkHandle with the
// platform device chosen at login.
class CProcessorWindowDevice : public IWindowDevice {
public:
    int OpenWindow(const tagWINCONTEXT& context) override;
    int MoveWindowEx(const tagWINCONTEXT& context) override;
    int ReadWindow(tagWINCONTEXT& context) override;
    int ChangeWindowSignalSource(const tagSIGNAL_INNER_DEPA& source) override;
    int QueryWindow(int group, int window, ClientSDK::_source_& source) override;
    int ModifySource(int group, int window, const ClientSDK::_source_& source) override;
    int SetIPSlotCardURL(const tagIPSLOTCARD_URL& url) override;
    int ModifyWindow(int group, const ClientSDK::_source_& source, const ClientSDK::_windows_& rect) override;
    int SetCardUrl(int card, int picture, const std::string& resource) override;
};
