#include "scenes/AlarmCommandSplitter.h"

#include "scenes/AlarmCommand.h"

#include <algorithm>

namespace {

constexpr std::size_t kSplitLimit = alarmcmd::kReceiveBytes;

bool IsAlarmCommandEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

bool IsSplitBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsSplitDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlarmNumberSign(char c)
{
    return c == '+' || c == '-';
}

enum class SplitMatch { Yes, No, Undecided };

// Does a protocol-1 command begin at p: a sign, digits, blanks, then "@"? *pAfter gets the
// position after the sign and digits either way, so a caller skips a failed number whole.
SplitMatch ChannelStartAt(const std::string& s, std::size_t p, std::size_t* pAfter)
{
    std::size_t i = p;
    if (i < s.size() && IsAlarmNumberSign(s[i]))
        ++i;
    if (i == s.size())
        return *pAfter = i, SplitMatch::Undecided;
    if (!IsSplitDigit(s[i]))
        return *pAfter = i + (i == p ? 1 : 0), SplitMatch::No;
    while (i < s.size() && IsSplitDigit(s[i]))
        ++i;
    *pAfter = i;
    while (i < s.size() && IsSplitBlank(s[i]))
        ++i;
    if (i == s.size())
        return SplitMatch::Undecided;
    return s[i] == '@' ? SplitMatch::Yes : SplitMatch::No;
}

}  // namespace

// Where the scan found the next command: [begin, end) is the command and the stream goes on at
// resume. NeedMore with quietTail: [begin, size) is a command when nothing more comes.
struct CAlarmCommandSplitter::Scan {
    Result result = Result::NeedMore;
    std::size_t begin = 0, end = 0, resume = 0;
    bool quietTail = false;
};

CAlarmCommandSplitter::CAlarmCommandSplitter(int nProtocol) : m_nProtocol(nProtocol) {}

std::size_t CAlarmCommandSplitter::Room() const
{
    return kSplitLimit > Pending() ? kSplitLimit - Pending() : 0;
}

void CAlarmCommandSplitter::Append(std::string_view bytes)
{
    Compact();
    m_buffer.append(bytes.substr(0, Room()));
}

std::size_t CAlarmCommandSplitter::TakeSkipped()
{
    const std::size_t skipped = m_nSkipped;
    m_nSkipped = 0;
    return skipped;
}

void CAlarmCommandSplitter::Skip(std::size_t count)
{
    const std::size_t end = std::min(m_buffer.size(), m_nStart + count);
    for (std::size_t i = m_nStart; i < end; ++i) {
        if (!IsAlarmCommandEnd(m_buffer[i]) && !IsSplitBlank(m_buffer[i]))
            ++m_nSkipped;
    }
    m_nStart = end;
}

void CAlarmCommandSplitter::Compact()
{
    if (m_nStart == 0)
        return;
    m_buffer.erase(0, m_nStart);
    m_nStart = 0;
}

CAlarmCommandSplitter::Result CAlarmCommandSplitter::Hand(std::size_t begin, std::size_t end, std::size_t resume,
                                                          std::string* command)
{
    if (end - begin >= kSplitLimit)
        return Result::TooLong;
    command->assign(m_buffer, begin, end - begin);
    Skip(begin - m_nStart);
    m_nStart = resume;
    return Result::Command;
}

CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanNext()
{
    switch (m_nProtocol) {
    case 1:
        return ScanChannel();
    case 2:
        return ScanCmd();
    case 3:
        return ScanBracket();
    default:
        return ScanLine();
    }
}

CAlarmCommandSplitter::Result CAlarmCommandSplitter::Next(std::string* command)
{
    const Scan scan = ScanNext();
    if (scan.result == Result::Command)
        return Hand(scan.begin, scan.end, scan.resume, command);
    if (scan.result == Result::NeedMore && m_buffer.size() - m_nStart >= kSplitLimit)
        return Result::TooLong;
    return scan.result;
}

bool CAlarmCommandSplitter::TakeQuietTail(std::string* command)
{
    const Scan scan = ScanNext();
    if (scan.result != Result::NeedMore || !scan.quietTail)
        return false;
    return Hand(scan.begin, m_buffer.size(), m_buffer.size(), command) == Result::Command;
}

// Any other protocol: every line that holds something is a command.
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanLine()
{
    Scan scan;
    const std::string& s = m_buffer;
    std::size_t b = m_nStart;
    while (b < s.size() && IsAlarmCommandEnd(s[b]))
        ++b;
    Skip(b - m_nStart);
    std::size_t e = b;
    while (e < s.size() && !IsAlarmCommandEnd(s[e]))
        ++e;
    if (e == s.size()) {
        scan.begin = b;
        scan.quietTail = e > b;
        return scan;
    }
    scan.result = Result::Command;
    scan.begin = b;
    scan.end = e;
    scan.resume = e + 1;
    return scan;
}

// Protocol 1: a channel number and "@", then the door's name up to a line end or the next
// channel number with its "@".
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanChannel()
{
    Scan scan;
    const std::string& s = m_buffer;
    std::size_t p = m_nStart;
    std::size_t at = 0;
    for (;;) {
        while (p < s.size() && !IsAlarmNumberSign(s[p]) && !IsSplitDigit(s[p]))
            ++p;
        if (p == s.size()) {
            Skip(p - m_nStart);
            return scan;
        }
        std::size_t after = 0;
        const SplitMatch m = ChannelStartAt(s, p, &after);
        if (m == SplitMatch::Undecided) {
            Skip(p - m_nStart);
            return scan;
        }
        if (m == SplitMatch::Yes) {
            at = s.find('@', after);
            break;
        }
        p = after;
    }
    Skip(p - m_nStart);
    for (std::size_t q = at + 1; q < s.size(); ++q) {
        if (IsAlarmCommandEnd(s[q])) {
            scan.result = Result::Command;
            scan.begin = p;
            scan.end = q;
            scan.resume = q + 1;
            return scan;
        }
        const bool numberStart = IsAlarmNumberSign(s[q]) || (IsSplitDigit(s[q]) && !IsSplitDigit(s[q - 1]) && !IsAlarmNumberSign(s[q - 1]));
        if (!numberStart)
            continue;
        std::size_t after = 0;
        const SplitMatch m = ChannelStartAt(s, q, &after);
        if (m == SplitMatch::Yes) {
            scan.result = Result::Command;
            scan.begin = p;
            scan.end = q;
            scan.resume = q;
            return scan;
        }
        if (m == SplitMatch::Undecided)
            break;
    }
    scan.begin = p;
    scan.quietTail = true;
    return scan;
}

// Protocol 2: anything, "cmd", blanks, then a number, which ends the command.
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanCmd()
{
    Scan scan;
    const std::string& s = m_buffer;
    std::size_t b = m_nStart;
    for (std::size_t i = b; i < s.size(); ++i) {
        if (IsAlarmCommandEnd(s[i])) {
            // A line without a command.
            Skip(i + 1 - m_nStart);
            b = m_nStart;
            continue;
        }
        if (s.compare(i, 3, "cmd") != 0) {
            if (s.size() - i < 3 && std::string_view("cmd").starts_with(std::string_view(s).substr(i)))
                break;  // "c" or "cm" at the end: wait
            continue;
        }
        std::size_t j = i + 3;
        while (j < s.size() && IsSplitBlank(s[j]))
            ++j;
        if (j < s.size() && IsAlarmNumberSign(s[j]))
            ++j;
        if (j == s.size())
            break;
        if (!IsSplitDigit(s[j])) {
            // A "cmd" without a number: what came up to it begins no command.
            Skip(i + 3 - m_nStart);
            b = m_nStart;
            i += 2;
            continue;
        }
        while (j < s.size() && IsSplitDigit(s[j]))
            ++j;
        scan.begin = b;
        if (j == s.size()) {
            scan.quietTail = true;  // more digits may follow
            return scan;
        }
        scan.result = Result::Command;
        scan.end = j;
        scan.resume = j;
        return scan;
    }
    scan.begin = b;
    return scan;
}

// Protocol 3: one bracketed text; a line end, a zero byte or a second "<" before its ">" breaks
// it.
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanBracket()
{
    Scan scan;
    const std::string& s = m_buffer;
    for (;;) {
        const std::size_t lt = s.find('<', m_nStart);
        if (lt == std::string::npos) {
            Skip(s.size() - m_nStart);
            return scan;
        }
        Skip(lt - m_nStart);
        std::size_t j = lt + 1;
        while (j < s.size() && s[j] != '>' && s[j] != '<' && !IsAlarmCommandEnd(s[j]))
            ++j;
        if (j == s.size()) {
            scan.begin = lt;
            return scan;
        }
        if (s[j] == '>') {
            scan.result = Result::Command;
            scan.begin = lt;
            scan.end = j + 1;
            scan.resume = j + 1;
            return scan;
        }
        Skip(j - lt + (s[j] == '<' ? 0 : 1));
    }
}
