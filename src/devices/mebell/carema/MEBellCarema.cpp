/*
 * Keeps one camera list for the whole process: the set entry refills it through ReadCameraList,
 * the get entry copies it out.
 */
#include "devices/mebell/carema/MEBellCarema.h"

#include "devices/mebell/carema/MebellWebClient.h"

namespace {

mebell::KeptList<tgaViewCamera> g_cameras;

}  // namespace

bool SetMEBellCameraWebService(const char* url, const char* userId)
{
    return g_cameras.Refill(url, "/VSMS/Camera", "userId", userId, mebell::ReadCameraList);
}

void GetMEBellCameraList(std::vector<tgaViewCamera>& cameras)
{
    g_cameras.CopyTo(cameras);
}
