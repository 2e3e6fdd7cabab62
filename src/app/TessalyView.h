#pragma once
// The client area's first view: an empty placeholder that holds the frame's client area until
// the document shows one of its real views (the wall view or the SDI matrix view) in its place.
// It draws nothing.

#include <QWidget>

class CBCGPTessalyView : public QWidget {
    Q_OBJECT
public:
    explicit CBCGPTessalyView(QWidget* parent = nullptr);
};
