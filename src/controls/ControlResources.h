#pragma once
// The program's resources the controls load by id or name: bitmaps ("<bitmap root>/<name>.bmp",
// ":/bitmaps" by default), menu templates ("<menu root>/<name>", ":/menus") and toolbar records
// ("<toolbar root>/<id>", ":/toolbars"). The program ships none of the menus and toolbars yet.
// Tests point a root at a folder of their own (CBackgroundUtil::SetResourceRoot sets the bitmap
// root). User-interface thread only.

#include <QByteArray>
#include <QImage>
#include <QString>

enum class ControlResourceKind { Bitmap, Menu, Toolbar };

void SetControlResourceRoot(ControlResourceKind kind, const QString& root);
QString ControlResourceRoot(ControlResourceKind kind);

// The bitmap of that name, given with or without its ".bmp"; a null image when there is none.
QImage LoadBitmapResource(const QString& name);
// The bitmap of that id; a null image for id 0 or when there is none.
QImage LoadBitmapResource(unsigned id);
// The bytes of the menu template or toolbar record; empty when there is none.
QByteArray LoadMenuResource(const QString& name);
QByteArray LoadToolbarResource(unsigned id);
