/*
 * Keeps a catalogue of the program's files and answers lookups in it by folder and relative path.
 * The tables say how a file's load and edits come out in five states of the file, or why the file
 * holds no value an operator types. One matcher turns a row's path pattern into an anchored
 * regular expression; the lookups walk a table with it and return the first row that fits. The
 * function handed to the platform layer as its write gate uses the same lookups: a path inside
 * either folder that fits no row is logged and queued under a mutex until a caller takes the
 * queue.
 */
#include "app/StoreList.h"

#include "app/Log.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <mutex>
#include <utility>

namespace {

using E = StoreEditOutcome;

// What the XML stores' loads make of each state (app/XmlStoreFile.h): a file of no element is
// one the first edit makes, with the root its load reads.
constexpr const char* kXmlMissing = "builds nothing from the file, every item under its default; the first edit makes "
                                    "the file with its root";
// Stands second among a row's five state texts. The rows that use it have E::Kept as their second
// outcome, so text and outcome must change together: an edit typed over an empty file has to end
// up stored. A row that treats an empty file differently spells out its own text, as the device
// records row does, where the second outcome is E::PutBack.
constexpr const char* kXmlEmpty = "as missing: the first edit writes the file with its root";
// Stands third in a row, with E::Kept as the third outcome. XML allows the declaration at the very
// start of a document and nowhere else, so the root has to be written after it; a root placed
// before it would leave a file that no XML parser accepts.
constexpr const char* kXmlDeclaration = "as missing; the first edit adds the root after the declaration";
// Stands fourth in a row, and the rows that use it have E::Refused as their fourth outcome. The
// root a file is judged by is named in the row itself, after the path: UserRights.xml is expected
// to open with ROOT, so a file of that name with another root element is left as found. The local
// camera list moves such a file aside instead, so it has its own text and E::Kept.
constexpr const char* kXmlOtherRoot = "someone else's file: kept byte for byte, every edit refused and told where typed";
// Stands fifth in a row, with E::KeptForNextSave as the fifth outcome. It promises that memory
// runs ahead of the file after a failed write. A store that goes back to the old value, such as
// the controller list or the SDI matrix scenes, must not use it: those rows have their own text
// and E::PutBack.
constexpr const char* kXmlUnwritableKept = "loaded; a write that fails is told, the edit held in the program for the "
                                           "next good save";

// The rows are filled by position: description, folder, owner, path pattern, root or leading mark,
// five state texts, five outcomes, then pairs of setter and the place in the interface that
// reaches it. Texts and outcomes run in the same order: missing, empty, declaration only, another
// root, unwritable. Position four of the texts therefore explains position four of the outcomes,
// and swapping two entries in one list alone makes the row contradict itself. "no door" in a pair
// means that no command leads the operator to that setter. Lookups return the first row that fits,
// so a wider pattern belongs after a narrower one.
const std::vector<tagProgramStore> kStores = {
    {"signal-source, controller and mix names",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/SpM_Name.xml",
     "ROOT",
     {"every input of every controller listed under its default name; the first rename makes the file", kXmlEmpty,
      kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetSourceName", "Signal sources tree: a source's Rename"},
      {"SetControllerName", "Signal sources tree: a controller's Rename"},
      {"SetMixOutputName", "wall's output-channel menu, SDI port panel: Rename"},
      {"SetMixInputName", "no door"},
      {"SetLeftArrayChannel, SetRightArrayChannel", "no door"}}},
    {"wall output-channel names",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/OuputChannl.xml",
     "ROOT",
     {kXmlMissing, kXmlEmpty, kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetWallChannelName", "wall's screen menu: Screen Name"}}},
    {"audio channel names",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/AudioMatrix.xml",
     "factory",
     {"every channel of every device under its generated name; the first rename makes the file", kXmlEmpty,
      kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetInputName, SetOutputName", "audio dialog: a row or column head's Rename"}}},
    {"controller list",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/MultiDevice.xml",
     "device_list",
     {"no controller listed; the first OK makes the file with the rows filled in", kXmlEmpty, kXmlDeclaration,
      kXmlOtherRoot,
      "loaded; a write that fails is told, and the rows and the address are put back as the file holds them"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::PutBack},
     {{"StoreDevice, RemoveDevice", "multi-device settings: OK"},
      {"UpdateDevice", "communication settings: OK"}}},
    {"matrix input names and matrix settings",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/Matrix-Route.xml",
     "matrixs",
     {kXmlMissing, kXmlEmpty, kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetChannelInfo", "matrix page: a port's Rename; Monitor inputs tree: Rename"},
      {"matrix settings' name", "no door"}}},
    {"matrix scene (layout) names",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/matrixLayout/name/Layout_Name.xml",
     "matrixs",
     {kXmlMissing, kXmlEmpty, kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetLayoutName", "Scenes page: Save, and Edit"}}},
    {"user screen rights",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/UserRights.xml",
     "ROOT",
     {"no user holds rights; the first OK makes the file", kXmlEmpty, kXmlDeclaration, kXmlOtherRoot,
      kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetUserScreens", "user screen rights dialog: OK (offered to a System user only)"}}},
    {"SDI matrix scenes",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/SDIMatrixScene.xml",
     "ROOT",
     {"no scene; the first Save makes the file", kXmlEmpty, kXmlDeclaration, kXmlOtherRoot,
      "read again at each Save: a file that cannot be written is told, and the scene is not saved"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::PutBack},
     {{"SaveScene", "Scenes page on the SDI matrix: Save"}}},
    {"scenes: each screen group's scene with its name",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Layouts/*.layouts.scd",
     "",
     {"no such scene: the Save of its number makes the file", "a scene holding no group: the first Save adds it",
      "the line is kept; the scene's keys go in sections of their own",
      "the other sections are kept; the scene's keys go in sections of their own",
      "read at the start; a Save or a rename the file does not take is told, and put back; the Save is told as "
      "failed, not saved"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"SaveSceneGroup", "Scenes page: Save"}, {"RenameScene", "Scenes page: Edit"},
      {"SaveOutputChannelScene", "Scenes page: Save, on the output-channel processors"}}},
    {"window names",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/WinName.txt",
     "",
     {"no window named: each shows its default title; the first name makes the file", kXmlEmpty,
      "the line is kept; the names go in sections of their own",
      "the other sections are kept; the names go in sections of their own", kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"SetWindowName", "a window's menu: Set Window Name"}}},
    {"local camera list: its groups, cameras, their names, addresses and passwords",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/camera_scene/local_camera_list.xml",
     "CAMERA_LIST",
     {"no group and no camera; the first save makes the file, the owner's alone", "as missing",
      "not a camera list: moved aside whole, the list read as empty; the first save makes the file",
      "not a camera list: moved aside whole, the list read as empty; the first save makes the file",
      kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"AddGroup", "local camera tree: Add Group, its name's OK"},
      {"UpdateCamera, AddCameraToGroup", "local camera tree: Add Camera and a camera's properties: OK"},
      {"DeleteCamera, DeleteGroup", "local camera tree: Delete"}}},
    {"operators (name, password hash, type) and the frame's workspace",
     StoreFolder::UserConfig,
     StoreOwner::Program,
     "Tessaly/registry.reg",
     "HKEY_CURRENT_USER\\Software\\Tessaly",
     {"no operator: the first start asks for the first administrator; the first apply makes the file, the owner's "
      "alone",
      "not a registry export: moved aside whole, read as empty; the first apply makes the file",
      "a header alone: read as empty; the first apply adds the keys",
      "keys of others only: kept; the first apply adds the keys beside them",
      "read, then a file that cannot be written is told in the dialog's caption, the dialog open; the operators "
      "stay in the program and go with the next apply that succeeds"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"CUserListEditor::Add, Modify, Remove, then ApplyUserChanges", "user management: Add, Modify, Delete, then OK"},
      {"CUserStore::CheckPassword (an old password replaced by its hash)", "login: OK"}}},
    // The settings files of the dialogs with typed fields.
    {"the settings of all controllers: communication, the MEbell web services, language, wall and modules",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/setting.ini",
     "",
     {"every setting under its default; the first OK makes the file", "as missing: the first OK writes the keys",
      "the line is kept; the keys go in sections of their own",
      "the other sections are kept; the keys go in sections of their own",
      "read at the start; an OK whose write fails is told, the dialog left open, and the settings are put back: the "
      "program and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CCommunicateSetting::SaveSettings ([CtlSet])", "communication settings: OK"},
      {"CMebellServerConfig::StoreSettings",
       "communication settings: MEbell server, its OK (offered when Config/TopPlant.ini turns the outside platform "
       "on)"},
      {"the frame's language, skin, controller count, 4K flag, scene poll time (written at the exit: a write "
       "that fails is named in the exit's question), module flags, window names shown and splicing keys",
       "their own ribbon commands and dialogs"}}},
    {"the control keyboard's bridge: the matrix address, the ports, the protocol, and this station's logical address",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/Keyboard.ini",
     "",
     {"no keyboard, no matrix address, no peer: the bridge stays closed and the dialog shows the defaults; the first "
      "OK makes the file, the owner's alone",
      "every key under its default, the bridge opened with them; the first OK writes the keys",
      "the line is kept; the keys go in sections of their own",
      "the other sections are kept; the keys go in sections of their own",
      "read at the start; an OK whose write fails is told, the dialog left open, and the settings and the logical "
      "address are put back: the program and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CKeyboardBridge::SaveConfig, CKeyboardP2PLink::SetLogicalAddress", "keyboard settings: OK"}}},
    // The matrix scenes: each a copy of the matrix route file as the Save found it, holding the
    // matrices' names as typed; calling one makes it the route file.
    {"matrix scenes: the matrix route file, with the matrix and input names, as each scene's Save copied it",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/matrixLayout/Layout_*.xml",
     "matrixs",
     {"no scene of that number: calling it changes nothing; the Save of its number makes the file",
      "as missing",
      "no scene: calling it changes nothing; the Save of its number replaces the declaration",
      "someone else's file: calling it changes nothing; kept byte for byte, the Save of its number refused and "
      "told with its dialog open",
      "read at each Save: a copy that fails is told, the scene left as it was and the Save not done (a file that "
      "cannot be read is put aside first, as \"<file>.bad\")"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::PutBack},
     {{"SaveLayoutAs", "matrix page: a matrix's scene Save; Scenes page: Save"}}},
    // The source groups, and the alarm boxes with their inputs' scenes: profiles written by the
    // trees' menus and the alarm configuration, a write that fails told and its edit held.
    {"source groups: the Signal sources tree's groups, the Monitor inputs tree's matrix and independent groups, "
     "its root's name",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/Group_SIGNAL.txt",
     "",
     {"no group, the Monitor inputs tree's root under its own text; the first group or name makes the file",
      "as missing", "the line is kept; the groups go in sections of their own",
      "the other sections are kept; the groups go in sections of their own",
      "loaded; a write that fails is told, the groups held in the program for the next good save of any of them"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"AddGroup, then Save", "Signal sources tree: Add Group, and a group's Rename"},
      {"DeleteGroup, MoveChannelToGroup, RemoveChannel, then Save",
       "Signal sources tree: Delete Group, an input's Move To Group"},
      {"AddMatrixGroup, then SaveMatrix", "Monitor inputs tree: a matrix's Add Group, and a matrix group's Rename"},
      {"AddIndependGroup, then SaveIndependent", "Monitor inputs tree: the root's Add Group, and a group's Rename"},
      {"SetIndependGroupName", "Monitor inputs tree: the root's Rename"},
      {"DeleteMatrixGroup, MoveMatrixInput, RemoveMatrixInput, DeleteIndependGroup, AddIndependMember, "
       "RemoveIndependMember",
       "Monitor inputs tree: Delete Group, an input's Move To Group"}}},
    {"alarm boxes: each box's port, line speed, bus address and polling, the scan interval, the alarm sound",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/alarm_config.ini",
     "",
     {"one box, unnamed, at address 1 on COM1 and not polled; its first Apply makes the file", "as missing",
      "as missing; the line is kept, the keys go in sections of their own",
      "as missing; the other sections are kept, the keys go in sections of their own",
      "loaded; a write that fails is told, the settings held in the program for the next good Apply of any box"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"SetSettings, then SaveConfig", "alarm configuration (Alarm Settings): Apply, OK"}}},
    {"alarm inputs' scenes: the scene each input of a box calls, armed or not",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/alarmscenelist.ini",
     "",
     {"no input linked: the dialog lists no row, so nothing is offered to edit (links are made in the file)",
      "as missing", "as missing", "as missing: the other sections are kept",
      "loaded; a write that fails is told, the links held in the program for the next good Apply of any box"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::KeptForNextSave},
     {{"SetLinks, then SaveConfig", "alarm configuration (Alarm Settings): a row's scene and check, Apply, OK"}}},
    // The screen control of a controller: profiles the multi-screen properties write, and the
    // protocol choice of a group's large-screen settings.
    {"screen control: each screen group's link enabled, its power commands through the processor's serial "
     "loop-out, and its screen protocol",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/ScreenCtrlParam.ini",
     "",
     {"every group's link enabled, sent on its own link, and no protocol; the first OK makes the file",
      "as missing", "as missing; the line is kept, the keys go in sections of their own",
      "as missing; the other sections are kept, the keys go in sections of their own",
      "loaded with the controller; a write that fails is told, the settings held in the program for the next good "
      "OK (loading the controller again drops them, as told)"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"GetPowerLink (Valid, Link_control_send), then SaveScreenCtrlParam",
       "multi-screen properties: a group's enable and processor serial loop-out boxes, OK"},
      {"SetGroupProtocol, then SaveScreenCtrlParam",
       "multi-screen properties: a group's Advanced, its protocol and OK, then the properties' OK"}}},
    {"screen protocol options: which protocols a group's settings offer, and the operator's own names for them",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/UserCustom.ini",
     "",
     {"every protocol offered under the program's own name; the first OK of the choice makes the file",
      "as missing", "as missing; the line is kept, the keys go in sections of their own",
      "as missing; the other sections are kept, the keys go in sections of their own",
      "read whenever the protocols are shown; an OK whose write fails is told, the choice left open, and the "
      "options are put back: the program and the file keep what they held (a mode the file does not take is told "
      "and put back, the group left in its mode)"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"TakeScreenOptions (SaveScreenOptions)",
       "multi-screen properties: a group's Advanced, Choose: the protocols moved between the lists and a double "
       "click's name, OK"},
      {"WriteGroupMode ([ScreenFactory] Scr_group_<g>_mode)",
       "ribbon: Window Mode, Pass-Through Mode (written for outside readers: no start of the program reads it "
       "back, each begins in window mode)"}}},
    // The interface texts: the first four of each controller are its walls' names.
    {"the interface texts: each controller's wall names, shown on the ribbon (and the advanced password's hash, "
     "which replaces a password kept as typed at its first right entry)",
     StoreFolder::Program,
     StoreOwner::Program,
     "Languages/Interface.ini",
     "",
     {"no wall named: the ribbon shows each wall under its own text; the first name makes the file", "as missing",
      "the line is kept; the names go in sections of their own",
      "the other sections are kept; the names go in sections of their own",
      "read at the start; a name whose write fails is told, its dialog left open, and put back: the program and "
      "the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"SetInterfaceText", "a wall's menu: Set Wall Name, its OK"}}},
    // How the wall draws its captions, and the power-off lock with its countdown: two profiles of
    // the program folder's settings.
    {"the wall's captions: the window and screen caption heights, the screen caption colour, the windows' back "
     "colour and its switch, texts following the wall's zoom",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/WindowFont.txt",
     "",
     {"every setting under its default; the first OK makes the file", "as missing: the first OK writes the keys",
      "the line is kept; the keys go in a section of their own",
      "the other sections are kept; the keys go in a section of their own",
      "read at the start; an OK whose write fails is told, the dialog left open, and every setting is put back as "
      "the dialog found it: the program and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"SetWindowFontHeight, SetScreenFontHeight, SetWindowBackColorEnable, SetZoom, then Save",
       "Window Settings (its ribbon command): OK"},
      {"SetScreenColor, SetWindowBackColor, then Save", "Window Settings: a colour's Choose, then OK"}}},
    {"the power-off lock: whether switching the screens off locks them, the lock's seconds, its countdown's "
     "window or ribbon, font size, alignment and colour",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/power_on_off.txt",
     "",
     {"every setting under its default (no lock); the program never writes the file",
      "as missing", "as missing; the program never writes the file", "as missing; the other sections are left as they are",
      "read at the start; the program never writes the file, so nothing waits for it"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit},
     {{"none: read at the start only (the screens' Off command and the countdown use what it gave)", "no door"}}},
    // The upper platform's login and the outside video platform: every door to it is offered only
    // once the file turns the platform on.
    {"the upper platform's login and the outside video platform: address, port, user, password (as typed, the file "
     "the owner's alone), MAC, the MingSoft switch and version, the platform chosen",
     StoreFolder::Program,
     StoreOwner::Program,
     "Config/TopPlant.ini",
     "",
     {"the outside platform off and no platform mode: address 127.0.0.1, port 20, no user, version 2.9; neither the "
      "communication settings' Platform server and MEbell server nor the login window's platform login is offered, "
      "so nothing is offered to edit (the file turns them on)",
      "as missing", "as missing; the line is kept", "as missing; the other sections are kept",
      "loaded with the outside platform on; an OK whose write fails is told, the communication settings left open, "
      "and the login with its version, or the MEbell settings with setting.ini, are put back: the program and the "
      "files keep what they held"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::PutBack},
     {{"CCommunicateSetting::OnPlatformServer ([TOPPLANT], [MingSoft] switch and version, [3PartyPlantformEnable] "
       "selected, in one write)",
       "communication settings: Platform server, its OK (on a processor of type 4)"},
      {"CMebellServerConfig::StoreSettings ([3PartyPlantformEnable] selected, with setting.ini)",
       "communication settings: MEbell server, its OK"},
      {"CLoginController::PreparePlatformLogin ([TOPPLANT] address, port, user, password)",
       "login window: OK, in platform mode"},
      {"CCommunicateSetting::SaveSettings ([TOPPLANT] Enable)",
       "communication settings: OK with the server link (offered in platform mode only)"}}},
    // The camera scenes' two files. The polling list is edited by the polling-list dialog's OK,
    // which the wall view makes hidden and nothing shows; the name list is kept by no view of this
    // program, so each of its uses reads the file, which is the only list.
    {"camera polling list: each signal's cameras, shown one after another, and the time per camera",
     StoreFolder::Program,
     StoreOwner::Program,
     "camera_scene/camera_scene_loop_list.xml",
     "CAMERA_SCENE_LOOP_LIST",
     {"no camera polled; the first OK makes the file with its root", "as missing: the first OK writes the file with its root",
      "as missing; the first OK adds the root after the declaration",
      "someone else's file: no camera polled; kept byte for byte, every OK refused and told with the dialog open",
      "loaded; a write that fails is told, the entry held in the polling map for the next good save"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"CCameraLoopMap::SetEntry, then SaveLoopList (the polling-list dialog's OK)", "no door"}}},
    {"camera scene names",
     StoreFolder::Program,
     StoreOwner::Program,
     "camera_scene/camera_scene_list.xml",
     "CAMERA_SCENE_LIST",
     {"no camera scene named; the first save makes the file with its root",
      "as missing: the first save writes the file with its root",
      "as missing: the first save writes the file with its root",
      "someone else's file: no camera scene named; kept byte for byte, every save refused",
      "a save that fails is told, the names put back: the file, the only list, keeps what it held"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::PutBack},
     {{"SaveSceneList", "no door"}}},
    // The walls' background pictures: what the processor took of each wall's setting, and the
    // picture chosen for it, which the processor does not give back.
    {"background pictures: each wall's background switch, the uploaded picture chosen, its block of screens "
     "(start row and column, height, width), and the test colours' background colour",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/Bkmap.ini",
     "",
     {"no wall's background kept: the dialog shows each wall as the processor gives it, with the first picture; "
      "the first setting the processor takes makes the file",
      "as missing", "as missing; the line is kept, the keys go in a section of their own",
      "as missing; the other sections are kept, the keys go in a section of their own",
      "read at each opening of the dialog; a write that fails is told, and what the processor took is held in the "
      "program (the dialog shows it) for the next good write of the file"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"CBkmapFile::WriteWall (scr_<w>_index; only what the processor took)",
       "Background Pictures (its ribbon command): a wall's row (switch, picture, start row and column, height, "
       "width, or a block chosen on the wall below), OK"},
      {"CBkmapFile::WriteBackColour (scr_<w>_back_clr)",
       "test colours (its ribbon command): OK, which makes black the wall's background (the box that would keep "
       "the colour shown instead is hidden)"},
      {"WritePictureListEntry (the old picture list)", "no door: nothing in the program writes it any more"}}},
    // The display files of a controller: the inputs' cut modes.
    {"cut modes: each input's own modes of the Signal sources tree, their names and rectangles",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/SignalMode.ini",
     "",
     {"every input with its four quarter modes and none of its own; the first New Mode makes the file",
      "as missing", "as missing; the line is kept, the modes go in sections of their own",
      "as missing; the other sections are kept, the modes go in sections of their own",
      "read with the controller; a mode whose write fails is told, its dialog left open, and the input's modes are "
      "put back: the program and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CSignalModeFile::Add", "Signal sources tree: an input's New Mode, its OK"},
      {"CSignalModeFile::Update", "Signal sources tree: a mode's Edit Mode, its OK; a mode's Rename, its OK"},
      {"CSignalModeFile::Remove", "Signal sources tree: a mode's Delete Mode, its Yes"}}},
    // The settings of all controllers that the application object and the module switches keep
    // in profiles of their own.
    {"timed screen power: each screen group's switch, and the times its screens are switched on and off",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/TimedScreenPower.ini",
     "",
     {"every group off, its times 0:00; the first save makes the file", "as missing",
      "as missing; the line is kept, the entries go in sections of their own",
      "as missing; the other sections are kept, the entries go in sections of their own",
      "read at the start; a save whose write fails is told, and the group's entry is put back: the program and "
      "the file keep what they held (each save writes its own group alone)"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"SaveTimedScreenPower",
       "no door (the screen control panel hides its timed power button, and nothing else offers it)"}}},
    {"the outside tools the ribbon offers: each tool's name and program",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/explatform.txt",
     "",
     {"no tool; the first OK makes the file", "as missing", "as missing; the line is kept, the tools go in "
      "sections of their own", "as missing; the other sections are kept, the tools go in sections of their own",
      "read at the start; an OK whose write fails is told, the tool list left open, and the tools are put back: "
      "the program and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"TakeExtPlatforms (SaveExtPlatforms)",
       "ribbon: the outside tools' settings (tool list): Add, a row's name by a double click, OK"}}},
    {"the audio follow mode: manual, or automatic with a single channel or several",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/TopPlant.ini",
     "",
     {"automatic, a single channel; the first OK makes the file", "as missing",
      "as missing; the line is kept, the mode goes in a section of its own",
      "as missing; the other sections are kept, the mode goes in a section of its own",
      "read at the start; an OK whose write fails is told, the mode held in the program for the next good OK "
      "(each writes the whole mode)"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"SetAudioMode", "audio dialog (ribbon's audio command): Mode, its choices and OK"}}},
    {"the module switches: screen control, matrix control, separate monitors, alarm linkage, audio-video "
     "synchronous switching, scene import and export",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/AppModule.ini",
     "",
     {"every feature switch off, the version and about buttons on; the first OK makes the file", "as missing",
      "as missing; the line is kept, the switches go in a section of their own",
      "as missing; the other sections are kept, the switches go in a section of their own",
      "read at the start; an OK whose write fails is told, the switches held in the program for the next good OK "
      "(each writes every switch it offers)"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"SetTogether (SetAlarmLinkedControl, SetDependMonitor, SetAudioVideoSync, SetMatrixControl, "
       "SetScreenControl, SetSceneControl)",
       "module configuration (its ribbon command): the boxes, OK"}}},
    // A controller's own settings file: the matrices' link flags beside the plug-in library's
    // records, and the monitor banks' switch.
    {"a controller's matrix link flags: each matrix's loop-through and plug-in protocol, and the monitor banks' "
     "switch",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/setting.ini",
     "",
     {"every matrix's flags under their defaults (no loop-through, the plug-in protocol); the first Apply makes "
      "the file",
      "as missing", "as missing; the line is kept, the keys go in sections of their own",
      "as missing; the other sections are kept, the keys go in sections of their own",
      "read with the controller; an Apply or OK whose write fails is told, the dialog left open, and the matrix is "
      "put back: its flags, its record and its name as they were"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CMatrixManager::ModifyMatrix ([Matrix-<id>] CLS_LINK, HexProType, in one write)",
       "no door: the matrix settings' loop-through and plug-in boxes, Apply, OK, Add and Delete (the dialog's "
       "command is routed, and no ribbon button sends it)"},
      {"CMainFrame::OnMonitorBanks ([Dev_<n>_OutComb] LeftMonitorEnable, RightMonitorEnable)",
       "ribbon: Independent Monitors (written for outside readers: no start of the program reads it back; a "
       "write that fails is told, and the switch put back)"}}},
    {"the operator's keyboard shortcuts: the program functions' keys and each scene's key",
     StoreFolder::Program,
     StoreOwner::Program,
     "xcode_config.ini",
     "",
     {"no shortcut, none registered; the first OK makes the file", "as missing",
      "as missing; the line is kept, the keys go in a section of their own",
      "as missing; the other sections are kept, the keys go in a section of their own",
      "read at the start; an OK whose write fails is told, and the keys are put back as the file holds them, "
      "registered again (the dialog has closed)"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CHotkeyPanel's OK (SetHotkey), then SaveHotkeysOrPutBack", "Shortcut Keys (its ribbon command): a key box, OK"},
      {"the scene manager's keys, then SaveHotkeysOrPutBack", "Scene Manager (its ribbon command): a scene's key, OK"}}},
    // The output timing tables the operator edits: a table the program folder holds is edited
    // timing by timing, and the program adds no timing to it.
    {"the custom timings of normal outputs: each timing's porches, active size, totals, sync widths, polarities and "
     "refresh rate",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/res/resolution.ini",
     "",
     {"no custom timing of normal outputs: the splicing settings list none, so Advanced timing offers nothing to "
      "edit (the program adds no timing to the table)",
      "as missing", "as missing; the line is kept", "as missing; the other sections are kept",
      "read at the start; a timing whose write fails is told, where typed and in the status bar, and put back: the "
      "table and the file keep what they held, and the splicing page keeps the timing it had"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::PutBack},
     {{"SetResolutionItem (CPixelRateSetting: Exit, Apply)",
       "splicing settings: a wall's page, a normal output's timing, Advanced timing, then Exit or Apply"}}},
    {"a controller's timing written by the screen-mode dialog: porches, active size, totals, sync widths, "
     "polarities and refresh rate of one output",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/res/resolution.ini",
     "",
     {"nothing: no start reads the file and no command shows the dialog that writes it", "as missing",
      "as missing", "as missing", "as missing: the program never writes the file, so nothing waits for it"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit},
     {{"CScreenModeSetting: OK", "no door"}}},
    // The wall's screen groups, set in the multi-screen properties' Advanced panels.
    {"each screen group's interval between commands to its screens",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/ScreenCtrlParam.txt",
     "",
     {"every group's interval under its default, 10; the first Advanced OK makes the file",
      "as missing: the first Advanced OK writes the key", "the line is kept; the keys go in a section of their own",
      "the other sections are kept; the keys go in a section of their own",
      "read at the start; an Advanced OK whose write fails is told, and the group's interval put back: the program "
      "and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"g_nScreenDelayTimer, then [ScreenFactory] DelayTimer_<g>",
       "multi-screen properties: a group's Advanced, its interval, OK"}}},
    {"the screen protocol table: for each protocol the program knows, its single-screen power, address mode and "
     "inputs",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/UserCustom.ini",
     "",
     {"no protocol in the table: the Advanced panel offers none, and its OK writes nothing here, so nothing is "
      "offered to edit (the file lists the protocols)",
      "as missing", "as missing; the line is kept", "as missing; the other sections are kept",
      "read at the start; an Advanced OK whose write fails is told, and the protocol's settings put back: the "
      "program and the file keep what they held"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::PutBack},
     {{"CScreenCtrlSettings::SaveProtocolSection (the section of the protocol the group is left on)",
       "multi-screen properties: a group's Advanced, the protocol's settings, OK"}}},
    // The text overlay of each input: the processor draws it, and the file keeps what the
    // processor took, per channel and quarter.
    {"the text overlay of each input channel and quarter: text, font, height, style, colours, mode, start and "
     "offsets",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/FontOverlap/font_list.txt",
     "",
     {"no overlay kept: the dialog opens with its defaults; the first Apply the processor takes makes the file",
      "as missing", "the line is kept; the keys go in a section of their own",
      "the other sections are kept; the keys go in a section of their own",
      "read at each opening of the dialog; an Apply or OK whose write fails is told, nothing is sent, and the "
      "dialog stays open with what was typed: the processor and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CFontOverlap::OnApply (SaveOverlaySettings, then the processor; the file given its old bytes back when "
       "the processor does not take it)",
       "Signal sources tree and the mix matrix's tree: an input's Character Overlay, Apply or OK (over a network "
       "link)"}}},
    // Two files kept by hand beside the program, which reads them and never writes them.
    {"the local camera platform's service: its address, port, and the login the program gives it",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/camera_scene/localplatform.ini",
     "",
     {"address none, port 12345, no login: the service is not logged in to; the program never writes the file",
      "as missing", "as missing; the program never writes the file", "as missing; the other sections are left as they are",
      "read at the start (the login at each use of the service); the program never writes the file, so nothing waits "
      "for it"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit},
     {{"none: read at the start, with the outside platform off (the service's own settings dialog sends to the "
       "service, not to the file)",
       "no door"}}},
    {"the serial devices each COM number names on this machine",
     StoreFolder::Program,
     StoreOwner::Program,
     "comports.ini",
     "",
     {"COM n is /dev/ttyS(n-1); the program never writes the file", "as missing",
      "as missing; the program never writes the file", "as missing; the other sections are left as they are",
      "read at each use of a COM number; the program never writes the file, so nothing waits for it"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit},
     {{"none: read wherever a COM number is opened or listed", "no door"}}},
    {"each screen's line of its group: its matrix ports by input kind, its input and its power",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/ScreenColor.ini",
     "",
     {"every screen under its default line (no matrix port); the first port link, or else the program's exit, "
      "makes the file",
      "as missing: the first port link writes the group's screens",
      "the line is kept; the screens go in sections of their own",
      "the other sections are kept; the screens go in sections of their own",
      "read at the start; a port link whose write fails is told, the ports held in the program for the next good "
      "port link, which writes the group's screens, and for the program's exit, which writes every group's"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"CScrConfigPanel::SaveScreenLinks (the group's screens)",
       "multi-screen properties: a group's Advanced, an input's port link, OK"},
      {"the Advanced panel's matrix link cleared (held until the exit writes it)",
       "multi-screen properties: a group's Advanced, an input's matrix link cleared, OK"},
      {"CExampleView::SaveScreenStatus (a screen's input)", "the wall's screen commands that switch a screen's input"},
      {"CMainFrame::SaveScreenColors (every group's screens; a write that fails is named in the exit's question, "
       "whose Cancel keeps the program running with them)",
       "the program's exit"}}},
    // A controller's card map: what the card panel records of an output, which the processor does
    // not keep, and the inputs' signal kinds kept by hand.
    {"a controller's card map: each output's form chosen on the card panel (DVI, HDMI or HDBaseT), and each input's "
     "signal kind",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/InputCardMap.txt",
     "",
     {"every output DVI, every input of kind 1; the first OK of an output's form makes the file", "as missing",
      "as missing; the line is kept, the values go in sections of their own",
      "as missing; the other sections are kept, the values go in sections of their own",
      "read with the controller; an OK whose write fails is told, the popup left open, and the output's form put "
      "back: the table, the drawing and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"COutputTable::SetValue ([output_table])",
       "ribbon: Cards (on a connected processor), the outputs' face, an HDMI, DVI or HDBaseT output's connector, "
       "its form, OK"},
      {"CInputTable::SetValue ([input_table])", "no door: the inputs' kinds are kept by hand"}}},
    // The device plug-in library's records of a controller: a file of its own format ("TDVX", its
    // version, the records, a checksum; devices/deviceex/DeviceExRecordsFile.h), read at each call
    // and replaced whole by each change. One that does not read back whole is never written over.
    {"the device plug-in library's records: each screen group's link (kind, address, port, COM port, baud rate, "
     "interval, serial loop-out) and each outside matrix's record (protocol, type, link, channel counts)",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/DeviceEx.dat",
     "TDVX",
     {"matrices 1 to 6 not in use and every screen group's link under its default; the first OK makes the file",
      "not a records file: no records (the dialogs show the defaults); kept byte for byte, every OK told as a "
      "damaged file to move aside or delete, the links put back and the dialog left open",
      "the head alone, not a whole records file: as empty", "another file: as empty",
      "read at each use; an OK whose write fails is told, the dialog left open, and the records, the power links, "
      "the show-names flags and the matrix flags are put back: the program and the files keep what they held"},
     {E::Kept, E::PutBack, E::PutBack, E::PutBack, E::PutBack},
     {{"SCREENWALL_Modify (each group's link record)",
       "multi-screen properties (ribbon): a group's enable box, network or serial, address, port, COM port, baud "
       "rate, processor serial loop-out, OK"},
      {"MATRIX_Modify (through CMatrixManager::ModifyMatrix, before the matrix's flags in setting.ini)",
       "no door: the matrix settings' Add, Apply, OK and Delete (the dialog's command is routed, and no ribbon "
       "button sends it)"}}},
    // The timing tables of the other output types. The interlaced and high-resolution tables are
    // edited as the normal outputs' table is; an SDI output's timing is only chosen from its table.
    {"the custom timings of interlaced outputs: each timing's porches, active size, totals, sync widths, "
     "polarities and refresh rate",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/res/resolution_interlace.ini",
     "",
     {"no custom timing of interlaced outputs: the splicing settings list none, so Advanced timing offers nothing "
      "to edit (the program adds no timing to the table)",
      "as missing", "as missing; the line is kept", "as missing; the other sections are kept",
      "read at the start; a timing whose write fails is told, where typed and in the status bar, and put back: the "
      "table and the file keep what they held, and the splicing page keeps the timing it had"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::PutBack},
     {{"SetResolutionItem (CPixelRateSetting: Exit, Apply)",
       "splicing settings: a wall's page, an interlaced output's timing, Advanced timing, then Exit or Apply"}}},
    {"the custom timings of high-resolution outputs: each timing's porches, active size, totals, sync widths, "
     "polarities and refresh rate",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/res/resolution_high.ini",
     "",
     {"no custom timing of high-resolution outputs: the splicing settings list none, so Advanced timing offers "
      "nothing to edit (the program adds no timing to the table)",
      "as missing", "as missing; the line is kept", "as missing; the other sections are kept",
      "read at the start; a timing whose write fails is told, where typed and in the status bar, and put back: the "
      "table and the file keep what they held, and the splicing page keeps the timing it had"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::PutBack},
     {{"SetResolutionItem (CPixelRateSetting: Exit, Apply)",
       "splicing settings: a wall's page, a high-resolution output's timing (on a processor that offers one), "
       "Advanced timing, then Exit or Apply"}}},
    {"the timings an SDI output is chosen from: each timing's porches, active size, totals, sync widths, "
     "polarities, refresh rate and interlace flag",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/res/resolution_sdi.ini",
     "",
     {"no SDI timing: the splicing settings offer none to choose; the program never writes the file", "as missing",
      "as missing; the program never writes the file", "as missing; the other sections are left as they are",
      "read at the start; the program never writes the file, so nothing waits for it"},
     {E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit, E::NothingToEdit},
     {{"none: an SDI output's timing is chosen on a wall's page of the splicing settings, and Advanced timing is "
       "not offered for it",
       "no door"}}},
    // The audio that follows the video: one file for every controller, each controller's element
    // holding its inputs' audio and its windows' audio outputs.
    {"the audio-video map: the audio input each video input (or quarter picture) follows, and the audio output "
     "each window's audio goes to",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/Config/ChannelMatrixMap.xml",
     "ROOT",
     {"no input followed by audio, no window given an audio output; the first OK makes the file with its root",
      "as missing: the first OK writes the file with its root",
      "as missing; the first OK adds the root after the declaration",
      "someone else's file: nothing bound; kept byte for byte, every OK refused and told with the dialog open",
      "read with the controller; an OK whose write fails is told, the map held in the program for the next good "
      "OK, which writes the whole document"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"CAudioVideoSyncMap::SaveInputPanel",
       "Audio-Video Channel Sync Map (its ribbon command): a video input's row (sync, audio input), OK"},
      {"CAudioVideoSyncMap::SaveOutputPanel",
       "Audio-Video Channel Sync Map: Output Channel Map, an audio output's window, OK"}}},
    // The mixed matrix's wall: which physical output shows each logical output.
    {"a mixed matrix's logical outputs: the physical output that shows each",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/MixMatrixMap.map",
     "",
     {"every logical output shows the physical output of its own number; the first Set Physical Channel makes the "
      "file",
      "as missing", "the line is kept; the keys go in a section of their own",
      "the other sections are kept; the keys go in a section of their own",
      "read at the start and at each change of controller; an OK whose write fails is told, where typed and in the "
      "status bar, and the logical output's physical output put back: the dialog opens again with what was typed"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CMixMatrixStore::SetLogicalOutput",
       "the wall's output menu of a mixed matrix: a screen's Set Physical Channel, OK"}}},
    {"the mixed matrices' walls: each wall's grid and output timing, and each physical output's type and timing",
     StoreFolder::Program,
     StoreOwner::Program,
     "Controllers/Config/MixMatrixMap.xml",
     "ROOT",
     {"no wall configured: every physical output under type 0 and timing 0, the wall's grid from the splicing "
      "settings' keys; the first edit makes the file with its root and the wall's element, holding the grid the wall "
      "shows",
      kXmlEmpty, kXmlDeclaration,
      "someone else's file: kept byte for byte, every output's configuration refused and told once the processor "
      "has taken the timing",
      kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"CMixMatrixStore::SetPhyOutput",
       "the wall's output menu of a mixed matrix: a screen's Set Output Resolution, its timing, OK"},
      {"CMixMatrixStore::SetMixMatrix",
       "splicing settings of a connected mixed matrix: the wall's grid and output timing, OK"}}},
    // The screen groups' output channels and the operator areas of a controller.
    {"each screen group's screens with the output channel the operator assigned to each (the processor holds the "
     "map the dialog shows; the file keeps what it took)",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/SimpScrGroup.ini",
     "",
     {"no screen assigned in the file (the dialog shows the processor's map); the first OK makes the file",
      "as missing", "the line is kept; the groups go in sections of their own",
      "the other sections are kept; the groups go in sections of their own",
      "read when the dialog builds its walls; an OK whose write fails is told, and the walls the processor took "
      "are held in the program for the file's next good write"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"CSimpleScrWnd::SaveGroup (each wall, once the processor took it)",
       "ribbon: Screen Groups (an administrator, on processor types 2 and 4): output channels dropped on a wall's "
       "screens, OK"}}},
    {"the operator areas of the first wall: each area's screen rows and columns, its operator and its colour",
     StoreFolder::Program,
     StoreOwner::Controller,
     "Controllers/<n>/Config/UserAreas.ini",
     "",
     {"eight areas of no screen and no operator (the count's default), the areas not shown; the first OK makes "
      "the file",
      "as missing", "as missing; the line is kept, the areas go in sections of their own",
      "as missing; the other sections are kept, the areas go in sections of their own",
      "read with the controller; an OK whose write fails is told, and the areas are put back: the program, the "
      "wall and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CMainFrame::SaveUserAreas, then the wall's areas",
       "no door (the operator areas dialog, its command routed; no ribbon element or menu sends it): a row's "
       "rows, columns, operator and colour, OK"}}},
    // The program folder's own Config folder (not the controllers'): what the workspace's
    // preview strips show.
    {"the preview strips' rows: how many rows of inputs each preview card's strip shows",
     StoreFolder::Program,
     StoreOwner::Program,
     "Config/setting.ini",
     "",
     {"each strip shows one row, its own; the first choice makes the file", "as missing",
      "as missing; the line is kept, the rows go in sections of their own",
      "as missing; the other sections are kept, the rows go in sections of their own",
      "read as each strip is made; a choice whose write fails is told, and the list shows the rows put back: the "
      "strip and the file keep what they held"},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::PutBack},
     {{"CInput64Image::OnRowsChanged ([PreViewCard<n>] Rows)", "the workspace's preview strips: a card's Rows list"}}},
};

// Files that need no store row because nothing typed lives in them. Several patterns are wide and
// can overlap, and the first fit wins, so the order counts wherever the kind differs. A copy set
// aside does not fall under its original's row: SpM_Name.xml.bad fails the anchored pattern ending
// in SpM_Name.xml and is caught here by "**.bad". The user configuration folder needs its own
// "**.damaged-*" row, since a row is tried for its own folder alone.
const std::vector<tagFileWithoutTypedValue> kFilesWithoutTypedValue = {
    {"the daily log", StoreFolder::Program, "Log/*.log", UntypedFileKind::Log},
    {"the lock table", StoreFolder::Program, "Controllers/Config/LockWinStatus.ini"},
    {"a restore's copies, staged and put aside", StoreFolder::Program, ".restore-*"},
    {"a restore's copies, staged and put aside", StoreFolder::Program, ".replaced-*"},
    {"a damaged file moved aside", StoreFolder::Program, "**.damaged-*"},
    {"a damaged file moved aside", StoreFolder::Program, "**.bad"},
    {"a damaged file moved aside", StoreFolder::UserConfig, "**.damaged-*"},
    {"preview frames kept for diagnosis", StoreFolder::Program, "Log/*.jpeg"},
    {"the alarm service's log", StoreFolder::Program, "**alarmlog.txt", UntypedFileKind::Log},
    // A scene's name reaches the operator through its scene file alone (the scenes' row above).
    {"each screen group's current scene: the number of the scene last called", StoreFolder::Program,
     "Controllers/<n>/Layouts/current.txt"},
    {"an output-channel scene's draft: staged whole, copied into its scene file and removed; no load reads it",
     StoreFolder::Program, "Controllers/<n>/Layouts/*.Layouts.ini"},
    // What a scene's Save reads back from the processor's audio cards, not what was typed or chosen.
    {"each audio card's routes as the card reports them when a scene is saved, switched again when it is called",
     StoreFolder::Program, "Controllers/<n>/Layouts/*.layout"},
    // Their settings, as typed, are the text overlay's row above.
    {"a text overlay drawn as a bitmap for the processor, computed from the overlay's settings (no part of the "
     "program builds one today)",
     StoreFolder::Program, "Controllers/<n>/FontOverlap/*.fontdata"},
    // The outside wall's screens and windows are kept by hand beside the program; its only write
    // follows the wall: a window closed there leaves the list. No dialog sets a value in it.
    {"an outside wall's windows as the wall holds them, beside its screens' addresses and screen size kept by hand: "
     "the program empties a window's key when the wall's screen menu closes that window on the wall (Close Window), "
     "and writes nothing else",
     StoreFolder::Program, "Controllers/<n>/Config/MITSUIBISHI.txt"},
};

// Files holding values an operator sets in the settings dialogs, the scene commands and the
// frame's options, written through the profile functions and the XML markup; each is to be given
// its store row above, with its load per file state and its setters' doors.
const std::vector<tagFileWithoutTypedValue> kFilesAwaitingRows = {
    // Every settings file of Controllers/Config, of Config and of the program folder's root has its
    // row above, or holds no typed value.
    // Controllers/Config/res/resolution_{sdi,interlace,high}.ini have their rows above.
    // Controllers/Config/MixMatrixMap.xml (the mixed matrices' walls) has its row above.
    // Controllers/Config/ChannelMatrixMap.xml (the audio-video map) has its row above.
    // Controllers/<n>/Config/SignalMode.ini, ScreenColor.ini and setting.ini have their rows above.
    // Controllers/<n>/Config/SimpScrGroup.ini and UserAreas.ini have their rows above.
    // Controllers/<n>/Config/ScreenCtrlParam.txt and InputCardMap.txt have their rows above;
    // MITSUIBISHI.txt is with the files holding no typed value.
    // Controllers/<n>/Config/MixMatrixMap.map (a mixed matrix's logical outputs) has its row above.
    // Controllers/<n>/Config/DeviceEx.dat has its row above.
    // The program folder's pictures (pictures/) are only read: an uploaded background picture
    // goes to the processor's memory, and no copy of it is kept here.
};

}  // namespace

// Gives the wording for a state as a string literal, which lives as long as the program: a caller
// may keep the pointer and must not free it. The words are written to describe a file, so "of
// another root" and "declaration only" read as parts of a sentence and are not identifiers to
// parse.
const char* StoreFileStateName(StoreFileState state)
{
    // The switch has no default branch, so a compiler that checks enumerations can warn here when
    // a state is added without its words. A new state also needs a sixth text and a sixth outcome
    // in each store row, because the rows hold them by position.
    switch (state) {
    // The first text and first outcome of a row answer for this state. The load works from
    // defaults, and where the row lets the operator edit at all, the first edit creates the file.
    // Rows marked E::NothingToEdit expect the file to be put there by hand.
    case StoreFileState::Missing: return "missing";
    // Kept apart from a missing file although many rows answer "as missing", because the two can
    // end differently. The device records row shows it: a missing file gives E::Kept, since the
    // first OK makes it, while an empty one gives E::PutBack, since it counts as damaged and is
    // not written over.
    case StoreFileState::Empty: return "empty";
    // In the XML rows this is a document with its declaration and no element. The rows of files
    // made of sections and keys use the same position for a lone line that stays in place while
    // the new keys go into sections of their own.
    case StoreFileState::DeclarationOnly: return "declaration only";
    // The meaning shifts with the kind of file. Files of sections and keys keep the other sections
    // and add their own beside them, so the outcome is E::Kept where the row has something to
    // edit. Many XML rows answer E::Refused instead, because a document has a single root and
    // writing theirs would destroy the one already there.
    case StoreFileState::OtherRoot: return "of another root";
    // This state concerns the write and not the load, so the rows' fifth text usually starts with
    // how the file was read. Its outcome in the table is one of three: the edit is held for the
    // next save, the old value is put back, or there was nothing to edit.
    case StoreFileState::Unwritable: return "unwritable";
    }
    // Reached when the argument holds a number that matches no enumerator, for example one cast
    // from an integer. Without this line the function would run off its end without a value, which
    // is undefined behaviour in C++.
    return "?";
}

// Gives the table itself and not a copy. Elements keep their addresses because the vector is
// const, so a pointer from FindProgramStore is the address of an element reached through this
// reference.
const std::vector<tagProgramStore>& ProgramStores()
{
    // The vector is built while the program's static objects are constructed, and the order across
    // source files is not fixed by the language. A static initializer in another file must
    // therefore not call this or the lookups, as it could meet a table that is not built yet.
    return kStores;
}

// Complements the store rows: together with the awaiting table, the two lists make up what Listed
// accepts. A file belongs here when losing it would cost the operator nothing that was typed or
// chosen; otherwise it needs a store row with its states and outcomes.
const std::vector<tagFileWithoutTypedValue>& ProgramFilesWithoutTypedValue()
{
    // Returned by reference to a const vector with static lifetime. The caller may hold on to the
    // reference, and threads may read it together without a lock, since nothing changes the table
    // after it is built.
    return kFilesWithoutTypedValue;
}

// Translates a small wildcard language into a regular expression and matches the entire relative
// path with it. "<n>" stands for a run of digits, "**" for text that may cross folders, "*" for
// text inside one path segment, and the rest is taken literally. For example
// "Controllers/<n>/Config/setting.ini" fits "Controllers/12/Config/setting.ini" but not
// "Controllers/Config/setting.ini", so the settings of one controller and those of all controllers
// stay two rows. The expression is built afresh at each call.
bool StoreFileMatches(const char* pattern, const QString& relative)
{
    // Grows piece by piece from fixed fragments and escaped characters. Since no character of the
    // pattern gets in unescaped, a dot or bracket in a file name cannot change the meaning of the
    // expression or make it invalid.
    QString expression;
    // Patterns are read as UTF-8, so a non-ASCII name put in a table must be stored in that
    // encoding. An empty pattern would yield an expression that fits just the empty path or one
    // starting with a slash, so a row needs a real path.
    const QString text = QString::fromUtf8(pattern);
    // The index moves one character per turn, and the longer tokens add their extra length
    // themselves. The branches run from the most specific token to the plain character, and that
    // order decides how a star is read.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Asking for three characters near the end of the text is harmless: mid returns what is
        // left, a shorter string that cannot equal the token. The comparison therefore needs no
        // length check of its own.
        if (text.mid(i, 3) == QLatin1String("<n>")) {
            // At least one digit is required, and digits alone. "Controllers/3/Config/WinName.txt"
            // and "Controllers/12/Config/WinName.txt" both fit their row, while a folder such as
            // "Controllers/camera_scene" cannot be taken for a controller's folder.
            expression += QStringLiteral("[0-9]+");
            // The token is three characters long; two are skipped here and the loop's own
            // increment takes the third. With the token at index 12 of "Controllers/<n>/Config",
            // the next turn starts at index 15, on the slash.
            i += 2;
        } else if (text.mid(i, 2) == QLatin1String("**")) {
            // Has to be tested before the single star. Otherwise the pair would be read as two
            // single stars, neither of which crosses a slash, and "**.bad" would stop finding
            // files below the top folder, such as "Controllers/1/Config/DeviceEx.dat.bad".
            expression += QStringLiteral(".*");
            // Skips the second star, which the loop's increment alone would leave to be read as a
            // single star.
            ++i;
        } else if (text[i] == QLatin1Char('*')) {
            // Stops at a slash, and so keeps neighbouring rows apart.
            // "Controllers/<n>/matrixLayout/Layout_*.xml" takes "Layout_3.xml" in that folder but
            // not "name/Layout_Name.xml" below it, which has a store row of its own with different
            // outcomes. The star also accepts no characters at all.
            expression += QStringLiteral("[^/]*");
        } else {
            // Escaping makes the dot of ".ini" mean a dot. Left bare, it would accept any
            // character there, and "settingXini" would pass for "setting.ini".
            expression += QRegularExpression::escape(text.mid(i, 1));
        }
    }
    // A file inside a listed folder ("Backup/*" holds the export's tree) is that folder's.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression + QStringLiteral("(/.*)?")),
                                   QRegularExpression::CaseInsensitiveOption);
    // The path arrives as a const reference, so separators are changed in a copy and the caller's
    // string stays as it was.
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return whole.match(path).hasMatch();
}

// Looks a file up by the folder it belongs to and its path inside that folder. The result points
// into the static table, so the caller does not own it and may keep it; null means that no store
// row covers the file. The path must already be relative, since an absolute path fails the
// anchored patterns. FindProgramStoreOfFile does that conversion for full paths.
const tagProgramStore* FindProgramStore(StoreFolder folder, const QString& relative)
{
    // Walks the rows in table order and stops at the first fit. Adding a row whose pattern
    // overlaps an earlier one has no effect for the shared files unless it is placed before that
    // row.
    for (const tagProgramStore& store : kStores) {
        // The folder is compared first for two reasons. The same relative path may mean different
        // files in the two folders, and the cheap comparison saves building a regular expression
        // for rows that cannot apply.
        if (store.folder == folder && StoreFileMatches(store.file, relative))
            return &store;
    }
    // Null says no more than that the file has no store row. It may still be listed among the
    // files without typed values, so a caller that wants to know whether the file is known at all
    // has to ask that table too, as Listed does.
    return nullptr;
}

// Gives the table of files known to hold operator settings but not yet described by a store row.
// Its braces contain nothing but comments at present, so the vector is empty; callers must be
// ready for that and not read its first element.
const std::vector<tagFileWithoutTypedValue>& ProgramFilesAwaitingRows()
{
    // Moving a file out of this table means adding its store row. FindFileAwaitingRow asks the
    // store table first, so an entry left here by oversight is not reported once its row exists.
    return kFilesAwaitingRows;
}

const tagFileWithoutTypedValue* FindFileAwaitingRow(StoreFolder folder, const QString& relative)
{
    // A file given its row awaits none, whatever wildcard above would take it too.
    if (FindProgramStore(folder, relative))
        return nullptr;
    // With the table empty the loop ends at once and the function returns null for each path. It
    // starts to matter again as soon as an entry is added, without further changes here.
    for (const tagFileWithoutTypedValue& file : kFilesAwaitingRows) {
        // Uses the same folder test and the same matcher as the other two lookups, so a pattern
        // moved from one table to another keeps its meaning.
        if (file.folder == folder && StoreFileMatches(file.file, relative))
            return &file;
    }
    // Null has two sources, a file that already has its row and a file unknown to this table. A
    // caller that must tell them apart has to ask FindProgramStore itself.
    return nullptr;
}

// Searches the table of logs, copies, drafts and files kept for the program's own use. Unlike
// FindFileAwaitingRow it does not ask the store table first, so for a path fitting both tables it
// still returns its row here; callers that prefer the store row must look there before, as Listed
// does. The result points into the static table, or is null.
const tagFileWithoutTypedValue* FindFileWithoutTypedValue(StoreFolder folder, const QString& relative)
{
    for (const tagFileWithoutTypedValue& file : kFilesWithoutTypedValue) {
        // Rows of the other folder are passed over even when the pattern would fit. "x.bad" is
        // found for the program folder and not for the user configuration folder, which has just
        // the "**.damaged-*" row.
        if (file.folder == folder && StoreFileMatches(file.file, relative))
            return &file;
    }
    // For a path inside one of the two folders, null here together with null from the other
    // lookups is what makes a write count as unlisted.
    return nullptr;
}

namespace {

// Protects the queue below, which is filled by NoteProgramFileWrite and emptied by
// TakeUnlistedProgramWrites, possibly on different threads. The mutex is not recursive: code that
// holds it must not call either function, nor anything that could lead back to them.
std::mutex g_unlistedLock;
// Paths are kept as the writer gave them, in order of writing and with repeats: a file written
// three times stands here three times. The list grows until it is taken, because nothing else
// shortens it.
QStringList g_unlisted;  // guarded by g_unlistedLock

// `path` relative to `folder`, when it lies inside it.
bool Inside(const QString& folder, const QString& path, QString* relative)
{
    // An empty folder name must be stopped here, because QDir reads an empty path as the current
    // directory. The test would then accept files below wherever the program happens to run.
    if (folder.isEmpty())
        return false;
    // The comparison works on the spelling of the two paths and does not resolve symbolic links.
    // The callers pass an absolute, cleaned path; the folder is cleaned here, so a trailing slash
    // or a ".." in it makes no difference. With folder "/opt/app", the path "/opt/app/Log/a.log"
    // becomes "Log/a.log" and "/opt/data/x" becomes "../data/x".
    const QString inside = QDir(QDir::cleanPath(folder)).relativeFilePath(path);
    // Rejects the folder itself and whatever lies above or beside it. The test is for "../" with
    // its slash, so a file inside the folder whose name merely begins with two dots, such as
    // "..notes", is still accepted. The absolute case arises when no relative path exists, as
    // between two Windows drives, where Qt hands the path back absolute.
    if (inside.isEmpty() || inside == QLatin1String(".") || inside.startsWith(QLatin1String("../")) ||
        inside == QLatin1String("..") || QDir::isAbsolutePath(inside))
        return false;
    *relative = inside;
    // The output is written on success alone. After false the caller's string is unchanged, so its
    // content must not be used; the callers skip to the next folder in that case. The pointer must
    // not be null.
    return true;
}

// The two folders: the program folder and the user configuration folder, which is the registry
// stand-in's ("<folder>/Tessaly/registry.reg").
std::array<std::pair<StoreFolder, QString>, 2> ProgramFolders()
{
    // Climbs two levels from the registry file: the first absolutePath drops the file name, the
    // second drops the folder holding it. "/a/b/registry.reg" thus gives "/a". The store row's
    // pattern starts with that inner folder's name, so stopping one level earlier would leave a
    // relative path of "registry.reg", which the row does not fit.
    const QString userConfig = QFileInfo(QFileInfo(platform::RegistryFilePath()).absolutePath()).absolutePath();
    // The outer braces are for the array, the next for the plain array inside it, and the
    // innermost build the pairs. The program folder comes first, so its rows are tried first when
    // one folder contains the other. The paths are worked out anew at each call, and an empty one
    // is later turned down by Inside.
    return {{{StoreFolder::Program, platform::AppDir()}, {StoreFolder::UserConfig, userConfig}}};
}

// Tells whether a file is known to any of the three tables. It answers for one folder at a time,
// so a file reachable from both folders has to be asked about twice, with a different relative
// path each time.
bool Listed(StoreFolder folder, const QString& relative)
{
    // The tests stop at the first hit. A file that is in no table costs the most, since all the
    // patterns of its folder are tried, and those of the store table twice, because
    // FindFileAwaitingRow asks it again.
    return FindProgramStore(folder, relative) || FindFileWithoutTypedValue(folder, relative) ||
           FindFileAwaitingRow(folder, relative);
}

}  // namespace

// Finds the store row of a file given by its full path, or by a path relative to the current
// directory. It tries the file against both folders and returns the row from the first folder that
// has one, or null when the file lies outside them or has no store row. The file need not exist,
// since the path alone is examined.
const tagProgramStore* FindProgramStoreOfFile(const QString& path)
{
    // Makes the path absolute and removes "." and ".." parts, so that
    // "/opt/app/Log/../Config/setting.ini" is judged as "/opt/app/Config/setting.ini". Without the
    // cleaning, one file could be matched differently depending on how its path was put together.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The array returned by ProgramFolders is a temporary, but the range-based loop keeps it alive
    // until it ends, so the bound folder and path stay valid in the body.
    for (const auto& [folder, dir] : ProgramFolders()) {
        // Declared inside the loop so that each folder starts with an empty string and cannot see
        // the relative path worked out for the other one.
        QString relative;
        // A file outside the first folder may still lie in the second, so the search moves on and
        // does not give up here.
        if (!Inside(dir, clean, &relative))
            continue;
        // Lying inside a folder is not enough to end the search. When the folders are nested, the
        // file may have no row under the first and a row under the second, with a different
        // relative path.
        if (const tagProgramStore* store = FindProgramStore(folder, relative))
            return store;
    }
    // Files without typed values also end here, since this function asks the store table alone.
    return nullptr;
}

bool IsProgramLogFile(const QString& relative)
{
    // The first fitting row decides. ".restore-1/alarmlog.txt" fits the ".restore-*" row before it
    // reaches "**alarmlog.txt", so the answer comes from the kind of the restore row.
    const tagFileWithoutTypedValue* file = FindFileWithoutTypedValue(StoreFolder::Program, relative);
    // The pointer is null for a file the table does not hold, so it must be tested before its kind
    // is read; such a file gives false.
    return file && file->kind == UntypedFileKind::Log;
}

// Sorts a written path into three cases: listed, outside both folders, or inside one of them
// without a row. The third alone leaves a trace, a log line and an entry in the queue. The result
// is true on every path through the function, so it does not tell the cases apart; a caller that
// wants the unlisted files has to use TakeUnlistedProgramWrites.
bool NoteProgramFileWrite(const QString& path)
{
    // The cleaned path serves the comparison alone. The log line and the queue use the path as it
    // was passed in, which shows how the writing code spelled it.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Remembers that at least one folder contained the file. Without it, a file with no row and a
    // file that is none of the program's concern would look the same after the loop, since neither
    // was found.
    bool inside = false;
    // A file in both folders (one holds the other) is listed when either folder lists it.
    for (const auto& [folder, dir] : ProgramFolders()) {
        // Filled by Inside and valid just for this turn's folder: the same file has a different
        // relative path under the other one.
        QString relative;
        // Skipping leaves the flag untouched, so a file in neither folder reaches the end of the
        // loop with it still false.
        if (!Inside(dir, clean, &relative))
            continue;
        // Leaves before anything is logged. With the program folder at "/u/cfg/app" and the user
        // configuration folder at "/u/cfg", the file "/u/cfg/app/Log/a.log" is listed as
        // "Log/a.log" and returns here, before the second folder would see it as the unknown
        // "app/Log/a.log".
        if (Listed(folder, relative))
            return true;
        // Set only after the lookup failed, and the loop goes on, because the other folder may
        // still list the file. With the folders nested the other way round, the registry file is
        // unknown under the program folder in the first turn and is found in the second.
        inside = true;
    }
    // Files elsewhere on the disk, such as an export saved to a place the operator picked, are not
    // the catalogue's business and are neither logged nor queued.
    if (!inside)
        return true;
    // Logged before the mutex is taken. If writing the log leads back into this function, the
    // thread does not hold the lock yet and cannot block on itself. In that event it also matters
    // that the log's own file is listed, or it would report itself again and again. The path goes
    // in as an argument and not as part of the format, so a percent sign in a name is printed as
    // it is; the temporary UTF-8 copy lives until the call returns.
    WriteLog(GetLogDir(), 0, "written, though not on the program's list of files: %s", path.toUtf8().constData());
    // Held from here to the end of the function, which covers just the append. The guard releases
    // the mutex even if the append throws for lack of memory.
    std::lock_guard<std::mutex> guard(g_unlistedLock);
    // Repeats are not filtered, so the queue also shows how often a file was written. A caller
    // that wants distinct names has to remove duplicates itself.
    g_unlisted << path;
    // The same result as for a listed file: being unlisted is recorded, and not signalled through
    // the return value.
    return true;
}

// Connects the bookkeeping to the platform layer. Nothing else in this file calls
// NoteProgramFileWrite, so writes made before this call are not noted through it; call it early,
// before the first file is written, if start-up writes are to be seen.
void InstallProgramFileGate()
{
    // Passes the address of a plain function, which carries no state and stays valid for the whole
    // run, so there is no object whose lifetime must be watched. The function may be entered from
    // whichever thread writes a file, which is why the queue has its lock.
    platform::SetFileWriteGate(&NoteProgramFileWrite);
}

// Hands over the paths queued since the last call and leaves the queue empty, so each entry is
// given out once. A second call with no unlisted write in between returns an empty list. Two
// callers would share the entries between them, not both receive all of them.
QStringList TakeUnlistedProgramWrites()
{
    // Covers reading and emptying as one step. If the lock were dropped between the two, a path
    // queued by another thread in that gap could be cleared without being returned.
    std::lock_guard<std::mutex> guard(g_unlistedLock);
    // Starts empty, and this emptiness is what the swap puts into the shared queue.
    QStringList refused;
    // Exchanges the contents of the two lists without copying the strings, so the lock is held for
    // a short, constant time however long the queue has grown.
    refused.swap(g_unlisted);
    // The list now belongs to the caller alone; writes noted from here on go to the shared queue
    // and do not change it.
    return refused;
}
