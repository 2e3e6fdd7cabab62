/*
 * Keeps one address list for the whole process: the set entry refills it through ReadAddressList,
 * the get entry copies it out.
 */
#include "devices/mebell/address/MEbellAddress.h"

#include "devices/mebell/carema/MebellWebClient.h"

namespace {

mebell::KeptList<tgaMEBellAddress> g_addresses;

}  // namespace

bool SetMEBellAddressWebService(const char* url, const char* rootName)
{
    return g_addresses.Refill(url, "/VSMS/Address", "rootName", rootName, mebell::ReadAddressList);
}

void GetMEbellAddressList(std::vector<tgaMEBellAddress>& addresses)
{
    g_addresses.CopyTo(addresses);
}
