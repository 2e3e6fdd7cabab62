/*
 * Holds the platform's lists in one shared object and answers lookups with copies taken under the
 * lock. Data enters through FetchLists, which converts the texts and hands them to SetWebServices;
 * the lookups then search what was swapped in. FillAebellList derives its list from the cameras
 * held at that moment, so it has to run again after a fetch before AebellCardOf knows new codes.
 * The mutex is not recursive, so a method that holds it must not call another one that locks.
 */
#include "cameras/WindowRegistry.h"

#include "app/Helpers.h"

#include <algorithm>
#include <cstring>

namespace {

// Packs both numbers into one map key: card 2, channel 5 gives 131077. Keys stay distinct while
// channels are within 0..65535. The unsigned arithmetic avoids overflowing a signed int on large
// card numbers.
int ChannelKey(int card, int channel)
{
    return static_cast<int>((static_cast<unsigned>(card) << 16) + static_cast<unsigned>(channel));
}

// The text of a record's field, read no further than the field's end.
template <size_t N>
std::string_view FieldText(const char (&field)[N])
{
    // A field filled to its last byte has no terminator; strnlen then stops at N.
    return std::string_view(field, strnlen(field, N));
}

// Takes the member to compare as a pointer, so one loop serves names and codes. The first match
// wins, out must not be null, and the caller must already hold the lock.
template <class Field>
int FindCamera(const std::vector<tgaViewCamera>& cameras, Field field, const std::string& text, tgaViewCamera* out)
{
    for (const tgaViewCamera& camera : cameras) {
        if (FieldText(camera.*field) == text) {
            *out = camera;
            return 1;
        }
    }
    return 0;
}

}  // namespace

CWindowRegistry* CWindowRegistry::GetInstance()
{
    // A function-local static is built on the first call, and the language makes that safe when
    // several threads arrive together.
    static CWindowRegistry registry;
    return &registry;
}

int CWindowRegistry::SetWebServices(const char* cameraUrl, const char* userId, const char* addressUrl,
                                    const char* rootName)
{
    std::vector<tgaViewCamera> cameras;
    const bool camerasCame = SetMEBellCameraWebService(cameraUrl, userId);
    if (camerasCame)
        GetMEBellCameraList(cameras);
    // The camera list waits for the address service too: a fetch that fails changes neither list.
    if (!SetMEBellAddressWebService(addressUrl, rootName))
        return 0;
    std::vector<tgaMEBellAddress> addresses;
    GetMEbellAddressList(addresses);
    // Only the swaps need the lock, so readers do not wait for the network. The guard is declared
    // last and therefore released first; the old lists, now in the locals, are freed after that.
    std::lock_guard<std::mutex> guard(m_lock);
    // When only the address service accepted, the earlier camera list stays instead of being
    // swapped for an empty one.
    if (camerasCame)
        vecMebellCameras.swap(cameras);
    vecMebellAddresses.swap(addresses);
    return 1;
}

int CWindowRegistry::FetchLists(const tagMebellServices& services, const std::function<void()>& rebuildTree)
{
    if (!services.bEnable)
        return 0;
    // The converted texts live in locals because the c_str pointers must stay valid for the whole
    // call below.
    const std::string cameraUrl = WideToAnsi(services.strCameraUrl);
    const std::string userId = WideToAnsi(services.strUserId);
    const std::string addressUrl = WideToAnsi(services.strAddressUrl);
    const std::string rootName = WideToAnsi(services.strRootName);
    if (!SetWebServices(cameraUrl.c_str(), userId.c_str(), addressUrl.c_str(), rootName.c_str()))
        return 0;
    // Runs with the lock released, so the callback can use the lookups without deadlocking.
    if (rebuildTree)
        rebuildTree();
    return 1;
}

int CWindowRegistry::FindMebellCameraByName(const std::string& name, tgaViewCamera* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return FindCamera(vecMebellCameras, &tgaViewCamera::szName, name, out);
}

int CWindowRegistry::FindMebellCameraByCode(const std::string& code, tgaViewCamera* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return FindCamera(vecMebellCameras, &tgaViewCamera::szCode, code, out);
}

int CWindowRegistry::FindMebellCameraById(int id, tgaViewCamera* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = std::find_if(vecMebellCameras.begin(), vecMebellCameras.end(),
                                 [id](const tgaViewCamera& camera) { return camera.nId == id; });
    if (it == vecMebellCameras.end())
        return 0;
    // Unlike the lookups by name and code, this one accepts a null out, for callers that only ask
    // whether the camera exists.
    if (out)
        *out = *it;
    return 1;
}

int CWindowRegistry::AebellCardOf(const std::string& code) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const tagAebellEntry& entry : vecAebellList) {
        if (FieldText(entry.szText) == code)
            return entry.nCard;
    }
    return 1;
}

int CWindowRegistry::FindMebellCamerasByText(const std::string& text, std::vector<tgaViewCamera>* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const tgaViewCamera& camera : vecMebellCameras)
        if (FieldText(camera.szName).find(text) != std::string_view::npos)
            out->push_back(camera);
    return out->empty() ? 0 : 1;
}

void CWindowRegistry::FillAebellList(int card)
{
    std::lock_guard<std::mutex> guard(m_lock);
    vecAebellList.clear();
    for (const tgaViewCamera& camera : vecMebellCameras) {
        tagAebellEntry entry;
        const std::string_view code = FieldText(camera.szCode);
        // Copies at most 127 of the 128 bytes; the entry starts zeroed, so the text stays
        // terminated even when a code is cut.
        std::memcpy(entry.szText, code.data(), std::min(code.size(), sizeof(entry.szText) - 1));
        entry.nCard = card;
        vecAebellList.push_back(entry);
    }
}

int CWindowRegistry::SetChannelCamera(int card, int channel, int camera)
{
    std::lock_guard<std::mutex> guard(m_lock);
    mapChannelCamera[ChannelKey(card, channel)] = camera;
    return 0;
}

int CWindowRegistry::GetMebellChannelCamera(int card, int channel, int* camera) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = mapChannelCamera.find(ChannelKey(card, channel));
    if (it == mapChannelCamera.end())
        return 0;
    *camera = it->second;
    return 1;
}

// Stores -1 instead of erasing the entry, so GetMebellChannelCamera still returns 1 for the
// channel and its caller must check the camera for -1 as well.
int CWindowRegistry::ResetChannelCamera(int card, const QString&)
{
    std::lock_guard<std::mutex> guard(m_lock);
    mapChannelCamera[ChannelKey(card, 0)] = -1;
    return 1;
}

void CWindowRegistry::ReleaseDecoderChannel(int key, int wall)
{
    // A caller may hand a picture index in place of the wall; only walls 0..3 have lists.
    if (wall < 0 || wall > 3)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagWindowChannel>& channels = vecWallChannels[wall];
    const auto first = std::find_if(channels.begin(), channels.end(),
                                     [key](const tagWindowChannel& c) { return c.nKey == key; });
    if (first == channels.end())
        return;
    // The old channel is read before it is overwritten, since it decides whether the other entries
    // are touched. Entries of one key holding 3 and 4 both become -1; with -1 and 4 the search
    // ends at the first and the 4 stays.
    const int held = first->nChannel;
    first->nChannel = -1;
    if (held == -1)
        return;
    for (tagWindowChannel& c : channels)
        if (c.nKey == key)
            c.nChannel = -1;
}

int CWindowRegistry::OpenMebellCamera(int, const char*, int, tgaViewCamera)
{
    return 0;
}

int CWindowRegistry::PreparePtz(int camera, int, int, int)
{
    // What a PTZ request would carry, taken from the list under the lock; the platform offers no
    // PTZ, so it goes nowhere.
    [[maybe_unused]] tgaViewCamera request;
    {
        // The inner scope ends the lock as soon as the camera is copied, so whatever follows works
        // on the copy and not on a list a fetch may swap.
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = std::find_if(vecMebellCameras.begin(), vecMebellCameras.end(),
                                     [camera](const tgaViewCamera& c) { return c.nId == camera; });
        if (it == vecMebellCameras.end())
            return 0;
        request = *it;
    }
    return 1;
}

bool CWindowRegistry::EraseWindowNumber(int number)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = std::find(vecOpenWindows.begin(), vecOpenWindows.end(), number);
    if (it == vecOpenWindows.end())
        return false;
    // Numbers are added without a check for duplicates, so one added twice has to be erased twice.
    vecOpenWindows.erase(it);
    return true;
}

void CWindowRegistry::AddWindowNumber(int number)
{
    std::lock_guard<std::mutex> guard(m_lock);
    vecOpenWindows.push_back(number);
}

std::vector<int> CWindowRegistry::WindowNumbers() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The copy is made before the guard is released, so callers can walk it while other threads
    // add or erase numbers.
    return vecOpenWindows;
}

void CWindowRegistry::ClearWindowNumbers()
{
    std::lock_guard<std::mutex> guard(m_lock);
    vecOpenWindows.clear();
}
