#pragma once
// The program's resources the controls load by id or name: bitmaps ("<bitmap root>/<name>.bmp",
// ":/bitmaps" by default), menu templates ("<menu root>/<name>", ":/menus"), toolbar records
// ("<toolbar root>/<id>", ":/toolbars"), icons ("<icon root>/<id>.ico", ":/icons") and cursors
// ("<cursor root>/<id>.cur", ":/cursors"). The program ships none of the menus, toolbars, icons
// and cursors yet.
// Tests point a root at a folder of their own (CBackgroundUtil::SetResourceRoot sets the bitmap
// root). User-interface thread only.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

enum class ControlResourceKind { Bitmap, Menu, Toolbar, Icon, Cursor };

void SetControlResourceRoot(ControlResourceKind kind, const QString& root);
QString ControlResourceRoot(ControlResourceKind kind);

// The bitmap of that name, given with or without its ".bmp"; a null image when there is none.
QImage LoadBitmapResource(const QString& name);
// The bitmap of that id; a null image for id 0 or when there is none.
QImage LoadBitmapResource(unsigned id);
// The bytes of the menu template or toolbar record; empty when there is none.
QByteArray LoadMenuResource(const QString& name);
QByteArray LoadToolbarResource(unsigned id);
// The icon of that id; a null image for id 0 or when there is none.
QImage LoadIconResource(unsigned id);
// The cursor of that id and its hot spot (read from the cursor file; the picture's centre when
// the file is a plain picture); false for id 0 or when there is none.
bool LoadCursorResource(unsigned id, QImage* image, QPoint* hotSpot);
