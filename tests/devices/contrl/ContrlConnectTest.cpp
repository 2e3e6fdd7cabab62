// Opening a link: over TCP and over a serial line, its progress, and every way it can fail.
#include "ContrlFixture.h"

#include "platform/Profile.h"
#include "platform/SerialPorts.h"

#include <thread>
#include <vector>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// Opens links to a simulated processor over TCP and over a serial line, and checks the return
// value, the handle and the progress of each attempt. RecordProgress fills the ProgressLog handed
// to the library as the user pointer, and ExpectRisingToTheRange judges the log once the connect
// has returned. The tests start their own simulators, so the calls counted there belong to one
// test. Handles are preset to a marker value where a failed connect must leave them untouched.
struct ProgressLog {
    std::vector<std::pair<int, int>> steps;
    std::vector<std::thread::id> threads;
};

// The user pointer is cast back unchecked, so it must be the ProgressLog registered with
// HT_SetProcessCallBackEx, and that log must still exist while a connect runs. Both vectors grow
// together: entry i of each describes the same callback. They have no lock, which relies on
// callbacks coming one at a time.
void RecordProgress(int pos, int range, void* user)
{
    auto* log = static_cast<ProgressLog*>(user);
    log->steps.emplace_back(pos, range);
    log->threads.push_back(std::this_thread::get_id());
}

// Must be called on the thread that made the connect, since the recorded ids are compared with the
// current one. The rise is strict: (1,4), (2,4), (4,4) passes, a repeated (2,4) fails, and a log
// that ends at (3,4) fails the last check.
void ExpectRisingToTheRange(const ProgressLog& log)
{
    // Also guards the back() calls below, which are undefined on an empty vector. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_GE(log.steps.size(), 2u);
    for (size_t i = 0; i < log.steps.size(); ++i) {
        EXPECT_GT(log.steps[i].second, 0);
        EXPECT_LE(log.steps[i].first, log.steps[i].second);
        if (i > 0) {
            EXPECT_GT(log.steps[i].first, log.steps[i - 1].first) << "step " << i;
        }
        EXPECT_EQ(log.threads[i], std::this_thread::get_id()) << "progress came from another thread";
    }
    EXPECT_EQ(log.steps.back().first, log.steps.back().second);
}

class connect : public ContrlTest {};

}  // namespace

TEST_F(connect, TcpReportsRisingProgressOnTheCallersThread)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario("processor-basic.json")));
    ProgressLog log;
    HT_SetProcessCallBackEx(&log, RecordProgress);
    const long handle = ConnectTcp(sim);
    ASSERT_NE(handle, -1);
    ExpectRisingToTheRange(log);
    EXPECT_EQ(sim.CallCount(QStringLiteral("HT_Connect")), 1);
}

TEST_F(connect, SerialLineReportsRisingProgressAndAnswers)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario("processor-basic.json"), {.pty = true}));
    ProgressLog log;
    HT_SetProcessCallBackEx(&log, RecordProgress);
    const long handle = ConnectSerial(sim);
    ASSERT_NE(handle, -1);
    ExpectRisingToTheRange(log);
    // Starts at -1 so that the 1 expected below can only have been written by the query, which
    // shows that the serial link carries replies and not just the greeting.
    int enabled = -1;
    EXPECT_NE(HT_GetScreenWallEnableStatus(handle, 0, &enabled), 0);
    EXPECT_EQ(enabled, 1);
}

TEST_F(connect, EachConnectGetsItsOwnHandle)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario("processor-basic.json")));
    const long first = ConnectTcp(sim);
    const long second = ConnectTcp(sim);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    EXPECT_NE(first, second);
    // Closing one link must not disturb the other: the first handle stops answering while the
    // second, to the same processor, still does.
    EXPECT_NE(HT_CloseConnection(first), 0);
    int enabled = 0;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(first, 0, &enabled), 0);
    EXPECT_NE(HT_GetScreenWallEnableStatus(second, 0, &enabled), 0);
}

TEST_F(connect, RefusedGreetingFailsOnceAndTheSecondAttemptConnects)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario("processor-basic.json")));
    // The count of 1 refuses a single greeting, so the second HT_Connect, with the same address
    // and handle variable, gets through.
    ASSERT_TRUE(sim.Refuse(QStringLiteral("HT_Connect"), 1));
    tagIPPort address = Address(sim);
    long handle = 12345;
    EXPECT_EQ(HT_Connect(&address, &handle, 1), 0);
    EXPECT_EQ(handle, 12345) << "a failed connect must leave the handle alone";
    EXPECT_NE(HT_Connect(&address, &handle, 1), 0);
    EXPECT_NE(handle, 12345);
}

TEST_F(connect, FailuresReturnZeroAndLeaveTheHandle)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario("processor-basic.json"), {.pty = true}));
    // A port nobody listens on: the simulator's control port is taken by a line protocol,
    // so use a port that was free a moment ago instead.
    SimProcess gone;
    ASSERT_TRUE(gone.Start(SimScenario("processor-basic.json")));
    const int deadPort = gone.Port();
    gone.Stop();

    // Maps kCom to the simulator's terminal, so the case with baud rate 12345 has a usable device
    // and can fail only for its rate.
    ASSERT_TRUE(sim.MapComPort(kCom));
    m_folder.Write(QStringLiteral("not-a-terminal"), "x");
    struct Case {
        const char* what;
        std::function<int(long*)> connect;
    };
    // Each case spoils one thing and keeps the rest plausible. Port 70000 lies above 65535, the
    // highest TCP port, and the unterminated address fills all of szIP with '1', so reading it
    // must stop at the end of the field.
    const Case cases[] = {
        {"closed port", [&](long* h) { tagIPPort a; std::strcpy(a.szIP, "127.0.0.1"); a.nPort = deadPort; return HT_Connect(&a, h, 1); }},
        {"name instead of an address", [&](long* h) { tagIPPort a; std::strcpy(a.szIP, "processor.example"); a.nPort = sim.Port(); return HT_Connect(&a, h, 1); }},
        {"port out of range", [&](long* h) { tagIPPort a; std::strcpy(a.szIP, "127.0.0.1"); a.nPort = 70000; return HT_Connect(&a, h, 1); }},
        {"address text without terminator", [&](long* h) { tagIPPort a; std::memset(a.szIP, '1', sizeof(a.szIP)); a.nPort = sim.Port(); return HT_Connect(&a, h, 1); }},
        {"null address", [&](long* h) { return HT_Connect(nullptr, h, 1); }},
        {"unsupported baud rate", [&](long* h) { tagCOMPort p{kCom, 12345}; return HT_Connect2(&p, h); }},
        {"COM 0", [&](long* h) { tagCOMPort p{0, 115200}; return HT_Connect2(&p, h); }},
        {"unmapped COM port without a device", [&](long* h) { tagCOMPort p{250, 115200}; return HT_Connect2(&p, h); }},
        {"file that is no terminal", [&](long* h) {
             // Points COM9 at an ordinary file, so the port is mapped and its path exists, yet
             // what is opened there is no terminal.
             platform::WritePrivateProfileString(QStringLiteral("ComPorts"), QStringLiteral("COM9"),
                                                 m_folder.File(QStringLiteral("not-a-terminal")), platform::ComPortMapPath());
             tagCOMPort p{9, 115200};
             return HT_Connect2(&p, h);
         }},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so a handle written by one case can't affect the check of the
        // next.
        long handle = 777;
        EXPECT_EQ(c.connect(&handle), 0) << c.what;
        EXPECT_EQ(handle, 777) << c.what;
    }
    long handle = 0;
    EXPECT_EQ(HT_Connect2(nullptr, &handle), 0);
    // The address is a working one here, which leaves the null handle pointer as the only reason
    // to fail.
    tagIPPort address = Address(sim);
    EXPECT_EQ(HT_Connect(&address, nullptr, 1), 0);
}

TEST_F(connect, NothingWorksBeforeInitialiseOrAfterUninitialise)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario("processor-basic.json")));
    const long handle = ConnectTcp(sim);
    ASSERT_NE(handle, -1);
    // The simulator keeps running throughout, so the failures that follow come from the library's
    // own state. Uninitialising also ends the open link: its handle can no longer be queried or
    // even closed.
    HT_Uninitialize();
    int enabled = 0;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(handle, 0, &enabled), 0);
    EXPECT_EQ(HT_CloseConnection(handle), 0);
    EXPECT_EQ(ConnectTcp(sim), -1);
    HT_Initialize();
    EXPECT_NE(ConnectTcp(sim), -1);
}

TEST_F(connect, UnknownHandlesAndNullPointersFail)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario("processor-basic.json")));
    const long handle = ConnectTcp(sim);
    ASSERT_NE(handle, -1);
    int value = 0;
    char text[1024];
    // First come bad handles with otherwise valid arguments, then a valid handle with a null
    // pointer or a zero length, so each failure has one cause.
    EXPECT_EQ(HT_GetScreenWallEnableStatus(handle + 1000, 0, &value), 0);
    EXPECT_EQ(HT_GetScreenWallEnableStatus(-1, 0, &value), 0);
    EXPECT_EQ(HT_GetHarewareType(0, text, sizeof(text)), 0);
    EXPECT_EQ(HT_CloseConnection(-1), 0);
    EXPECT_EQ(HT_EnableReconnectThread(-1, 1), 0);
    EXPECT_EQ(HT_GetScreenWallEnableStatus(handle, 0, nullptr), 0);
    EXPECT_EQ(HT_GetHarewareType(handle, nullptr, 1024), 0);
    EXPECT_EQ(HT_GetHarewareType(handle, text, 0), 0);
    EXPECT_EQ(HT_GetCombMode(handle, nullptr), 0);
    EXPECT_EQ(HT_QueryWindowList(handle, 0, nullptr), 0);
    tagSCREEN_RESOLUTIONEX r;
    EXPECT_EQ(HT_GetScreenWallResolution(handle, &r, static_cast<long*>(nullptr)), 0);
    // None of these reached the processor.
    EXPECT_EQ(sim.CallOrder(), QStringList{QStringLiteral("HT_Connect")});
}
