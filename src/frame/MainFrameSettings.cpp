// The main frame's reader of the global settings file and of the controller's operator-area and
// projector tables.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "frame/SettingReader.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "settings/DivideRoundUp.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

int ControllerType(int N)
{
    std::map<int, tagControllerInfo> devices;
    CDeviceList::GetInstance().GetDeviceMap(devices);
    // find is used so that an unknown controller is told apart from a known one; it gets type 0,
    // which LoadSettings treats like any type other than 5.
    const auto it = devices.find(N);
    return it == devices.end() ? 0 : it->second.nType;
}

}  // namespace

QString CMainFrame::SettingFilePath()
{
    // One file serves all controllers. What belongs to a single controller sits in sections that
    // carry its number, such as Dev_3_OutComb.
    return theApp.g_strAppDir + "Controllers\\Config\\setting.ini";
}

QString CMainFrame::UserAreaFilePath(int N)
{
    // Each controller has its own file: number 3 reads Controllers\3\Config\UserAreas.ini below
    // the program's directory.
    return theApp.g_strAppDir + QString("Controllers\\%1\\Config\\UserAreas.ini").arg(N);
}

QString CMainFrame::ProjectorTableFilePath(int N)
{
    return theApp.g_strAppDir + QString("Controllers\\%1\\Config\\ProjectorTable.ini").arg(N);
}

// The order matters: the processor type comes first because the wall count and the mixed matrix
// grid depend on it, and the panels are read before that grid replaces part of them. A missing key
// falls back to the default given with it, and the result is 1 in every case.
int CMainFrame::LoadSettings(int N)
{
    const CSettingReader ini{m_strSettingFile};
    // Taken before LoadPanelSettings overwrites m_PanelConfig in place; m_groupsAsRead.Keep needs
    // both the earlier and the newly read values.
    tagPanelConfig asHeld[4];
    std::copy(std::begin(m_PanelConfig), std::end(m_PanelConfig), std::begin(asHeld));

    // Starts from a fresh structure, so a field that is not read below cannot keep a value from an
    // earlier load.
    m_CommSettings = tagCommSettings();
    theApp.m_nApplicationLook = ini.Int("SoftWare", "Skin", 2);

    g_nProcessorType = ControllerType(N);
    m_bFontOverlay = ini.Int("SoftWare", "OverlapFontAtStartup", 0);
    g_nWallCount = g_nProcessorType == 5 ? 1 : 4;

    const int delay = ini.Int("CtlSet", "DelayTimerTransmit", 100);
    // The magnitude of the smallest int does not fit an int; it is above the limit anyway.
    g_nTransmitDelay = delay == std::numeric_limits<int>::min() ? 1000 : std::min(std::abs(delay), 1000);

    tagCommSettings& comm = m_CommSettings;
    comm.nLocalPort = ini.Int("CtlSet", "LocalPort", 1);
    comm.nRemotePort = ini.Int("CtlSet", "RemotePort", 1);
    comm.nForwardPort = ini.Int("CtlSet", "ForwardPort", 1);
    comm.bLocalListenPort = ini.Int("CtlSet", "LocalListenPortFlag", 0);
    comm.nRemoteUdpPort = ini.Int("CtlSet", "RemoteUDPort", 1);
    comm.nLocalUdpPort = ini.Int("CtlSet", "LocalUDPort", 1);
    // The second UDP port has no key of its own and follows the first.
    comm.nLocalUdpPort2 = comm.nLocalUdpPort;
    comm.nNetSelect = ini.Int("CtlSet", "NetSelect", 1);
    comm.nAlarmLinkProtocol = ini.Int("CtlSet", "AlarmLinkProtocal", 1);
    g_nAlarmLinkProtocol = comm.nAlarmLinkProtocol;
    comm.strComName = ini.Text("CtlSet", "ComName", "COM10", 16);
    // The name is kept as text and its number is taken out separately: COM10 gives 10. A name that
    // does not fit the pattern gives 0.
    if (ScanInts(comm.strComName, "COM", 0, &comm.nComNumber, 1) != 1)
        comm.nComNumber = 0;
    comm.strComBaud = ini.Text("CtlSet", "ComBaund", "9600", 16);
    // A baud rate that is present but not a number ends at the same 9600 as a missing key;
    // strComBaud still holds the text as read.
    if (ScanInts(comm.strComBaud, "", 0, &comm.nComBaudRate, 1) != 1)
        comm.nComBaudRate = 9600;
    comm.bMidway = ini.Int("CtlSet", "MidwayFlag", 0);
    comm.strMidwayComName = ini.Text("CtlSet", "MidwayComName", "COM1", 16);
    comm.strMidwayBaud = ini.Text("CtlSet", "MidwayBaund", "9600", 16);
    comm.bTransSelect = ini.Int("CtlSet", "Trans_Select", 0);
    comm.nTransPort = ini.Int("CtlSet", "Trans_Port", 4000);
    comm.strTransIP = ini.Text("CtlSet", "Trans_IP", "192.168.1.100", 64);
    comm.strAlarmBindAddress = ini.Text("CtlSet", "AlarmBindAddress", "", 64);
    comm.strAlarmAllowedPeers = ini.Text("CtlSet", "AlarmAllowedPeers", "", 1024);

    m_bAutoCheckSourceList = ini.Int("AUTOCHECKSOURCELIST", "FLAG", 0);
    // The lower limit applies to the file's value: 5 becomes 12, while a missing key gives 60.
    m_nPollTime = std::max(ini.Int("AUTOCHECKSOURCELIST", "PollTime", 60), 12);

    tagScenePoll poll;
    // All four screen groups receive this one interval, which is at least 5 whatever the file
    // says.
    poll.interval = std::max(ini.Int("POLL", "PollTime", 10), 5);
    for (int g = 0; g < 4; ++g)
        CSceneStore::GetInstance()->SetPollSettings(g, &poll);

    m_AlarmUdp.strClientIP = ini.Text("UDPAlarmApp", "AlarmClientIP", "192.168.1.200", 64);
    m_AlarmUdp.nLocalPort = ini.Int("UDPAlarmApp", "AlarmLocalPort", 13000);
    m_AlarmUdp.nRemotePort = ini.Int("UDPAlarmApp", "AlarmRemotePort", 12000);

    LoadPanelSettings(N);
    // A mixed matrix drives one wall whose grid is the combination configured for it.
    if (g_nProcessorType == 5) {
        std::map<int, tagControllerInfo> mixed;
        int cols = 0;
        int rows = 0;
        // Panel 0 alone is changed, and just when a type 5 device is listed and a combination is
        // stored for this controller. Otherwise the grid from the settings file stays. This has to
        // follow LoadPanelSettings, which would overwrite the grid.
        if (!CDeviceList::GetInstance().GetDevicesOfType(mixed, 5).empty()
            && CMixMatrixStore::GetInstance().GetCombination(N, &cols, &rows)) {
            m_PanelConfig[0].nCols = cols;
            m_PanelConfig[0].nRows = rows;
        }
    }
    // The processor's screens stay as it gave them: the file holds only what the splicing pages wrote.
    m_groupsAsRead.Keep(N, asHeld, m_PanelConfig);

    LoadOperatorTables(N);
    tagOwnerBanner banner;
    banner.bShown = ini.Int("RunStatus", "Showed", 1);
    banner.nFontHeight = ini.Int("RunStatus", "Height", 30);
    banner.strOwnerName = ini.Text("RunStatus", "CompanyName", "", 256);
    banner.strTelephone = ini.Text("RunStatus", "Telphone", "", 64);
    // The banner is filled completely in a local and stored before the signal goes out, so
    // receivers that read the member see the same values as the argument.
    m_OwnerBanner = banner;
    emit ownerBannerLoaded(m_OwnerBanner);

    g_nMixInputCount = ini.Int("MixMatrix", "InputChannal", 10);
    g_nMixOutputCount = ini.Int("MixMatrix", "OutputChannal", 10);

    tagWebServiceSettings& web = m_WebService;
    web.strAddrUrl = ini.Text("SoftWare", "WebServiceAddrUrl", "127.0.0.1", 256);
    web.strCameraUrl = ini.Text("SoftWare", "WebServiceCameraUrl", "127.0.0.1", 256);
    web.strAddressName = ini.Text("SoftWare", "AddressName", "127.0.0.1", 256);
    web.strUserID = ini.Text("SoftWare", "UserID", "127.0.0.1", 256);
    web.strLogonName = ini.Text("SoftWare", "WebServiceUserLogonName", "", 256);
    web.strLogonPassword = ini.Text("SoftWare", "WebServiceUserLogonPassword", "", 256);
    web.strLogonServerIP = ini.Text("SoftWare", "WebServiceUserLogonServerIP", "", 256);
    web.nLogonServerPort = ini.Int("SoftWare", "WebServiceUserLogonServerPort", 8800);
    web.bMEBellEnable = ini.Int("SoftWare", "MEBellEnable", 0);
    return 1;
}

// Works in two passes: the first takes the four panels' values from the controller's sections, the
// second looks up the unit size by resolution id and, for wall type 1, works out the grid again
// from it.
void CMainFrame::LoadPanelSettings(int N)
{
    const CSettingReader ini{m_strSettingFile};
    const QString comb = QString("Dev_%1_OutComb").arg(N);
    const QString res = QString("Dev_%1_OutResolution").arg(N);

    for (int i = 0; i < 4; ++i) {
        tagPanelConfig& cfg = m_PanelConfig[i];
        // Puts the panel number into a key, so panel 2 reads panel_2_selected. The format must
        // hold exactly one %d.
        auto key = [i](const char* format) { return QString::asprintf(format, i); };

        // Rows, columns, vertical gap, horizontal gap.
        int v[4] = {};
        // The four numbers count together or not at all: "3,4,0,0" gives 3 rows and 4 columns,
        // while a text with three numbers gives the 2 by 3 grid without gaps. That is also the
        // default for a missing key.
        if (ScanInts(ini.Text(comb, key("panel_%d_comb_internal"), "2,3,0,0", 128), "", ',', v, 4) == 4) {
            cfg.nRows = v[0];
            cfg.nCols = v[1];
            cfg.nGapV = v[2];
            cfg.nGapH = v[3];
        } else {
            cfg.nRows = 2;
            cfg.nCols = 3;
            cfg.nGapV = 0;
            cfg.nGapH = 0;
        }

        cfg.nResolutionId = ini.Int(res, key("panel_%d_selected"), 4);
        cfg.nOutputType = ini.Int(res, key("panel_%d_DevOutputType"), 0);
        cfg.nWallType = ini.Int(res, key("panel_%d_DevScreenWallType"), 0);
        int wh[2] = {};
        // Both sides are reset when either is unreadable, so a half-read size never mixes with a
        // default.
        if (ScanInts(ini.Text(res, key("panel_%d_DevScreenWall_W_H"), "1920x1080", 260), "", 'x', wh, 2) != 2) {
            wh[0] = 1920;
            wh[1] = 1080;
        }
        cfg.nWallWidth = wh[0];
        cfg.nWallHeight = wh[1];

        // Rows and columns of the left bank, then of the right bank.
        int bank[4] = {};
        if (ScanInts(ini.Text(comb, key("panel_%d_monitorGroup"), "0,0,0,0", 260), "", ',', bank, 4) != 4)
            std::fill(std::begin(bank), std::end(bank), 0);
        // The file gives rows before columns, but nBank holds columns before rows, so each pair is
        // swapped: "2,3,2,1" becomes 3, 2, 1, 2. Code that writes the key back has to swap again.
        cfg.nBank[1] = bank[0];
        cfg.nBank[0] = bank[1];
        cfg.nBank[3] = bank[2];
        cfg.nBank[2] = bank[3];
        // A bank counts as present when both its columns and its rows are non-zero. With "2,0,1,1"
        // the left bank is off and the right one on.
        cfg.bBank1 = cfg.nBank[0] != 0 && cfg.nBank[1] != 0 ? 1 : 0;
        cfg.bBank2 = cfg.nBank[2] != 0 && cfg.nBank[3] != 0 ? 1 : 0;

        cfg.nLogSub = ini.Int(comb, key("panel_%d_logSub"), 2);
        cfg.nLogVNum = ini.Int(comb, key("panel_%d_logVNum"), 2);
        cfg.nLogHNum = ini.Int(comb, key("panel_%d_logHNum"), 2);
    }

    // The unit size is that of the normal timing entry with the panel's id, whatever the panel's
    // output type. Ids are looked up among all entries: the table leaves out unusable entries,
    // so an id can lie past the number of entries. Without an entry the unit size stays.
    for (tagPanelConfig& cfg : m_PanelConfig) {
        tagRESOLUTION_TIMING timing;
        // Skipping the panel here also skips the wall type 1 step, so its rows and columns stay as
        // the file gave them.
        if (!CResolutionFileManger::GetInst()->GetResolutionItem(0, cfg.nResolutionId, &timing))
            continue;
        cfg.nUnitWidth = timing.nDeLength;
        cfg.nUnitHeight = timing.nDeHeight;
        // For this wall type the grid follows from the wall's size in pixels and replaces the one
        // read above, so the unit size must be set first. A wall of 5000 x 2160 with units of 1920
        // x 1080 gets 3 columns and 2 rows; the part column counts as a whole one.
        if (cfg.nWallType == 1) {
            cfg.nCols = DivideRoundUp(cfg.nWallWidth, cfg.nUnitWidth);
            cfg.nRows = DivideRoundUp(cfg.nWallHeight, cfg.nUnitHeight);
        }
    }
}

void CMainFrame::LoadOperatorTables(int N)
{
    const CSettingReader projectors{ProjectorTableFilePath(N)};
    int count = projectors.Int("Global", "Count", 0);
    // The count comes from a file that may hold any number, and the loop below adds one entry per
    // count, so it is capped and the cut is logged. Zero or a negative count leaves the table
    // empty.
    if (count > kMaxTableEntries) {
        WriteLog(GetLogDir(), 0, "Projector table of controller %d lists %d projectors; the first %d are read", N, count,
                 kMaxTableEntries);
        count = kMaxTableEntries;
    }
    // Emptied first, so no projector of the controller loaded before remains.
    m_vecProjectorTable.clear();
    for (int n = 1; n <= count; ++n) {
        // Sections count from 1, as Projector1, Projector2 and so on. A missing section still adds
        // an entry, made of the defaults below, so the table is as long as the capped count.
        const QString section = QString("Projector%1").arg(n);
        tagProjectorTableEntry p;
        p.nIndex = projectors.Int(section, "Index", 1);
        p.nPort = projectors.Int(section, "Port", 80);
        p.nPort2 = projectors.Int(section, "Port2", 1024);
        p.strIP = projectors.Text(section, "IP", "", 32);
        p.strUserName = projectors.Text(section, "UsrName", "", 32);
        p.strPassword = projectors.Text(section, "Password", "", 32);
        m_vecProjectorTable.push_back(p);
    }

    const CSettingReader areas{UserAreaFilePath(N)};
    // The smaller of the two numbers wins: Count 12 with Max 8 reads 8 areas. Both default to 8,
    // so a missing file yields default entries and not an empty table.
    int entries = std::min(areas.Int("Setting", "Count", 8), areas.Int("Setting", "Max", 8));
    if (entries > kMaxTableEntries) {
        WriteLog(GetLogDir(), 0, "Operator area table of controller %d lists %d areas; the first %d are read", N, entries,
                 kMaxTableEntries);
        entries = kMaxTableEntries;
    }
    m_vecUserAreas.clear();
    for (int n = 1; n <= entries; ++n) {
        // Here the section name is the bare number, without a word in front as for the projectors.
        const QString section = QString::number(n);
        tagUserRegion r;
        r.nRowFrom = areas.Int(section, "RowFrom", 0);
        r.nRowTo = areas.Int(section, "RowTo", 0);
        r.nColFrom = areas.Int(section, "ColFrom", 0);
        r.nColTo = areas.Int(section, "ColTo", 0);
        r.nColor = areas.Int(section, "Color", 0);
        r.strUserName = areas.Text(section, "UserName", "", 64);
        m_vecUserAreas.push_back(r);
    }
    // The switch does not affect the reading: the areas are loaded even when it is 0, and users of
    // the table have to look at the flag themselves.
    m_bUserAreasEnabled = areas.Int("Setting", "Enable", 0);
}
