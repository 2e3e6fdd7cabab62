/*
 * Holds the scenes of four screen groups in memory, one record per scene id with a header and a
 * window list for each group, and mirrors each record in a "<id>.Layouts.scd" profile file.
 * SetFolder has to come before LoadAll, which replaces the whole map from that folder; later edits
 * change the map and the file, or the map alone until SetNameAndHotkey writes it out. The current
 * scene of each group is kept beside them in current.txt. m_lock guards only the poll settings and
 * the wall output values, so callers that touch the scenes have to keep to one thread or serialise
 * their calls.
 */
#include "scenes/SceneStore.h"

#include "app/DeviceList.h"
#include "app/MixMatrixStore.h"
#include "app/StoreSaveNotice.h"
#include "devices/contrl/Contrl.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <iterator>

#include <algorithm>

// The category's threshold is warning, so the qCDebug lines below print nothing until a logging
// rule switches on debug output for tessaly.scenes.
Q_LOGGING_CATEGORY(lcScenes, "tessaly.scenes", QtWarningMsg)

CSceneStore* CSceneStore::GetInstance()
{
    // A function-local static is initialised once even when threads race to it. The object is
    // never deleted, so code that runs during program exit can still use it.
    static CSceneStore* store = new CSceneStore();
    return store;
}

// Copies the whole record under the lock, so the caller works on a snapshot that later changes do
// not touch. With a group outside 0..3 the caller's record stays as it was, and the pointer comes
// back either way, so the result does not tell success from failure.
tagScenePoll* CSceneStore::GetPollSettings(tagScenePoll* out, int group) const
{
    if (out && group >= 0 && group < 4) {
        std::lock_guard<std::mutex> guard(m_lock);
        *out = m_polls[group];
    }
    return out;
}

// Replaces the group's whole record, including flags and last scene, after putting interval and
// enabled in order. The caller's own enabled value is ignored and its record is not changed.
void CSceneStore::SetPollSettings(int group, const tagScenePoll* in)
{
    if (!in || group < 0 || group >= 4)
        return;
    tagScenePoll rec = *in;
    // The shortest interval held is 5: 0, 3 and 5 all become 5, while 6 is kept.
    if (rec.interval <= 5)
        rec.interval = 5;
    // Polling needs at least two scenes to step between. An empty or one-scene list is stored but
    // left disabled, so storing such a list also ends polling.
    rec.enabled = rec.vecItems.size() >= 2 ? 1 : 0;
    std::lock_guard<std::mutex> guard(m_lock);
    m_polls[group] = rec;
}

// Takes over the progress of a polling round: the flag of each scene and the last scene shown.
// Interval and enabled are left alone, so a StopPolling made while the caller worked on its copy
// is not undone here.
void CSceneStore::SetPollState(int group, const tagScenePoll& state)
{
    if (group < 0 || group >= 4)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    tagScenePoll& poll = m_polls[group];
    // The list was changed meanwhile (the polling dialog): its own flags stand.
    if (poll.vecItems.size() != state.vecItems.size())
        return;
    for (size_t i = 0; i < poll.vecItems.size(); ++i)
        poll.vecItems[i].flag = state.vecItems[i].flag;
    poll.nLastSceneId = state.nLastSceneId;
}

// Clears only the enabled mark; the list and the interval stay readable through GetPollSettings.
void CSceneStore::StopPolling(int group)
{
    if (group < 0 || group >= 4)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_polls[group].enabled = 0;
}

// Only remembers the folder; scenes already held stay until LoadAll runs. File names are appended
// directly to this text, so it has to end with its separator.
void CSceneStore::SetFolder(const QString& folder)
{
    m_strFolder = folder;
}

QString CSceneStore::GetFolder() const
{
    return m_strFolder;
}

namespace {

// Keys of a window's section in file order, beside the field each one holds. The cameras and the
// mixed-matrix keys follow their own rules.
struct WindowKey {
    const char* key;
    // Pointer to member: the same row serves to read, preset and write the field of whichever
    // window is at hand.
    int tagSceneWindow::*field;
    // Used twice: as the value of a key that is absent, and as the fallback handed to the text
    // conversion.
    int readDefault;
};
// One table drives the presets in UnreadWindow, the lookup in WindowSlots and the write loop in
// SaveSceneGroup, so a row added here is read and written without further code. A row's index is
// also its slot number.
constexpr WindowKey kWindowKeys[] = {
    {"nPos", &tagSceneWindow::nPos, 0},
    {"signalsource", &tagSceneWindow::signalsource, 0},
    {"sub_signal", &tagSceneWindow::sub_signal, 0},
    {"mediatype", &tagSceneWindow::mediatype, 0},
    {"RealDataLeft", &tagSceneWindow::RealDataLeft, 100},
    {"RealDataRight", &tagSceneWindow::RealDataRight, 100},
    {"RealDataTop", &tagSceneWindow::RealDataTop, 200},
    {"RealDataBottom", &tagSceneWindow::RealDataBottom, 200},
    {"src_hstart", &tagSceneWindow::src_hstart, 0},
    {"src_hsize", &tagSceneWindow::src_hsize, 0},
    {"src_vstart", &tagSceneWindow::src_vstart, 0},
    {"src_vsize", &tagSceneWindow::src_vsize, 0},
    {"x0", &tagSceneWindow::x0, 0},
    {"x1", &tagSceneWindow::x1, 0},
    {"y0", &tagSceneWindow::y0, 0},
    {"y1", &tagSceneWindow::y1, 0},
    {"LockStatus", &tagSceneWindow::LockStatus, 0},
};

// The mixed-matrix processor's windows also name their output and input of the matrix.
constexpr int kMixMatrixType = 5;
// The refresh rate written for a window whose mix output the store does not know.
constexpr int kUnknownOutputRefresh = 30;

// Scene ids start at 1, which leaves 0 free to mean "none", as in FindFreeId's result.
bool ValidId(int sceneId)
{
    return sceneId >= 1 && sceneId <= CSceneStore::kMaxSceneId;
}

// Has to pass before a group number indexes the four-element arrays.
bool ValidGroup(int group)
{
    return group >= 0 && group < 4;
}

QString Number(int value)
{
    return QString::number(value);
}

// A null text would delete the key: an empty name is still written, as every save writes it.
QString NameValue(const QString& name)
{
    return name.isNull() ? QStringLiteral("") : name;
}

// Group 2, window 11 gives "2wind11". The number carries no leading zeros, which
// ParseWindowSection relies on when it turns the name back into its two numbers.
QString WindowSection(int group, int n)
{
    return QStringLiteral("%1wind%2").arg(group).arg(n);
}

// "1920*1080@60": width and height when at least two numbers read; the refresh rate is dropped.
void ParseResolution(const QString& text, tagSceneWindow* w)
{
    // Gives the index of the next '*' or '@' at or after the start, or the text's length when
    // there is none.
    const auto separator = [&text](qsizetype from) {
        qsizetype i = from;
        while (i < text.size() && text[i] != QLatin1Char('*') && text[i] != QLatin1Char('@'))
            ++i;
        return i;
    };
    // For "1920*1080@60" first is 4 and second is 9, so the width is characters 0 to 3 and the
    // height characters 5 to 8. Without the "@60" second is the text's length and the height reads
    // the same.
    const qsizetype first = separator(0);
    const qsizetype second = first < text.size() ? separator(first + 1) : first;
    bool okH = false, okV = false;
    const int h = first < text.size() ? QStringView(text).left(first).trimmed().toInt(&okH) : 0;
    const int v = first < text.size() ? QStringView(text).mid(first + 1, second - first - 1).trimmed().toInt(&okV) : 0;
    // Both numbers count or neither does: "1920*abc" gives 0 and 0, not a width without a height.
    w->ResolutionH = okH && okV ? h : 0;
    w->ResolutionV = okH && okV ? v : 0;
}

// Where the value of each key of a window's section goes: the kWindowKeys first, then these.
enum WindowSlot : int {
    // Slots run on from the table: with its 17 rows the cameras take 17 to 25, GroupID is 26 and
    // the mix input is 30. A new table row shifts them all by itself.
    kSlotCamera0 = static_cast<int>(std::size(kWindowKeys)),
    kSlotGroupId = kSlotCamera0 + 9,
    kSlotCameraId,
    kSlotResolution,
    kSlotMixOutput,
    kSlotMixInput,
};

// The key names of a window's section, folded as the profile reader hands them out.
const QHash<QString, int>& WindowSlots()
{
    // Built on the first call and shared afterwards. The lookup compares exactly, so names must go
    // in already folded; a mixed-case literal here would never be found.
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> out;
        for (int i = 0; i < kSlotCamera0; ++i)
            out.insert(QString::fromLatin1(kWindowKeys[i].key).toCaseFolded(), i);
        for (int c = 0; c < 9; ++c)
            out.insert(QStringLiteral("platform_cameraname%1").arg(c), kSlotCamera0 + c);
        out.insert(QStringLiteral("groupid"), kSlotGroupId);
        out.insert(QStringLiteral("cameraid"), kSlotCameraId);
        out.insert(QStringLiteral("resolution"), kSlotResolution);
        out.insert(QStringLiteral("mixoutputchannelid"), kSlotMixOutput);
        out.insert(QStringLiteral("mixinputchannelid"), kSlotMixInput);
        return out;
    }();
    return byName;
}

// A window as the loader reads it from a section without keys.
tagSceneWindow UnreadWindow()
{
    tagSceneWindow w;
    for (const WindowKey& k : kWindowKeys)
        w.*k.field = k.readDefault;
    return w;
}

// The tests run in rising slot order and each relies on the ones before it: a slot that passes the
// second test is known to be a camera, which keeps the array index within 0 to 8.
void ReadWindowValue(tagSceneWindow& w, int slot, const QString& value)
{
    if (slot < kSlotCamera0) {
        const WindowKey& k = kWindowKeys[slot];
        w.*k.field = platform::ProfileTextToInt(value, k.readDefault);
    } else if (slot < kSlotGroupId) {
        // A camera text that is not a number falls back to -1, unlike the 0 of the ids below.
        // SaveSceneGroup writes only cameras above 0, so such a value does not get back into a
        // file.
        w.Platform_CameraName[slot - kSlotCamera0] = platform::ProfileTextToInt(value, -1);
    } else if (slot == kSlotGroupId) {
        w.GroupID = platform::ProfileTextToInt(value, 0);
    } else if (slot == kSlotCameraId) {
        w.CameraID = platform::ProfileTextToInt(value, 0);
    } else if (slot == kSlotResolution) {
        ParseResolution(value, &w);
    } else if (slot == kSlotMixOutput) {
        w.MixOutputChannelID = platform::ProfileTextToInt(value, 0);
    } else if (slot == kSlotMixInput) {
        w.MixInputChannelID = platform::ProfileTextToInt(value, 0);
    }
}

// A folded section name written by WindowSection: its group and window number; false for any
// other name (a lookup of "<g>wind<n>" would not find "0wind07" either).
bool ParseWindowSection(const QString& name, int* group, int* n)
{
    static const QLatin1String wind("wind");
    // What is left after one group digit and "wind": "0wind12" has 7 characters and so 2 digits. A
    // shorter name makes this zero or negative and is turned away before name[0] is looked at.
    const qsizetype digits = name.size() - 1 - wind.size();
    if (digits < 1 || digits > 4 || !QStringView(name).mid(1).startsWith(wind))
        return false;
    const char16_t g = name[0].unicode();
    if (g < '0' || g > '3')
        return false;
    const QStringView number = QStringView(name).mid(1 + wind.size());
    // "0" alone is a valid number, but "07" is not, since WindowSection would never write it.
    if (number.size() > 1 && number[0] == QLatin1Char('0'))
        return false;
    int value = 0;
    for (const QChar c : number) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        // At most four digits get here, so the value stays at or below 9999 and cannot overflow.
        value = value * 10 + (c.unicode() - '0');
    }
    *group = g - '0';
    *n = value;
    return true;
}

// The keys of the header sections that end in a group's number, beside the field they hold.
struct GroupKey {
    QLatin1String section;  // folded, as the walk names it
    QLatin1String prefix;
    int tagSceneGroup::*field;
    int readDefault;
};
// Rows are matched on section and prefix together, and the group digit is what remains of the key.
// "no_2" under "setting" therefore lands in groups[2].no. Scene names are text and are handled
// apart from this table.
const GroupKey kGroupKeys[] = {
    {QLatin1String("setting"), QLatin1String("no_"), &tagSceneGroup::no, -1},
    {QLatin1String("setting"), QLatin1String("valid_"), &tagSceneGroup::valid, 0},
    {QLatin1String("background"), QLatin1String("columncount"), &tagSceneGroup::columncount, 0},
    {QLatin1String("background"), QLatin1String("rowcount"), &tagSceneGroup::rowcount, 0},
    {QLatin1String("background"), QLatin1String("hresolute"), &tagSceneGroup::HResolute, 0},
    {QLatin1String("background"), QLatin1String("vresolute"), &tagSceneGroup::VResolute, 0},
    {QLatin1String("background"), QLatin1String("hgappixsel"), &tagSceneGroup::HGapPixsel, 0},
    {QLatin1String("background"), QLatin1String("vgappixsel"), &tagSceneGroup::VGapPixsel, 0},
};

// The group of a key "<prefix><g>" with g 0..3, else -1.
int GroupOfKey(const QString& key, QLatin1String prefix)
{
    // Exactly one character may follow the prefix: "count2" gives 2, while "count12" and "count"
    // give -1.
    if (key.size() != prefix.size() + 1 || !key.startsWith(prefix))
        return -1;
    const char16_t g = key.back().unicode();
    return g >= '0' && g <= '3' ? g - '0' : -1;
}

// One scene file as the loader reads it. Thousands of keys: the file is walked once, each key
// taken where it stands, instead of a lookup for every key a scene may have.
tagSceneRecord ReadSceneFile(const QString& path)
{
    tagSceneRecord rec;
    for (tagSceneGroup& h : rec.groups) {
        // The presets stand for keys the file does not have. A group without its keys ends with no
        // -1 and valid 0, so Exists reports it as not held.
        for (const GroupKey& k : kGroupKeys)
            h.*k.field = k.readDefault;
        h.name = QStringLiteral("");
    }
    int counts[4] = {};
    // Window sections as found; which of them count is known only once the walk is over.
    std::vector<std::pair<int, tagSceneWindow>> found[4];

    QString section;
    tagSceneWindow* window = nullptr;
    platform::WalkPrivateProfile(
        path,
        [&](const QString& name) {
            // The section is remembered because the key handler is told only key and value. The
            // window pointer is dropped first, so keys of a section that is not a window cannot
            // land in the previous one.
            section = name;
            window = nullptr;
            int g = 0, n = 0;
            if (ParseWindowSection(name, &g, &n)) {
                // Growing the vector may move its elements, so the pointer is taken after the new
                // one is in. It stays good until the next section starts, as nothing is added in
                // between.
                found[g].emplace_back(n, UnreadWindow());
                window = &found[g].back().second;
                return true;
            }
            // Besides the window sections, these three are the ones whose keys the handler below
            // makes use of.
            return name == QLatin1String("setting") || name == QLatin1String("background")
                || name == QLatin1String("windows");
        },
        [&](const QString& key, const QString& value) {
            if (window) {
                const auto slot = WindowSlots().constFind(key);
                if (slot != WindowSlots().constEnd())
                    ReadWindowValue(*window, *slot, value);
                return;
            }
            if (section == QLatin1String("windows")) {
                const int g = GroupOfKey(key, QLatin1String("count"));
                if (g >= 0)
                    counts[g] = platform::ProfileTextToInt(value, 0);
                // Keys of "windows" other than the counts end here, as neither the names nor the
                // kGroupKeys table have rows for that section.
                return;
            }
            if (section == QLatin1String("setting")) {
                if (key == QLatin1String("controltype"))
                    rec.ControlType = platform::ProfileTextToInt(value, 0);
                else if (key == QLatin1String("hotkey"))
                    rec.Hotkey = platform::ProfileTextToInt(value, 0);
                const int g = GroupOfKey(key, QLatin1String("name_"));
                if (g >= 0)
                    rec.groups[g].name = platform::CutToBuffer(value, CSceneStore::kNameChars);
            }
            // No early return comes before this for "setting", since no_ and valid_ live in the
            // same section as the names and the hotkey.
            for (const GroupKey& k : kGroupKeys) {
                const int g = section == k.section ? GroupOfKey(key, k.prefix) : -1;
                if (g >= 0)
                    rec.groups[g].*k.field = platform::ProfileTextToInt(value, k.readDefault);
            }
        });

    for (int g = 0; g < 4; ++g) {
        // Windows are read for every group, held or not, as far as the count says; sections
        // left by a longer list of before are not looked at.
        const int count = std::clamp(counts[g], 0, CSceneStore::kMaxWindows);
        // Fills the list to the full count first, so a window whose section is missing still has
        // its place, with the preset values, and the others keep their numbers.
        rec.windows[g].assign(static_cast<size_t>(count), UnreadWindow());
        // With a count of 3, sections 0 to 2 are taken and a leftover 3 or 4 is skipped. Should a
        // number turn up twice, the later one wins.
        for (const auto& [n, w] : found[g]) {
            if (n < count)
                rec.windows[g][static_cast<size_t>(n)] = w;
        }
    }
    return rec;
}

}  // namespace

QString CSceneStore::ScenePath(int sceneId) const
{
    return m_strFolder + QStringLiteral("%1.Layouts.scd").arg(sceneId);
}

// Rebuilds the map from the folder and reads the current scenes. The result is 1 even for an empty
// or absent folder, so it says nothing about how many scenes were found.
int CSceneStore::LoadAll()
{
    m_mapScenes.clear();

    // One look at the folder instead of one per id; names compare without regard to case, as
    // they did on the file system the scenes were first saved on.
    QHash<QString, QString> files;
    const QString folder = platform::NativePath(m_strFolder);
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.scd")}, QDir::Files);
    for (const QString& name : names) {
        const QString key = name.toLower();
        // Among spellings of one name the smallest is taken, so the choice does not depend on
        // the order the folder lists them in.
        auto it = files.find(key);
        if (it == files.end() || name < *it)
            files.insert(key, name);
    }

    // Goes by id rather than by file, so a .scd file with another kind of name, such as
    // "07.Layouts.scd", is passed over.
    for (int id = 1; id <= kMaxSceneId; ++id) {
        const auto it = files.constFind(QStringLiteral("%1.layouts.scd").arg(id));
        if (it == files.constEnd())
            continue;
        // Uses the spelling found in the folder, which matters on a file system that tells upper
        // from lower case.
        const QString path = folder + QLatin1Char('/') + *it;
        qCDebug(lcScenes, "0 对文件: %s , hExistFile = %d  ,dwLastError = %d", qUtf8Printable(path), 1, 0);
        m_mapScenes[id] = ReadSceneFile(path);
    }

    // Groups count from 0 here but panels from 1 in the file: group 0 is panel_1. An absent entry
    // gives -1, which GetCurrentScene reports as no scene.
    const QString current = m_strFolder + QStringLiteral("current.txt");
    for (int g = 0; g < 4; ++g)
        m_nCurrentScene[g] =
            platform::GetPrivateProfileInt(QStringLiteral("setting"), QStringLiteral("panel_%1").arg(g + 1), -1, current);
    return 1;
}

// The test the other methods build on. A scene id may be in the map and still not exist for this
// group, as one record covers all four groups.
bool CSceneStore::Exists(int sceneId, int group) const
{
    if (!ValidGroup(group))
        return false;
    const auto it = m_mapScenes.find(sceneId);
    return it != m_mapScenes.end() && it->second.groups[group].valid != 0;
}

// Stores one group of scene header.no and leaves the record's other groups alone. The map is
// changed first, then the file is written as one batch, and a failed commit undoes the map change.
// Returns 1 when both hold the new scene, and 0 for a bad id or group, with nothing touched, or
// for a failed write.
int CSceneStore::SaveSceneGroup(int controlType, int group, const tagSceneGroup& header,
                                const std::vector<tagSceneWindow>& windows)
{
    const int id = header.no;
    if (!ValidId(id) || !ValidGroup(group))
        return 0;
    auto it = m_mapScenes.find(id);
    const bool created = it == m_mapScenes.end();
    if (created) {
        tagSceneRecord rec;
        rec.ControlType = controlType;
        it = m_mapScenes.emplace(id, std::move(rec)).first;
        qCDebug(lcScenes, "增加 场景 [ id =%d][group = %d]", id, group);
    } else {
        qCDebug(lcScenes, "覆盖 场景  [ id =%d][group = %d]", id, group);
    }
    tagSceneRecord& rec = it->second;
    // What the program held before: a write that fails puts it back, as the file still holds it.
    const bool existed = !created;
    // These copies have to be taken before the assignments below, as they are what a failed commit
    // puts back.
    const tagSceneGroup previousHeader = rec.groups[group];
    const std::vector<tagSceneWindow> previousWindows = rec.windows[group];
    rec.groups[group] = header;
    // Set whatever the caller's header says; the file gets a literal 1 for the same reason, so a
    // saved group counts as existing at once and after a reload.
    rec.groups[group].valid = 1;
    rec.windows[group] = windows;

    const QString path = ScenePath(id);
    const QString n = Number(group);
    platform::ProfileBatch batch(path);
    const auto write = [&path](const QString& section, const QString& key, const QString& value) {
        platform::WritePrivateProfileString(section, key, value, path);
    };
    write(QStringLiteral("Setting"), QStringLiteral("no_") + n, Number(id));
    write(QStringLiteral("Setting"), QStringLiteral("valid_") + n, QStringLiteral("1"));
    write(QStringLiteral("Setting"), QStringLiteral("name_") + n, NameValue(header.name));
    write(QStringLiteral("Setting"), QStringLiteral("ControlType"), Number(controlType));
    const QString bg = QStringLiteral("background");
    write(bg, QStringLiteral("rowcount") + n, Number(header.rowcount));
    write(bg, QStringLiteral("columncount") + n, Number(header.columncount));
    write(bg, QStringLiteral("VGapPixsel") + n, Number(header.VGapPixsel));
    write(bg, QStringLiteral("HGapPixsel") + n, Number(header.HGapPixsel));
    write(bg, QStringLiteral("VResolute") + n, Number(header.VResolute));
    write(bg, QStringLiteral("HResolute") + n, Number(header.HResolute));
    write(bg, QStringLiteral("OutputType") + n, Number(header.OutputType));
    write(bg, QStringLiteral("Refresh") + n, Number(header.Refresh));
    // The count decides how many sections a reload takes. Saving 3 windows over 5 leaves sections
    // 3 and 4 in the file, where the reader ignores them.
    write(QStringLiteral("windows"), QStringLiteral("count") + n, Number(static_cast<int>(windows.size())));

    // The mix matrix lookups below are kept per device, so they need the index of the current one.
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    for (size_t w = 0; w < windows.size(); ++w) {
        const tagSceneWindow& win = windows[w];
        const QString section = WindowSection(group, static_cast<int>(w));
        for (const WindowKey& k : kWindowKeys)
            write(section, QLatin1String(k.key), Number(win.*k.field));
        for (int c = 0; c < 9; ++c) {
            if (win.Platform_CameraName[c] > 0)
                write(section, QStringLiteral("Platform_CameraName%1").arg(c), Number(win.Platform_CameraName[c]));
        }
        write(section, QStringLiteral("GroupID"), Number(win.GroupID));
        write(section, QStringLiteral("CameraID"), Number(win.CameraID));
        // The remaining keys describe a matrix output and input, so windows of other control types
        // are finished here.
        if (controlType != kMixMatrixType)
            continue;
        const CMixMatrixStore& mix = CMixMatrixStore::GetInstance();
        int outputType = 0, resIndex = 0;
        mix.LookupWallOutput(controller, win.MixOutputChannelID, &outputType, &resIndex);
        tagPhyOutput phy;
        const int refresh =
            mix.FindPhyOutput(controller, win.MixOutputChannelID, &phy) ? phy.res.nRefreshRate : kUnknownOutputRefresh;
        write(section, QStringLiteral("outputType"), Number(outputType));
        // A 1920 by 1080 window on an unknown output is written as "1920*1080@30". ParseResolution
        // takes back the two sizes and drops the rate.
        write(section, QStringLiteral("Resolution"),
              QStringLiteral("%1*%2@%3").arg(win.ResolutionH).arg(win.ResolutionV).arg(refresh));
        write(section, QStringLiteral("MixOutputChannelID"), Number(win.MixOutputChannelID));
        write(section, QStringLiteral("MixInputChannelID"), Number(win.MixInputChannelID));
    }
    if (batch.Commit()) {
        NotifyStoreLoadedOrSaved(path);
        return 1;
    }
    if (existed) {
        rec.groups[group] = previousHeader;
        rec.windows[group] = previousWindows;
    } else {
        // The scene was created by this call, so the whole record goes; left in the map it would
        // show a scene that has no file. The rec reference is dead from here on.
        m_mapScenes.erase(it);
    }
    NotifyStoreEditPutBack(path);
    return 0;
}

// The caller sets inOut->no to the wanted id and gets the full header in its place. When the scene
// does not hold the group, both outputs stay as they were.
int CSceneStore::GetSceneGroup(int group, tagSceneGroup* inOut, std::vector<tagSceneWindow>* out) const
{
    if (!inOut || !out || !Exists(inOut->no, group))
        return 0;
    const tagSceneRecord& rec = m_mapScenes.at(inOut->no);
    *inOut = rec.groups[group];
    *out = rec.windows[group];
    return 1;
}

// Stricter than Exists: only a valid value of exactly 1 counts here, whereas Exists takes any
// value but 0.
int CSceneStore::IsGroupValid(int sceneId, int group) const
{
    if (!ValidGroup(group))
        return 0;
    const auto it = m_mapScenes.find(sceneId);
    return it != m_mapScenes.end() && it->second.groups[group].valid == 1 ? 1 : 0;
}

// Compares the number stored in each header, not the map's key. A file without its no_ key has -1
// there and does not match, even though its file name carries the id.
int CSceneStore::HasGroupScene(int, int group, int sceneId) const
{
    std::vector<tagSceneGroup> headers;
    GetGroupHeaders(group, headers);
    return std::any_of(headers.begin(), headers.end(), [&](const tagSceneGroup& h) { return h.no == sceneId; }) ? 1 : 0;
}

// Appends to the caller's vector in rising id order and does not clear it. The result tells
// whether the vector holds anything, including what was in it before the call.
int CSceneStore::GetGroupHeaders(int group, std::vector<tagSceneGroup>& out) const
{
    if (!ValidGroup(group))
        return out.empty() ? 0 : 1;
    for (const auto& [id, rec] : m_mapScenes) {
        if (ValidId(id) && rec.groups[group].valid != 0)
            out.push_back(rec.groups[group]);
    }
    return out.empty() ? 0 : 1;
}

// Takes the group out of the scene by its valid mark alone. The record, its windows and the file
// remain, as other groups may still use them, and FindFreeId offers the id to this group again.
void CSceneStore::RemoveGroup(int sceneId, int group)
{
    if (!ValidId(sceneId) || !ValidGroup(group))
        return;
    const auto it = m_mapScenes.find(sceneId);
    if (it == m_mapScenes.end())
        return;
    it->second.groups[group].valid = 0;
    it->second.groups[group].name.clear();
    platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("valid_%1").arg(group),
                                        QStringLiteral("0"), ScenePath(sceneId));
}

bool CSceneStore::RenameScene(int sceneId, int group, const QString& name)
{
    if (!ValidId(sceneId) || !Exists(sceneId, group))
        return false;
    QString& held = m_mapScenes[sceneId].groups[group].name;
    const QString path = ScenePath(sceneId);
    // The profile writer turns line breaks into blanks: a name cannot add keys to the file.
    if (!platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("name_%1").arg(group),
                                             NameValue(name), path)) {
        // The file keeps the old name, and so does the program.
        NotifyStoreEditPutBack(path);
        return false;
    }
    // Changed only after the write went through, so unlike SaveSceneGroup there is nothing to put
    // back on failure.
    held = name;
    NotifyStoreLoadedOrSaved(path);
    return true;
}

// Writes the names and hotkeys that SetSceneName and SetSceneHotkey changed in memory. Each scene
// gets a name key for all four groups, so groups it does not hold receive one too.
void CSceneStore::SetNameAndHotkey()
{
    for (const auto& [id, rec] : m_mapScenes) {
        if (!ValidId(id))
            continue;
        const QString path = ScenePath(id);
        platform::ProfileBatch batch(path);
        for (int g = 0; g < 4; ++g)
            platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("name_%1").arg(g),
                                                NameValue(rec.groups[g].name), path);
        platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("Hotkey"), Number(rec.Hotkey), path);
    }
}

// Changes memory only; the file keeps the old hotkey until SetNameAndHotkey runs. The hotkey
// belongs to the scene as a whole, not to one group.
int CSceneStore::SetSceneHotkey(int sceneId, int hotkey)
{
    const auto it = m_mapScenes.find(sceneId);
    if (it == m_mapScenes.end())
        return 0;
    it->second.Hotkey = hotkey;
    return 1;
}

// Memory only as well, in contrast to RenameScene, which writes the file at once. It does not ask
// whether the scene holds the group.
int CSceneStore::SetSceneName(int sceneId, int group, const QString& name)
{
    const auto it = m_mapScenes.find(sceneId);
    if (it == m_mapScenes.end() || !ValidGroup(group))
        return 0;
    it->second.groups[group].name = name;
    return 1;
}

// Free means free for this group: when scene 1 holds only group 0, the answer for group 1 is 1. A
// result of 0 means that every id is taken or the group is out of range.
int CSceneStore::FindFreeId(int group) const
{
    if (!ValidGroup(group))
        return 0;
    for (int id = 1; id <= kMaxSceneId; ++id) {
        if (!Exists(id, group))
            return id;
    }
    return 0;
}

// Removes each .scd file in the folder, not just those LoadAll would read, and then current.txt.
void CSceneStore::DeleteAllFiles()
{
    const QString folder = platform::NativePath(m_strFolder);
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.scd")}, QDir::Files))
        dir.remove(name);
    QFile::remove(platform::NativePath(m_strFolder + QStringLiteral("current.txt")));
    m_mapScenes.clear();
}

// Asks the device for the group's timing and keeps it in the scene file as a "<sset,...>" line,
// the form ReplayBackground sends back. Nothing is written when the device call fails.
int CSceneStore::SaveBackground(long lHandle, int, int group, int sceneId)
{
    if (!ValidId(sceneId) || !ValidGroup(group))
        return 0;
    tagSCREEN_RESOLUTION_PASSBY record;
    // Set before the call, since the record is how the device call learns which group is meant.
    record.nGroup = group;
    if (!HT_GetScreenWallResolutionPassby(lHandle, &record))
        return 0;
    QString text = QStringLiteral("<sset,%1").arg(group);
    for (const int value : record.nValues)
        text += QLatin1Char(',') + Number(value);
    text += QLatin1Char('>');
    platform::WritePrivateProfileString(QStringLiteral("background"), QStringLiteral("RawResolution%1").arg(group), text,
                                        ScenePath(sceneId));
    return 1;
}

// Takes only "<sset" followed by exactly 13 comma-separated integers and ">", and gives an empty
// array for anything else. The block is built anew from the parsed numbers, so none of the
// original text is passed on: "007" comes out as "7".
QByteArray CSceneStore::ParseSsetText(const QString& text)
{
    static const QRegularExpression sset(
        QStringLiteral("^<sset((?:,-?\\d{1,10}){13})>$"));
    const QRegularExpressionMatch match = sset.match(text);
    if (!match.hasMatch())
        return {};
    QByteArray out("<sset");
    for (const QString& part : match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // The pattern allows ten digits, which is more than an int can hold: 9999999999 matches
        // but fails here and voids the whole block.
        const int value = part.toInt(&ok);
        if (!ok)
            return {};
        out += ',' + QByteArray::number(value);
    }
    return out + '>';
}

int CSceneStore::ReplayBackground(long lHandle, int group, int sceneId) const
{
    if (!ValidId(sceneId) || !ValidGroup(group))
        return 0;
    const QString text = platform::GetPrivateProfileString(QStringLiteral("background"),
                                                           QStringLiteral("RawResolution%1").arg(group), QString(),
                                                           ScenePath(sceneId), kRawResolutionChars);
    // A scene file travels through exports and restores: only a timing the processor would read
    // as one is sent, never whatever text the key holds.
    const QByteArray block = ParseSsetText(text);
    if (block.isEmpty())
        return 0;
    return HT_SendRawData(lHandle, block.constData(), static_cast<int>(block.size()));
}

// The scene is not checked for existence, so the stored id may name one that is gone;
// GetAdjacentScene tests for that itself.
int CSceneStore::SetCurrentScene(int group, int sceneId)
{
    if (!ValidGroup(group))
        return 0;
    m_nCurrentScene[group] = sceneId;
    platform::WritePrivateProfileString(QStringLiteral("setting"), QStringLiteral("panel_%1").arg(group + 1),
                                        Number(sceneId), m_strFolder + QStringLiteral("current.txt"));
    return 1;
}

// Steps to the neighbouring id in the map and wraps at the ends. With scenes 1, 2 and 5 all in the
// group and 5 current, the next one is 1. A neighbour that does not hold the group gives 0 and
// leaves *sceneId alone; it is not skipped.
int CSceneStore::GetAdjacentScene(int group, int* sceneId, int bNext) const
{
    if (!sceneId || !ValidGroup(group))
        return 0;
    const int current = m_nCurrentScene[group];
    if (current <= 0)
        return 0;
    const auto it = m_mapScenes.find(current);
    if (it == m_mapScenes.end() || !Exists(current, group))
        return 0;
    int first = 0, last = 0;
    if (bNext) {
        const auto following = std::next(it);
        if (following == m_mapScenes.end()) {
            // The result needs no check: the current scene holds the group, so the range has a
            // first scene.
            GetGroupSceneRange(group, &first, &last);
            *sceneId = first;
            return 1;
        }
        if (!Exists(following->first, group))
            return 0;
        *sceneId = following->first;
        // Ids above kRangeLastCap do not count as last, so a step onto one of them goes round to
        // the first scene instead.
        if (GetGroupSceneRange(group, &first, &last) && *sceneId > last)
            *sceneId = first;
        return 1;
    }
    if (it == m_mapScenes.begin()) {
        GetGroupSceneRange(group, &first, &last);
        *sceneId = last;
        return 1;
    }
    const auto preceding = std::prev(it);
    if (!Exists(preceding->first, group))
        return 0;
    *sceneId = preceding->first;
    if (GetGroupSceneRange(group, &first, &last) && *sceneId < first)
        *sceneId = last;
    return 1;
}

int CSceneStore::GetGroupSceneRange(int group, int* first, int* last) const
{
    if (!first || !last)
        return 0;
    *first = kRangeNoFirst;
    *last = 1;
    // The outputs are already set by now, so a caller that ignores the 0 finds kRangeNoFirst and 1
    // there. For a store with scenes, but none in this group, first also stays kRangeNoFirst
    // although the result is 1.
    if (m_mapScenes.empty())
        return 0;
    for (const auto& [id, rec] : m_mapScenes) {
        if (Exists(id, group)) {
            *first = id;
            break;
        }
    }
    for (const auto& [id, rec] : m_mapScenes) {
        // Ids rise through the map, so the last assignment leaves the highest id that is not above
        // the cap.
        if (id <= kRangeLastCap)
            *last = id;
    }
    return 1;
}

// The output is written even when the result is 0; it is then the stored value, for instance the
// -1 LoadAll puts in for an absent entry.
int CSceneStore::GetCurrentScene(int group, int* sceneId) const
{
    if (group < 0 || group >= 4 || !sceneId)
        return 0;
    *sceneId = m_nCurrentScene[group];
    return *sceneId > 0 ? 1 : 0;
}

// Derives the device's limits from two hex digits of the version. For 0x310 the middle digit 1
// sets the flag and the upper digit 3 is below 4, which gives 40 * 8 = 320 scenes and 100 windows.
// For 0x420 the flag is 0, with 23 scenes and 160 windows.
void CSceneStore::SetDeviceVersion(unsigned version, unsigned date)
{
    m_bFirmwareFlag = ((version >> 4) & 0xF) == 1 ? 1 : 0;
    m_nDeviceSceneCount = ((version >> 8) & 0xF) < 4 ? 40 : 23;
    m_nMaxWindowCount = ((version >> 8) & 0xF) < 4 ? 100 : 160;
    // Has to follow the assignment of the base count above; since that is set afresh each time,
    // repeated calls do not multiply it again.
    if (m_bFirmwareFlag)
        m_nDeviceSceneCount *= 8;
    m_bGroupScenes = date >= 0x130501 ? 1 : 0;
}

void CSceneStore::SetWallOutputParam(int group, int value)
{
    if (group < 0 || group >= 4)
        return;
    // The same lock as for the poll settings, so setter and getter may be called from different
    // threads.
    std::lock_guard<std::mutex> guard(m_lock);
    m_nWallOutputParam[group] = value;
}

// A group out of range gives 0, which a caller cannot tell from a stored 0.
int CSceneStore::GetWallOutputParam(int group) const
{
    if (group < 0 || group >= 4)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nWallOutputParam[group];
}
