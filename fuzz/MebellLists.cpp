// Fuzz target: answers of the MEbell web services, cut from the bytes received and read as the
// camera and the address list. What is read must lie within the limits the readers promise:
// every text ends inside its field, and a list no longer than the limit.

#include "devices/mebell/address/MEbellAddress.h"
#include "devices/mebell/carema/MEBellCarema.h"
#include "devices/mebell/carema/MebellHttp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "mebell lists: %s\n", what);
        std::abort();
    }
}

template <size_t N>
bool Ends(const char (&field)[N])
{
    return strnlen(field, N) < N;
}

void ReadLists(std::string_view body)
{
    std::vector<tgaViewCamera> cameras(1);
    cameras[0].nId = -7;
    if (mebell::ReadCameraList(body, &cameras)) {
        Check(cameras.size() <= static_cast<size_t>(mebell::kMaxEntries), "a camera list past the limit was read");
        for (const tgaViewCamera& c : cameras)
            Check(Ends(c.szOrgPath) && Ends(c.szCode) && Ends(c.szName) && Ends(c.szKind), "a camera text overran");
    } else {
        Check(cameras.size() == 1 && cameras[0].nId == -7, "a refused camera list changed the output");
    }
    std::vector<tgaMEBellAddress> addresses(1);
    addresses[0].nId = -7;
    if (mebell::ReadAddressList(body, &addresses)) {
        Check(addresses.size() <= static_cast<size_t>(mebell::kMaxEntries), "an address list past the limit was read");
        for (const tgaMEBellAddress& a : addresses)
            Check(Ends(a.szParentCode) && Ends(a.szOrgPath) && Ends(a.szName), "an address text overran");
    } else {
        Check(addresses.size() == 1 && addresses[0].nId == -7, "a refused address list changed the output");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int status = 0;
    std::string_view body;
    if (mebell::CutResponse(bytes, &status, &body) == mebell::HttpCut::Ok) {
        Check(status >= 0 && status <= 999, "a status of more than three digits");
        Check(body.data() >= bytes.data() && body.data() + body.size() <= bytes.data() + bytes.size(),
              "the body lies outside the bytes received");
        Check(body.size() <= mebell::kMaxBody, "a body past the limit was cut");
        ReadLists(body);
    }
    // A body as the services send it, without the HTTP head.
    ReadLists(bytes);
    return 0;
}
