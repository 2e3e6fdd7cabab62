#pragma once
// The network SDK's schemes of a scene (the conventions of ClientSDK.h hold): a scheme keeps the
// windows of the wall it was saved from, under a scene and a scheme id the platform gives.

#include "devices/clientsdk/ClientSDK.h"

#include <string>

namespace ClientSDK {

// Keeps the wall's windows as a scheme of the scene. scheme comes in as the proposed scheme id and
// goes out as the one the platform gave it.
int client_save_scheme(int handle, std::string id, int wall, int scene, const char* name, int& scheme);
// The scheme takes the windows of the wall it was saved from and the name anew.
int client_update_scheme(int handle, std::string id, int scene, int scheme, const char* name);
// The wall shows the scheme's windows again.
int client_call_scheme(int handle, std::string id, int wall, int scene, int scheme);

}  // namespace ClientSDK
