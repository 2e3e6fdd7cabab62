#pragma once
// Control ids of child windows. The frame lays out the view that carries the first-pane id over
// its client area, and the document moves that id from view to view when it switches them.

class QWidget;

// The client area's view (the one the frame lays out).
constexpr int AFX_IDW_PANE_FIRST = 59648;

// 0 for a widget that was never given one (and for null).
int GetDlgCtrlID(const QWidget* widget);
void SetDlgCtrlID(QWidget* widget, int id);
// The first descendant of parent (its own children first, parent itself excluded) with the id; null when
// there is none.
QWidget* GetDescendantWindow(const QWidget* parent, int id);
