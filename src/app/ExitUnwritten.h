#pragma once
// The files the program's exit writes from what it holds, and could not: each with what of this
// run exiting now loses, and that a Cancel keeps the program running for the next exit to write
// them again. Said before the exit's question, in the language shown.

#include <QString>

#include <vector>

enum class ExitWrite {
    ScenePollInterval,  // the scene polling interval, in the settings of all controllers
    ScreenLines,        // each screen's matrix ports, input and power, in the controller's file
};

struct tagExitUnwritten {
    ExitWrite what;
    QString path;
};

// Empty when every write succeeded.
QString ExitUnwrittenText(const std::vector<tagExitUnwritten>& files);
