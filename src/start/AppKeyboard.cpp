// The application brings the control-keyboard bridge and the peer keyboard link up after the main
// window and down at exit.
#include "start/AppKeyboard.h"

#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "platform/Paths.h"

#include <QFileInfo>

void StartKeyboardBridge()
{
    CKeyboardBridge& bridge = CKeyboardBridge::GetInstance();
    CKeyboardP2PLink& peers = CKeyboardP2PLink::GetInstance();
    const QString path = CKeyboardBridge::ConfigPath();
    // Read even without the file: the settings dialog shows the defaults.
    bridge.LoadConfig(path);
    peers.LoadConfig(path);
    // A station without the file has no keyboard, names no matrix and lists no peers.
    if (!QFileInfo::exists(platform::NativePath(path)))
        return;
    bridge.OpenChannels();
    bridge.Start();
    peers.Open();
    peers.Start();
}

void StopKeyboardBridge()
{
    CKeyboardBridge& bridge = CKeyboardBridge::GetInstance();
    bridge.CloseChannels();
    bridge.Stop();
    CKeyboardP2PLink& peers = CKeyboardP2PLink::GetInstance();
    peers.Close();
    peers.Stop();
}
