#pragma once
// The local platform service's library: the program loads it at run time from its own folder
// (liblocalplatformServices.so) and resolves the entries below by name; without it the program
// works on without the service.
//
// Conventions:
// - localplatformservice_login opens one link to the service at ip:port and logs in on it; every
//   later call goes on that link until the next login or logout. A failed login leaves no link.
//   The password never crosses the wire: the login is the network SDK's exchange
//   (docs/platform-protocol.md).
// - Results: 0 done; otherwise the network SDK's codes (-2 no login, -3 no answer within the time
//   limit or the link lost, -4 an answer that cannot be read, -1 refused).
// - Narrow texts are in the ANSI code page; the wire carries UTF-8.
// - Every call ends within the time limits (localplatformservice_settimeouts): 3 s to connect and
//   5 s for one request and its whole answer unless set.
//
// The wire protocol is described in docs/local-platform-protocol.md.

#include <map>
#include <string>
#include <vector>

#define LOCALPLATFORM_SDK_API extern "C" __attribute__((visibility("default")))

namespace LOCALPLATFORM_SDK {

// One device (camera) of the service's tree, with the fields of the program's camera record.
struct _plant_device {
    int nCameraId = 0;
    int nPtz = 0;
    std::string strName;
    std::string strUrl;
    std::string strSubUrl;
    std::string strGuid;
    int nAcceptMode = 0;
    std::string strIp;
    std::string strPort;
    std::string strUser;
    std::string strPassword;
    int nChannel = 0;
    int nStatus = 0;
};

// A group of the service's device tree; a copy copies the whole subtree. A tree the service gave
// has a negative root id; a fetch that brought none gives a root id of 0.
struct _plant_group {
    int id = 0;
    std::string name;
    int nReserved1 = 0;
    int nReserved2 = 0;
    std::map<int, _plant_device> devices;  // by device id
    std::vector<_plant_group> children;
};

using PFN_localplatformservice_init = int (*)();
using PFN_localplatformservice_uninit = int (*)();
using PFN_localplatformservice_login = int (*)(const char* ip, int port, const char* user, const char* password);
using PFN_localplatformservice_logout = int (*)(int);
using PFN_localplatformservice_devlist = _plant_group (*)();
using PFN_localplatformservice_startService = int (*)();
using PFN_localplatformservice_stopService = int (*)();
using PFN_localplatformservice_restartService = int (*)();
using PFN_localplatformservice_getServiceConfig = int (*)(std::string& forwardIp, int& forwardPort, std::string& user,
                                                          std::string& password, int& enable);
using PFN_localplatformservice_setServiceConfig = int (*)(std::string forwardIp, int forwardPort, std::string user,
                                                          std::string password, int enable);
// Of our own: the time limits of every later call, in milliseconds (values below 1 are raised to 1).
using PFN_localplatformservice_settimeouts = void (*)(int connectMs, int replyMs);

// The library's file in the program's folder.
inline constexpr const char* kLibraryFile = "liblocalplatformServices.so";

}  // namespace LOCALPLATFORM_SDK
