#include "devices/contrl/ContrlUpload.h"

#include "devices/contrl/ContrlWire.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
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

bool CContrlUpload::ReadPiece(int fd, int file, uint32_t offset, uint32_t length, std::string* request)
{
    contrl::wire::Writer head;
    head.Int(file).Int(static_cast<int32_t>(offset)).Int(static_cast<int32_t>(length));
    // Sized once for the pieces of one length, so the bytes are read straight into their place.
    if (request->size() != head.Bytes().size() + length)
        request->resize(head.Bytes().size() + length);
    std::copy(head.Bytes().begin(), head.Bytes().end(), request->begin());
    return ReadAt(fd, request->data() + head.Bytes().size(), length, offset);
}

void CContrlUpload::Run(std::stop_token stop)
{
    const UploadClock::time_point start = UploadClock::now();
    const uint64_t total = std::accumulate(m_files.begin(), m_files.end(), uint64_t{0},
                                           [](uint64_t sum, const File& f) { return sum + f.size; });
    // Each file is opened when its turn comes and stays open until its last piece is answered,
    // so that a file changed meanwhile is noticed at the reply, as when pieces went one by one.
    std::vector<int> fds(m_files.size(), -1);
    const auto closeFile = [&](size_t i) {
        if (fds[i] >= 0)
            ::close(fds[i]);
        fds[i] = -1;
    };
    struct Sent {
        size_t file;
        uint32_t length;
        bool last;  // the file's last piece
    };
    size_t file = 0;      // the file whose next piece is read
    uint32_t offset = 0;  // where in it
    bool broken = false;        // a file could not be read, or changed, as announced
    std::deque<Sent> inFlight;  // the pieces sent and not yet answered, oldest first
    uint64_t sent = 0;          // the bytes of every piece the processor took

    const auto next = [&](std::string* request) {
        if (stop.stop_requested())
            return !(broken = true);
        while (file < m_files.size() && offset >= m_files[file].size) {
            ++file;
            offset = 0;
        }
        if (file == m_files.size())
            return false;
        const File& f = m_files[file];
        if (fds[file] < 0 && (fds[file] = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC)) < 0)
            return !(broken = true);
        const uint32_t length = std::min(kPieceBytes, f.size - offset);
        if (!FileStillAnnounced(fds[file], f.size) ||
            !ReadPiece(fds[file], static_cast<int>(file), offset, length, request))
            return !(broken = true);
        offset += length;
        inFlight.push_back({file, length, offset == f.size});
        return true;
    };
    const auto answered = [&](bool ok) {
        const Sent piece = inFlight.front();
        inFlight.pop_front();
        if (!ok)
            return false;
        if (!FileStillAnnounced(fds[piece.file], m_files[piece.file].size))
            return !(broken = true);
        if (piece.last)
            closeFile(piece.file);
        sent += piece.length;
        // The last piece's reply is the processor's word that it holds every file; the transfer
        // is over before anyone hears of it, so the next may start at once.
        const bool finished = sent == total;
        if (finished)
            m_done = true;
        m_report(finished ? 1 : 0, static_cast<unsigned long>(sent), static_cast<unsigned long>(total),
                 SecondsSince(start));
        return true;
    };
    const bool ok = m_send(next, answered, stop) && !broken && sent == total;
    for (size_t i = 0; i < fds.size(); ++i)
        closeFile(i);
    if (!ok) {
        m_done = true;
        const auto failed = static_cast<unsigned long>(-1);
        m_report(0, failed, failed, SecondsSince(start));
    }
}
