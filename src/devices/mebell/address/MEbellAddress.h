#pragma once
// The MEbell address-service library: it asks the platform's address web service for the
// addresses (organisation units) below a root and hands the list out.
//
// SetMEBellAddressWebService fetches the list at once (docs/mebell-protocol.md) and keeps it;
// GetMEbellAddressList hands out the list kept by the last service that accepted. A service that
// refuses, stays silent beyond the time limits (mebell::SetTimeouts) or answers no list changes
// nothing kept. Texts are in the ANSI code page, cut to their fields at a character boundary.
// Any thread may call; calls are serialised inside.

#include <string_view>
#include <vector>

// One address of the platform.
struct tgaMEBellAddress {
    int nId = 0;                  // the address's key
    char szParentCode[64] = {};   // "ROOT" for the top address
    char szOrgPath[256] = {};     // names from the top address down to this one, '.' between
    char szName[128] = {};        // address name
};

// True when the service at url (".../VSMS/Address") accepted the root name and sent its list.
bool SetMEBellAddressWebService(const char* url, const char* rootName);
// The list kept from the last service that accepted (empty before); replaces addresses' content.
void GetMEbellAddressList(std::vector<tgaMEBellAddress>& addresses);

namespace mebell {

// The address list of a service's answer body; false (*addresses untouched) when it is none.
bool ReadAddressList(std::string_view body, std::vector<tgaMEBellAddress>* addresses);

}  // namespace mebell
