#pragma once
// Readers of the two binary resources the owner-drawn menus are built from, in the Windows
// resource layouts (all numbers little-endian WORDs):
//
// Menu template: version, offset, then the items from byte 4 + offset. Each item is its flags, its
// command id unless the flags hold the popup bit 0x10, and its text in UTF-16 ending in a zero
// word. A popup item opens a level holding the items after it; the end bit 0x80 marks the last
// item of a level (a popup marked so ends its parent's level once its own items end). The
// template ends when the outermost level ends; bytes after it are not read.
//
// Toolbar record: version, image width, image height, button count, then one command id per
// button (0 for a separator). The toolbar's bitmap is the bitmap resource of the same id.
//
// Both readers check every length against the data and take a damaged resource as a whole or not
// at all. QtCore only (the fuzz target links them alone).

#include <QByteArray>
#include <QList>
#include <QString>

constexpr quint16 kMenuTemplatePopup = 0x0010;
constexpr quint16 kMenuTemplateEnd = 0x0080;

struct tagMenuTemplateItem {
    quint16 flags = 0;       // as stored, end bit included
    quint16 id = 0;          // 0 for a popup
    QString text;
    int level = 0;           // 0: the menu itself, 1: a popup of it, ...
    int levelsEnded = 0;     // levels that end after this item (popups end none themselves)
};

// The items of a template in their order; false (items left alone) when the data ends before the
// outermost level does: the offset or a length past the data, a text without its terminator, a
// missing end bit.
bool ReadMenuTemplate(const QByteArray& data, QList<tagMenuTemplateItem>* items);
// The template of the items (their flags say where levels end), with the items at 4 + offset
// after that many zero bytes.
QByteArray WriteMenuTemplate(const QList<tagMenuTemplateItem>& items, quint16 offset = 0);

struct tagToolbarRecord {
    quint16 version = 1;
    quint16 width = 0;
    quint16 height = 0;
    QList<quint16> ids;
};

// False (record left alone) when the data is shorter than its four words and button ids.
bool ReadToolbarRecord(const QByteArray& data, tagToolbarRecord* record);
QByteArray WriteToolbarRecord(const tagToolbarRecord& record);
