/*
 * Gives each category its one definition; debug and info messages stay off until logging rules
 * switch them on.
 */
#include "platform/LogCategories.h"

Q_LOGGING_CATEGORY(lcPlatform, "tessaly.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLink, "tessaly.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMatrix, "tessaly.matrix", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWall, "tessaly.wall", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDisplay, "tessaly.display", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFrame, "tessaly.frame", QtWarningMsg)
