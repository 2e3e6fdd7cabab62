#include "devices/contrl/ContrlUpload.h"

#include "devices/contrl/ContrlWire.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <numeric>

namespace {

using UploadClock = std::chrono::steady_clock;

float SecondsSince(UploadClock::time_point start)
{
    return std::chrono::duration<float>(UploadClock::now() - start).count();
}

// The file as it was announced: there, of its size, and not removed since it was opened.
bool FileStillAnnounced(int fd, uint32_t size)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0 && static_cast<uint64_t>(st.st_size) == size;
}

// Reads length bytes at offset; false when the file gives fewer.
bool ReadAt(int fd, char* into, uint32_t length, uint32_t offset)
{
    uint32_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, into + got, length - got, static_cast<off_t>(offset) + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<uint32_t>(n);
    }
    return true;
}

}  // namespace

CContrlUpload::CContrlUpload(std::vector<File> files, Send send, Report report)
    : m_files(std::move(files)), m_send(std::move(send)), m_report(std::move(report)),
      m_thread([this](std::stop_token stop) { Run(stop); })
{
}

CContrlUpload::~CContrlUpload()
{
    Stop();
}

void CContrlUpload::Stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
}

std::string CContrlUpload::Piece(int file, uint32_t offset, const char* bytes, uint32_t length)
{
    contrl::wire::Writer request;
    request.Int(file).Int(static_cast<int32_t>(offset)).Text(std::string_view(bytes, length));
    return request.Bytes();
}

void CContrlUpload::Run(std::stop_token stop)
{
    const UploadClock::time_point start = UploadClock::now();
    const uint64_t total = std::accumulate(m_files.begin(), m_files.end(), uint64_t{0},
                                           [](uint64_t sum, const File& f) { return sum + f.size; });
    uint64_t sent = 0;
    bool ok = true;
    for (int i = 0; ok && i < static_cast<int>(m_files.size()); ++i)
        ok = SendFile(i, stop, &sent, total, start);
    if (!ok) {
        m_done = true;
        const auto failed = static_cast<unsigned long>(-1);
        m_report(0, failed, failed, SecondsSince(start));
    }
}

bool CContrlUpload::SendFile(int index, std::stop_token stop, uint64_t* sent, uint64_t total,
                             UploadClock::time_point start)
{
    const File& file = m_files[static_cast<size_t>(index)];
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string buffer(std::min(file.size, kPieceBytes), '\0');
    bool ok = true;
    for (uint32_t offset = 0; ok && offset < file.size;) {
        const uint32_t length = std::min(kPieceBytes, file.size - offset);
        ok = !stop.stop_requested() && FileStillAnnounced(fd, file.size) && ReadAt(fd, buffer.data(), length, offset) &&
             m_send(Piece(index, offset, buffer.data(), length), stop);
        if (!ok)
            break;
        offset += length;
        *sent += length;
        // The last piece's reply is the processor's word that it holds every file; the transfer
        // is over before anyone hears of it, so the next may start at once.
        const bool finished = *sent == total;
        if (finished)
            m_done = true;
        m_report(finished ? 1 : 0, static_cast<unsigned long>(*sent), static_cast<unsigned long>(total),
                 SecondsSince(start));
    }
    ::close(fd);
    return ok;
}
