// The start-up loaders of the application object and the few writers of the same files.

#include "app/DeviceList.h"
#include "app/DisplaySettings.h"
#include "app/Globals.h"
#include "app/InputTable.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/ModuleConfig.h"
#include "app/OutputTable.h"
#include "app/SignalSourceStore.h"
#include "app/StoreSaveNotice.h"
#include "app/StoreValueRefusal.h"
#include "app/XmlStorePrinter.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "matrix/MatrixManager.h"
#include "platform/Profile.h"
#include "sources/SourceGroupStore.h"

#include <algorithm>
#include <climits>

namespace {

// Texts of the timed power are read into buffers of 1024 characters, tool names and paths into
// 260.
constexpr int kTimerTextChars = 1024;
constexpr int kToolTextChars = 260;
constexpr int kToolSectionsRead = 10;
constexpr int kToolSectionsCleared = 20;
// A tool's path must be longer than a drive ("C:") to be started.
constexpr int kShortestToolPath = 3;
constexpr int kSmallestFontSize = 20;

const QString kAudioSection = QStringLiteral("AUDIO_MODE");

QString ControllerFile(const char* format, int n)
{
    return theApp.g_strAppDir + QString::fromLatin1(format).arg(n);
}

QString TimedPowerPath()
{
    // Named with a leading backslash: below the program folder all the same.
    return theApp.g_strAppDir + QStringLiteral("\\Controllers\\Config\\TimedScreenPower.ini");
}

QString ExtPlatformPath()
{
    return theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\explatform.txt");
}

// Not Config\TopPlant.ini of the platform login: the audio mode has always lived in the file of
// the same name below Controllers, which holds no password.
QString AudioModePath()
{
    return theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\TopPlant.ini");
}

// Ends a batch of writes; a failure goes to the daily log once.
bool CommitOrLog(platform::ProfileBatch& batch, const QString& path, const char* what)
{
    if (batch.Commit())
        return true;
    WriteLog(GetLogDir(), 0, "%s not saved to %s", what, path.toUtf8().constData());
    return false;
}

bool IsBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A decimal number read the way "%d" reads one: blanks, an optional sign, at least one digit;
// beyond int it stops at the limit. False, with pos and *value untouched, when there is none.
bool ScanNumber(const QString& text, qsizetype& pos, int* value)
{
    qsizetype p = pos;
    while (p < text.size() && IsBlank(text.at(p)))
        ++p;
    bool negative = false;
    if (p < text.size() && (text.at(p) == u'+' || text.at(p) == u'-')) {
        negative = text.at(p) == u'-';
        ++p;
    }
    const qsizetype digits = p;
    long long number = 0;
    for (; p < text.size() && text.at(p) >= u'0' && text.at(p) <= u'9'; ++p)
        number = std::min(number * 10 + (text.at(p).unicode() - u'0'), static_cast<long long>(INT_MAX) + 1);
    if (p == digits)
        return false;
    if (negative)
        number = -number;
    *value = static_cast<int>(std::clamp(number, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    pos = p;
    return true;
}

// "hour:minute" as "%d:%d" reads it: each number the text gives replaces the one held, the others
// stay ("22" changes the hour only; ":30" and "" change nothing).
void ScanTime(const QString& text, int* hour, int* minute)
{
    qsizetype pos = 0;
    if (!ScanNumber(text, pos, hour))
        return;
    if (pos < text.size() && text.at(pos) == u':')
        ++pos;
    else
        return;
    ScanNumber(text, pos, minute);
}

QString TimeText(const SYSTEMTIME& t)
{
    return QStringLiteral("%1:%2").arg(t.wHour).arg(t.wMinute);
}

struct tagCtrlKeys {
    const char* prefix;
    // The file spells two of the height keys "lable_"; they are read as spelt.
    const char* heightKey;
    tagLayoutRect tagLoginLayout::*rect;
};

const tagCtrlKeys kLoginControls[] = {
    {"config", nullptr, &tagLoginLayout::rcConfig},
    {"ok", nullptr, &tagLoginLayout::rcOk},
    {"cancel", nullptr, &tagLoginLayout::rcCancel},
    {"label_user", "lable_user_pos_height", &tagLoginLayout::rcUserLabel},
    {"user", nullptr, &tagLoginLayout::rcUser},
    {"label_pass", "lable_pass_pos_height", &tagLoginLayout::rcPassLabel},
    {"pass", nullptr, &tagLoginLayout::rcPass},
    {"ip", nullptr, &tagLoginLayout::rcIP},
    {"port", nullptr, &tagLoginLayout::rcPort},
    {"label_ip", nullptr, &tagLoginLayout::rcIPLabel},
    {"label_port", nullptr, &tagLoginLayout::rcPortLabel},
};

}  // namespace

void CBCGPTessalyApp::LoadModuleConfig()
{
    CModuleConfig::GetInstance().Load(g_strAppDir + QStringLiteral("Controllers\\Config\\AppModule.ini"));
}

void CBCGPTessalyApp::LoadDeviceConfig()
{
    CDeviceList& devices = CDeviceList::GetInstance();
    devices.Load(g_strAppDir + QStringLiteral("Controllers\\Config\\MultiDevice.xml"));
    CMixMatrixStore& mix = CMixMatrixStore::GetInstance();
    mix.LoadMixMatrix(g_strAppDir + QStringLiteral("Controllers\\Config\\MixMatrixMap.xml"));
    mix.LoadLogPhyMap(ControllerFile("Controllers\\%1\\Config\\MixMatrixMap.map", devices.GetCurrentIndex()));
    CMatrixManager::GetInstance().LoadLayoutNames();
}

void CBCGPTessalyApp::LoadMatrixTemplates()
{
    CAsciiMatrixProtocol::GetInstance().Load(g_strAppDir + QStringLiteral("Controllers\\Config\\setting.ini"));
}

void CBCGPTessalyApp::LoadInputTables(int n)
{
    CSourceGroupStore::GetInstance().Load(ControllerFile("Controllers/%1/Config/Group_SIGNAL.txt", n));
    const QString cardMap = ControllerFile("Controllers/%1/Config/InputCardMap.txt", n);
    CInputTable::GetInstance().Load(cardMap);
    COutputTable::GetInstance().Load(cardMap);
}

void CBCGPTessalyApp::LoadWindowNames(int n)
{
    CSignalSourceStore::GetInstance().LoadWindowNames(ControllerFile("Controllers/%1/Config/WinName.txt", n));
    CDisplaySettings::GetInstance().Load(g_strAppDir + QStringLiteral("Controllers/Config/WindowFont.txt"));
}

void CBCGPTessalyApp::LoadPowerOnOffSetting()
{
    g_nPowerOffState = 0;
    const QString path = g_strAppDir + QStringLiteral("Controllers/Config/power_on_off.txt");
    const auto number = [&path](const char* section, const char* key, int fallback) {
        return platform::GetPrivateProfileInt(QLatin1String(section), QLatin1String(key), fallback, path);
    };
    g_nPowerOffUsed = number("setting", "used", 0);
    g_nPowerOffMode = number("setting", "mode", 0);
    g_nPowerLockTime = number("setting", "lock_time", 60);
    g_bLockedForOneClick = number("setting", "locked_for_one_click", 1);
    g_nPowerOffFontSize = number("font", "size", 60);
    if (g_nPowerOffFontSize <= 0)
        g_nPowerOffFontSize = kSmallestFontSize;
    g_bPowerOffAlignLeft = number("font", "alignLeft", 1);
    g_crPowerOffColor = static_cast<std::uint32_t>(number("font", "color", 0xFF0000));
}

void CBCGPTessalyApp::LoadTimedScreenPower()
{
    const QString path = TimedPowerPath();
    int hour = 0;
    int minute = 0;
    for (int group = 0; group < kTimedPowerGroups; ++group) {
        const QString section = QString::number(group);
        tagTimedPower entry;
        entry.nEnable = platform::GetPrivateProfileInt(section, QStringLiteral("enable"), 0, path);
        const auto read = [&](const char* key, SYSTEMTIME& time) {
            ScanTime(platform::GetPrivateProfileString(section, QLatin1String(key), QString(), path, kTimerTextChars),
                     &hour, &minute);
            time.wHour = static_cast<std::uint16_t>(hour);
            time.wMinute = static_cast<std::uint16_t>(minute);
        };
        read("power_on_timer", entry.stPowerOn);
        read("power_off_timer", entry.stPowerOff);
        g_TimedPower[group] = entry;
    }
}

bool CBCGPTessalyApp::SaveTimedScreenPower(int group, const tagTimedPower& entry)
{
    if (group < 0 || group >= kTimedPowerGroups)
        return false;
    const tagTimedPower before = g_TimedPower[group];
    g_TimedPower[group] = entry;
    const QString path = TimedPowerPath();
    const QString section = QString::number(group);
    platform::ProfileBatch batch(path);
    platform::WritePrivateProfileString(section, QStringLiteral("enable"), QString::number(entry.nEnable), path);
    platform::WritePrivateProfileString(section, QStringLiteral("power_off_timer"), TimeText(entry.stPowerOff), path);
    platform::WritePrivateProfileString(section, QStringLiteral("power_on_timer"), TimeText(entry.stPowerOn), path);
    const bool saved = CommitOrLog(batch, path, "timed screen power");
    // Each save writes its own group alone, so an entry the file did not take would not go with
    // a later save: the group keeps what the file keeps, and the operator is told.
    if (saved) {
        NotifyStoreLoadedOrSaved(path);
    } else {
        g_TimedPower[group] = before;
        NotifyStoreEditPutBack(path);
    }
    // The frame's check runs while some entry is on, also one switched on after the start.
    if (CMainFrame* frame = GetMainFrame())
        frame->StartTimedPowerTimer();
    return saved;
}

int CBCGPTessalyApp::HasTimedScreenPower() const
{
    return std::any_of(std::begin(g_TimedPower), std::end(g_TimedPower),
                       [](const tagTimedPower& entry) { return entry.nEnable != 0; })
               ? 1
               : 0;
}

void CBCGPTessalyApp::LoadLoginLayout()
{
    const QString path = g_strAppDir + QStringLiteral("Controllers\\Config\\layout.ini");
    const auto number = [&path](const char* section, const QString& key, int fallback) {
        return platform::GetPrivateProfileInt(QLatin1String(section), key, fallback, path);
    };
    tagLoginLayout& layout = m_LoginLayout;
    layout.nWidth = number("Frame", QStringLiteral("width"), 100);
    layout.nHeight = number("Frame", QStringLiteral("height"), 100);
    layout.nEnable = number("Frame", QStringLiteral("enable"), 0);
    layout.nTitle = number("Frame", QStringLiteral("Title"), 0);
    layout.nRawImageSize = number("Logo", QStringLiteral("rawImageSize"), 1);
    layout.rcLogo.x = number("Logo", QStringLiteral("pos_x"), 100);
    layout.rcLogo.y = number("Logo", QStringLiteral("pos_y"), 100);
    layout.rcLogo.nWidth = number("Logo", QStringLiteral("pos_width"), 100);
    layout.rcLogo.nHeight = number("Logo", QStringLiteral("pos_height"), 100);
    for (const tagCtrlKeys& control : kLoginControls) {
        const QString prefix = QLatin1String(control.prefix);
        tagLayoutRect& rect = layout.*control.rect;
        rect.x = number("Ctrl", prefix + QStringLiteral("_pos_x"), 40);
        rect.y = number("Ctrl", prefix + QStringLiteral("_pos_y"), 20);
        rect.nWidth = number("Ctrl", prefix + QStringLiteral("_pos_width"), 50);
        const QString heightKey =
            control.heightKey ? QString::fromLatin1(control.heightKey) : prefix + QStringLiteral("_pos_height");
        rect.nHeight = number("Ctrl", heightKey, 20);
    }
}

void CBCGPTessalyApp::LoadExtPlatforms()
{
    const QString path = ExtPlatformPath();
    for (int i = 1; i <= kToolSectionsRead; ++i) {
        const QString section = QString::number(i);
        tagExtPlatform tool;
        tool.nSection = i;
        tool.strName = platform::GetPrivateProfileString(section, QStringLiteral("name"), QString(), path, kToolTextChars);
        tool.strPath = platform::GetPrivateProfileString(section, QStringLiteral("path"), QString(), path, kToolTextChars);
        if (!tool.strName.isEmpty() && tool.strPath.size() >= kShortestToolPath)
            m_arrExtPlatforms.push_back(std::move(tool));
    }
}

QString CBCGPTessalyApp::TakeExtPlatforms(std::vector<tagExtPlatform> tools)
{
    // A name or program the file cannot give back whole is refused, the list left as it was.
    for (const tagExtPlatform& tool : tools) {
        for (const QString* text : {&tool.strName, &tool.strPath}) {
            if (const XmlStoreValueFault fault = StoreValueRule(text->toStdString()); fault != XmlStoreValueFault::None)
                return StoreValueRefusalText(fault);
        }
    }
    std::vector<tagExtPlatform> before = std::exchange(m_arrExtPlatforms, std::move(tools));
    const QString path = ExtPlatformPath();
    if (SaveExtPlatforms()) {
        NotifyStoreLoadedOrSaved(path);
        return QString();
    }
    // The ribbon offers what the file keeps: the list the file did not take is put back.
    m_arrExtPlatforms = std::move(before);
    NotifyStoreEditPutBack(path);
    return StoreEditPutBackText(path, GetLanguageIndex());
}

bool CBCGPTessalyApp::SaveExtPlatforms()
{
    const QString path = ExtPlatformPath();
    platform::ProfileBatch batch(path);
    const QString name = QStringLiteral("name");
    const QString toolPath = QStringLiteral("path");
    for (int i = 1; i <= kToolSectionsCleared; ++i) {
        platform::WritePrivateProfileString(QString::number(i), name, QStringLiteral(""), path);
        platform::WritePrivateProfileString(QString::number(i), toolPath, QStringLiteral(""), path);
    }
    int section = 1;
    for (const tagExtPlatform& tool : m_arrExtPlatforms) {
        platform::WritePrivateProfileString(QString::number(section), name, tool.strName, path);
        platform::WritePrivateProfileString(QString::number(section), toolPath, tool.strPath, path);
        ++section;
    }
    return CommitOrLog(batch, path, "outside tools");
}

void CBCGPTessalyApp::LoadAudioMode()
{
    const QString path = AudioModePath();
    // Only 1 is manual and only 1 is a single channel; the flags keep 0 or 1, so no reader finds
    // manual and automatic, or single and several channels, at once.
    m_bManualAudio = platform::GetPrivateProfileInt(kAudioSection, QStringLiteral("ManulMode"), 0, path) == 1 ? 1 : 0;
    if (m_bManualAudio) {
        m_bAutoAudio = 0;
        m_bSingleAudioChannel = 0;
        m_bMultiAudioChannel = 0;
        return;
    }
    m_bAutoAudio = 1;
    const int single = platform::GetPrivateProfileInt(kAudioSection, QStringLiteral("SingleAudioChannelMode"), 1, path);
    m_bSingleAudioChannel = single == 1 ? 1 : 0;
    m_bMultiAudioChannel = single == 1 ? 0 : 1;
}

bool CBCGPTessalyApp::SetAudioMode(int manual, int single)
{
    m_bManualAudio = manual ? 1 : 0;
    m_bAutoAudio = manual ? 0 : 1;
    m_bSingleAudioChannel = single == 1 ? 1 : 0;
    m_bMultiAudioChannel = single == 1 ? 0 : 1;

    const QString path = AudioModePath();
    platform::ProfileBatch batch(path);
    platform::WritePrivateProfileString(kAudioSection, QStringLiteral("ManulMode"), QString::number(m_bManualAudio), path);
    platform::WritePrivateProfileString(kAudioSection, QStringLiteral("SingleAudioChannelMode"),
                                        QString::number(m_bSingleAudioChannel), path);
    // Every save writes the whole mode: one the file did not take goes with the next good save.
    const bool saved = CommitOrLog(batch, path, "audio mode");
    if (saved)
        NotifyStoreLoadedOrSaved(path);
    else
        NotifyStoreNotSaved(path, true,
                            {this, [this] { return SetAudioMode(m_bManualAudio, m_bSingleAudioChannel ? 1 : 2); }});
    return saved;
}
