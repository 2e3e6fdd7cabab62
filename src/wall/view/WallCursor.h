#pragma once
// The cursors of the wall view. The view keeps the one it shows as state, so that the mouse
// handlers can ask what a press would do ("the current cursor is the arrow") without asking the
// windowing system, which may not tell (offscreen, Wayland).

enum WallCursor {
    kCursorArrow = 0,
    kCursorSizeNWSE,   // top-left and bottom-right corners
    kCursorSizeNESW,   // bottom-left and top-right corners
    kCursorSizeWE,     // left and right edges
    kCursorSizeNS,     // top and bottom edges
    kCursorMove,       // a window body carried off its place (processor type 2)
    kCursorNewWindow,  // a window body dropped where it opens a window (processor type 2)
    kCursorForbidden,  // outside the operator's screens
};
