#pragma once
// Facts about the system the scrolling windows size their scroll bars by. On this system the
// new window look always applies: a scroll bar takes the style's extent plus one pixel.

namespace System {

class CSystemInformation {
public:
    static constexpr bool IsNewLook() { return true; }
};

}  // namespace System
