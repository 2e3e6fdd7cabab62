// Speed of a picture upload through the processor library to tessaly-sim on loopback.
//
// Figures: the median time of uploading one 32 MiB bitmap (from HT_SetBackgroundContext to the
// end report of the transfer callback), and the median time of writing the same number of bytes
// over a bare loopback TCP connection to a reader that acknowledges the last byte, measured in
// the same run; beside them the processor time each end spent per MiB uploaded (the library's
// process, and the simulator's, read from /proc), which a loaded machine changes far less than
// the times.
// Target: the upload takes at most 2.5 x the bare write (its pieces travel four at a time, and the
// simulator reads each byte once, into a buffer it keeps).

#include "devices/contrl/Contrl.h"
#include "support/BenchEcho.h"
#include "support/BenchSim.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = testsupport::BenchClock;
using testsupport::Median;
using testsupport::MicrosSince;

constexpr int kWidth = 4096, kHeight = 2730;  // 24 bits: 32 MiB with the headers and the tail below
constexpr qint64 kBytes = 32 * 1024 * 1024;

testsupport::SimProcess* g_sim = nullptr;
QString g_file;
std::vector<double> g_bareUs, g_uploadUs;
double g_clientCpuMsPerMiB = 0, g_simCpuMsPerMiB = 0;

// User and system time of this process, in milliseconds.
double OwnCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// User and system time of another process, in milliseconds (clock ticks); 0 when unreadable.
double ProcessCpuMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The fields after the command's name, which ends at the last ')': utime and stime are the
    // 12th and 13th of them.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12)
            ticks += std::stod(field);
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A 24-bit bitmap header on 32 MiB of bytes.
bool WriteBitmap(const QString& path)
{
    QByteArray bytes(kBytes, '\x5a');
    const auto put = [&](int at, qint64 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::memset(bytes.data(), 0, 54);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, kBytes, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void BM_BareLoopbackWrite32MiB(benchmark::State& state)
{
    sockaddr_in addr{};
    const int server = testsupport::ListenOnLoopback(&addr);
    // The reader takes every byte and says so with one byte of its own.
    std::thread reader([server] {
        const int peer = ::accept(server, nullptr, nullptr);
        std::vector<char> buffer(1 << 20);
        for (;;) {
            qint64 got = 0;
            while (got < kBytes) {
                const ssize_t n = ::recv(peer, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    ::close(peer);
                    return;
                }
                got += n;
            }
            const char ack = 'k';
            if (::send(peer, &ack, 1, MSG_NOSIGNAL) != 1)
                break;
        }
        ::close(peer);
    });
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    ::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    const std::vector<char> bytes(kBytes, '\x5a');
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        qint64 sent = 0;
        while (sent < kBytes) {
            const ssize_t n = ::send(client, bytes.data() + sent, static_cast<size_t>(kBytes - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        char ack = 0;
        if (sent != kBytes || ::recv(client, &ack, 1, 0) != 1)
            state.SkipWithError("bare write failed");
        g_bareUs.push_back(MicrosSince(start));
    }
    ::close(client);
    reader.join();
    ::close(server);
}
BENCHMARK(BM_BareLoopbackWrite32MiB)->UseRealTime()->Unit(benchmark::kMillisecond);

struct UploadEnd {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool ok = false;
};

void OnTransfer(int finished, unsigned long current, unsigned long, float, void* user)
{
    auto* end = static_cast<UploadEnd*>(user);
    if (!finished && current != static_cast<unsigned long>(-1))
        return;
    std::lock_guard<std::mutex> guard(end->lock);
    end->done = true;
    end->ok = finished != 0;
    end->ended.notify_all();
}

void BM_PictureUpload32MiB(benchmark::State& state)
{
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = g_sim->Port();
    long h = -1;
    if (!HT_Connect(&address, &h, 1)) {
        state.SkipWithError("no connect");
        return;
    }
    UploadEnd end;
    HT_SetProcessCallBack(h, &end, OnTransfer);
    tagTRANS_BACK_GROUND_PIC files;
    files.nCount = 1;
    std::strncpy(files.szPath[0], QFile::encodeName(g_file).constData(), sizeof(files.szPath[0]) - 1);
    double clientMs = 0, simMs = 0, mib = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HT_ResetMemorySlot(h);  // room for the next one
        end.done = false;
        state.ResumeTiming();
        const double clientBefore = OwnCpuMs(), simBefore = ProcessCpuMs(g_sim->Pid());
        const Clock::time_point start = Clock::now();
        if (!HT_SetBackgroundContext(h, &files)) {
            state.SkipWithError("upload refused");
            break;
        }
        std::unique_lock<std::mutex> guard(end.lock);
        end.ended.wait(guard, [&] { return end.done; });
        if (!end.ok)
            state.SkipWithError("upload failed");
        g_uploadUs.push_back(MicrosSince(start));
        clientMs += OwnCpuMs() - clientBefore;
        simMs += ProcessCpuMs(g_sim->Pid()) - simBefore;
        mib += static_cast<double>(kBytes) / (1 << 20);
    }
    HT_CloseConnection(h);
    if (mib > 0) {
        g_clientCpuMsPerMiB = clientMs / mib;
        g_simCpuMsPerMiB = simMs / mib;
        state.counters["client_cpu_ms_per_MiB"] = g_clientCpuMsPerMiB;
        state.counters["sim_cpu_ms_per_MiB"] = g_simCpuMsPerMiB;
    }
}
BENCHMARK(BM_PictureUpload32MiB)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testsupport::TempFolder folder;
    g_file = folder.File(QStringLiteral("upload.bmp"));
    if (!WriteBitmap(g_file))
        return 1;
    testsupport::SimProcess sim;
    if (!testsupport::StartBenchSim(sim, folder, R"({"processor": {"machine": "dual_mode",
        "groups": [{"group": 0, "cols": 1, "rows": 1}]}})"))
        return 1;
    g_sim = &sim;
    HT_Initialize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HT_Uninitialize();

    const double bare = Median(g_bareUs), upload = Median(g_uploadUs);
    std::printf("\nbare loopback TCP write of 32 MiB, median:   %8.1f ms\n", bare / 1000);
    std::printf("picture upload of 32 MiB, median:            %8.1f ms\n", upload / 1000);
    std::printf("processor time per MiB uploaded: library %.2f ms, simulator %.2f ms\n", g_clientCpuMsPerMiB,
                g_simCpuMsPerMiB);
    std::printf("upload / bare write: %.2f x\n", bare > 0 ? upload / bare : 0.0);
    std::printf("target: within 2.5 x the bare write = %.1f ms: %s\n", 2.5 * bare / 1000,
                upload <= 2.5 * bare ? "met" : "NOT met");
    return 0;
}
