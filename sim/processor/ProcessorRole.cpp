/*
 * Turns a scenario's JSON section into the world a simulated processor presents, and answers state
 * and control requests about it. Load fills a local World through the readers in the anonymous
 * namespace and replaces m_world only after the whole section has passed. Order matters there: the
 * hardware-type text settles the window units, the units and group grids check the windows, and
 * the loaded groups check the scenes. State writes m_world back as JSON, while Control reads or
 * changes single parts of it through the Find functions. The readers report through one shared
 * problem text, so a failure inside a list item is expected to stop the loops around it.
 */
#include "processor/ProcessorRole.h"

#include "OutputMap.h"
#include "ScenarioReader.h"
#include "processor/ProcessorSession.h"
#include "processor/TimingKeys.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

namespace {

// Load accepts just these names for "machine". The order counts too, because TakeMachineKind tries
// them from first to last and stops at the first one the text contains.
const char* const kMachines[] = {"two_mode",   "dual_mode",    "quad_mode",   "mix_matrix",
                                 "sim_matrix", "sdi_matrix", "fiber_matrix"};

// The model counts in the order and spelling the hardware-type text carries them.
struct ModelKey {
    const char* key;
    const char* format;
};
// The spelling differs between entries: a count of 2 gives "<velmora is 2>" but "<quorlin980
// is:2>". Keep the colon or space of each entry, since the formatted text goes into the
// hardware-type string as it stands.
const ModelKey kModels[] = {
    {"quorlin380", "<quorlin380 is %1>"}, {"velmora", "<velmora is %1>"},       {"quorlin980", "<quorlin980 is:%1>"},
    {"ostrel", "<ostrel is:%1>"},         {"vessa_ctrl", "<vessa_ctrl is %1>"},
};

// Pairs of a scenario key and a pointer to a timing member. ReadGroup and State both walk this
// table, so a timing value is read and written back under the same key.
const auto& kTiming = kTimingKeys<tagSCREEN_RESOLUTIONEX>;

// The stream lines of a decoder card: [{"picture": 0, "url": "rtsp://..."}, ...].
bool ReadUrls(ScenarioReader& in, std::map<int, QString>* urls)
{
    QJsonArray list;
    in.Array("urls", &list);
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "urls", i);
        item.OnlyKeys({"picture", "url"});
        int picture = 0;
        QString url;
        item.Int("picture", &picture, true);
        item.Text("url", &url, true);
        if (item.Ok() && picture < 0)
            return item.Fail(item.Path("picture"), QStringLiteral("expected 0 or more"));
        // Picture numbers are the map's keys, so without this test a second entry would silently
        // replace the first URL. The item.Ok() guard keeps an earlier, more basic error as the one
        // reported.
        if (item.Ok() && urls->count(picture))
            return item.Fail(item.Path("picture"), QStringLiteral("picture %1 is listed twice").arg(picture));
        (*urls)[picture] = url;
    }
    return in.Ok();
}

// Reads one input card and checks its ranges. The results of the nested readers are not tested one
// by one; the in.Ok() tests further down catch a failure in any of them.
bool ReadInputCard(ScenarioReader& in, ProcessorRole::InputCard* card)
{
    in.OnlyKeys({"slot", "name", "type", "valid", "mask", "picture", "ip", "netmask", "gateway", "mac", "version",
                 "urls", "edid", "mode", "vga", "vgaSampling", "vgaMode", "nvp"});
    in.Int("slot", &card->slot, true);
    in.Text("name", &card->name);
    in.Int("type", &card->type);
    in.Int("valid", &card->valid);
    in.Int("mask", &card->mask);
    in.Ints("picture", card->picture, 2);
    card->vga.Read(in);
    card->nvp.Read(in);
    card->net.Read(in);
    in.Text("version", &card->version);
    ReadUrls(in, &card->urls);
    int mode = 1;
    in.Int("mode", &mode);
    // One scenario number from 1 to 9 fills both entries of modes, so a loaded card starts with
    // the two equal.
    if (in.Ok() && (mode < 1 || mode > 9))
        return in.Fail(in.Path("mode"), QStringLiteral("expected 1..9"));
    card->modes[0] = card->modes[1] = mode;
    QString edid;
    in.Text("edid", &edid);
    // Stops before the checks below, so that they judge values that were read properly and do not
    // add a second complaint to a failed read.
    if (!in.Ok())
        return false;
    if (card->mask < 0 || card->mask > 255)
        return in.Fail(in.Path("mask"), QStringLiteral("expected 0..255"));
    // fromHex skips characters that are not hexadecimal instead of failing, so the bytes are
    // encoded again and compared with the text. "00 FF" decodes to two bytes, encodes to "00ff"
    // and is refused because of the space; "00FF" passes, as case is ignored. An empty text gives
    // an empty EDID and passes.
    card->edid = QByteArray::fromHex(edid.toLatin1());
    if (card->edid.toHex().compare(edid.toLatin1(), Qt::CaseInsensitive) != 0 ||
        card->edid.size() > tagCHANEL_EDID::kMaxBytes)
        return in.Fail(in.Path("edid"), QStringLiteral("expected up to 256 bytes as hexadecimal pairs"));
    return true;
}

bool ReadOutputCard(ScenarioReader& in, ProcessorRole::OutputCard* card)
{
    in.OnlyKeys({"slot", "name", "type", "signal", "version"});
    in.Int("slot", &card->slot, true);
    in.Text("name", &card->name);
    in.Int("type", &card->type);
    // Remembers whether the key was given, so that State can leave the signal out for a card
    // without one instead of reporting a number the scenario never stated.
    card->hasSignal = in.Has("signal");
    in.Int("signal", &card->signal);
    in.Text("version", &card->version);
    return in.Ok();
}

// The windows under key, each number once; on a sim_matrix each covers whole screens of grid.
bool ReadWindows(ScenarioReader& in, const char* key, const ProcessorRole::Group& grid, ProcessorRole::Units units,
                 QList<ProcessorRole::Window>* windows)
{
    QJsonArray list;
    in.Array(key, &list);
    // Covers this one list. Clashes between groups are found in Load, and a scene may reuse the
    // numbers of open windows or of other scenes.
    QSet<int> ids;
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, key, i);
        ProcessorRole::Window w;
        // The record reader has failed here, and leaving the loop lets the in.Ok() at the end pass
        // that failure to the caller.
        if (!ReadWindowRecord(item, &w))
            break;
        if (ids.contains(w.id))
            return item.Fail(item.Path("id"), QStringLiteral("window %1 is listed twice").arg(w.id));
        // With Units::Screens a rect counts grid cells, so it can be checked against cols and
        // rows; these must be read before the windows. With WallPixels the rect is not compared
        // with the grid here.
        if (units == ProcessorRole::Units::Screens && !ProcessorRole::CoversScreens(grid, w.rect))
            return item.Fail(item.Path("rect"), QStringLiteral("expected whole screens inside the %1 x %2 grid")
                                                    .arg(grid.cols).arg(grid.rows));
        ids.insert(w.id);
        windows->append(w);
    }
    return in.Ok();
}

// Reads one group and hands its number back through index, which the caller may use as an array
// index only when this returns true. The grid size is read before the output map and the windows
// because both depend on it.
bool ReadGroup(ScenarioReader& in, ProcessorRole::Units units, ProcessorRole::Group* group, int* index)
{
    in.OnlyKeys({"group", "enabled", "cols", "rows", "gapH", "gapV", "resolution", "windows", "outputMap",
                 "background"});
    in.Int("group", index, true);
    // The world holds four groups in a fixed array, so a number outside 0..3 must be refused
    // before anything is indexed with it.
    if (in.Ok() && (*index < 0 || *index > 3))
        return in.Fail(in.Path("group"), QStringLiteral("expected 0..3"));
    group->present = true;
    in.Int("enabled", &group->enabled);
    in.Int("cols", &group->cols);
    in.Int("rows", &group->rows);
    in.Int("gapH", &group->gapH);
    in.Int("gapV", &group->gapV);

    QJsonObject resolution;
    // Has is asked as well so that hasResolution is set just for a group that states a resolution;
    // State leaves the object out for the others.
    if (in.Object("resolution", &resolution) && in.Has("resolution")) {
        ScenarioReader r = in.Nested("resolution", resolution);
        r.OnlyKeys({"mode", "lineRate", "pixelRate", "refreshRate", "hFrontPorch", "vFrontPorch", "height", "width",
                    "hSyncWidth", "vSyncWidth", "hPolarity", "vPolarity"});
        r.Int("mode", &group->mode);
        for (const auto& k : kTiming)
            r.Int(k.key, &(group->timing.*k.field));
        // The keys allowed under "resolution" include no group number, so the timing record takes
        // it from the group it belongs to.
        group->timing.nGroup = *index;
        group->hasResolution = true;
    }

    // The output map is read against the number of screens in the grid, for example 12 for 4
    // columns and 3 rows. A failure in either reader ends the group before its windows are read.
    if (!ReadOutputMap(in, group->cols * group->rows, &group->outputMap) ||
        !ProcessorRole::ReadBackground(in, group))
        return false;

    return ReadWindows(in, "windows", *group, units, &group->windows);
}

// Saved scenes: [{"index": 30, "group": 0, "windows": [...]}, ...], of groups the scenario lists.
void ReadScenes(ScenarioReader& in, ProcessorRole::World* world)
{
    // Must run after the groups are loaded: a scene is checked against the presence of its group,
    // and its windows against that group's grid.
    QJsonArray list;
    in.Array("scenes", &list);
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "scenes", i);
        item.OnlyKeys({"index", "group", "windows"});
        int index = 0, group = 0;
        item.Int("index", &index, true);
        item.Int("group", &group, true);
        // Returns before the numbers are used, since group serves as an array index just below.
        if (!item.Ok())
            return;
        if (index < 0) {
            item.Fail(item.Path("index"), QStringLiteral("expected 0 or more"));
            return;
        }
        // The range tests stand first so that the array is not indexed with a number outside 0..3.
        if (group < 0 || group > 3 || !world->groups[group].present) {
            item.Fail(item.Path("group"), QStringLiteral("group %1 is not listed").arg(group));
            return;
        }
        // The key is the pair of index and group, so scene 30 may exist once for group 0 and again
        // for group 1, but not twice for the same group.
        if (world->scenes.count({index, group})) {
            item.Fail(item.Path("index"), QStringLiteral("scene %1 of group %2 is listed twice").arg(index).arg(group));
            return;
        }
        // Indexing the map creates the entry before the windows are read, so a scene with an empty
        // window list still exists and the "scene" command reports it as present.
        ReadWindows(item, "windows", world->groups[group], world->units, &world->scenes[{index, group}]);
    }
}

// What a mixed matrix shows on its outputs: [{"output": 3, "card": 5, "cut": [...]}, ...].
void ReadOutputSources(ScenarioReader& in, std::map<int, ProcessorRole::OutputSource>* sources)
{
    QJsonArray list;
    in.Array("outputSources", &list);
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "outputSources", i);
        item.OnlyKeys({"output", "card", "cut"});
        int output = 0;
        ProcessorRole::OutputSource source;
        item.Int("output", &output, true);
        item.Int("card", &source.card);
        item.Ints("cut", source.cut, 4);
        // A repeated output marks the load as failed. The assignment that follows still runs, but
        // it changes just the local world, which Load throws away after a failure.
        if (item.Ok() && sources->count(output))
            item.Fail(item.Path("output"), QStringLiteral("output %1 is listed twice").arg(output));
        (*sources)[output] = source;
    }
}

// The machine the hardware-type text names decides the window units; the first name found wins,
// as it does for the client.
void TakeMachineKind(ProcessorRole::World* world)
{
    // First means first in kMachines, not first in the text: if the text names both sim_matrix and
    // mix_matrix, mix_matrix is taken and the units are WallPixels. If no name is found, units and
    // mixedMatrix keep the values they had.
    for (const char* m : kMachines) {
        if (world->hardwareType.contains(QStringLiteral("<this machine is %1>").arg(QLatin1String(m)))) {
            const QLatin1String machine(m);
            world->units = machine == QLatin1String("sim_matrix") ? ProcessorRole::Units::Screens
                                                                    : ProcessorRole::Units::WallPixels;
            world->mixedMatrix = machine == QLatin1String("mix_matrix");
            return;
        }
    }
}

// A list of cards, each with a slot of its own.
template <class Card>
void ReadCards(ScenarioReader& in, const char* key, bool (*read)(ScenarioReader&, Card*), QList<Card>* cards)
{
    QJsonArray list;
    in.Array(key, &list);
    QSet<int> taken;
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, key, i);
        Card card;
        // The read function comes first because the slot means something only once the card has
        // been read. Cards are appended even after a failure, which does no harm to the current
        // world since Load then discards the local one.
        if (read(item, &card) && taken.contains(card.slot))
            item.Fail(item.Path("slot"), QStringLiteral("slot %1 is listed twice").arg(card.slot));
        taken.insert(card.slot);
        cards->append(card);
    }
}

QJsonArray ProcessorIntArray(const int* values, int count)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(values[i]);
    return a;
}

QJsonObject WindowJson(const ProcessorRole::Window& w)
{
    return QJsonObject{{QStringLiteral("id"), w.id},
                       {QStringLiteral("card"), w.card},
                       {QStringLiteral("channel"), w.channel},
                       {QStringLiteral("cut"), ProcessorIntArray(w.cut, 4)},
                       {QStringLiteral("rect"), ProcessorIntArray(w.rect, 4)}};
}

// Shared by State and the "windows" and "scene" commands, so a change to the window format shows
// in all three.
QJsonArray WindowsJson(const QList<ProcessorRole::Window>& windows)
{
    QJsonArray a;
    for (const ProcessorRole::Window& w : windows)
        a.append(WindowJson(w));
    return a;
}

QJsonObject Refusal(const QString& usage)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("usage: ") + usage}};
}

// The integer arguments of a control command; false unless there are exactly count of them.
bool IntArgs(const QStringList& words, int count, int* values)
{
    // The verb is words[0], hence the extra one: "url 4 2" has three words and fills values with 4
    // and 2.
    if (words.size() != count + 1)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // toInt rejects a word that is not wholly a number, such as "3x". Values parsed before a
        // bad word have already been stored, so callers must not use the array after a false
        // result.
        values[i] = words[i + 1].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

ProcessorRole::ProcessorRole(QString name) : m_name(std::move(name))
{
    RegisterCalls();
}

Session* ProcessorRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new ProcessorSession(*this, link, faults, parent);
}

// Returns true and replaces the world, or returns false with the problem text in error and leaves
// the previous world as it was.
bool ProcessorRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, m_name, &problem);
    in.OnlyKeys({"machine", "models", "hardwareType", "version", "version2", "inputCards", "outputCards", "groups",
                 "scenes", "outputSources", "korvath", "sdiMatrix", "jpegEncoders", "network", "hdmiOutputs",
                 "audioCards", "syncModes", "rawAnswer", "pictureMemory", "splitOne", "windowAlign"});
    // Everything below is read into this local object, so a scenario that fails halfway cannot
    // leave m_world partly changed.
    World world;

    in.Text("machine", &world.machine);
    in.Object("models", &world.models);
    world.hasHardwareType = in.Has("hardwareType");
    in.Text("hardwareType", &world.hardwareType);
    // The text is either taken whole or built from machine and models. Accepting both would leave
    // two sources for the same string, so the mixture is refused.
    if (in.Ok() && world.hasHardwareType && (in.Has("machine") || in.Has("models")))
        in.Fail(in.Path("hardwareType"), QStringLiteral("give either the whole text or machine and models"));
    if (in.Ok() && in.Has("machine")) {
        bool known = false;
        for (const char* m : kMachines)
            known = known || world.machine == QLatin1String(m);
        if (!known)
            in.Fail(in.Path("machine"), QStringLiteral("unknown machine \"%1\"").arg(world.machine));
    }
    // Builds the text a client would see. Machine "sim_matrix" with a velmora count of 2 gives
    // "<this machine is sim_matrix>", a line break, then "<velmora is 2>". The lines follow
    // kModels, whatever the order of the keys in the scenario.
    if (in.Ok() && (in.Has("machine") || in.Has("models"))) {
        ScenarioReader models = in.Nested("models", world.models);
        models.OnlyKeys({"quorlin380", "velmora", "quorlin980", "ostrel", "vessa_ctrl"});
        QStringList lines;
        if (!world.machine.isEmpty())
            lines << QStringLiteral("<this machine is %1>").arg(world.machine);
        for (const ModelKey& k : kModels) {
            int count = 0;
            // A model given with a count of 0 still gets its line, whereas a model that is not
            // mentioned gets none.
            if (models.Has(k.key) && models.Int(k.key, &count))
                lines << QString::fromLatin1(k.format).arg(count);
        }
        world.hardwareType = lines.join(QStringLiteral("\r\n"));
        world.hasHardwareType = true;
    }
    in.Text("version", &world.version);
    in.Text("version2", &world.version2);
    // Has to come after the hardware-type text is complete, whether given or built, and before the
    // groups and scenes, whose window checks need the units.
    TakeMachineKind(&world);
    in.Int("windowAlign", &world.windowAlign);
    if (in.Ok() && world.windowAlign < 0)
        in.Fail(in.Path("windowAlign"), QStringLiteral("expected 0 or more pixels"));

    ReadCards(in, "inputCards", ReadInputCard, &world.inputs);
    ReadCards(in, "outputCards", ReadOutputCard, &world.outputs);
    QJsonArray list;
    in.Array("groups", &list);
    QHash<int, int> openIn;  // window number -> group: numbers are the processor's, not a group's
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "groups", i);
        Group group;
        int index = -1;
        // On failure index may still be -1 or out of range, so the loop must end before
        // world.groups[index] is touched.
        if (!ReadGroup(item, world.units, &group, &index))
            break;
        if (world.groups[index].present)
            item.Fail(item.Path("group"), QStringLiteral("group %1 is listed twice").arg(index));
        for (const Window& w : std::as_const(group.windows)) {
            // ReadWindows has already refused repeats inside one group, so a number found here
            // belongs to a group read earlier. The item.Ok() test keeps a repeated group from
            // being reported as a window clash instead.
            if (item.Ok() && openIn.contains(w.id))
                item.Fail(item.Path("windows"),
                          QStringLiteral("window %1 is already open in group %2").arg(w.id).arg(openIn.value(w.id)));
            openIn.insert(w.id, index);
        }
        world.groups[index] = group;
    }
    ReadScenes(in, &world);
    ReadOutputSources(in, &world.outputSources);
    ReadSections(in, &world);
    ReadPictures(in, &world);
    // Waits until ReadPictures has run, because the number of stored pictures is not known while
    // the groups are read. With three pictures, 0 to 2 name a picture and -1 is accepted too; 3 is
    // refused.
    for (int g = 0; g < 4 && in.Ok(); ++g) {
        const int picture = world.groups[g].background.picture;
        if (picture < -1 || picture >= world.pictureMemory.pictures.size())
            in.Fail(in.Path("groups"), QStringLiteral("group %1's background names no stored picture").arg(g));
    }

    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // The single point where a loaded scenario takes effect.
    m_world = world;
    return true;
}

// Describes the current world, including changes made since loading. Optional parts are left out
// when unset, so a reader must allow for missing keys rather than expect empty values.
QJsonObject ProcessorRole::State() const
{
    QJsonObject state;
    if (m_world.hasHardwareType)
        state.insert(QStringLiteral("hardwareType"), m_world.hardwareType);
    if (!m_world.machine.isEmpty())
        state.insert(QStringLiteral("machine"), m_world.machine);
    if (!m_world.models.isEmpty())
        state.insert(QStringLiteral("models"), m_world.models);
    state.insert(QStringLiteral("version"), m_world.version);
    state.insert(QStringLiteral("version2"), m_world.version2);

    QJsonArray inputs;
    for (const InputCard& c : m_world.inputs) {
        QJsonObject o{{QStringLiteral("slot"), c.slot},         {QStringLiteral("name"), c.name},
                      {QStringLiteral("type"), c.type},         {QStringLiteral("valid"), c.valid},
                      {QStringLiteral("mask"), c.mask},         {QStringLiteral("picture"), ProcessorIntArray(c.picture, 2)},
                      {QStringLiteral("version"), c.version}};
        c.net.Write(&o);
        if (c.type == 14)
            o.insert(QStringLiteral("modes"), ProcessorIntArray(c.modes, 2));
        // Written in upper case whatever the scenario used, in the same form as the "edid"
        // command, so the two can be compared as text.
        if (!c.edid.isEmpty())
            o.insert(QStringLiteral("edid"), QString::fromLatin1(c.edid.toHex().toUpper()));
        c.vga.Write(&o);
        c.nvp.Write(&o);
        if (!c.urls.empty()) {
            QJsonArray urls;
            // The map is ordered by picture number, so the list comes out ascending and not in
            // scenario order.
            for (const auto& [picture, url] : c.urls)
                urls.append(QJsonObject{{QStringLiteral("picture"), picture}, {QStringLiteral("url"), url}});
            o.insert(QStringLiteral("urls"), urls);
        }
        inputs.append(o);
    }
    state.insert(QStringLiteral("inputCards"), inputs);

    QJsonArray outputs;
    for (const OutputCard& c : m_world.outputs) {
        QJsonObject o{{QStringLiteral("slot"), c.slot},
                      {QStringLiteral("name"), c.name},
                      {QStringLiteral("type"), c.type},
                      {QStringLiteral("version"), c.version}};
        if (c.hasSignal)
            o.insert(QStringLiteral("signal"), c.signal);
        outputs.append(o);
    }
    state.insert(QStringLiteral("outputCards"), outputs);

    QJsonArray groups;
    for (int g = 0; g < 4; ++g) {
        const Group& group = m_world.groups[g];
        if (!group.present)
            continue;
        QJsonObject o{{QStringLiteral("group"), g},         {QStringLiteral("enabled"), group.enabled},
                      {QStringLiteral("cols"), group.cols}, {QStringLiteral("rows"), group.rows},
                      {QStringLiteral("gapH"), group.gapH}, {QStringLiteral("gapV"), group.gapV},
                      {QStringLiteral("windows"), WindowsJson(group.windows)}};
        if (!group.outputMap.empty())
            o.insert(QStringLiteral("outputMap"), OutputMapJson(group.outputMap));
        // ReadGroup accepts no such key, so a freshly loaded scenario has to get its patterns
        // after loading. They appear here as arrays of five numbers.
        if (!group.testPatterns.isEmpty()) {
            QJsonArray patterns;
            for (const std::array<int, 5>& p : group.testPatterns)
                patterns.append(ProcessorIntArray(p.data(), 5));
            o.insert(QStringLiteral("testPatterns"), patterns);
        }
        o.insert(QStringLiteral("background"), BackgroundJson(group.background));
        if (group.hasResolution) {
            QJsonObject r{{QStringLiteral("mode"), group.mode}};
            for (const auto& k : kTiming)
                r.insert(QLatin1String(k.key), group.timing.*k.field);
            o.insert(QStringLiteral("resolution"), r);
        }
        groups.append(o);
    }
    state.insert(QStringLiteral("groups"), groups);

    QJsonArray scenes;
    for (const auto& [key, windows] : m_world.scenes)
        scenes.append(QJsonObject{{QStringLiteral("index"), key.first},
                                  {QStringLiteral("group"), key.second},
                                  {QStringLiteral("windows"), WindowsJson(windows)}});
    state.insert(QStringLiteral("scenes"), scenes);

    QJsonArray sources;
    for (const auto& [output, source] : m_world.outputSources)
        sources.append(QJsonObject{{QStringLiteral("output"), output},
                                   {QStringLiteral("card"), source.card},
                                   {QStringLiteral("cut"), ProcessorIntArray(source.cut, 4)}});
    state.insert(QStringLiteral("outputSources"), sources);
    WriteSections(&state);
    WriteOverlays(&state);
    WriteEncoderStreams(&state);
    WritePictures(&state);
    return state;
}

// A true result means the command was recognised, even if the reply is a refusal; false means that
// no handler took it. Queries for something that does not exist answer ok with present false,
// which keeps them apart from badly formed commands.
bool ProcessorRole::Control(const QStringList& words, QJsonObject* reply)
{
    const QString verb = words.value(0);
    int args[2] = {0, 0};
    if (verb == QLatin1String("windows")) {
        if (!IntArgs(words, 1, args) || args[0] < 0 || args[0] > 3) {
            *reply = Refusal(QStringLiteral("windows 0..3"));
            return true;
        }
        const Group& g = m_world.groups[args[0]];
        *reply = QJsonObject{{QStringLiteral("ok"), true},
                             {QStringLiteral("present"), g.present},
                             {QStringLiteral("windows"), WindowsJson(g.windows)}};
        return true;
    }
    if (verb == QLatin1String("window")) {
        if (!IntArgs(words, 1, args)) {
            *reply = Refusal(QStringLiteral("window NUMBER"));
            return true;
        }
        int group = -1;
        // The group is filled in only when a window is found, which is why it is added to the
        // reply inside the test below.
        const Window* w = FindWindow(args[0], &group);
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("present"), w != nullptr}};
        if (w) {
            reply->insert(QStringLiteral("group"), group);
            reply->insert(QStringLiteral("window"), WindowJson(*w));
        }
        return true;
    }
    if (verb == QLatin1String("scene")) {
        if (!IntArgs(words, 2, args)) {
            *reply = Refusal(QStringLiteral("scene INDEX GROUP"));
            return true;
        }
        const auto it = m_world.scenes.find({args[0], args[1]});
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("present"), it != m_world.scenes.end()}};
        if (it != m_world.scenes.end())
            reply->insert(QStringLiteral("windows"), WindowsJson(it->second));
        return true;
    }
    if (verb == QLatin1String("url")) {
        if (!IntArgs(words, 2, args)) {
            *reply = Refusal(QStringLiteral("url SLOT PICTURE"));
            return true;
        }
        const InputCard* card = FindInput(args[0]);
        // The card is tested before its URLs, so an empty slot and an unknown picture both come
        // out as present false.
        const bool present = card && card->urls.count(args[1]);
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("present"), present}};
        if (present)
            reply->insert(QStringLiteral("url"), card->urls.at(args[1]));
        return true;
    }
    // The handlers are tried in turn and the first to return true ends the search, so each must
    // return false for verbs that are not its own and leave the reply to the others.
    if (ControlCards(words, reply) || ControlDecoderCards(words, reply) || ControlEncoders(words, reply) ||
        ControlPictures(words, reply))
        return true;
    return ControlSinks(words, reply);
}

bool ProcessorRole::ControlCards(const QStringList& words, QJsonObject* reply)
{
    if (words.value(0) != QLatin1String("card"))
        return false;
    static const QString usage = QStringLiteral("card SLOT valid V | card SLOT mask 0..255 | card SLOT remove");
    bool ok = false;
    const int slot = words.value(1).toInt(&ok);
    const QString what = words.value(2);
    // The length is part of the test: "card 3 remove" qualifies, while "card 3 remove 1" does not,
    // is parsed as a setting and is then refused because "remove" is no setting.
    const bool remove = what == QLatin1String("remove") && words.size() == 3;
    int value = 0;
    if (ok && !remove && words.size() == 4)
        value = words[3].toInt(&ok);
    else if (!remove)
        ok = false;
    // Settles every form error before the card is looked up. "card 3 mask 300" parses but is
    // refused for its range, while valid accepts any integer.
    if (!ok || (what == QLatin1String("mask") && (value < 0 || value > 255)) ||
        (!remove && what != QLatin1String("valid") && what != QLatin1String("mask"))) {
        *reply = Refusal(usage);
        return true;
    }
    InputCard* card = FindInput(slot);
    if (!card) {
        *reply = QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no input card in slot %1").arg(slot)}};
        return true;
    }
    // Removal leaves the card pointer dangling, so nothing after this may use it. The slot is
    // captured by value for that reason as well.
    if (remove)
        m_world.inputs.removeIf([slot](const InputCard& c) { return c.slot == slot; });
    else if (what == QLatin1String("valid"))
        card->valid = value;
    else
        card->mask = value;
    *reply = QJsonObject{{QStringLiteral("ok"), true}};
    return true;
}

// Answers the queries that show what has arrived at the processor. Being const, it can report the
// recorded data but not clear it.
bool ProcessorRole::ControlSinks(const QStringList& words, QJsonObject* reply) const
{
    const QString verb = words.value(0);
    if (verb == QLatin1String("edid")) {
        int slot = 0;
        if (!IntArgs(words, 1, &slot)) {
            *reply = Refusal(QStringLiteral("edid SLOT"));
            return true;
        }
        const InputCard* card = FindInput(slot);
        const bool present = card && !card->edid.isEmpty();
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("present"), present}};
        if (present)
            reply->insert(QStringLiteral("edid"), QString::fromLatin1(card->edid.toHex().toUpper()));
        return true;
    }
    // The blocks the loop-out and the processor itself received, apart.
    for (const auto& [name, blocks] : {std::pair{"passthrough", &m_world.passthrough}, {"rawdata", &m_world.rawData}}) {
        // An extra word makes the command unrecognised, and the function ends up returning false.
        // This differs from "edid", which answers wrong arguments with its usage.
        if (verb != QLatin1String(name) || words.size() != 1)
            continue;
        QJsonArray received;
        for (const QByteArray& bytes : *blocks)
            received.append(QString::fromLatin1(bytes.toHex().toUpper()));
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("received"), received}};
        return true;
    }
    if (verb == QLatin1String("overlays") && words.size() == 1) {
        QJsonArray requests;
        for (const OverlayRequest& r : m_world.overlayRequests)
            requests.append(QJsonArray{r.controller, r.slot, r.picture});
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("requests"), requests}};
        return true;
    }
    return false;
}

// The rect holds first column, first row, last column and last row, both ends included. On a 4 x 3
// grid {0, 0, 3, 2} covers everything and {2, 1, 2, 1} a single screen, while {0, 0, 4, 2} fails
// because column 4 does not exist.
bool ProcessorRole::CoversScreens(const Group& group, const int (&rect)[4])
{
    return rect[0] >= 0 && rect[0] <= rect[2] && rect[2] < group.cols && rect[1] >= 0 && rect[1] <= rect[3] &&
           rect[3] < group.rows;
}

// Gives null for a number outside 0..3 and for a group that is not present, so callers need one
// test for both.
const ProcessorRole::Group* ProcessorRole::FindGroup(int group) const
{
    if (group < 0 || group > 3 || !m_world.groups[group].present)
        return nullptr;
    return &m_world.groups[group];
}

ProcessorRole::Group* ProcessorRole::FindGroup(int group)
{
    // as_const picks the const overload; without it the function would call itself without end.
    // Casting the const away is allowed because this object is not const here.
    return const_cast<Group*>(std::as_const(*this).FindGroup(group));
}

ProcessorRole::InputCard* ProcessorRole::FindInput(int slot)
{
    return const_cast<InputCard*>(std::as_const(*this).FindInput(slot));
}

// Searches all four groups, as a window number belongs to the processor and not to one group. The
// group argument may be null and stays untouched when nothing is found. The pointer refers into
// the group's list and must not be kept across changes to that list.
ProcessorRole::Window* ProcessorRole::FindWindow(int id, int* group)
{
    for (int g = 0; g < 4; ++g) {
        for (Window& w : m_world.groups[g].windows) {
            if (w.id != id)
                continue;
            if (group)
                *group = g;
            return &w;
        }
    }
    return nullptr;
}

// Returns the first card in the slot, or null. Loading refuses repeated slots, so the order of the
// cards does not affect the result for a loaded scenario.
const ProcessorRole::InputCard* ProcessorRole::FindInput(int slot) const
{
    for (const InputCard& c : m_world.inputs)
        if (c.slot == slot)
            return &c;
    return nullptr;
}

const ProcessorRole::OutputCard* ProcessorRole::FindOutput(int slot) const
{
    for (const OutputCard& c : m_world.outputs)
        if (c.slot == slot)
            return &c;
    return nullptr;
}
