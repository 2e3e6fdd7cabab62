#pragma once
// The MEbell camera-service library: it asks the platform's camera web service for the cameras
// a user may see and hands the list out.
//
// SetMEBellCameraWebService fetches the list at once (docs/mebell-protocol.md) and keeps it;
// GetMEBellCameraList hands out the list kept by the last service that accepted. A service that
// refuses, stays silent beyond the time limits (mebell::SetTimeouts) or answers no list changes
// nothing kept. Texts are in the ANSI code page, cut to their fields at a character boundary.
// Any thread may call; calls are serialised inside.

#include <string_view>
#include <vector>

// One camera of the platform.
struct tgaViewCamera {
    int nId = 0;               // the camera's key
    char szOrgPath[256] = {};  // names of its address and those above it, the top first, '.' between
    char szCode[64] = {};      // camera code
    char szName[128] = {};     // camera name
    char szKind[32] = {};      // "枪机" bullet or "球机" dome camera
};

// True when the service at url (".../VSMS/Camera") accepted the user id and sent its list.
bool SetMEBellCameraWebService(const char* url, const char* userId);
// The list kept from the last service that accepted (empty before); replaces cameras' content.
void GetMEBellCameraList(std::vector<tgaViewCamera>& cameras);

namespace mebell {

// The camera list of a service's answer body; false (*cameras untouched) when it is none.
bool ReadCameraList(std::string_view body, std::vector<tgaViewCamera>* cameras);

}  // namespace mebell
