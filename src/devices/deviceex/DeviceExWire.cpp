/*
 * Builds the command texts for matrices and display walls and reads the one-line answer. Matrix
 * commands share the prefix and CR LF of Command, while wall calls get their envelope and closing
 * LF from ScreenCall. Nothing here keeps state or sends, and numbers are written in decimal as
 * given, so their ranges are for the caller to check.
 */
#include "devices/deviceex/DeviceExWire.h"

namespace deviceex::wire {
namespace {

std::string Command(int protocol, int address, const std::string& rest)
{
    // Protocol 7, address 1, input 3 to output 12 becomes "P7 A1 SW 3 12" and CR LF.
    return "P" + std::to_string(protocol) + " A" + std::to_string(address) + " " + rest + "\r\n";
}

}  // namespace

std::string Switch(int protocol, int address, int input, int output)
{
    return Command(protocol, address, "SW " + std::to_string(input) + " " + std::to_string(output));
}

std::string Close(int protocol, int address, int output)
{
    return Command(protocol, address, "CL " + std::to_string(output));
}

std::string CloseAll(int protocol, int address)
{
    return Command(protocol, address, "CA");
}

std::string Scene(int protocol, int address, int scene, bool save)
{
    return Command(protocol, address, (save ? "SS " : "SC ") + std::to_string(scene));
}

// Can be asked again as bytes gather: "OK" with only the CR is still Incomplete. Once CR LF is
// there, a line other than exactly "OK", even an empty one, counts as Refused, and bytes after
// that first line are ignored.
Answer ReadAnswer(std::string_view bytes)
{
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos)
        return Answer::Incomplete;
    return bytes.substr(0, end) == "OK" ? Answer::Ok : Answer::Refused;
}

std::string ScreenCall(std::string_view call)
{
    std::string bytes(kScreenEnvelope);
    bytes += ' ';
    bytes += call;
    bytes += '\n';
    return bytes;
}

std::string PowerCall(int protocol, bool on, const unsigned char* data, int length)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "POWER " + std::to_string(protocol) + (on ? " ON" : " OFF");
    // Null data adds no bytes whatever the length says; a byte 0x2F adds " 2F".
    for (int i = 0; data && i < length; ++i) {
        text += ' ';
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
    }
    return ScreenCall(text);
}

std::string InputCall(int protocol, int input)
{
    return ScreenCall("INPUT " + std::to_string(protocol) + " " + std::to_string(input));
}

namespace {

// Reads kRangeInts ints from range without a null test, so the caller must pass a whole record.
// Protocol 7, range 0 2 2 1 1 1 2 and command 24 give "CONTROL 7 0 2 2 1 1 1 2 24".
std::string RangeCall(const char* verb, int protocol, const int* range, int last)
{
    std::string text = verb + (" " + std::to_string(protocol));
    for (int i = 0; i < kRangeInts; ++i)
        text += " " + std::to_string(range[i]);
    return ScreenCall(text + " " + std::to_string(last));
}

}  // namespace

std::string ControlCall(int protocol, const int* range, int command)
{
    return RangeCall("CONTROL", protocol, range, command);
}

std::string SceneCall(bool save, int protocol, const int* range, int scene)
{
    return RangeCall(save ? "SAVESCENE" : "CALLSCENE", protocol, range, scene);
}

}  // namespace deviceex::wire
