#pragma once
// The alarm-window lists: the windows an alarm channel opens on the wall, kept by hand in the
// controller's Config/alarmwindowlist.ini (the program never writes it), one section per
// processor type:
//
//     [AlarmWindows_4]
//     count=1
//     1=12,0,0,1920,1080,0,0,1919,1079,0,3
//
// Each key 1..count (at most kMaxRecords read) holds eleven numbers: the alarm channel; the cut
// of the input (horizontal start, vertical start, width, height); the window (type 4: left, top,
// right, bottom in wall pixels; types 2 and 5: first column, first row, last column, last row);
// the panel; the input. A file others edit is outside input: a record is taken only whole and
// sound, every other one is skipped and logged by its key.

#include <QString>

#include <array>
#include <functional>
#include <vector>

// One window as the lists keep it: [0] the alarm channel (the key), [1]..[4] the cut as
// horizontal start, vertical start, width, height, [5]..[8] the window, [9] the panel, [10] the
// input.
using tagAlarmWindowRecord = std::array<int, 12>;

namespace alarmwindows {

// Keys read of a section whatever its count says.
constexpr int kMaxRecords = 1024;
// The processor types with a list, in the order of their sections.
constexpr int kListTypes[] = {4, 2, 5};

// A value of the file: (section, key, default) -> the text the file holds, or the default.
using ProfileRead = std::function<QString(const QString& section, const QString& key, const QString& defaultValue)>;

// "AlarmWindows_4" for type 4.
QString SectionName(int processorType);

// One key's text as a record: exactly eleven decimal numbers separated by ",", blanks around
// each allowed, a panel 0..3, an input of 1 or more and a window whose right and bottom are not
// before its left and top. False with *why saying what is wrong.
bool ParseRecord(const QString& text, tagAlarmWindowRecord* out, QString* why);

// The records of the section of that processor type, in key order; the skipped ones logged
// (those of a section after the first few counted in one line).
std::vector<tagAlarmWindowRecord> ReadList(const ProfileRead& read, int processorType);

}  // namespace alarmwindows
