// Fuzz target: the commands a peer sends to the alarm and remote-control service. The first
// byte picks the link protocol (0..3), the rest is the received block. Whatever the bytes, the
// command text stops at the first zero byte, a scene call is valid only inside groups 0..3 and
// scenes 1..320, the log line is one line without control bytes and of bounded length, and the
// notice is 260 bytes holding its text and zeros.
//
// The same bytes as a stream: cut into commands whole and a byte at a time, and in the reads
// the second byte's bits choose, they give the same commands (the reads never matter), each
// shorter than the limit, holding no line end or zero byte, and of its protocol's form.

#include "scenes/AlarmCommand.h"
#include "scenes/AlarmCommandSplitter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "alarm command: %s\n", what);
        std::abort();
    }
}

// Cuts the stream as it comes in reads of the given sizes (cycled), handing each command to
// `take`, and the quiet tail once it ends; a refused command is handed as "!" and ends the cut.
template <class Take>
void SplitStream(int protocol, std::string_view stream, std::span<const size_t> reads, Take take)
{
    CAlarmCommandSplitter splitter(protocol);
    static std::string command;  // its room is taken once for every input
    size_t pos = 0, turn = 0;
    for (;;) {
        const CAlarmCommandSplitter::Result r = splitter.Next(&command);
        if (r == CAlarmCommandSplitter::Result::Command) {
            take(std::string_view(command));
            continue;
        }
        if (r == CAlarmCommandSplitter::Result::TooLong) {
            take(std::string_view("!"));
            return;
        }
        Check(splitter.Pending() < alarmcmd::kReceiveBytes, "a held command at the limit was not refused");
        if (pos == stream.size())
            break;
        const size_t n = std::min(std::min(reads[turn++ % reads.size()], stream.size() - pos), splitter.Room());
        Check(n > 0, "no room left while no command was refused");
        splitter.Append(stream.substr(pos, n));
        pos += n;
    }
    if (splitter.TakeQuietTail(&command))
        take(std::string_view(command));
}

// Commands end to end in one text, their room taken once for every input.
struct AlarmFuzzCommands {
    std::string text;
    std::vector<size_t> ends;

    void Clear()
    {
        text.clear();
        ends.clear();
    }
    void Add(std::string_view c)
    {
        text += c;
        ends.push_back(text.size());
    }
    size_t Size() const { return ends.size(); }
    std::string_view operator[](size_t i) const
    {
        const size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
};

// The stream cut in the given reads gives exactly the commands `whole` holds, in order.
void CheckSameCommands(int protocol, std::string_view stream, std::span<const size_t> reads,
                       const AlarmFuzzCommands& whole, const char* what)
{
    size_t next = 0;
    SplitStream(protocol, stream, reads, [&](std::string_view c) {
        Check(next < whole.Size() && whole[next] == c, what);
        ++next;
    });
    Check(next == whole.Size(), what);
}

void CheckSplit(int protocol, std::string_view stream, unsigned char readBits)
{
    static AlarmFuzzCommands whole;
    whole.Clear();
    const size_t atOnce[] = {stream.size() + 1}, bytewise[] = {1};
    SplitStream(protocol, stream, atOnce, [](std::string_view c) { whole.Add(c); });
    CheckSameCommands(protocol, stream, bytewise, whole, "a byte at a time cuts other commands");
    const size_t reads[] = {size_t(readBits % 7) + 1, size_t(readBits) * 41 + 1, 3};
    CheckSameCommands(protocol, stream, reads, whole, "other reads cut other commands");
    for (size_t i = 0; i < whole.Size(); ++i) {
        const std::string_view c = whole[i];
        if (c == "!")
            continue;
        Check(!c.empty() && c.size() < alarmcmd::kReceiveBytes, "an empty or oversized command");
        Check(c.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos, "a line end inside a command");
        if (protocol == 1)
            Check(c.find('@') != std::string_view::npos && (c[0] == '+' || c[0] == '-' || (c[0] >= '0' && c[0] <= '9')),
                  "a protocol-1 command that does not begin with its channel");
        if (protocol == 2)
            Check(c.find("cmd") != std::string_view::npos, "a protocol-2 command without cmd");
        if (protocol == 3)
            Check(c.front() == '<' && c.back() == '>' && c.find('<', 1) == std::string_view::npos,
                  "a protocol-3 command that is not one bracketed text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int protocol = data[0] % 4;
    const std::string_view block(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckSplit(protocol, block, size > 1 ? data[1] : 0);

    const std::string_view text = alarmcmd::CommandText(block);
    Check(text.data() == block.data() && text.size() <= block.size(), "the text is not the block's start");
    Check(text.find('\0') == std::string_view::npos, "a zero byte inside the text");
    Check(text.size() == block.size() || block[text.size()] == '\0', "the text stops before its zero byte");

    const alarmcmd::tagAlarmText parsed = alarmcmd::ParseAlarmText(protocol, text);
    if (protocol == 2)
        Check(parsed.channel > -100 && parsed.channel < 100, "a protocol-2 channel outside -99..99");
    if (protocol != 1 && protocol != 2)
        Check(parsed.channel == 0, "a channel outside protocols 1 and 2");
    if (parsed.kind != 0) {
        Check(protocol == 3 && parsed.kind == alarmcmd::kSceneCallKind, "a scene call outside protocol 3");
        Check(text.size() >= 6, "a scene call shorter than its prefix");
    }
    if (parsed.bValidCall) {
        Check(parsed.group >= 0 && parsed.group <= alarmcmd::kMaxGroup, "a valid call outside groups 0..3");
        Check(parsed.scene >= 1 && parsed.scene <= alarmcmd::kMaxSceneId, "a valid call outside scenes 1..320");
        Check(text.back() == '>' || (text.size() > 2 && text.substr(text.size() - 2) == "\r\n"),
              "a valid call with bytes after it");
    }

    const std::string line = alarmcmd::LogLine(2026, 12, 14, 5, 30, 0, text);
    Check(!line.empty() && line[0] == '\n', "the log line does not start a line");
    for (size_t i = 1; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        Check(byte >= 0x20 && byte != 0x7F, "a control byte in the log line");
    }
    // Each kept byte takes at most four characters, then the stamp and the cut's mark.
    Check(line.size() <= 64 + 4 * alarmcmd::kLogChars + 8, "the log line is not capped");

    const auto notice = alarmcmd::NoticeDatagram(parsed.channel);
    const std::string expected = "<" + std::to_string(parsed.channel) + ",1,1>";
    Check(std::memcmp(notice.data(), expected.data(), expected.size()) == 0, "the notice's text");
    for (size_t i = expected.size(); i < notice.size(); ++i)
        Check(notice[i] == '\0', "the notice is not padded with zeros");
    return 0;
}
