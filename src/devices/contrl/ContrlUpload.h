#pragma once
// The file transfer behind HT_SetBackgroundContext: once the processor has taken the files, a
// thread of the library sends their bytes in pieces, one request each, a few of them ahead of
// their replies, and reports its progress after every reply (docs/processor-protocol.md,
// "Background pictures").

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class CContrlUpload {
public:
    struct File {
        std::string path;   // where the bytes are read from, when the file's turn comes
        uint32_t size = 0;  // as announced: a file of another size by then fails the transfer
    };
    // Sends the pieces next gives (request payloads), up to kWindow of them ahead of their
    // replies, and hands each reply, in order, to answered (true: the processor took the piece);
    // false from either sends nothing more. True when next ran out and every piece was taken.
    using Next = std::function<bool(std::string* request)>;
    using Answered = std::function<bool(bool ok)>;
    using Send = std::function<bool(const Next& next, const Answered& answered, std::stop_token stop)>;
    // finished 1 once, with the last piece; a failure reports current = total = -1 instead.
    using Report = std::function<void(int finished, unsigned long current, unsigned long total, float seconds)>;

    // The most file bytes one piece carries: with the file's index, the offset and the length
    // the request stays under the frame's limit of 1 MiB.
    static constexpr uint32_t kPieceBytes = (1u << 20) - 1024;
    // Pieces sent ahead of their replies: the processor takes one while the next is on its way.
    static constexpr size_t kWindow = 4;

    // Starts the thread at once.
    CContrlUpload(std::vector<File> files, Send send, Report report);
    // Stop().
    ~CContrlUpload();
    CContrlUpload(const CContrlUpload&) = delete;
    CContrlUpload& operator=(const CContrlUpload&) = delete;

    // Asks the thread to end after the pieces in flight (its wait for a reply is cut short) and
    // waits for it; a transfer that had not finished reports its failure first. Not from Report.
    void Stop();
    // The transfer is over: its end is being or has been reported.
    bool Done() const { return m_done.load(); }

    // The request of one piece: the file's index in the transfer, the offset, then the bytes as a
    // length and the bytes, read from fd into *request (kept from piece to piece); false when the
    // file gives fewer.
    static bool ReadPiece(int fd, int file, uint32_t offset, uint32_t length, std::string* request);

private:
    void Run(std::stop_token stop);

    const std::vector<File> m_files;
    const Send m_send;
    const Report m_report;
    std::atomic<bool> m_done{false};
    std::jthread m_thread;  // last: it starts once everything it uses is in place
};
