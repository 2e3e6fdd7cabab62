#pragma once
// The Traditional Chinese interface judged by the build's own conversion: the Traditional tables
// are the Simplified source texts run through OpenCC (s2t), so a shown text that the same
// conversion would still change is a Simplified text left in the Traditional interface.

#include "support/VisibleText.h"

#include <QList>
#include <QStringList>

class QWidget;

namespace testsupport {

// Every Chinese text a window shows, with its place: what CjkTexts finds, and the texts the
// program's own bars draw themselves (the ribbon's categories, panels, elements, their tips and
// drop-down menus, the application menu, the status bar's panes, the docking panes' captions and
// the tab windows' labels). Texts equal to one of data are left out.
QList<ShownText> ShownChineseTexts(const QWidget& root, const QStringList& data = {});

// The texts as OpenCC's s2t conversion gives them, in order, by one run of the `opencc` program
// (scripts/packages.d/translations.txt) for the texts not converted before. Empty, with a
// failure added to the running test, when the program cannot be run.
QStringList ToTraditional(const QStringList& texts);

// The texts the conversion would change, as "where: text (Traditional: converted)".
QStringList SimplifiedTexts(const QList<ShownText>& texts);

}  // namespace testsupport
