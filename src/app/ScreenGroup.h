#pragma once
// A screen group of the processor, counted from 0 (the operator reads it from 1). A wall of the
// view is not a group: it shows one, which on the simulated matrix need not be the group it was
// built for. What the program keeps per group (the windows, their locks, the scenes, the sync
// mode) is keyed by this type, so that a wall's number handed where a group is meant does not
// compile. A wall becomes a group through the wall model's GroupShown (the group whose windows it
// draws) or through OwnGroupOf (the group it is built for) only; a number that names a group
// itself (a processor's answer, a stored file's section, a peer's message, a loop over the
// groups) becomes one through Numbered.

#include <array>

class ScreenGroup {
public:
    static constexpr int kCount = 4;

    // The group a number names, as the processor, a file or a peer gives it.
    static constexpr ScreenGroup Numbered(int index) { return ScreenGroup(index); }
    // The group a wall is built for: wall n is laid out for group n.
    static constexpr ScreenGroup OwnGroupOf(int wall) { return ScreenGroup(wall); }
    // Every group, first to last.
    static constexpr std::array<ScreenGroup, kCount> All()
    {
        return {ScreenGroup(0), ScreenGroup(1), ScreenGroup(2), ScreenGroup(3)};
    }

    constexpr int Index() const { return m_index; }
    // As the operator's notices and the daily log number it.
    constexpr int Number() const { return m_index + 1; }
    constexpr bool IsValid() const { return m_index >= 0 && m_index < kCount; }
    // The group's own wall, the one built for it.
    constexpr int OwnWall() const { return m_index; }

    friend constexpr bool operator==(ScreenGroup, ScreenGroup) = default;

private:
    constexpr explicit ScreenGroup(int index) : m_index(index) {}

    int m_index = 0;
};
