#pragma once
// The text commands of the alarm and remote-control service, read without any socket, file or
// wall: what a received block says by the link protocol, the line the command log keeps of it,
// and the UDP notice that announces it. Outside input throughout: nothing here trusts a length,
// a number or a character of the block.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace alarmcmd {

// One receive of at most this many bytes is one command; a receive that fills it is refused.
constexpr std::size_t kReceiveBytes = 10240;
// The command log keeps at most this many bytes (whole characters) of a command.
constexpr std::size_t kLogChars = 512;
// The UDP notice is one datagram of exactly this many bytes.
constexpr std::size_t kNoticeBytes = 260;
// The kind of a scene call.
constexpr int kSceneCallKind = 8;
// What a scene call may name: groups 0..3 and scenes 1..320.
constexpr int kMaxGroup = 3;
constexpr int kMaxSceneId = 320;

// What a command asks for.
struct tagAlarmText {
    int channel = 0;  // protocols 1 and 2: the alarm channel; 0 when the text names none
    // Protocol 3 text that starts with "<CALL," in any letter case: kind is kSceneCallKind, and
    // scene and group what it names (scene is a + 1; 0 when a does not fit).
    int kind = 0;
    int scene = 0;
    int group = 0;
    // The call is exactly "<CALL,a,b>" (CR LF may follow), both numbers fit an int and name a
    // group 0..3 and a scene 1..320. A call that is not valid is answered with the warning,
    // never relayed.
    bool bValidCall = false;
};

// The command's text: the block up to its first zero byte (the whole block without one).
std::string_view CommandText(std::string_view block);

// Reads a command's text by link protocol:
//   1: the decimal number before the first "@", blanks around it ignored (no "@": 0);
//   2: the decimal number after the first "cmd", blanks around it ignored, modulo 100;
//   3: "<CALL,a,b>" in any letter case, a call of scene a + 1 on group b.
// A number reads as far as its digits go, after an optional sign; one too large for an int
// reads as the nearest int. Other protocols read nothing.
tagAlarmText ParseAlarmText(int protocol, std::string_view text);

// The command as the log keeps it on one line: at most maxChars bytes of it (cut between two
// characters of the ANSI code page, " [...]" marking the cut), CR, LF, tab and backslash written
// as \r, \n, \t and \\, every other control byte as \xNN. No byte of the result is below 0x20.
std::string EscapeLogText(std::string_view text, std::size_t maxChars = kLogChars);

// "\n%04d-%02d-%02d  %02d:%02d:%02d  :  %s" of the time and the escaped command.
std::string LogLine(int year, int month, int day, int hour, int minute, int second, std::string_view text);

// The notice of a channel: "<channel,1,1>" padded with zero bytes to kNoticeBytes.
std::array<char, kNoticeBytes> NoticeDatagram(int channel);

}  // namespace alarmcmd
