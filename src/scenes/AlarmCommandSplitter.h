#pragma once
// Cuts the byte stream of one peer of the alarm and remote-control service into its commands,
// whatever the reads that bring the bytes: a peer that sends twenty commands at once gets twenty
// commands handled, and a command that comes in several reads is handled once, whole.
//
// Where a command ends, by link protocol (docs/alarm-protocol.md):
//   - every protocol: a line end (CR or LF) or a zero byte ends a command;
//   - 1: a command begins at a channel number followed by "@" ("12@door"); the next such
//     number, or a line end, ends it;
//   - 2: a command ends with the number after its "cmd" ("alarm cmd1234");
//   - 3: a command is one bracketed text, "<" up to the first ">" ("<CALL,4,1>").
// A command of protocol 1 or 2 that ends the stream has no visible end: the server takes it once
// the peer has fallen quiet (TakeQuietTail). Bytes that begin no command are skipped. A command
// must be shorter than kReceiveBytes; one that reaches it is refused whole.
//
// Each byte is looked at once as it comes (a few again when a number turns out to begin the
// next command), however the reads cut the stream: the scan keeps its place between reads, so
// a peer that sends a long command a byte at a time costs no more than one that sends it whole.
// The bytes are held in the object itself (20 KB, all they can ever need: keep it off a small
// stack), and a byte that neither ends nor begins anything where the scan stands (a letter of a
// door's name, a digit of a number under way, junk between commands) is passed over inline by
// Next, so a read of one byte costs a few dozen instructions and no allocation.
//
// Outside input: nothing here trusts a length or a byte of the stream. One object per peer, used
// by one thread.

#include "scenes/AlarmCommand.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class CAlarmCommandSplitter {
public:
    enum class Result {
        Command,  // *command holds the next command
        NeedMore, // no complete command in what is held
        TooLong,  // the command under way reached the limit: refuse the peer
    };

    explicit CAlarmCommandSplitter(int nProtocol);

    // How many more bytes may be appended now (Append keeps what is pending within the limit).
    std::size_t Room() const { return kLimit - Pending(); }
    // Appends at most Room() bytes (the rest is left out).
    void Append(std::string_view bytes)
    {
        const std::size_t n = std::min(bytes.size(), Room());
        if (m_nEnd + n > sizeof m_bytes)
            Compact();
        if (n == 1)
            m_bytes[m_nEnd] = bytes[0];
        else if (n > 1)  // an empty view may hold no pointer at all
            std::memcpy(m_bytes + m_nEnd, bytes.data(), n);
        m_nEnd += n;
    }
    // The next complete command, bytes before it that begin none skipped.
    Result Next(std::string* command)
    {
        // The bytes the scan's place lets pass go by here; the first that may end or begin
        // something goes to the scan itself.
        const std::size_t end = m_nEnd;
        std::size_t i = m_nScan;
        while (i < end) {
            const unsigned char how = m_pPass[static_cast<unsigned char>(m_bytes[i])];
            ++i;
            if (how == kPassKeep)
                continue;
            if (how == kScanIt) {
                m_nScan = i - 1;
                return NextScanned(command);
            }
            m_nStart = i;
            m_nSkipped += how - kPassSkipQuiet;
        }
        m_nScan = i;
        return end - m_nStart >= kLimit ? Result::TooLong : Result::NeedMore;
    }
    // The peer has sent nothing for a while: a command of protocol 1 or 2 (or of a protocol
    // without brackets) that ends what is held is complete. False when what is held is none.
    bool TakeQuietTail(std::string* command);

    // Bytes held that are not yet part of a command handed out.
    std::size_t Pending() const { return m_nEnd - m_nStart; }
    // Bytes skipped as beginning no command (line ends, zero bytes and blanks not counted) since
    // the last call.
    std::size_t TakeSkipped();
    // Bytes the scans have looked at so far: within a small multiple of the bytes appended.
    std::size_t Examined() const { return m_nExamined + m_nScan; }

    // Where the scan of what is held stands between reads.
    enum class Phase : unsigned char {
        Seek,    // before a command: skipping what begins none
        Sign,    // a number's sign: of a channel number (protocol 1), of the number after "cmd" (2)
        Digits,  // the number's digits
        Blanks,  // blanks between a channel number and its "@" (1), or after "cmd" (2)
        Body,    // inside a command, looking for its end
    };

    // What Next does with a byte where the scan stands: hands it to the scan, passes it as part
    // of the command under way, or skips it as beginning none (counted, or a line end or blank).
    enum : unsigned char { kScanIt, kPassKeep, kPassSkipQuiet, kPassSkipCounted };

private:
    static constexpr std::size_t kLimit = alarmcmd::kReceiveBytes;

    struct Scan;
    Result NextScanned(std::string* command);
    Scan ScanNext();
    Scan ScanLine();
    Scan ScanChannel();
    Scan ScanCmd();
    Scan ScanBracket();
    Result Hand(std::size_t begin, std::size_t end, std::size_t resume, std::string* command);
    void Skip(std::size_t count);
    void Compact();
    // The bytes Next may pass over from where the scan now stands.
    void ChoosePass();
    std::string_view Held() const { return {m_bytes, m_nEnd}; }
    // Looks on from m_nScan while the bytes match, counts what it looked at and keeps the place
    // where it stopped (the end of what is held, or the first byte that does not match); that place.
    template <class Match>
    std::size_t ScanWhile(Match match)
    {
        std::size_t i = m_nScan;
        while (i < m_nEnd && match(m_bytes[i]))
            ++i;
        m_nExamined += i - m_nScan;
        m_nScan = i;
        return i;
    }

    int m_nProtocol;
    std::size_t m_nEnd = 0;    // what is held is [0, m_nEnd) of m_bytes
    std::size_t m_nStart = 0;  // the first byte not yet handed out or skipped
    std::size_t m_nSkipped = 0;
    // Examined() less m_nScan, so that Next passing bytes over moves m_nScan alone; while a scan
    // runs (ScanNext), Examined() itself.
    std::size_t m_nExamined = 0;
    Phase m_phase = Phase::Seek;
    bool m_bInCommand = false;  // protocol 1: the number under way may begin the next command
    std::size_t m_nScan = 0;   // the first byte the scan has not looked at
    std::size_t m_nMark = 0;   // where the number under way began (protocol 1), after "cmd" (protocol 2)
    int m_nCmdChars = 0;       // protocol 2: how much of "cmd" the bytes before m_nScan end with
    const unsigned char* m_pPass = nullptr;  // a table of 256 kScanIt .. kPassSkipCounted
    // Twice the limit: the pending bytes are within the limit, and Append drops the bytes done
    // (all but the pending ones) only once the next read would not fit, so that each is moved
    // after as many were done. Left unset: only [0, m_nEnd) is ever read.
    char m_bytes[2 * kLimit];
};
