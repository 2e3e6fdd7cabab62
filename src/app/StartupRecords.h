#pragma once
// Records the application object fills from the configuration files at start-up: the login
// window's layout, the outside tools of the ribbon and the timed screen power of the four screen
// groups.

#include "app/SystemTime.h"

#include <QString>

// A control's place in the login window, in dialog pixels.
struct tagLayoutRect {
    int x = 0;
    int y = 0;
    int nWidth = 0;
    int nHeight = 0;
};

// Controllers\Config\layout.ini: lets an installation lay out its own login window over its own
// picture. The login dialog uses it only when nEnable is non-zero.
struct tagLoginLayout {
    int nEnable = 0;
    int nTitle = 0;  // non-zero: the window keeps its title bar
    int nWidth = 0;
    int nHeight = 0;
    int nRawImageSize = 0;  // non-zero: the logo is drawn at its own size
    tagLayoutRect rcLogo;
    tagLayoutRect rcConfig;      // configuration button
    tagLayoutRect rcOk;          // OK button
    tagLayoutRect rcCancel;      // cancel button
    tagLayoutRect rcUserLabel;   // "user" label
    tagLayoutRect rcPassLabel;   // "password" label
    tagLayoutRect rcUser;        // user field
    tagLayoutRect rcPass;        // password field
    tagLayoutRect rcIP;          // platform address field
    tagLayoutRect rcPort;        // platform port field
    tagLayoutRect rcIPLabel;     // address label
    tagLayoutRect rcPortLabel;   // port label
};

// One outside tool of Controllers\Config\explatform.txt: the ribbon shows strName and starts
// strPath.
struct tagExtPlatform {
    int nSection = 0;  // the file section it was read from
    QString strName;
    QString strPath;
};

// Screens of one group switched off and on at set times of the day. Only wHour and wMinute of
// the two times are used.
struct tagTimedPower {
    int nEnable = 0;
    SYSTEMTIME stPowerOff;
    SYSTEMTIME stPowerOn;
};

// One timed-power entry per screen group 0..3.
constexpr int kTimedPowerGroups = 4;
