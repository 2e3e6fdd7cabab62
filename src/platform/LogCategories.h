#pragma once
// The program's console messages, by room. Only warnings and errors reach the console unless
// QT_LOGGING_RULES opens more, e.g. QT_LOGGING_RULES="tessaly.link.debug=true" for the link's
// traces or "tessaly.*.debug=true" for all. The daily log (app/Log.h) is apart from these.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)  // tessaly.platform: files, profiles, the registry
Q_DECLARE_LOGGING_CATEGORY(lcLink)      // tessaly.link: the processor link and the LAN scan
Q_DECLARE_LOGGING_CATEGORY(lcMatrix)    // tessaly.matrix: matrix switchers and their PTZ
Q_DECLARE_LOGGING_CATEGORY(lcWall)      // tessaly.wall: the wall's windows
Q_DECLARE_LOGGING_CATEGORY(lcDisplay)   // tessaly.display: screens and their protocols
Q_DECLARE_LOGGING_CATEGORY(lcFrame)     // tessaly.frame: the main frame's timers and messages
