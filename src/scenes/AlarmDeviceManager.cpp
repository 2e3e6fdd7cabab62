/*
 * Keeps the alarm boxes' settings, scene links and slot states in memory, and turns the boxes'
 * answers into scenes to show. QueryDevice asks one box over its serial port and
 * ApplyInputMaskLocked sets the slots of its linked inputs. ScanChannels then merges the boxes'
 * slots and hands out one active slot per call, in rotation. m_lock guards this shared state; file
 * and serial work is done on copies outside it, so that a slow disk or port does not hold up other
 * callers. LoadConfig comes first, since it sets the paths SaveConfig writes to and empties the
 * alarm window lists that LoadAlarmWindows fills.
 */
#include "scenes/AlarmDeviceManager.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "link/NetCommucate.h"
#include "platform/Profile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kDevices = QStringLiteral("Devices");
constexpr int kReadSliceMs = 100;

QString DeviceSection(int key)
{
    return QStringLiteral("Device%1").arg(key);
}

QString LinkSection(int key)
{
    return QStringLiteral("AlarmDev%1_Scene").arg(key);
}

// "COM%d" as the file writes it; port 1 when it does not read.
int ReadComNumber(const QString& text)
{
    int com = 0;
    const QByteArray bytes = text.toLatin1();
    // "COM12" gives 12; an empty text or "12" alone gives 1.
    return std::sscanf(bytes.constData(), "COM%d", &com) == 1 ? com : 1;
}

// "%d,%d,%d": group, scene index and armed flag; false unless all three read.
bool ReadLink(const QString& text, int values[3])
{
    const QByteArray bytes = text.toLatin1();
    // "1,4" fills two values and fails. Text after the third number is ignored. On failure the
    // array may be partly filled, so its contents count only when this returns true.
    return std::sscanf(bytes.constData(), "%d,%d,%d", &values[0], &values[1], &values[2]) == 3;
}

}  // namespace

CAlarmDeviceManager* CAlarmDeviceManager::GetInstance()
{
    static CAlarmDeviceManager manager;
    return &manager;
}

void CAlarmDeviceManager::LoadConfig(QString scenesPath, QString configPath)
{
    tagAlarmSettings settings;
    settings.Count = platform::GetPrivateProfileInt(kDevices, QStringLiteral("Count"), 1, configPath);
    settings.checktime = platform::GetPrivateProfileInt(kDevices, QStringLiteral("checktime"), 1, configPath);
    if (settings.checktime < 3)
        settings.checktime = 2;
    settings.AlarmSoundStatus = platform::GetPrivateProfileInt(kDevices, QStringLiteral("AlarmSoundStatus"), 0, configPath);
    settings.AlarmSoundFile =
        platform::GetPrivateProfileString(kDevices, QStringLiteral("AlarmSoundFile"), QString(), configPath, 260);
    // Boxes are limited to kMaxDevices, but Count keeps the number from the file; ScanChannels
    // limits it again before using it for rows.
    for (int i = 1; i <= settings.Count && i <= kMaxDevices; ++i) {
        const QString section = DeviceSection(i);
        tagAlarmDevice d;
        d.ID = platform::GetPrivateProfileInt(section, QStringLiteral("ID"), i, configPath);
        d.COM = ReadComNumber(platform::GetPrivateProfileString(section, QStringLiteral("COM"), QStringLiteral("COM1"), configPath));
        d.baudrate = platform::GetPrivateProfileInt(section, QStringLiteral("baudrate"), 9600, configPath);
        d.DevAlarmStatus = platform::GetPrivateProfileInt(section, QStringLiteral("DevAlarmStatus"), 0, configPath);
        d.DeviceName = platform::GetPrivateProfileString(section, QStringLiteral("DeviceName"),
                                                         QString::fromLatin1(tagAlarmDevice::kUnnamed), configPath);
        settings.devices[i] = d;
    }
    // The link sections of every counted device are read, also beyond the eight polled.
    std::map<int, std::vector<tagAlarmSceneLink>> links;
    for (int j = 1; j <= settings.Count; ++j) {
        const QString section = LinkSection(j);
        const int count = platform::GetPrivateProfileInt(section, QStringLiteral("count"), 0, scenesPath);
        std::vector<tagAlarmSceneLink> list;
        for (int k = 1; k <= count; ++k) {
            // The default holds only two numbers ("3,0" for k = 3), so a missing entry fails
            // ReadLink and is left out. The links after a gap keep their own input number, because
            // k is stored with each.
            const QString text = platform::GetPrivateProfileString(section, QString::number(k),
                                                                   QStringLiteral("%1,0").arg(k), scenesPath);
            int v[3];
            if (ReadLink(text, v))
                list.push_back({k, v[0], v[1], v[2]});
        }
        if (!list.empty())
            links[j] = std::move(list);
    }

    // Both files are read by now, so the lock is held only while the results are moved in. Slot
    // states are not touched here; ResetChannelStates clears those.
    std::lock_guard<std::mutex> guard(m_lock);
    m_strConfigPath = configPath;
    m_strScenesPath = scenesPath;
    // What waited for a write of the files loaded before goes with them.
    m_pendingConfig.clear();
    m_pendingScenes.clear();
    m_settings = std::move(settings);
    m_links = std::move(links);
    // The lists belong to the configuration loaded before, so LoadAlarmWindows has to run after
    // this, not before.
    for (auto& list : m_alarmWindows)
        list.clear();
}

bool CAlarmDeviceManager::SaveConfig(int deviceKey)
{
    tagAlarmSettings settings;
    std::map<int, std::vector<tagAlarmSceneLink>> links;
    std::set<int> configDevices, sceneDevices;
    QString configPath, scenesPath;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A key stays in these sets until a write of its file succeeds. If saving box 1 fails, a
        // later save of box 2 writes both.
        m_pendingConfig.insert(deviceKey);
        m_pendingScenes.insert(deviceKey);
        settings = m_settings;
        links = m_links;
        configDevices = m_pendingConfig;
        sceneDevices = m_pendingScenes;
        configPath = m_strConfigPath;
        scenesPath = m_strScenesPath;
    }
    // Each file in one write; a file that cannot be read is not written either: each write says so.
    bool configWritten = true;
    {
        platform::ProfileBatch batch(configPath);
        const auto write = [&](const QString& section, const QString& key, const QString& value) {
            // The write stands before the && so that it is made even after an earlier one failed;
            // the flag still remembers the failure. The Commit calls below are ordered the same
            // way.
            configWritten = platform::WritePrivateProfileString(section, key, value, configPath) && configWritten;
        };
        write(kDevices, QStringLiteral("AlarmSoundStatus"),
              settings.AlarmSoundStatus ? QStringLiteral("1") : QStringLiteral("0"));
        write(kDevices, QStringLiteral("AlarmSoundFile"), settings.AlarmSoundFile);
        write(kDevices, QStringLiteral("checktime"), QString::number(settings.checktime));
        for (const int key : configDevices) {
            const auto dev = settings.devices.find(key);
            const tagAlarmDevice d = dev != settings.devices.end() ? dev->second : tagAlarmDevice{};
            const QString section = DeviceSection(key);
            write(section, QStringLiteral("ID"), QString::number(d.ID));
            write(section, QStringLiteral("COM"), QStringLiteral("COM%1").arg(d.COM));
            write(section, QStringLiteral("baudrate"), QString::number(d.baudrate));
            write(section, QStringLiteral("DevAlarmStatus"), QString::number(d.DevAlarmStatus));
        }
        configWritten = batch.Commit() && configWritten;
    }
    bool scenesWritten = true;
    {
        platform::ProfileBatch batch(scenesPath);
        for (const int key : sceneDevices) {
            // A box without links has nothing to write, which does not count as a failure.
            const auto it = links.find(key);
            if (it == links.end())
                continue;
            for (const tagAlarmSceneLink& l : it->second) {
                // A link of input 3 with group 1, scene index 4 and armed becomes the entry 3 =
                // "1,4,1", the form ReadLink takes apart. The section's count is left as it is in
                // the file.
                const QString text = QStringLiteral("%1,%2,%3").arg(l.group).arg(l.sceneIndex).arg(l.armed);
                scenesWritten = platform::WritePrivateProfileString(LinkSection(key), QString::number(l.input), text,
                                                                    scenesPath) &&
                                scenesWritten;
            }
        }
        scenesWritten = batch.Commit() && scenesWritten;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A load of another controller meanwhile dropped what was waiting.
        if (configWritten && m_strConfigPath == configPath)
            m_pendingConfig.clear();
        if (scenesWritten && m_strScenesPath == scenesPath)
            m_pendingScenes.clear();
    }
    // The notices go out with the lock released. A retry calls SaveConfig again, which takes
    // m_lock, and std::mutex cannot be taken twice by one thread. The retry writes the values held
    // at that time, not the copies made above.
    for (const auto& [path, written] : {std::pair(configPath, configWritten), std::pair(scenesPath, scenesWritten)}) {
        if (written) {
            NotifyStoreLoadedOrSaved(path);
        } else {
            WriteLog(GetLogDir(), 0, "alarm configuration not saved to %s", path.toUtf8().constData());
            NotifyStoreNotSaved(path, true, {this, [this, deviceKey] { return SaveConfig(deviceKey); }});
        }
    }
    return configWritten && scenesWritten;
}

// Forgets which slots are active and starts the rotation at slot 0 again. Settings and links stay.
void CAlarmDeviceManager::ResetChannelStates()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nLastServed = 0;
    for (auto& row : m_slotStates)
        std::fill(std::begin(row), std::end(row), 0);
    std::fill(std::begin(m_slotSummary), std::end(m_slotSummary), 0);
}

// Counts the boxes held, which may be fewer than settings.Count: a file with Count=10 loads eight.
int CAlarmDeviceManager::GetDeviceCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_settings.devices.size());
}

// Translates a position in key order into a key. A position outside the range, negative ones
// included, gives the last key, and 1 is returned when there are no boxes, so the caller gets a
// usable number in each case.
int CAlarmDeviceManager::GetDeviceKeyAt(int position) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto& devices = m_settings.devices;
    if (devices.empty())
        return 1;
    if (position < 0 || position >= static_cast<int>(devices.size()))
        return devices.rbegin()->first;
    return std::next(devices.begin(), position)->first;
}

// Returns 1 when the box reports at least one active input. The 0 covers a box switched off, a
// port that does not open, a missing or unreadable answer and a box with no active input alike. In
// the failing cases the slot states stay as the last good answer left them.
int CAlarmDeviceManager::QueryDevice(int deviceKey, std::stop_token stop)
{
    tagAlarmDevice d;
    {
        // Copies the box so that the lock is not held during the serial exchange, which can last
        // up to the time-out.
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_settings.devices.find(deviceKey);
        if (it != m_settings.devices.end())
            d = it->second;
    }
    if (d.DevAlarmStatus == 0)
        return 0;
    const auto request = alarmbox::Request(d.ID);

    CNetCommucate port;
    port.SetMode(CNetCommucate::ModeSerial);
    if (!port.OpenSerial(d.COM, d.baudrate, 0))
        return 0;
    port.SetTimeouts(kTimeoutMs, kTimeoutMs, kTimeoutMs);
    port.SendData(reinterpret_cast<const char*>(request.data()), alarmbox::kRequestBytes, 0);

    // The answer is gathered as one read of up to 128 bytes with the port's time-out would
    // gather it, in slices, so that a stop need not wait for the time-out. Once the first
    // 8 bytes are in, the outcome is fixed: what follows them is never looked at.
    std::uint8_t buffer[alarmbox::kReadBytes] = {};
    int got = 0;
    // The steady clock keeps the deadline right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    port.SetTimeouts(kTimeoutMs, kReadSliceMs, kTimeoutMs);
    while (got < alarmbox::kReplyBytes && !stop.stop_requested() && std::chrono::steady_clock::now() < deadline) {
        // Each read asks only for what is still missing: after 3 bytes of the 8, the next asks for
        // 5 and puts them behind the first 3. A read that brings nothing just tries again until
        // the deadline or a stop.
        const int n = port.ReadData(reinterpret_cast<char*>(buffer) + got, alarmbox::kReplyBytes - got, 0);
        // A read error ends the gathering, but bytes that came before it still go to ReadReply.
        if (n < 0)
            break;
        got += n;
    }
    port.Close();
    std::uint16_t mask = 0;
    if (got <= 0 || !alarmbox::ReadReply(buffer, got, &mask))
        return 0;
    return ApplyInputMask(deviceKey, mask);
}

int CAlarmDeviceManager::ApplyInputMask(int deviceKey, std::uint16_t mask)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return ApplyInputMaskLocked(deviceKey, mask);
}

// The caller must hold m_lock. Sets the slot of each linked input from its bit in the mask; inputs
// without a link, or whose scene index is outside the slots (-1 for no scene), change nothing.
int CAlarmDeviceManager::ApplyInputMaskLocked(int deviceKey, std::uint16_t mask)
{
    const int row = deviceKey - 1;
    const auto it = m_links.find(deviceKey);
    if (it != m_links.end() && row >= 0 && row < kMaxDevices) {
        for (int k = 1; k <= kInputs; ++k) {
            const auto link = std::find_if(it->second.begin(), it->second.end(),
                                           [k](const tagAlarmSceneLink& l) { return l.input == k; });
            if (link == it->second.end() || link->sceneIndex < 0 || link->sceneIndex >= kSlots)
                continue;
            // Input k is bit k - 1. Mask 5 (binary 101) makes inputs 1 and 3 active and input 2
            // not.
            const bool active = (mask >> (k - 1)) & 1;
            // Zero is written as well as one, so a slot follows its input and goes back when the
            // input falls quiet or its link is disarmed.
            m_slotStates[row][link->sceneIndex] = active && link->armed ? 1 : 0;
        }
    }
    // Depends on the mask alone: an active input counts here even when it has no link or is not
    // armed.
    return mask != 0 ? 1 : 0;
}

qint64 CAlarmDeviceManager::Stamp(const QDateTime& t)
{
    // An invalid time gives 0, while a valid one gives at least 1036800 + 86400 = 1123200. The
    // first scan, with no earlier one to compare to, therefore passes any shorter checktime.
    if (!t.isValid())
        return 0;
    const QDate d = t.date();
    const QTime h = t.time();
    return qint64(d.month()) * 1036800 + qint64(d.day()) * 86400 + h.hour() * 3600 + h.minute() * 60 + h.second();
}

// Reads m_clock without locking, so the caller must hold m_lock. For the same reason a clock set
// with SetClock must not call the manager's locking methods.
QDateTime CAlarmDeviceManager::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// Returns 1 with the next active slot in *slot, or 0 when the check time has not passed or no slot
// is active. On 0 *input and *slot are not written. Each of the three pointers may be null.
int CAlarmDeviceManager::ScanChannels(int* input, int* group, int* slot)
{
    bool sound = false;
    QString soundFile;
    int result = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const QDateTime now = Now();
        // The absolute difference lets scanning go on after the clock was set back, instead of
        // waiting until it catches up.
        if (std::llabs(Stamp(now) - Stamp(m_lastScan)) < m_settings.checktime)
            return 0;
        m_lastScan = now;
        if (group)
            *group = 0;
        const int rows = std::min(m_settings.Count, kMaxDevices);
        for (int s = 0; s < kSlots; ++s) {
            int sum = 0;
            // A slot counts as active when at least one box has it set.
            for (int r = 0; r < rows; ++r)
                sum += m_slotStates[r][s];
            m_slotSummary[s] = sum > 0 ? 1 : 0;
        }
        for (int k = 0; k < kSlots; ++k) {
            // The search starts at m_nLastServed and wraps round, so a slot that stays active
            // cannot keep the others from their turn. With more than 8 slots, a start at 5 and
            // slots 3 and 7 active, k = 2 finds 7; the next search starts at 8 and wraps to 3.
            const int s = (m_nLastServed + k) % kSlots;
            if (!m_slotSummary[s])
                continue;
            if (slot)
                *slot = s;
            m_nLastServed = (m_nLastServed + k + 1) % kSlots;
            sound = m_settings.AlarmSoundStatus != 0;
            soundFile = m_settings.AlarmSoundFile;
            for (const auto& [key, links] : m_links) {
                const auto link = std::find_if(links.begin(), links.end(),
                                               [s](const tagAlarmSceneLink& l) { return l.sceneIndex == s; });
                if (link != links.end()) {
                    if (input)
                        *input = link->input;
                    break;
                }
            }
            result = 1;
            break;
        }
    }
    // Played after the lock is released, from the copies taken inside, so that starting a sound
    // does not block polling.
    if (result)
        m_sound.Play(sound, soundFile);
    return result;
}

tagAlarmSettings CAlarmDeviceManager::GetSettings() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_settings;
}

// Replaces everything, the boxes included, so callers change a copy from GetSettings. Nothing
// reaches the file before SaveConfig.
void CAlarmDeviceManager::SetSettings(const tagAlarmSettings& settings)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_settings = settings;
}

std::vector<tagAlarmSceneLink> CAlarmDeviceManager::GetLinks(int deviceKey) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_links.find(deviceKey);
    return it == m_links.end() ? std::vector<tagAlarmSceneLink>{} : it->second;
}

void CAlarmDeviceManager::SetLinks(int deviceKey, std::vector<tagAlarmSceneLink> links)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_links[deviceKey] = std::move(links);
}

int CAlarmDeviceManager::SlotState(int deviceKey, int slot) const
{
    // Keys count from 1 and rows from 0, hence the - 1 below; the bounds are checked before the
    // array is indexed. SetSlotState ignores keys and slots out of range in the same way.
    if (deviceKey < 1 || deviceKey > kMaxDevices || slot < 0 || slot >= kSlots)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_slotStates[deviceKey - 1][slot];
}

void CAlarmDeviceManager::SetSlotState(int deviceKey, int slot, int value)
{
    if (deviceKey < 1 || deviceKey > kMaxDevices || slot < 0 || slot >= kSlots)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_slotStates[deviceKey - 1][slot] = value;
}

int CAlarmDeviceManager::GetLastServedSlot() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nLastServed;
}

void CAlarmDeviceManager::SetLastServedSlot(int slot)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The second modulo brings negative numbers into range, since % keeps the sign in C++: -1
    // becomes kSlots - 1.
    m_nLastServed = ((slot % kSlots) + kSlots) % kSlots;
}

void CAlarmDeviceManager::SetClock(std::function<QDateTime()> clock)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_clock = std::move(clock);
    // Times of the old and the new clock cannot be compared, so the last scan is forgotten and the
    // next one need not wait.
    m_lastScan = QDateTime();
}

QString CAlarmDeviceManager::GetScenesPath() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strScenesPath;
}

QString CAlarmDeviceManager::GetConfigPath() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strConfigPath;
}

// Gives the place of a processor type's list in m_alarmWindows. -1 marks a type without a list;
// setting then does nothing and reading finds nothing.
int CAlarmDeviceManager::ListIndex(int processorType)
{
    switch (processorType) {
    case 4:
        return 0;
    case 2:
        return 1;
    case 5:
        return 2;
    default:
        return -1;
    }
}

void CAlarmDeviceManager::LoadAlarmWindows(const QString& path)
{
    const platform::ProfileReader file(path);
    const alarmwindows::ProfileRead read = [&file](const QString& section, const QString& key,
                                                    const QString& defaultValue) {
        return file.GetString(section, key, defaultValue);
    };
    // Each list is put in place under its own lock, so another thread may briefly see a new list
    // of one type beside an old one of another.
    for (const int type : alarmwindows::kListTypes)
        SetAlarmWindows(type, alarmwindows::ReadList(read, type));
}

void CAlarmDeviceManager::SetAlarmWindows(int processorType, std::vector<tagAlarmWindowRecord> records)
{
    const int index = ListIndex(processorType);
    if (index < 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_alarmWindows[index] = std::move(records);
}

std::vector<tagAlarmWindowRecord> CAlarmDeviceManager::AlarmWindows(int processorType) const
{
    const int index = ListIndex(processorType);
    if (index < 0)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    return m_alarmWindows[index];
}

bool CAlarmDeviceManager::FindAlarmWindow(int processorType, int key, tagAlarmWindowRecord* out) const
{
    const int index = ListIndex(processorType);
    if (index < 0)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    // The first number of a record is its key, and the first match wins. A null out only asks
    // whether the record exists.
    for (const tagAlarmWindowRecord& record : m_alarmWindows[index]) {
        if (record[0] == key) {
            if (out)
                *out = record;
            return true;
        }
    }
    return false;
}
