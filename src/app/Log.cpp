#include "app/Log.h"

#include "platform/CodePage.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

QString g_strLogDir;
std::mutex g_logLock;
std::atomic<LogClock> g_clock{nullptr};

// Longest text of one entry; longer texts are cut (the original's entry buffer was 10240 bytes).
constexpr size_t kMaxEntryBytes = 10240 - 1;

}  // namespace

QString* GetLogDir()
{
    return &g_strLogDir;
}

int SetLogDir(const QString& path)
{
    g_strLogDir = path;
    return QDir().mkpath(path) ? 1 : 0;
}

void SetLogClock(LogClock clock)
{
    g_clock.store(clock);
}

int WriteLog(QString* pDir, int /*nFlag*/, const char* fmt, ...)
{
    // Date and time come from one reading taken before the lock, as entries always did.
    LogClock clock = g_clock.load();
    const std::time_t now = clock ? clock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);

    // Format outside the lock; the text is the caller's, in the program's UTF-8.
    std::vector<char> text(256);
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(text.data(), text.size(), fmt ? fmt : "", args);
    va_end(args);
    if (needed >= static_cast<int>(text.size())) {
        // One byte more than an entry may hold, so the cut below sees whether the last character
        // is whole and never leaves half of one in the file.
        text.resize(std::min<size_t>(static_cast<size_t>(needed), kMaxEntryBytes + 1) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, copy);
    }
    va_end(copy);
    std::string_view body(text.data(), needed < 0 ? 0 : std::min<size_t>(static_cast<size_t>(needed), text.size() - 1));
    body = platform::CutUtf8(body, kMaxEntryBytes);

    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "\n[%02d:%02d:%02d]:", local.tm_hour, local.tm_min, local.tm_sec);
    std::string entry = prefix;
    // UTF-8, what the operator's Linux tools read; the Chinese texts stay as the program wrote them.
    entry += body;

    const QString dir = pDir ? *pDir : g_strLogDir;
    char name[32];
    std::snprintf(name, sizeof name, "/%04d_%02d_%02d.log", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const QByteArray path = QFile::encodeName(dir + QString::fromLatin1(name));

    std::lock_guard<std::mutex> lock(g_logLock);
    std::FILE* f = std::fopen(path.constData(), "a+");
    if (!f)
        return -1;
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fflush(f);
    std::fclose(f);
    return 0;
}
