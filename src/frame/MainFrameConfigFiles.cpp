// The main frame's readers of the controller's smaller configuration files, the processor names,
// the machine's serial ports and the writer of the per-controller interface texts.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/PanelConfig.h"
#include "app/SignalSourceStore.h"
#include "app/StoreSaveNotice.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "cameras/CameraSceneXml.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/SettingReader.h"
#include "platform/Profile.h"
#include "platform/SerialPorts.h"
#include "scenes/AlarmDeviceManager.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

constexpr int kPanels = 4;
constexpr int kScreensPerPanel = 256;
constexpr int kInputs = 144;
constexpr int kFixedModes = 4;
constexpr int kMaxModes = 32;
constexpr int kMaxComPort = 31;

const std::array<int, 6> kMalformedScreenColor = {255, -1, -1, -1, -1, 1};

// Keys 1..4 of every input: the quadrants of a 1248x992 picture.
const char* const kQuadrantModes[kFixedModes] = {
    "mode1 ,0,624,0,496",
    "mode2 ,624,624,0,496",
    "mode3 ,0,624,496,496",
    "mode4 ,624,624,496,496",
};

// The fields of a signal-mode value, "<name> ,<x>,<width>,<y>,<height>".
struct tagModeFields {
    QString name;
    int x = 0;
    int width = 0;
    int y = 0;
    int height = 0;
};

// The number a section or key is named by, as the file's look-ups match names: trimmed, and
// written exactly as QString::number writes it (no sign, no leading zero). -1 for any other name.
int NumberNamed(const QString& name)
{
    const QStringView text = QStringView(name).trimmed();
    if (text.isEmpty() || text.size() > 9 || (text.size() > 1 && text.front() == u'0'))
        return -1;
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

bool IsScanSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Reads text into the fields as a scanf of "%s ,%d,%d,%d,%d" would: field by field until the
// first that does not match; the fields after it keep what they held. Returns how many were
// read.
int ScanModeFields(const QString& text, tagModeFields* f)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsScanSpace(text[i]))
        ++i;
    const qsizetype start = i;
    while (i < n && !IsScanSpace(text[i]))
        ++i;
    if (i == start)
        return 0;
    f->name = text.mid(start, i - start);
    while (i < n && IsScanSpace(text[i]))
        ++i;

    const QByteArray rest = text.mid(i).toUtf8();
    const char* p = rest.constData();
    int* const numbers[] = {&f->x, &f->width, &f->y, &f->height};
    int read = 1;
    for (int* value : numbers) {
        if (*p++ != ',')
            return read;
        if (!ScanDecimalInt(p, value))
            return read;
        ++read;
    }
    return read;
}

tagSignalMode MakeSignalMode(int id, const tagModeFields& f)
{
    tagSignalMode mode;
    mode.id = id;
    SetFixedText(mode.name, f.name);
    mode.hstart = f.x;
    mode.vstart = f.y;
    mode.hsize = f.width;
    mode.vsize = f.height;
    return mode;
}

const QString kProcessorDefaultNames[6] = {
    QStringLiteral(u"处理器"),     QStringLiteral(u"處理器"),   QStringLiteral("Controller"),
    QStringLiteral("Controller"), QStringLiteral(u"컨트롤러"), QStringLiteral(u"процессора"),
};

std::function<QStringList()>& ComPortSource()
{
    static std::function<QStringList()> source;
    return source;
}

// The serial devices of the machine, and the devices comports.ini maps a COM number to when
// they exist (a link such as /dev/serial/by-id/..., or a pseudo-terminal, is not listed by the
// system under that name).
QStringList SystemSerialDevices()
{
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    for (int n = 1; n <= kMaxComPort; ++n) {
        const QString device = platform::ComPortDevicePath(n);
        if (device != QStringLiteral("/dev/ttyS%1").arg(n - 1) && QFileInfo::exists(device))
            devices << device;
    }
    return devices;
}

}  // namespace

void CMainFrame::LoadScreenColors(int N)
{
    const QString path = ControllerDir(N) + QStringLiteral("Config\\ScreenColor.ini");
    const QString defaultText = QStringLiteral("0,-1,-1,-1,-1,0");
    // One look-up of the file for its thousand keys.
    const platform::ProfileReader file(path);
    for (int p = 0; p < kPanels; ++p) {
        std::vector<tagScreenColorEntry>& list = m_vecScreenColors[p];
        list.clear();
        list.reserve(kScreensPerPanel);
        const QString section = QStringLiteral("Panel%1").arg(p + 1);
        for (int j = 1; j <= kScreensPerPanel; ++j) {
            const QString text = file.GetString(section, QString::number(j), defaultText, 32);
            tagScreenColorEntry entry;
            entry.nScreen = j;
            if (ScanInts(text, "", ',', entry.nValues, 6) != 6)
                std::copy(kMalformedScreenColor.begin(), kMalformedScreenColor.end(), entry.nValues);
            list.push_back(entry);
        }
    }
}

QString CMainFrame::ScreenColorsPath() const
{
    return m_strControllerDir + QStringLiteral("Config\\ScreenColor.ini");
}

bool CMainFrame::SaveScreenColors()
{
    if (m_strControllerDir.isEmpty())
        return false;
    const QString path = ScreenColorsPath();
    platform::ProfileBatch batch(path);
    for (int p = 0; p < kPanels; ++p) {
        const tagPanelConfig& panel = m_PanelConfig[p];
        const QString section = QStringLiteral("Panel%1").arg(p + 1);
        const int screens = PanelGridScreens(panel.nCols, panel.nRows, qPrintable(QStringLiteral("Screen colours: ") + section));
        const std::vector<tagScreenColorEntry>& list = m_vecScreenColors[p];
        for (int j = 1; j <= screens && j <= static_cast<int>(list.size()); ++j) {
            const int* v = list[j - 1].nValues;
            platform::WritePrivateProfileString(section, QString::number(j),
                                                QStringLiteral("%1,%2,%3,%4,%5,%6")
                                                    .arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]).arg(v[4]).arg(v[5]),
                                                path);
        }
    }
    if (batch.Commit()) {
        // What a port link could not write went with this one.
        NotifyStoreLoadedOrSaved(path);
        return true;
    }
    WriteLog(GetLogDir(), 0, "Screen colours: %s could not be written", path.toUtf8().constData());
    return false;
}

void CMainFrame::LoadCameraSceneLoopList()
{
    CCameraSceneXml* files = CCameraSceneXml::GetInstance();
    files->LoadLoopList(CCameraSceneXml::LoopListPath(theApp.g_strAppDir));
    files->IsReady();
}

int CMainFrame::LoadOutputChannelsAndNames(int N)
{
    CSignalSourceStore& names = CSignalSourceStore::GetInstance();
    names.LoadWallChannels(ControllerDir(N) + QStringLiteral("Config\\OuputChannl.xml"));
    names.SetCameraListDefaults();
    names.LoadSourceNames(theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\SpM_Name.xml"));
    theApp.LoadInputTables(N);

    for (int i = 0; i < 10; ++i) {
        tagProcessorName& entry = m_ProcessorNames[i];
        entry.nIndex = i;
        for (int lang = 0; lang < 6; ++lang)
            SetFixedText(entry.szNames[lang], kProcessorDefaultNames[lang]);
    }
    for (int j = 0; j < 10; ++j) {
        std::string utf8;
        if (!names.GetControllerName(j + 1, &utf8))
            continue;
        // A one-letter name is taken for a placeholder, not a name.
        const QString name = QString::fromUtf8(utf8);
        if (name.size() <= 1)
            continue;
        for (char16_t(&slot)[tagProcessorName::kChars] : m_ProcessorNames[j].szNames)
            SetFixedText(slot, name);
    }
    return 1;
}

void CMainFrame::LoadSignalModes(int N)
{
    m_mapInputCards[0] = ReadSignalModes(N);
}

std::map<int, tagSourceRegions> CMainFrame::ReadSignalModes(int N)
{
    const QString path = ControllerDir(N) + QStringLiteral("Config\\SignalMode.ini");
    std::map<int, tagSourceRegions> inputs;

    QString keys[kMaxModes + 1];
    for (int k = 1; k <= kMaxModes; ++k)
        keys[k] = QString::number(k);
    QString quadrants[kFixedModes];
    for (int k = 0; k < kFixedModes; ++k)
        quadrants[k] = QString::fromLatin1(kQuadrantModes[k]);

    // Modes 1..4 are read into one set of fields for the whole file: a field that does not parse
    // keeps the value read before it, from the previous key or the previous input. Files in use
    // leave fields out on purpose and rely on this.
    //
    // Every connect reads the file again: only the sections and keys it holds are looked up (an
    // absent one gives its default all the same), so a file of a few inputs costs a few reads.
    // The file is taken once for all of them: a look-up by path for each key would cost more
    // than the key.
    const platform::ProfileReader file(path);
    std::array<bool, kInputs + 1> sections{};
    for (const QString& name : file.SectionNames()) {
        const int i = NumberNamed(name);
        if (i >= 1 && i <= kInputs)
            sections[static_cast<size_t>(i)] = true;
    }
    // An input without a section reads the quadrants, each of which sets every field.
    tagModeFields quadrantFields[kFixedModes];
    std::vector<tagSignalMode> quadrantModes;
    for (int k = 1; k <= kFixedModes; ++k) {
        ScanModeFields(quadrants[k - 1], &quadrantFields[k - 1]);
        quadrantModes.push_back(MakeSignalMode(k, quadrantFields[k - 1]));
    }
    tagModeFields carried;
    for (int i = 1; i <= kInputs; ++i) {
        const QString section = QString::number(i);
        const bool present = sections[static_cast<size_t>(i)];
        tagSourceRegions regions;
        regions.nMark = 0;
        if (!present) {
            carried = quadrantFields[kFixedModes - 1];
            regions.vecModes = quadrantModes;
            inputs[i] = std::move(regions);
            continue;
        }
        for (int k = 1; k <= kFixedModes; ++k) {
            ScanModeFields(file.GetString(section, keys[k], quadrants[k - 1]), &carried);
            regions.vecModes.push_back(MakeSignalMode(k, carried));
        }
        // The operator's own modes count only whole.
        std::array<bool, kMaxModes + 1> own{};
        for (const QString& key : file.KeyNames(section)) {
            const int k = NumberNamed(key);
            if (k >= 1 && k <= kMaxModes)
                own[static_cast<size_t>(k)] = true;
        }
        for (int k = kFixedModes + 1; k <= kMaxModes; ++k) {
            if (!own[static_cast<size_t>(k)])
                continue;
            const QString text = file.GetString(section, keys[k], QString());
            tagModeFields fields;
            if (text.size() > 7 && ScanModeFields(text, &fields) == 5)
                regions.vecModes.push_back(MakeSignalMode(k, fields));
        }
        inputs[i] = std::move(regions);
    }
    return inputs;
}

int CMainFrame::LoadAlarmAndProjectorFiles(int N)
{
    LoadProjectorList();
    const QString config = ControllerDir(N) + QStringLiteral("Config\\");
    CAlarmDeviceManager::GetInstance()->LoadConfig(config + QStringLiteral("alarmscenelist.ini"),
                                                   config + QStringLiteral("alarm_config.ini"));
    CAlarmDeviceManager::GetInstance()->LoadAlarmWindows(config + QStringLiteral("alarmwindowlist.ini"));
    return 1;
}

void CMainFrame::LoadProjectorList()
{
    m_vecProjectors.clear();
    // Before a controller is loaded there is no folder to read from.
    if (m_strControllerDir.isEmpty())
        return;
    const QString path = m_strControllerDir + QStringLiteral("Config\\ProjectorList.ini");
    int count = platform::GetPrivateProfileInt(QStringLiteral("PROJECTORS"), QStringLiteral("count"), 0, path);
    const int delay = platform::GetPrivateProfileInt(QStringLiteral("PROJECTORS"), QStringLiteral("delaytime"), 1000, path);
    if (count > kMaxTableEntries) {
        WriteLog(GetLogDir(), 0, "ProjectorList.ini lists %d projectors; the first %d are read", count, kMaxTableEntries);
        count = kMaxTableEntries;
    }
    for (int n = 1; n <= count; ++n) {
        const QString section = QStringLiteral("P%1").arg(n);
        tagProjectorEntry p;
        p.nIndex = n;
        p.nPort = platform::GetPrivateProfileInt(section, QStringLiteral("PORT"), 0, path);
        p.strIP = platform::GetPrivateProfileString(section, QStringLiteral("IP"), QString(), path, 32);
        p.nDelayTime = delay;
        m_vecProjectors.push_back(p);
    }
}

void CMainFrame::LoadScreenProtocolTable()
{
    CScreenCtrlSettings::GetInstance()->LoadProtocolTable(theApp.g_strAppDir,
                                                          theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\UserCustom.ini"));
}

void CMainFrame::LoadScreenCtrlParams(int N)
{
    CScreenCtrlSettings::GetInstance()->LoadScreenCtrlParam(N);
    std::fill(std::begin(g_nPanelMode), std::end(g_nPanelMode), 0);
    const QString path = ControllerDir(N) + QStringLiteral("Config\\ScreenCtrlParam.txt");
    for (int p = 1; p <= kPanels; ++p)
        g_nScreenDelayTimer[p - 1] = platform::GetPrivateProfileInt(QStringLiteral("ScreenFactory"),
                                                                    QStringLiteral("DelayTimer_%1").arg(p), 10, path);
}

void CMainFrame::SetComPortSourceForTests(std::function<QStringList()> source)
{
    ComPortSource() = std::move(source);
}

void CMainFrame::EnumerateComPorts()
{
    m_vecComPorts.clear();
    const QStringList list = ComPortSource() ? ComPortSource()() : SystemSerialDevices();
    const QSet<QString> devices(list.begin(), list.end());
    for (int n = 1; n <= kMaxComPort; ++n) {
        if (devices.contains(platform::ComPortDevicePath(n)))
            m_vecComPorts.push_back({n, QStringLiteral("COM%1").arg(n)});
    }
    // Offered anyway, so the operator can still choose a port of a machine whose ports the
    // system does not list.
    if (m_vecComPorts.empty()) {
        for (int n = 1; n <= 3; ++n)
            m_vecComPorts.push_back({n, QStringLiteral("COM%1").arg(n)});
    }
}

QString CMainFrame::SetInterfaceText(int index, QString text)
{
    if (const XmlStoreValueFault fault = StoreValueRule(text.toStdString()); fault != XmlStoreValueFault::None)
        return StoreValueRefusalText(fault);
    const QString path = theApp.g_strAppDir + QStringLiteral("Languages\\Interface.ini");
    const int N = CDeviceList::GetInstance().GetCurrentIndex();
    // Only controllers 1..4 have a block of texts; anything else would be written past it.
    if (N < 1 || N > CBCGPTessalyApp::kInterfaceTextControllers || index < 0
        || index >= CBCGPTessalyApp::kInterfaceTextCount) {
        WriteLog(GetLogDir(), 0, "Interface text %d of controller %d has no place; not stored", index, N);
        return StoreEditPutBackText(path, GetLanguageIndex());
    }
    char16_t(&slot)[CBCGPTessalyApp::kInterfaceTextChars] = theApp.m_szInterfaceTexts[N - 1][index];
    const QString before = FixedText(slot);
    SetFixedText(slot, text);
    if (!platform::WritePrivateProfileString(QString::number(N), QStringLiteral("2_2_%1").arg(index + 1), FixedText(slot),
                                             path)) {
        // The program keeps what the file keeps: the text is put back, and the operator told.
        SetFixedText(slot, before);
        WriteLog(GetLogDir(), 0, "Interface.ini could not be written; the text of controller %d is put back", N);
        NotifyStoreEditPutBack(path);
        return StoreEditPutBackText(path, GetLanguageIndex());
    }
    NotifyStoreLoadedOrSaved(path);
    return QString();
}
