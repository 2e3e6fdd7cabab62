#pragma once
// The network SDK: processors behind the upper platform server are reached only through it.
//
// Conventions every caller relies on:
// - client_init once before anything else, client_uninit once at the end.
// - client_login returns a login handle: never negative and never 403. Every other call takes
//   that handle first, then the processor's id (narrow text, by value), then the wall (screen
//   group 0..3) where the operation has one, then in-values, then out-values.
// - Results: 0 success, 403 the logged-in account lacks the right, negative failure (the codes
//   below). Out-values are written only on 0; on any other result they are as they were.
// - The one call about a camera rather than a processor, client_ptz, takes the camera's resource
//   id (from the device tree) where the others take the processor's id.
// - The client hands every result to CheckClientSdkResult (which tells the operator about 403
//   and failures) and goes on only on 0; client_ptz, client_test_output and client_get_outputmap
//   are sent without looking at the result.
// - Narrow texts (names, ids, URLs) are in the ANSI code page.
// - Any thread may call; calls on one handle are serialised inside the SDK. The SDK has no
//   threads of its own and never calls client code.
// - A handle whose link failed (the server closed it, did not answer in time, or sent bytes out
//   of step) answers every later call at once with CLIENT_NETWORK_ERROR: log in again.
//
// The wire protocol to the platform server is described in docs/platform-protocol.md.

#include <list>
#include <string>

namespace ClientSDK {

enum ClientResult : int {
    CLIENT_SUCCESS = 0,
    CLIENT_NO_RIGHT = 403,
    CLIENT_FAILED = -1,          // the platform refused: wrong name or password, or the operation failed
    CLIENT_NOT_LOGGED_IN = -2,   // no such login handle, or client_init was not called
    CLIENT_NETWORK_ERROR = -3,   // no server, link lost, or no answer within the time-out
    CLIENT_BAD_MESSAGE = -4,     // an answer (or, from the server, a request) that cannot be read
    CLIENT_UNKNOWN_DEVICE = -5,  // the platform knows no processor of that id
    CLIENT_BAD_ARGUMENT = -6,    // a wall, window, card, picture, screen or value the processor lacks
};

// One input card of a processor.
struct _card_info_ {
    int nCardId = 0;        // slot of the card
    int nCardType = 0;      // 9 quad card, 11 and 14 cards with an address of their own (14 IP decoder), 13 never placed
    int nValid = 0;
    int nMask = 0;          // sub-channel bits
    int nPictureCount = 0;  // pictures (streams) the card shows
    std::string strName;
};

// One window of a wall as the platform reports it. The source region is the part of the card's
// picture the window shows (all 0: the whole picture); the rectangle is in wall pixels,
// right and bottom inclusive.
struct _window_info_ {
    int nWindowId = 0;
    int nCardId = 0;
    int nChannel = 0;
    int nCutX = 0, nCutWidth = 0, nCutY = 0, nCutHeight = 0;
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
};

// The splicing grid of a wall: columns, rows and the gaps between screens (negative: overlap).
struct _screen_mode_ {
    int nCols = 0;
    int nRows = 0;
    int nGapH = 0;
    int nGapV = 0;
};

// The output channel that drives one screen of a wall (screens are 0-based, row by row).
struct _output_map_ {
    int nScreen = 0;
    int nChannel = 0;
};

// The output resolution of a wall's screens.
struct _resolution_info_ {
    int nMode = 0;
    int nWidth = 0;
    int nHeight = 0;
    int nRefreshRate = 0;
};

// A window's input: the input channel (card), then the cut of its picture as horizontal start,
// width, vertical start, height.
struct _source_ {
    int nChannel = 0;
    int nCutX = 0, nCutWidth = 0, nCutY = 0, nCutHeight = 0;
};

// A window's number and rectangle, in the order left, RIGHT, top, bottom (not that of a RECT).
struct _windows_ {
    int nPos = 0;
    int nLeft = 0;
    int nRight = 0;
    int nTop = 0;
    int nBottom = 0;
};

static_assert(sizeof(_source_) == 5 * sizeof(int) && sizeof(_windows_) == 5 * sizeof(int),
              "both records are five 32-bit ints");

// The sampling of a VGA input: contrast, brightness, sampling frequency, phase in eighths of the
// step the operator sees, a value sent as 0, then the sampled area as first and last pixel and
// line (inclusive).
struct _channel_param_ {
    int nContrast = 0;
    int nBrightness = 0;
    int nFrequency = 0;
    int nPhase = 0;
    int nReserved = 0;
    int nLeft = 0;
    int nRight = 0;
    int nTop = 0;
    int nBottom = 0;
};
static_assert(sizeof(_channel_param_) == 9 * sizeof(int), "nine 32-bit ints");

// The video parameters of an input: a value sent as 0, the picture size, contrast, brightness,
// saturation and grey level, and a value sent as 0. It has no crops.
struct _nvp_channel_param_ {
    int nReserved = 0;
    int nWidth = 0;
    int nHeight = 0;
    int nContrast = 0;
    int nBrightness = 0;
    int nSaturation = 0;
    int nGrey = 0;
    int nReserved2 = 0;
};
static_assert(sizeof(_nvp_channel_param_) == 8 * sizeof(int), "eight 32-bit ints");

// The network address of a decoder card: four narrow texts as the operator types them
// ("192.168.1.100", "255.255.255.0", "192.168.1.1", "00:0C:30:A8:01:32").
struct _ip_info_ {
    std::string strIp;
    std::string strMask;
    std::string strGateway;
    std::string strMac;
};

// One camera of the platform's device tree.
struct _camera_ {
    std::string strNodeName;     // resource id: the camera's name, an at-sign and further text
    std::string strDisplayName;  // what trees and captions show
    std::string strKey;          // the camera's stream URL
    int nKind = 0;               // 1 dome camera with PTZ, anything else fixed
};

// One processor known to the platform: the id every call names it by, and its name.
struct _device_ {
    std::string strId;
    std::string strName;
};

// A group of the platform's device tree; the root's device list holds the processors.
struct Group {
    std::string strId;
    std::string strName;
    std::list<Group> children;
    std::list<_camera_> cameras;
    std::list<_device_> devices;
};

// ---- Life cycle and login ----------------------------------------------------------------------
int client_init();
// Ends every login (without waiting for the server) and forgets every handle.
int client_uninit();
// ip is a numeric address. The password never leaves this process in the clear.
int client_login(const char* ip, int port, const char* user, const char* password);
// The handle is forgotten whatever the server answers.
int client_logout(int handle);

// ---- Platform and processors -------------------------------------------------------------------
int client_query_devlist(int handle, Group& group);
int client_get_cardlist(int handle, std::string id, std::list<_card_info_>& cards);
int client_query_all_windows(int handle, std::string id, int wall, std::list<_window_info_>& windows);
int client_get_screen(int handle, std::string id, int wall, _screen_mode_& mode);
int client_get_resolution(int handle, std::string id, int wall, _resolution_info_& resolution);
int client_screen_status(int handle, std::string id, int wall, int& status);
// Switches the wall on (1) or off (0); client_screen_status answers it afterwards.
int client_enable_screen(int handle, std::string id, int wall, int enable);
// Which output channel drives each screen of the wall, and one screen's channel set.
int client_get_outputmap(int handle, std::string id, int wall, std::list<_output_map_>& maps);
int client_set_outputmap(int handle, std::string id, int wall, _output_map_ map);
// The ids of the scheme tours the platform runs on the processor (ClientSdkSchemes.h).
int client_query_poll_status(int handle, std::string id, std::list<int>& tours);
// Stream text of one picture (0..15) of a decoder card; empty when none is set.
int client_get_cardurl(int handle, std::string id, int card, int picture, std::string& url);
int client_set_cardurl(int handle, std::string id, int card, int picture, std::string resource);
// The network address of a card with one of its own (types 11 and 14), and a new one, which the
// next read answers.
int client_get_cardip(int handle, std::string id, int card, _ip_info_* info);
int client_set_cardip(int handle, std::string id, int card, _ip_info_ info);
// How many pictures a decoder card splits its output into: 1, 2, 4 or 9.
int client_set_ip_decoder_mode(int handle, std::string id, int card, int mode);

// ---- Windows of a wall ---------------------------------------------------------------------------
int client_close_window(int handle, std::string id, int wall, int window);
// level 0 brings the window to the top, 1 sends it to the bottom.
int client_win_topdown(int handle, std::string id, int wall, int window, int level);
int client_close_allwin(int handle, std::string id, int wall);
int client_query_window(int handle, std::string id, int wall, int window, _source_* source, _windows_* rect);
int client_modify_source(int handle, std::string id, int wall, int window, _source_ source);
// The window is rect.nPos.
int client_modify_window(int handle, std::string id, int wall, _source_ source, _windows_ rect);
// screen 0: every screen of the wall; 1..n: that screen.
int client_screens_power(int handle, std::string id, int wall, int screen, bool on);

// ---- Scenes of a wall ---------------------------------------------------------------------------
// Keeps the wall's windows as a scene. id comes in as the proposed scene id and goes out as the
// one the platform gave it.
int client_save_scene(int handle, std::string id, int wall, int& scene, const char* name);
// The scene takes the wall's windows and the name anew.
int client_update_scene(int handle, std::string id, int wall, int scene, const char* name);
// The wall shows the scene's windows again.
int client_call_scene(int handle, std::string id, int wall, int scene);
// ---- VGA inputs ----------------------------------------------------------------------------------
// The sampling of an analogue input channel; the reset brings back the card's own.
int client_query_vga_channel(int handle, std::string id, int channel, _channel_param_* param);
int client_set_vga_channel(int handle, std::string id, int channel, _channel_param_ param);
int client_reset_vga_channel(int handle, std::string id, int channel);
// The video parameters of an input channel; client_reset_vga_channel brings back its own.
int client_query_nvp_channel(int handle, std::string id, int channel, _nvp_channel_param_& param);
int client_set_nvp_channel(int handle, std::string id, int channel, _nvp_channel_param_ param);
// The signal form of an analogue input: 0 VGA, 2 YPbPr.
int client_get_srcmode(int handle, std::string id, int channel, int* mode);
int client_set_srcmode(int handle, std::string id, int channel, int mode);

// ---- Test patterns -------------------------------------------------------------------------------
// What the wall's test-pattern generator shows: mode 0 background colour, 1 grid pattern number
// nSubMode, 2 the whole wall in the colour; each colour component 0..255.
struct _output_test_ {
    int nMode = 0;
    int nSubMode = 0;
    int nR = 0;
    int nG = 0;
    int nB = 0;
};
static_assert(sizeof(_output_test_) == 5 * sizeof(int), "five 32-bit ints");
int client_test_output(int handle, std::string id, int wall, _output_test_ test);

// ---- Background pictures -------------------------------------------------------------------------
// The background a wall shows: a stored picture stretched over a rectangle of its screens.
struct _backgroud_info_ {
    int nEnable = 0;     // 1 shows the background
    int nValue = 0;      // the platform's own
    int nExtra[2] = {};  // the platform's own, kept as they come
    int nStartCol = 0;   // first screen column covered, 0-based
    int nStartRow = 0;   // first screen row covered, 0-based
    int nWidth = 0;      // screens covered across
    int nHeight = 0;     // screens covered down
};
static_assert(sizeof(_backgroud_info_) == 8 * sizeof(int), "eight 32-bit ints");
int client_query_backgroud(int handle, std::string id, int wall, _backgroud_info_& info);

// ---- Cameras -------------------------------------------------------------------------------------
// Steers the camera of that resource id (pan, tilt, zoom, focus, iris: command 0..13) at speed
// 1..10; stop 0 starts the movement, 1 ends it.
int client_ptz(int handle, std::string resourceId, int command, int speed, int stop);

}  // namespace ClientSDK

// ---- Settings of our own -----------------------------------------------------------------------
// Not part of the SDK's interface: the time limits of the stand-in, which tests shorten so that a
// silent server fails a call quickly.
namespace clientsdk {

struct Timeouts {
    int nConnectMs = 3000;  // opening the TCP link of a login
    int nReplyMs = 5000;    // one request and its whole answer
};

// Applies to every later call; values below 1 ms are raised to 1.
void SetTimeouts(const Timeouts& timeouts);
Timeouts GetTimeouts();

}  // namespace clientsdk
