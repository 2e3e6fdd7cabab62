#pragma once
// The plug-in's wire texts (docs/device-plugin-protocol.md), shared by the library and
// tessaly-sim: one command language for matrix protocols 1 to 50, the matrices' answers, and
// the envelope of the plug-in's own screen calls.

#include <string>
#include <string_view>

namespace deviceex::wire {

// "P<protocol> A<address> SW <input> <output>" CR LF and its siblings.
std::string Switch(int protocol, int address, int input, int output);
std::string Close(int protocol, int address, int output);
std::string CloseAll(int protocol, int address);
std::string Scene(int protocol, int address, int scene, bool save);

// A matrix's answer, "OK" CR LF or "ER <why>" CR LF.
enum class Answer { Incomplete, Ok, Refused };
Answer ReadAnswer(std::string_view bytes);

// The plug-in's own calls to a display wall (power, input, controls, scenes) travel as ESC "TX",
// a space, the call's text and LF; no raw screen frame starts with ESC "TX".
constexpr std::string_view kScreenEnvelope = "\x1BTX";
std::string ScreenCall(std::string_view call);

// The texts of the plug-in's power and input calls: "POWER <protocol> ON|OFF" with the data
// bytes as two hexadecimal digits each ("POWER 7 ON 02 03"), and "INPUT <protocol> <input>".
// A display wall answers each over its own link as a matrix does (ReadAnswer).
std::string PowerCall(int protocol, bool on, const unsigned char* data, int length);
std::string InputCall(int protocol, int input);

// The screen-range record of the range calls: address mode, columns, rows, first and last row,
// first and last column (rows and columns from 1).
constexpr int kRangeInts = 7;
// "CONTROL <protocol> <seven range ints> <command>" (command 0..21 an input code, 24 power on,
// 25 power off), "SAVESCENE <protocol> <seven range ints> <scene>" and "CALLSCENE ...". A display
// wall answers each as a matrix does.
std::string ControlCall(int protocol, const int* range, int command);
std::string SceneCall(bool save, int protocol, const int* range, int scene);

}  // namespace deviceex::wire
