// The window and scene calls the processor answers. Window numbers are the processor's: the
// calls that name no group (shut down, layering, source change) find a window by its number
// alone, so a number is open in at most one group at a time.
#include "processor/ProcessorRole.h"

#include <QSet>

#include <algorithm>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

// The card feeding a window; a new card's sub-channel is not known until it is relinked.
void SetInput(ProcessorRole::Window& w, int card)
{
    // A move sends the card along each time, so an unchanged card must leave the known sub-channel
    // alone.
    if (w.card != card) {
        w.card = card;
        w.channel = 0;
    }
}

// The order is x, width, y, height, not x, y, width, height; ReadWindow unpacks the array by the
// same positions.
void SetCut(int (&cut)[4], int x, int width, int y, int height)
{
    cut[0] = x;
    cut[1] = width;
    cut[2] = y;
    cut[3] = height;
}

// The group is not carried over, so callers have to check or use c.nGroup themselves. The
// rectangle holds left, top, right and bottom, with right and bottom counted as inside the window.
ProcessorRole::Window FromContext(const tagWINCONTEXT& c)
{
    ProcessorRole::Window w;
    w.id = c.nWindowId;
    w.card = c.nInput;
    SetCut(w.cut, c.nSrcX, c.nSrcWidth, c.nSrcY, c.nSrcHeight);
    w.rect[0] = c.nLeft;
    w.rect[1] = c.nTop;
    w.rect[2] = c.nRight;
    w.rect[3] = c.nBottom;
    return w;
}

// Left and top down to a multiple of `step`, right and bottom up to the last pixel before one.
void Align(int (&rect)[4], int step)
{
    if (step <= 1)
        return;
    // Integer division rounds towards zero, so negative values need their own branch to go down.
    // With step 16, 35 becomes 32 and -5 becomes -(20 / 16 * 16) = -16.
    const auto down = [step](int v) { return v >= 0 ? v / step * step : -((-v + step - 1) / step * step); };
    rect[0] = down(rect[0]);
    rect[1] = down(rect[1]);
    // With step 16, a right edge of 100 gives down(116) - 1 = 111. An edge already in place stays:
    // 111 gives down(127) - 1 = 111, so aligning twice changes nothing more.
    rect[2] = down(rect[2] + step) - 1;
    rect[3] = down(rect[3] + step) - 1;
}

}  // namespace

// Gives the window's rectangle in pixels. In other units than Screens the stored values are passed
// through as they are; otherwise they are screen indexes and get multiplied by the group's output
// size.
void ProcessorRole::DeviceRect(const Group& group, const Window& w, int (&rect)[4]) const
{
    std::copy(std::begin(w.rect), std::end(w.rect), rect);
    if (m_world.units != Units::Screens)
        return;
    // Whole screens of the group's output size, without gaps: the simulated matrix switches
    // screens, it does not splice across them.
    const int width = group.timing.nDeLength;
    const int height = group.timing.nDeHeight;
    rect[0] = w.rect[0] * width;
    rect[1] = w.rect[1] * height;
    // The right index is inclusive, hence the + 1 before scaling and the - 1 after. At a width of
    // 1920, screens 1 to 2 cover pixels 1920 to 5759.
    rect[2] = (w.rect[2] + 1) * width - 1;
    rect[3] = (w.rect[3] + 1) * height - 1;
}

// Puts the saved windows of the given groups back, all or none: both checks run before the first
// write, so a refusal leaves every group as it was. A scene must exist for each pair of index and
// group, which the callers check with count.
bool ProcessorRole::RestoreScene(int index, const QList<int>& groups)
{
    QSet<int> incoming;
    for (int g : groups) {
        for (const Window& w : m_world.scenes.at({index, g})) {
            if (incoming.contains(w.id))
                return false;  // two groups of the scene hold the same number
            incoming.insert(w.id);
        }
    }
    // Only groups outside the restore can clash here; the windows of the restored ones are about
    // to be replaced, so their numbers are free again.
    for (int g = 0; g < 4; ++g) {
        if (groups.contains(g))
            continue;
        for (const Window& w : m_world.groups[g].windows)
            if (incoming.contains(w.id))
                return false;
    }
    for (int g : groups)
        m_world.groups[g].windows = m_world.scenes.at({index, g});
    return true;
}

void ProcessorRole::RegisterWindowCalls()
{
    On(Call::OpenWindow, [this](Reader& in, Writer&) {
        tagWINCONTEXT c;
        if (!in.Record(c) || !in.Done())
            return false;
        Group* g = FindGroup(c.nGroup);
        Window w = FromContext(c);
        // FindWindow is asked without a group, so a number open in any group is refused, which
        // keeps numbers unique.
        if (!g || FindWindow(c.nWindowId) || (m_world.units == Units::Screens && !CoversScreens(*g, w.rect)))
            return false;
        // In Screens units the rectangle holds screen indexes, and rounding them to a pixel step
        // would move the window to other screens.
        if (m_world.units != Units::Screens)
            Align(w.rect, m_world.windowAlign);
        g->windows.append(w);
        return true;
    });

    On(Call::MoveWindowEx, [this](Reader& in, Writer&) {
        tagWINCONTEXT c;
        if (!in.Record(c) || !in.Done())
            return false;
        // The group must be the one the window is already in; a move cannot carry it to another
        // group. All checks come before the first change, so a refused move leaves the window
        // untouched.
        int group = -1;
        Window* w = FindWindow(c.nWindowId, &group);
        const Window moved = FromContext(c);
        if (!w || group != c.nGroup ||
            (m_world.units == Units::Screens && !CoversScreens(m_world.groups[group], moved.rect)))
            return false;
        SetInput(*w, moved.card);
        std::copy(std::begin(moved.cut), std::end(moved.cut), w->cut);
        std::copy(std::begin(moved.rect), std::end(moved.rect), w->rect);
        if (m_world.units != Units::Screens)
            Align(w->rect, m_world.windowAlign);
        return true;
    });

    On(Call::ReadWindow, [this](Reader& in, Writer& out) {
        tagWINCONTEXT c;
        if (!in.Record(c) || !in.Done())
            return false;
        int group = -1;
        const Window* w = FindWindow(c.nWindowId, &group);
        if (!w || group != c.nGroup)
            return false;
        // The request record is filled in and sent back, so fields not set here return as the
        // client sent them.
        c.nInput = w->card;
        c.nSrcX = w->cut[0];
        c.nSrcWidth = w->cut[1];
        c.nSrcY = w->cut[2];
        c.nSrcHeight = w->cut[3];
        c.nLeft = w->rect[0];
        c.nTop = w->rect[1];
        c.nRight = w->rect[2];
        c.nBottom = w->rect[3];
        out.Record(c);
        return true;
    });

    On(Call::ChangeWindowSignalSource, [this](Reader& in, Writer&) {
        tagSIGNAL_INNER_DEPA s;
        if (!in.Record(s) || !in.Done())
            return false;
        // An open window takes precedence; the number is tried as an output only when no window
        // has it.
        if (Window* w = FindWindow(s.nWindowId)) {
            SetInput(*w, s.nInput);
            SetCut(w->cut, s.nSrcX, s.nSrcWidth, s.nSrcY, s.nSrcHeight);
            return true;
        }
        // A mixed matrix opens no windows: the number names the physical output to switch, one
        // of the Korvath 500's outputs when the scenario lists them.
        if (!m_world.mixedMatrix || s.nWindowId < 0 || (m_world.korvath.present && !FindKorvathOutput(s.nWindowId)))
            return false;
        // The first switch of an output creates its entry, later ones overwrite it.
        OutputSource& output = m_world.outputSources[s.nWindowId];
        output.card = s.nInput;
        SetCut(output.cut, s.nSrcX, s.nSrcWidth, s.nSrcY, s.nSrcHeight);
        return true;
    });

    On(Call::ShutDownWindow, [this](Reader& in, Writer&) {
        int32_t id = 0;
        if (!in.Int(id) || !in.Done())
            return false;
        int group = -1;
        if (!FindWindow(id, &group))
            return false;
        m_world.groups[group].windows.removeIf([id](const Window& w) { return w.id == id; });
        return true;
    });

    On(Call::TorbWindow, [this](Reader& in, Writer&) {
        int32_t id = 0, level = 0;
        if (!in.Int(id) || !in.Int(level) || !in.Done() || (level != WINDOWPOS_TOP && level != WINDOWPOS_BOTTOM))
            return false;
        int group = -1;
        if (!FindWindow(id, &group))
            return false;
        QList<Window>& windows = m_world.groups[group].windows;
        // The list order is the stacking order, with the last window on top, so OpenWindow's
        // append puts a new window above the others. The search cannot miss, as FindWindow has
        // just found the number in this group.
        const qsizetype at = std::find_if(windows.begin(), windows.end(), [id](const Window& w) { return w.id == id; }) -
                             windows.begin();
        windows.move(at, level == WINDOWPOS_TOP ? windows.size() - 1 : 0);
        return true;
    });

    On(Call::ResetAllWindows, [this](Reader& in, Writer&) {
        int32_t group = 0;
        if (!in.Int(group) || !in.Done())
            return false;
        Group* g = FindGroup(group);
        if (!g)
            return false;
        g->windows.clear();
        return true;
    });
}

void ProcessorRole::RegisterSceneCalls()
{
    On(Call::SaveSceneByScrGroupID, [this](Reader& in, Writer&) {
        int32_t index = 0, group = 0;
        if (!in.Int(index) || !in.Int(group) || !in.Done())
            return false;
        const Group* g = FindGroup(group);
        if (index < 0 || !g)
            return false;
        // An earlier scene under the same index and group is replaced. An empty group is saved
        // too, as an empty list, and recalling it closes the group's windows.
        m_world.scenes[{index, group}] = g->windows;
        return true;
    });

    On(Call::SaveScene, [this](Reader& in, Writer&) {
        int32_t index = 0;
        if (!in.Int(index) || !in.Done() || index < 0)
            return false;
        // A group FindGroup does not know is passed over, and whatever was saved for it under this
        // index stays.
        for (int g = 0; g < 4; ++g)
            if (const Group* group = FindGroup(g))
                m_world.scenes[{index, g}] = group->windows;
        return true;
    });

    On(Call::CallSceneByScrGroupID, [this](Reader& in, Writer&) {
        int32_t index = 0, group = 0;
        if (!in.Int(index) || !in.Int(group) || !in.Done())
            return false;
        // The count check also guards RestoreScene, which looks the pair up without testing for
        // it.
        if (!FindGroup(group) || !m_world.scenes.count({index, group}))
            return false;
        return RestoreScene(index, {group});
    });

    On(Call::CallScene, [this](Reader& in, Writer&) {
        int32_t index = 0;
        if (!in.Int(index) || !in.Done())
            return false;
        // An SDI matrix's scene is a set of routes.
        if (m_world.sdi.present && m_world.sdi.scenes.count(index)) {
            // The saved routes replace the current ones as a whole, and window scenes under the
            // same index are not considered.
            m_world.sdi.routes = m_world.sdi.scenes.at(index);
            return true;
        }
        // Groups without a scene under this index keep their windows, and RestoreScene refuses if
        // one of those has a number the scene needs. With no group at all the call fails.
        QList<int> groups;
        for (int g = 0; g < 4; ++g)
            if (FindGroup(g) && m_world.scenes.count({index, g}))
                groups.append(g);
        return !groups.isEmpty() && RestoreScene(index, groups);
    });

    RegisterWallTimingCalls();
}
