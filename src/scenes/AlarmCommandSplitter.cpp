#include "scenes/AlarmCommandSplitter.h"

#include <array>

namespace {

constexpr bool IsAlarmCommandEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

constexpr bool IsSplitBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool IsSplitDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAlarmNumberSign(char c)
{
    return c == '+' || c == '-';
}

enum class ChannelNumberStep { Going, At, NotOne };

// One byte of a protocol-1 channel number under way (a sign, digits, blanks, then "@"), whose
// part so far *phase says (Sign, Digits or Blanks).
ChannelNumberStep StepChannelNumber(CAlarmCommandSplitter::Phase* phase, char c)
{
    using Phase = CAlarmCommandSplitter::Phase;
    if (c == '@' && *phase != Phase::Sign)
        return ChannelNumberStep::At;
    if (IsSplitDigit(c) && *phase != Phase::Blanks) {
        *phase = Phase::Digits;
        return ChannelNumberStep::Going;
    }
    if (IsSplitBlank(c) && *phase != Phase::Sign) {
        *phase = Phase::Blanks;
        return ChannelNumberStep::Going;
    }
    return ChannelNumberStep::NotOne;
}

using SplitPassTable = std::array<unsigned char, 256>;

// A table of what Next does with each byte, from what the scan does with it (a kScanIt ..
// kPassSkipCounted).
template <class How>
constexpr SplitPassTable MakeSplitPassTable(How how)
{
    SplitPassTable table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = how(static_cast<char>(b));
    return table;
}

constexpr unsigned char kSplitScanIt = CAlarmCommandSplitter::kScanIt;
constexpr unsigned char kSplitKeep = CAlarmCommandSplitter::kPassKeep;
constexpr unsigned char kSplitSkipQuiet = CAlarmCommandSplitter::kPassSkipQuiet;
constexpr unsigned char kSplitSkipCounted = CAlarmCommandSplitter::kPassSkipCounted;

// Skipped as beginning nothing, counted unless a line end or a blank.
constexpr unsigned char SplitSkipped(char c)
{
    return IsAlarmCommandEnd(c) || IsSplitBlank(c) ? kSplitSkipQuiet : kSplitSkipCounted;
}

constexpr SplitPassTable kSplitPassNothing{};
// Before a line: line ends are skipped.
constexpr SplitPassTable kSplitPassLineSeek = MakeSplitPassTable([](char c) {
    return IsAlarmCommandEnd(c) ? kSplitSkipQuiet : kSplitScanIt;
});
// Inside a line, or a door's name, or before a protocol-2 "cmd": all but a line end (and a "c",
// a sign or a digit where those may begin something).
constexpr SplitPassTable kSplitPassLineBody = MakeSplitPassTable([](char c) {
    return IsAlarmCommandEnd(c) ? kSplitScanIt : kSplitKeep;
});
constexpr SplitPassTable kSplitPassDoorName = MakeSplitPassTable([](char c) {
    return IsAlarmCommandEnd(c) || IsAlarmNumberSign(c) || IsSplitDigit(c) ? kSplitScanIt : kSplitKeep;
});
constexpr SplitPassTable kSplitPassBeforeCmd = MakeSplitPassTable([](char c) {
    return IsAlarmCommandEnd(c) || c == 'c' ? kSplitScanIt : kSplitKeep;
});
// Before a channel number: all but a sign or a digit is skipped.
constexpr SplitPassTable kSplitPassChannelSeek = MakeSplitPassTable([](char c) {
    return IsAlarmNumberSign(c) || IsSplitDigit(c) ? kSplitScanIt : SplitSkipped(c);
});
// A number's digits, and the blanks after it, go on.
constexpr SplitPassTable kSplitPassDigits = MakeSplitPassTable([](char c) {
    return IsSplitDigit(c) ? kSplitKeep : kSplitScanIt;
});
constexpr SplitPassTable kSplitPassBlanks = MakeSplitPassTable([](char c) {
    return IsSplitBlank(c) ? kSplitKeep : kSplitScanIt;
});
// Before a bracketed text: all but "<" is skipped; inside it, all but its end or a break.
constexpr SplitPassTable kSplitPassBracketSeek = MakeSplitPassTable([](char c) {
    return c == '<' ? kSplitScanIt : SplitSkipped(c);
});
constexpr SplitPassTable kSplitPassBracketBody = MakeSplitPassTable([](char c) {
    return c == '>' || c == '<' || IsAlarmCommandEnd(c) ? kSplitScanIt : kSplitKeep;
});

}  // namespace

// Where the scan found the next command: [begin, end) is the command and the stream goes on at
// resume. NeedMore with quietTail: [begin, size) is a command when nothing more comes.
struct CAlarmCommandSplitter::Scan {
    Result result = Result::NeedMore;
    std::size_t begin = 0, end = 0, resume = 0;
    bool quietTail = false;

    // A command from begin to end of the held bytes; the scan goes on at resume.
    static Scan Command(std::size_t begin, std::size_t end, std::size_t resume)
    {
        return {Result::Command, begin, end, resume, false};
    }
};

CAlarmCommandSplitter::CAlarmCommandSplitter(int nProtocol)
    : m_nProtocol(nProtocol)
{
    ChoosePass();
}

void CAlarmCommandSplitter::ChoosePass()
{
    const SplitPassTable* pass = &kSplitPassNothing;
    switch (m_nProtocol) {
    case 1:
        pass = m_phase == Phase::Seek     ? &kSplitPassChannelSeek
            : m_phase == Phase::Body      ? &kSplitPassDoorName
            : m_phase == Phase::Digits    ? &kSplitPassDigits
            : m_phase == Phase::Blanks    ? &kSplitPassBlanks
                                          : &kSplitPassNothing;
        break;
    case 2:
        pass = m_phase == Phase::Seek     ? (m_nCmdChars == 0 ? &kSplitPassBeforeCmd : &kSplitPassNothing)
            : m_phase == Phase::Digits    ? &kSplitPassDigits
            : m_phase == Phase::Blanks    ? &kSplitPassBlanks
                                          : &kSplitPassNothing;
        break;
    case 3:
        pass = m_phase == Phase::Seek ? &kSplitPassBracketSeek : &kSplitPassBracketBody;
        break;
    default:
        pass = m_phase == Phase::Seek ? &kSplitPassLineSeek : &kSplitPassLineBody;
        break;
    }
    m_pPass = pass->data();
}

std::size_t CAlarmCommandSplitter::TakeSkipped()
{
    const std::size_t skipped = m_nSkipped;
    m_nSkipped = 0;
    return skipped;
}

void CAlarmCommandSplitter::Skip(std::size_t count)
{
    const std::size_t end = std::min(m_nEnd, m_nStart + count);
    for (std::size_t i = m_nStart; i < end; ++i) {
        if (!IsAlarmCommandEnd(m_bytes[i]) && !IsSplitBlank(m_bytes[i]))
            ++m_nSkipped;
    }
    m_nStart = end;
}

void CAlarmCommandSplitter::Compact()
{
    std::memmove(m_bytes, m_bytes + m_nStart, Pending());
    m_nEnd -= m_nStart;
    m_nScan -= m_nStart;
    m_nMark = m_nMark > m_nStart ? m_nMark - m_nStart : 0;
    m_nExamined += m_nStart;
    m_nStart = 0;
}

CAlarmCommandSplitter::Result CAlarmCommandSplitter::Hand(std::size_t begin, std::size_t end, std::size_t resume,
                                                          std::string* command)
{
    if (end - begin >= kLimit)
        return Result::TooLong;
    command->assign(m_bytes + begin, end - begin);
    Skip(begin - m_nStart);
    m_nStart = resume;
    // The next command's scan starts afresh where the stream goes on.
    m_nScan = resume;
    m_phase = Phase::Seek;
    m_bInCommand = false;
    m_nCmdChars = 0;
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

CAlarmCommandSplitter::Result CAlarmCommandSplitter::NextScanned(std::string* command)
{
    m_nExamined += m_nScan;
    const Scan scan = ScanNext();
    Result result = scan.result;
    if (result == Result::Command)
        result = Hand(scan.begin, scan.end, scan.resume, command);
    else if (result == Result::NeedMore && Pending() >= kLimit)
        result = Result::TooLong;
    m_nExamined -= m_nScan;
    ChoosePass();
    return result;
}

bool CAlarmCommandSplitter::TakeQuietTail(std::string* command)
{
    m_nExamined += m_nScan;
    const Scan scan = ScanNext();
    const bool taken = scan.result == Result::NeedMore && scan.quietTail
        && Hand(scan.begin, m_nEnd, m_nEnd, command) == Result::Command;
    m_nExamined -= m_nScan;
    ChoosePass();
    return taken;
}

// Any other protocol: every line that holds something is a command.
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanLine()
{
    Scan scan;
    const std::string_view s = Held();
    if (m_phase == Phase::Seek) {
        const std::size_t first = ScanWhile([](char c) { return IsAlarmCommandEnd(c); });
        Skip(first - m_nStart);
        if (first == s.size())
            return scan;
        m_phase = Phase::Body;
    }
    const std::size_t i = ScanWhile([](char c) { return !IsAlarmCommandEnd(c); });
    scan.begin = m_nStart;
    if (i == s.size()) {
        scan.quietTail = true;
        return scan;
    }
    ++m_nExamined;
    return Scan::Command(m_nStart, i, i + 1);
}

// Protocol 1: a channel number (a sign, digits, blanks) and "@", then the door's name up to a
// line end or the next channel number with its "@". A digit right after a digit or a sign
// inside a name begins no number of its own.
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanChannel()
{
    Scan scan;
    const std::string_view s = Held();
    std::size_t i = m_nScan;
    for (; i < s.size(); ++i) {
        ++m_nExamined;
        const char c = s[i];
        switch (m_phase) {
        case Phase::Seek:
            if (IsAlarmNumberSign(c) || IsSplitDigit(c)) {
                m_nMark = i;
                m_phase = IsSplitDigit(c) ? Phase::Digits : Phase::Sign;
            }
            break;
        case Phase::Body:
            if (IsAlarmCommandEnd(c)) {
                m_nScan = i;
                return Scan::Command(m_nStart, i, i + 1);
            }
            if (IsAlarmNumberSign(c) || (IsSplitDigit(c) && !IsSplitDigit(s[i - 1]) && !IsAlarmNumberSign(s[i - 1]))) {
                m_nMark = i;
                m_phase = IsSplitDigit(c) ? Phase::Digits : Phase::Sign;
            }
            break;
        default:  // a channel number under way
            switch (StepChannelNumber(&m_phase, c)) {
            case ChannelNumberStep::Going:
                break;
            case ChannelNumberStep::NotOne:
                // The byte may begin a number itself.
                m_phase = m_bInCommand ? Phase::Body : Phase::Seek;
                --i;
                break;
            case ChannelNumberStep::At:
                if (m_bInCommand) {
                    // The next command begins at its number: this one ends before it.
                    m_nScan = i;
                    return Scan::Command(m_nStart, m_nMark, m_nMark);
                }
                Skip(m_nMark - m_nStart);
                m_phase = Phase::Body;
                m_bInCommand = true;
                break;
            }
            break;
        }
    }
    m_nScan = i;
    if (m_bInCommand)
        scan.quietTail = true;
    else if (m_phase == Phase::Seek)
        Skip(i - m_nStart);
    else  // a number that may yet get its "@": what came before it begins nothing
        Skip(m_nMark - m_nStart);
    scan.begin = m_nStart;
    return scan;
}

// Protocol 2: anything, "cmd", blanks, then a number, which ends the command.
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanCmd()
{
    static constexpr char kCmd[] = "cmd";
    Scan scan;
    const std::string_view s = Held();
    std::size_t i = m_nScan;
    for (; i < s.size(); ++i) {
        ++m_nExamined;
        const char c = s[i];
        switch (m_phase) {
        case Phase::Seek:
            if (IsAlarmCommandEnd(c)) {
                // A line without a command.
                Skip(i + 1 - m_nStart);
                m_nCmdChars = 0;
            } else if (c == kCmd[m_nCmdChars]) {
                if (++m_nCmdChars == 3) {
                    m_nCmdChars = 0;
                    m_nMark = i + 1;
                    m_phase = Phase::Blanks;
                }
            } else {
                // "cmd" repeats none of its letters, so only a "c" can begin it again.
                m_nCmdChars = c == 'c' ? 1 : 0;
            }
            break;
        case Phase::Blanks:
        case Phase::Sign:
            if (IsSplitDigit(c)) {
                m_phase = Phase::Digits;
            } else if (m_phase == Phase::Blanks && IsAlarmNumberSign(c)) {
                m_phase = Phase::Sign;
            } else if (m_phase == Phase::Sign || !IsSplitBlank(c)) {
                // A "cmd" without a number: what came up to it begins no command.
                Skip(m_nMark - m_nStart);
                m_phase = Phase::Seek;
                --i;
            }
            break;
        default:  // Digits
            if (IsSplitDigit(c))
                break;
            m_nScan = i;
            return Scan::Command(m_nStart, i, i);
        }
    }
    m_nScan = i;
    scan.begin = m_nStart;
    scan.quietTail = m_phase == Phase::Digits;  // more digits may follow
    return scan;
}

// Protocol 3: one bracketed text; a line end, a zero byte or a second "<" before its ">" breaks
// it.
CAlarmCommandSplitter::Scan CAlarmCommandSplitter::ScanBracket()
{
    Scan scan;
    const std::string_view s = Held();
    for (;;) {
        if (m_phase == Phase::Seek) {
            const std::size_t open = ScanWhile([](char c) { return c != '<'; });
            Skip(open - m_nStart);
            if (open == s.size())
                return scan;
            m_phase = Phase::Body;
            ++m_nExamined;
            m_nScan = open + 1;
        }
        const std::size_t i = ScanWhile([](char c) { return c != '>' && c != '<' && !IsAlarmCommandEnd(c); });
        if (i == s.size()) {
            scan.begin = m_nStart;
            return scan;
        }
        ++m_nExamined;
        if (s[i] == '>') {
            return Scan::Command(m_nStart, i + 1, i + 1);
        }
        if (s[i] == '<') {
            // A second "<": the text so far is broken, a new one begins here.
            Skip(i - m_nStart);
            m_nScan = i + 1;
            continue;
        }
        Skip(i + 1 - m_nStart);
        m_nScan = i + 1;
        m_phase = Phase::Seek;
    }
}
