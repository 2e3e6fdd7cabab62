#pragma once
// The network SDK's schemes of a scene (the conventions of ClientSDK.h hold): a scheme keeps the
// windows of the wall it was saved from, under a scene and a scheme id the platform gives. A
// scheme tour cycles through schemes of its scene, loopSeconds on each; the platform runs the
// tours that are switched on, and client_query_poll_status lists their ids.

#include "devices/clientsdk/ClientSDK.h"

#include <list>
#include <string>

namespace ClientSDK {

// Keeps the wall's windows as a scheme of the scene. scheme comes in as the proposed scheme id and
// goes out as the one the platform gave it.
int client_save_scheme(int handle, std::string id, int wall, int scene, const char* name, int& scheme);
// The scheme takes the windows of the wall it was saved from and the name anew.
int client_update_scheme(int handle, std::string id, int scene, int scheme, const char* name);
// The wall shows the scheme's windows again.
int client_call_scheme(int handle, std::string id, int wall, int scene, int scheme);

// Keeps a new tour of the scene shown on the wall; tour goes out as the id the platform gave it,
// one no other tour of the processor has.
int client_save_scheme_poll(int handle, std::string id, int wall, int scene, std::string name, int loopSeconds,
                            std::list<int> schemes, int& tour);
// The tour takes the name, the time and the schemes anew.
int client_update_scheme_poll(int handle, std::string id, int scene, int tour, std::string name, int loopSeconds,
                              std::list<int> schemes);
// The tour is gone (and no longer runs).
int client_delete_scheme_poll(int handle, std::string id, int scene, int tour);
// The platform starts (on) or stops running the tour.
int client_enable_scheme_poll(int handle, std::string id, int scene, int tour, bool on);

}  // namespace ClientSDK
