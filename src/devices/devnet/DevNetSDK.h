#pragma once
// The network-camera library: the program loads it at run time from its own folder
// (libDevNetSDK.so) and resolves the entries below by name; without it no camera is steered.
//
// Conventions:
// - dev_net_login opens a TCP link to the camera at ip:port and logs in on it with the camera's
//   account; the password never crosses the wire (the network SDK's exchange,
//   docs/platform-protocol.md). It gives a handle of the library's own (1 and up), 0 when the login
//   failed. Every later call of that handle goes on that link; dev_net_logout ends it.
// - dev_net_ptz: 0 when the camera took the command; otherwise the network SDK's codes (-2 an
//   unknown handle, -3 no answer within the time limit or the link lost, -6 a channel the camera
//   lacks, -1 refused). A link that failed stays failed: log out and in again.
// - Every call ends within the time limits (dev_net_settimeouts): 3 s to connect and 5 s for one
//   request and its whole answer unless set. Any thread may call.
//
// The wire protocol is described in docs/local-platform-protocol.md.

#define DEVNET_SDK_API extern "C" __attribute__((visibility("default")))

using PFN_dev_net_init = int (*)();
using PFN_dev_net_uninit = void (*)();
using PFN_dev_net_login = int (*)(int acceptMode, const char* ip, int port, const char* user, const char* password);
using PFN_dev_net_logout = void (*)(int handle);
using PFN_dev_net_ptz = int (*)(int handle, int channel, int command, int speed, int param, int stop);
// Of our own: the time limits of every later call, in milliseconds (values below 1 are raised to 1).
using PFN_dev_net_settimeouts = void (*)(int connectMs, int replyMs);

namespace devnet {

// The library's file in the program's folder.
inline constexpr const char* kLibraryFile = "libDevNetSDK.so";

namespace wire {
// The calls after the login exchange, as the requests name them.
inline constexpr const char* kLogin = "dev_net_login";
inline constexpr const char* kLogout = "dev_net_logout";
inline constexpr const char* kPtz = "dev_net_ptz";
}  // namespace wire

}  // namespace devnet
