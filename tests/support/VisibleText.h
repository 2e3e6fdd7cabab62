#pragma once
// The texts an operator sees in a window or a menu, to check the language they are shown in.

#include <QList>
#include <QStringList>

class QMenu;
class QWidget;

namespace testsupport {

// True when text holds a Chinese, Japanese or Korean character.
bool HasCjk(const QString& text);

// A text the operator sees and where: "objectPath" as the lists below give it.
struct ShownText {
    QString where;
    QString text;
};

// Every operator-visible text under root that holds a CJK character, as "objectPath: text": the
// window title, labels, buttons, group boxes, tabs, combo-box items, the headers and items of
// trees, tables and lists, actions and tool tips, and place-holder texts. Children the window
// hides are left out. Texts equal to one of data (names an operator entered or a device
// reported) are skipped.
QStringList CjkTexts(const QWidget* root, const QStringList& data = {});

// The same for a menu, its actions and its sub-menus.
QStringList CjkMenuTexts(const QMenu* menu, const QStringList& data = {});

// The same two, each text with its place.
QList<ShownText> ShownCjkTexts(const QWidget* root, const QStringList& data = {});
QList<ShownText> ShownCjkMenuTexts(const QMenu* menu, const QStringList& data = {});

// "where: text", one an item.
QStringList PlacedTexts(const QList<ShownText>& texts);

}  // namespace testsupport
