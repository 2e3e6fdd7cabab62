#pragma once
// The network-camera library (libDevNetSDK.so) as the PTZ pad loads it: made, it is loaded from
// the program's folder, its entries resolved and the library initialised; the local platform's PTZ
// calls take its entries from here.

#include "devices/devnet/DevNetSDK.h"
#include "platform/RuntimeLibrary.h"

#include <memory>

class CDevNetLibrary {
public:
    // Loads and initialises the library (the PTZ pad's start); a missing library or entry leaves
    // the entries null.
    static void Load();
    // Ends the program's hold on the library (the PTZ pad's end): it is uninitialised once the
    // call of a camera still under way has returned.
    static void Unload();
    // The loaded library, null when it is not; holding it keeps the library initialised.
    static std::shared_ptr<const CDevNetLibrary> Current();

    ~CDevNetLibrary();
    CDevNetLibrary(const CDevNetLibrary&) = delete;
    CDevNetLibrary& operator=(const CDevNetLibrary&) = delete;

    PFN_dev_net_init pInit = nullptr;
    PFN_dev_net_uninit pUninit = nullptr;
    PFN_dev_net_login pLogin = nullptr;
    PFN_dev_net_logout pLogout = nullptr;
    PFN_dev_net_ptz pPtz = nullptr;

private:
    CDevNetLibrary() = default;

    platform::CRuntimeLibrary m_library;
};
