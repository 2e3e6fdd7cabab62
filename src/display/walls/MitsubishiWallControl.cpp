#include "display/walls/MitsubishiWallControl.h"

#include "app/Log.h"
#include "app/PanelConfig.h"
#include "app/Threads.h"
#include "link/NetCommucate.h"
#include "platform/Profile.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include "platform/LogCategories.h"

namespace {

const QString kWinListSection = QStringLiteral("WINLIST");
const QString kIpListSection = QStringLiteral("IPLIST");
const QString kResolutionSection = QStringLiteral("RESOLUTION");
// Each value is read as into a buffer of this many characters.
constexpr int kMitsubishiValueChars = 260;
constexpr int kMitsubishiReplyBytes = 1024;
// How long StopWorkers waits, in all, for the workers to end.
constexpr unsigned kMitsubishiStopWaitMs = 3500;
// How far a window's corners may lie from a wall's first screen, either way: no wall of the
// file's 60 screens has a column or row beyond 59, and a window reaching further past one covers
// nothing more. A line beyond this is damaged, not a window.
constexpr int kMitsubishiWindowReach = CMitsubishiWallControl::kMaxKey;

bool MitsubishiCornerInReach(int value)
{
    return value >= -kMitsubishiWindowReach && value <= kMitsubishiWindowReach;
}

// Reads count decimals the way "%d<sep>%d<sep>..." scans them: blanks may stand before each
// number, each separator must follow its number directly; what follows the last number does not
// matter. The count of numbers read.
int ScanMitsubishiNumbers(const QString& text, const char* separators, int* out, int count)
{
    const QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            if (i >= bytes.size() || bytes[i] != separators[n - 1])
                return n;
            ++i;
        }
        while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        bool negative = false;
        if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+'))
            negative = bytes[i++] == '-';
        const qsizetype digits = i;
        long long value = 0;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
            value = std::min<long long>(value * 10 + (bytes[i] - '0'), static_cast<long long>(INT_MAX) + 1);
            ++i;
        }
        if (i == digits)
            return n;
        out[n] = static_cast<int>(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
    }
    return count;
}

// "00", the line's two digits, then the word and its parameters.
std::string MitsubishiLine(int tens, int units, const char* rest)
{
    char text[128];
    std::snprintf(text, sizeof text, "00%d%d%s", tens, units, rest);
    return text;
}

std::string MitsubishiWords(const char* format, int a, int b = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// What a screen's worker shares with the controller: the exchanges handed over and not yet begun,
// and whether one runs.
struct CMitsubishiWallControl::Lane {
    std::mutex lock;
    std::condition_variable_any handed;  // an exchange was queued
    std::condition_variable idle;        // none runs or waits any more
    std::deque<Exchange> waiting;
    bool running = false;

    bool Busy() const { return running || !waiting.empty(); }
};

struct CMitsubishiWallControl::Worker {
    // Shared with the thread, which may outlive a stop that gave up waiting for it.
    std::shared_ptr<Lane> lane;
    std::unique_ptr<CWorkerThread> thread;
};

CMitsubishiWallControl::CMitsubishiWallControl() = default;

CMitsubishiWallControl::~CMitsubishiWallControl()
{
    StopWorkers();
}

CMitsubishiWallControl* CMitsubishiWallControl::GetInstance()
{
    static CMitsubishiWallControl control;
    return &control;
}

void CMitsubishiWallControl::Load(QString path)
{
    m_strPath = path;
    m_vecWindow.clear();
    m_vecAddress.clear();
    const platform::ProfileReader file(path);
    for (int key = 1; key <= kMaxKey; ++key) {
        const QString name = QString::number(key);
        // The key's own text is the default: a missing key reads as one number, no window.
        const QString value = file.GetString(kWinListSection, name, name, kMitsubishiValueChars);
        int n[5] = {};
        if (ScanMitsubishiNumbers(value, ",,,,", n, 5) != 5)
            continue;
        // Closing walks the window's screens: a corner no wall can have, or a last corner before
        // the first, is no window to walk.
        if (!std::all_of(n, n + 4, MitsubishiCornerInReach) || n[0] > n[2] || n[1] > n[3]) {
            WriteLog(GetLogDir(), 0, "MITSUIBISHI.txt: [WINLIST] %d=%s is no window on a wall of 60 screens, left out",
                     key, value.toUtf8().constData());
            continue;
        }
        m_vecWindow.push_back(tagMitsubishiWindow{key, n[0], n[1], n[2], n[3], n[4]});
    }
    for (int key = 1; key <= kMaxKey; ++key) {
        const QString name = QString::number(key);
        const QString value = file.GetString(kIpListSection, name, QString(), kMitsubishiValueChars);
        int n[5] = {};
        if (ScanMitsubishiNumbers(value, "...,", n, 5) != 5)
            continue;
        // An address no socket can reach would only cost each command its time-outs.
        const bool octets = std::all_of(n, n + 4, [](int v) { return v >= 0 && v <= 255; });
        if (!octets || n[4] < 1 || n[4] > 65535) {
            WriteLog(GetLogDir(), 0, "MITSUIBISHI.txt: [IPLIST] %d=%s is no address and port, the screen gets nothing",
                     key, value.toUtf8().constData());
            continue;
        }
        tagMitsubishiAddress address;
        address.nScreenId = key;
        std::snprintf(address.szIP, sizeof address.szIP, "%d.%d.%d.%d", n[0], n[1], n[2], n[3]);
        address.nPort = n[4];
        m_vecAddress.push_back(address);
    }
    nHSize = file.GetInt(kResolutionSection, QStringLiteral("H_SIZE"), 1920);
    nVSize = file.GetInt(kResolutionSection, QStringLiteral("V_SIZE"), 1080);
}

bool CMitsubishiWallControl::FindAddress(int screenId, tagMitsubishiAddress* address) const
{
    const auto it = std::find_if(m_vecAddress.begin(), m_vecAddress.end(),
                                 [screenId](const tagMitsubishiAddress& a) { return a.nScreenId == screenId; });
    if (it == m_vecAddress.end())
        return false;
    *address = *it;
    return true;
}

CMitsubishiWallControl::Sleeper CMitsubishiWallControl::CurrentSleeper() const
{
    if (m_sleeper)
        return m_sleeper;
    return [](std::stop_token stop, unsigned ms) { return SleepFor(stop, ms); };
}

bool CMitsubishiWallControl::RunExchange(std::stop_token stop, const tagMitsubishiAddress& address,
                                         const std::vector<Line>& lines, const Channel& channel, const Sleeper& sleeper)
{
    CNetCommucate link;
    link.SetMode(CNetCommucate::ModeTcp);
    link.SetTimeouts(channel.nConnectMs, channel.nReceiveMs, channel.nSendMs);
    if (!link.Connect(address.szIP, address.nPort))
        return true;
    char reply[kMitsubishiReplyBytes];
    for (const Line& line : lines) {
        if (stop.stop_requested() || (line.nPauseMs && !sleeper(stop, line.nPauseMs))) {
            link.Close();
            return false;
        }
        const std::string text = line.strText + '\r';
        link.SendData(text.data(), static_cast<int>(text.size()), 0);
        // What the controller answers says nothing the wall code could use.
        if (line.bReply)
            link.ReadData(reply, sizeof reply, 0);
    }
    link.Close();
    return true;
}

void CMitsubishiWallControl::ServeLane(std::stop_token stop, Lane& lane)
{
    std::unique_lock<std::mutex> guard(lane.lock);
    for (;;) {
        // A stop drops what waits: the wall is being closed.
        if (!lane.handed.wait(guard, stop, [&lane] { return !lane.waiting.empty(); }) || stop.stop_requested())
            break;
        const Exchange exchange = std::move(lane.waiting.front());
        lane.waiting.pop_front();
        lane.running = true;
        guard.unlock();
        if (!exchange.trace.isEmpty())
            qCDebug(lcDisplay).noquote() << exchange.trace;
        RunExchange(stop, exchange.address, exchange.lines, exchange.channel, exchange.sleeper);
        guard.lock();
        lane.running = false;
        if (lane.waiting.empty())
            lane.idle.notify_all();
    }
    lane.waiting.clear();
    lane.running = false;
    lane.idle.notify_all();
}

void CMitsubishiWallControl::StartWorkers(const std::vector<int>& screenIds,
                                          const std::function<std::vector<Line>(int)>& lines,
                                          const std::function<QString(const tagMitsubishiAddress&)>& trace)
{
    const Channel channel = m_channel;
    const Sleeper sleeper = CurrentSleeper();
    std::lock_guard<std::mutex> guard(m_workerLock);
    for (int screen : screenIds) {
        // The exchange gets its own copy of the record: a Load meanwhile replaces the list.
        tagMitsubishiAddress address;
        if (!FindAddress(screen, &address))
            continue;
        Exchange exchange{address, lines(screen), channel, sleeper, trace ? trace(address) : QString()};
        Worker& worker = m_workers[screen];
        if (!worker.thread || worker.thread->IsFinished()) {
            worker.lane = std::make_shared<Lane>();
            worker.thread = CWorkerThread::Start("outside wall " + std::to_string(screen),
                                                 [lane = worker.lane](std::stop_token stop) { ServeLane(stop, *lane); });
        }
        {
            std::lock_guard<std::mutex> queued(worker.lane->lock);
            worker.lane->waiting.push_back(std::move(exchange));
        }
        worker.lane->handed.notify_one();
    }
}

void CMitsubishiWallControl::CallInput(std::vector<int> screenIds, int input)
{
    StartWorkers(screenIds,
                 [input](int) {
                     return std::vector<Line>{{MitsubishiLine(0, 1, MitsubishiWords("Callinp %d", input).c_str()), true},
                                              {MitsubishiLine(0, 2, "SyncUP"), true}};
                 },
                 {});
}

void CMitsubishiWallControl::CallDisplayMemory(int memory, std::vector<int> screenIds)
{
    StartWorkers(screenIds,
                 [memory](int) {
                     return std::vector<Line>{{MitsubishiLine(0, 1, "Pmute 1"), true},
                                              {MitsubishiLine(0, 2, MitsubishiWords("Calldisp %d", memory).c_str()), true},
                                              {MitsubishiLine(0, 3, "SyncUP"), true},
                                              {MitsubishiLine(0, 4, "Pmute 0"), true, kMemoryPauseMs},
                                              {MitsubishiLine(0, 5, "SyncUP"), true}};
                 },
                 [memory](const tagMitsubishiAddress& a) {
                     return QString::asprintf("\nn_memory_id = %d , const_index =%d", memory, a.nScreenId);
                 });
}

void CMitsubishiWallControl::PictureInPicture(std::vector<int> screenIds, int first, int second)
{
    StartWorkers(screenIds,
                 [first, second](int) {
                     return std::vector<Line>{
                         {MitsubishiLine(0, 1, MitsubishiWords("Pinp %d %d", first, second).c_str()), true},
                         // The second line carries no digits of its own; it is sent as it stands.
                         {"0002UP", true}};
                 },
                 {});
}

void CMitsubishiWallControl::SetPower(std::vector<int> screenIds, int on)
{
    if (on != 0 && on != 1)
        return;
    StartWorkers(screenIds,
                 [on](int screen) {
                     // The digits are the screen's own number here, not the line's place.
                     return std::vector<Line>{{MitsubishiLine(screen / 10, screen % 10, on ? "vP 1" : "vP 0"), true}};
                 },
                 [](const tagMitsubishiAddress& a) {
                     return QString::asprintf("\n MITSUIBISHI_WIN_MANAGEMENT = %d ,IP =%s ,port =%d", a.nScreenId,
                                              a.szIP, a.nPort);
                 });
}

void CMitsubishiWallControl::DisableWindow(int winId, std::vector<int> screenIds)
{
    // Both lines end with a blank, and both carry the digits 01.
    const std::vector<Line> lines{{MitsubishiLine(0, 1, MitsubishiWords("Oenb %d ", winId).c_str())},
                                  {MitsubishiLine(0, 1, "SyncUP ")}};
    const Sleeper sleeper = CurrentSleeper();
    for (int screen : screenIds) {
        tagMitsubishiAddress address;
        if (FindAddress(screen, &address))
            RunExchange({}, address, lines, m_channel, sleeper);
    }
}

void CMitsubishiWallControl::OpenWindow(int winId, int input, int firstCol, int endCol, int firstRow, int endRow,
                                        std::vector<int> screenIds)
{
    const std::vector<std::string> lines{
        MitsubishiLine(0, 1, MitsubishiWords("Oaspect %d %d", winId, 1).c_str()),
        MitsubishiLine(0, 2, MitsubishiWords("CallinpW %d %d", winId, input).c_str()),
        MitsubishiLine(0, 3, MitsubishiWords("Ohst %d %d", winId, firstCol).c_str()),
        MitsubishiLine(0, 4, MitsubishiWords("Ovst %d %d", winId, firstRow).c_str()),
        MitsubishiLine(0, 5, MitsubishiWords("Ohsize %d %d", winId, nHSize * (endCol - firstCol)).c_str()),
        MitsubishiLine(0, 6, MitsubishiWords("Ovsize %d %d", winId, nVSize * (endRow - firstRow)).c_str()),
        MitsubishiLine(0, 7, "SyncUP"),
        MitsubishiLine(0, 8, MitsubishiWords("Oenb %d", winId).c_str()),
        MitsubishiLine(0, 9, "SyncUP"),
    };
    const Sleeper sleeper = CurrentSleeper();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The window is enabled only once every screen has taken its place and size.
        if (i == 7)
            sleeper({}, kOpenPauseMs);
        for (int screen : screenIds) {
            tagMitsubishiAddress address;
            if (FindAddress(screen, &address))
                RunExchange({}, address, {Line{lines[i]}}, m_channel, sleeper);
        }
    }
}

void CMitsubishiWallControl::WriteWindow(int winId, const tagMitsubishiWindow& window) const
{
    platform::WritePrivateProfileString(kWinListSection, QString::number(winId),
                                        QString::asprintf("%d,%d,%d,%d,%d", window.nFirstCol, window.nFirstRow,
                                                          window.nLastCol, window.nLastRow, window.nValue),
                                        m_strPath);
}

std::vector<int> CMitsubishiWallControl::RemoveWindow(int winId, int rows, int columns)
{
    std::vector<int> screens;
    const auto it = std::find_if(m_vecWindow.begin(), m_vecWindow.end(),
                                 [winId](const tagMitsubishiWindow& w) { return w.nWinId == winId; });
    if (it != m_vecWindow.end()) {
        // Only the screens the window covers on the panel: a part past an edge would otherwise be
        // numbered onto the next or the previous row. A panel that is no grid covers nothing.
        if (PanelGridScreens(columns, rows) > 0) {
            const int firstRow = std::max(it->nFirstRow, 0), lastRow = std::min(it->nLastRow, rows - 1);
            const int firstCol = std::max(it->nFirstCol, 0), lastCol = std::min(it->nLastCol, columns - 1);
            for (int row = firstRow; row <= lastRow; ++row)
                for (int col = firstCol; col <= lastCol; ++col)
                    screens.push_back(row * columns + col + 1);
        }
        m_vecWindow.erase(it);
    }
    platform::WritePrivateProfileString(kWinListSection, QString::number(winId), QStringLiteral(""), m_strPath);
    return screens;
}

int CMitsubishiWallControl::AddWindow(int firstCol, int firstRow, int lastCol, int lastRow, int value)
{
    const tagMitsubishiWindow* written = nullptr;
    for (tagMitsubishiWindow& w : m_vecWindow) {
        const bool columns = (firstCol >= w.nFirstCol && firstCol <= w.nLastCol) ||
                             (lastCol >= w.nFirstCol && lastCol <= w.nLastCol);
        const bool rows = firstRow <= w.nLastRow && lastRow >= w.nFirstRow;
        if (columns && rows) {
            w.nValue = value;
            written = &w;
        }
    }
    if (written) {
        WriteWindow(written->nWinId, *written);
        return written->nWinId;
    }
    int number = 1;
    while (std::any_of(m_vecWindow.begin(), m_vecWindow.end(),
                       [number](const tagMitsubishiWindow& w) { return w.nWinId == number; }))
        ++number;
    // A number above the file's last key would be written but lost at the next load.
    if (number > kMaxKey)
        return 0;
    m_vecWindow.push_back(tagMitsubishiWindow{number, firstCol, firstRow, lastCol, lastRow, value});
    WriteWindow(number, m_vecWindow.back());
    return number;
}

void CMitsubishiWallControl::ModifyWindow(int winId, int firstCol, int firstRow, int lastCol, int lastRow, int value)
{
    const tagMitsubishiWindow record{winId, firstCol, firstRow, lastCol, lastRow, value};
    const auto it = std::find_if(m_vecWindow.begin(), m_vecWindow.end(),
                                 [winId](const tagMitsubishiWindow& w) { return w.nWinId == winId; });
    if (it != m_vecWindow.end())
        *it = record;
    WriteWindow(winId, record);
}

int CMitsubishiWallControl::FindWindowValue(int row, int col) const
{
    for (const tagMitsubishiWindow& w : m_vecWindow)
        if (col >= w.nFirstCol && col <= w.nLastCol && row >= w.nFirstRow && row <= w.nLastRow)
            return w.nValue;
    return 0;
}

void CMitsubishiWallControl::StopWorkers()
{
    std::map<int, Worker> workers;
    {
        std::lock_guard<std::mutex> guard(m_workerLock);
        workers.swap(m_workers);
    }
    for (auto& [screen, w] : workers)
        if (w.thread)
            w.thread->RequestStop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMitsubishiStopWaitMs);
    for (auto& [screen, w] : workers) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // One still waiting on its screen's time-out is left to end by itself and joined at exit.
        StopThread(&w.thread, static_cast<unsigned>(std::max<long long>(0, left.count())));
    }
}

int CMitsubishiWallControl::RunningWorkers()
{
    return static_cast<int>(BusyScreens().size());
}

std::vector<int> CMitsubishiWallControl::BusyScreens()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    std::vector<int> screens;
    for (const auto& [screen, w] : m_workers) {
        std::lock_guard<std::mutex> lane(w.lane->lock);
        if (w.lane->Busy())
            screens.push_back(screen);
    }
    return screens;
}

int CMitsubishiWallControl::StartedWorkers()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    return static_cast<int>(std::count_if(m_workers.begin(), m_workers.end(), [](const auto& entry) {
        return entry.second.thread && !entry.second.thread->IsFinished();
    }));
}

bool CMitsubishiWallControl::WaitWorkers(unsigned ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::vector<std::shared_ptr<Lane>> lanes;
    {
        std::lock_guard<std::mutex> guard(m_workerLock);
        for (const auto& [screen, w] : m_workers)
            lanes.push_back(w.lane);
    }
    for (const std::shared_ptr<Lane>& lane : lanes) {
        std::unique_lock<std::mutex> guard(lane->lock);
        if (!lane->idle.wait_until(guard, deadline, [&lane] { return !lane->Busy(); }))
            return false;
    }
    return true;
}

void CMitsubishiWallControl::SetSleeper(Sleeper sleeper)
{
    m_sleeper = std::move(sleeper);
}

void CMitsubishiWallControl::SetTimeouts(int connectMs, int receiveMs, int sendMs)
{
    m_channel = Channel{connectMs, receiveMs, sendMs};
}
