#include "processor/ProcessorRole.h"

#include "ScenarioReader.h"
#include "processor/ProcessorSession.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace {

const char* const kMachines[] = {"two_mode",   "dual_mode",    "quad_mode",   "mix_matrix",
                                 "sim_matrix", "sdi_matrix", "fiber_matrix"};

// The model counts in the order and spelling the hardware-type text carries them.
struct ModelKey {
    const char* key;
    const char* format;
};
const ModelKey kModels[] = {
    {"quorlin380", "<quorlin380 is %1>"}, {"velmora", "<velmora is %1>"},       {"quorlin980", "<quorlin980 is:%1>"},
    {"ostrel", "<ostrel is:%1>"},         {"vessa_ctrl", "<vessa_ctrl is %1>"},
};

struct TimingKey {
    const char* key;
    int tagSCREEN_RESOLUTIONEX::*field;
};
const TimingKey kTiming[] = {
    {"lineRate", &tagSCREEN_RESOLUTIONEX::nLineRate},     {"pixelRate", &tagSCREEN_RESOLUTIONEX::nPixelRate},
    {"refreshRate", &tagSCREEN_RESOLUTIONEX::nRefreshRate}, {"hFrontPorch", &tagSCREEN_RESOLUTIONEX::nHFrontPorch},
    {"vFrontPorch", &tagSCREEN_RESOLUTIONEX::nVFrontPorch}, {"height", &tagSCREEN_RESOLUTIONEX::nDeHeight},
    {"width", &tagSCREEN_RESOLUTIONEX::nDeLength},         {"hSyncWidth", &tagSCREEN_RESOLUTIONEX::nHSyncWidth},
    {"vSyncWidth", &tagSCREEN_RESOLUTIONEX::nVSyncWidth},   {"hPolarity", &tagSCREEN_RESOLUTIONEX::nHPolarity},
    {"vPolarity", &tagSCREEN_RESOLUTIONEX::nVPolarity},
};

bool IsAddress(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    QHostAddress a;
    return dotted.match(text).hasMatch() && a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol;
}

bool IsMac(const QString& text)
{
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}([-:][0-9A-Fa-f]{2}){5}$"));
    return mac.match(text).hasMatch();
}

bool ReadInputCard(ScenarioReader& in, ProcessorRole::InputCard* card)
{
    in.OnlyKeys({"slot", "name", "type", "valid", "mask", "picture", "ip", "netmask", "gateway", "mac", "version"});
    in.Int("slot", &card->slot, true);
    in.Text("name", &card->name);
    in.Int("type", &card->type);
    in.Int("valid", &card->valid);
    in.Int("mask", &card->mask);
    in.Ints("picture", card->picture, 2);
    in.Text("ip", &card->ip);
    in.Text("netmask", &card->netmask);
    in.Text("gateway", &card->gateway);
    in.Text("mac", &card->mac);
    in.Text("version", &card->version);
    if (!in.Ok())
        return false;
    if (card->mask < 0 || card->mask > 255)
        return in.Fail(in.Path("mask"), QStringLiteral("expected 0..255"));
    for (auto [key, text] : {std::pair{"ip", &card->ip}, {"netmask", &card->netmask}, {"gateway", &card->gateway}})
        if (!text->isEmpty() && !IsAddress(*text))
            return in.Fail(in.Path(key), QStringLiteral("expected a dotted IPv4 address"));
    if (!card->mac.isEmpty() && !IsMac(card->mac))
        return in.Fail(in.Path("mac"), QStringLiteral("expected six hexadecimal pairs"));
    return true;
}

bool ReadOutputCard(ScenarioReader& in, ProcessorRole::OutputCard* card)
{
    in.OnlyKeys({"slot", "name", "type", "signal", "version"});
    in.Int("slot", &card->slot, true);
    in.Text("name", &card->name);
    in.Int("type", &card->type);
    card->hasSignal = in.Has("signal");
    in.Int("signal", &card->signal);
    in.Text("version", &card->version);
    return in.Ok();
}

bool ReadWindow(ScenarioReader& in, ProcessorRole::Window* w)
{
    in.OnlyKeys({"id", "card", "channel", "cut", "rect"});
    in.Int("id", &w->id, true);
    in.Int("card", &w->card);
    in.Int("channel", &w->channel);
    in.Ints("cut", w->cut, 4);
    in.Ints("rect", w->rect, 4, true);
    return in.Ok();
}

bool ReadGroup(ScenarioReader& in, ProcessorRole::Group* group, int* index)
{
    in.OnlyKeys({"group", "enabled", "cols", "rows", "gapH", "gapV", "resolution", "windows"});
    in.Int("group", index, true);
    if (in.Ok() && (*index < 0 || *index > 3))
        return in.Fail(in.Path("group"), QStringLiteral("expected 0..3"));
    group->present = true;
    in.Int("enabled", &group->enabled);
    in.Int("cols", &group->cols);
    in.Int("rows", &group->rows);
    in.Int("gapH", &group->gapH);
    in.Int("gapV", &group->gapV);

    QJsonObject resolution;
    if (in.Object("resolution", &resolution) && in.Has("resolution")) {
        ScenarioReader r = in.Nested("resolution", resolution);
        r.OnlyKeys({"mode", "lineRate", "pixelRate", "refreshRate", "hFrontPorch", "vFrontPorch", "height", "width",
                    "hSyncWidth", "vSyncWidth", "hPolarity", "vPolarity"});
        r.Int("mode", &group->mode);
        for (const TimingKey& k : kTiming)
            r.Int(k.key, &(group->timing.*k.field));
        group->timing.nGroup = *index;
        group->hasResolution = true;
    }

    QJsonArray windows;
    in.Array("windows", &windows);
    QSet<int> ids;
    for (qsizetype i = 0; i < windows.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(windows, "windows", i);
        ProcessorRole::Window w;
        if (!ReadWindow(item, &w))
            break;
        if (ids.contains(w.id))
            return item.Fail(item.Path("id"), QStringLiteral("window %1 is listed twice").arg(w.id));
        ids.insert(w.id);
        group->windows.append(w);
    }
    return in.Ok();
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
        if (read(item, &card) && taken.contains(card.slot))
            item.Fail(item.Path("slot"), QStringLiteral("slot %1 is listed twice").arg(card.slot));
        taken.insert(card.slot);
        cards->append(card);
    }
}

QJsonArray IntArray(const int* values, int count)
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
                       {QStringLiteral("cut"), IntArray(w.cut, 4)},
                       {QStringLiteral("rect"), IntArray(w.rect, 4)}};
}

QJsonArray WindowsJson(const ProcessorRole::Group& g)
{
    QJsonArray a;
    for (const ProcessorRole::Window& w : g.windows)
        a.append(WindowJson(w));
    return a;
}

}  // namespace

ProcessorRole::ProcessorRole()
{
    RegisterCalls();
}

Session* ProcessorRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new ProcessorSession(*this, link, faults, parent);
}

bool ProcessorRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, QStringLiteral("processor"), &problem);
    in.OnlyKeys({"machine", "models", "hardwareType", "version", "version2", "inputCards", "outputCards", "groups"});
    World world;

    in.Text("machine", &world.machine);
    in.Object("models", &world.models);
    world.hasHardwareType = in.Has("hardwareType");
    in.Text("hardwareType", &world.hardwareType);
    if (in.Ok() && world.hasHardwareType && (in.Has("machine") || in.Has("models")))
        in.Fail(in.Path("hardwareType"), QStringLiteral("give either the whole text or machine and models"));
    if (in.Ok() && in.Has("machine")) {
        bool known = false;
        for (const char* m : kMachines)
            known = known || world.machine == QLatin1String(m);
        if (!known)
            in.Fail(in.Path("machine"), QStringLiteral("unknown machine \"%1\"").arg(world.machine));
    }
    if (in.Ok() && (in.Has("machine") || in.Has("models"))) {
        ScenarioReader models = in.Nested("models", world.models);
        models.OnlyKeys({"quorlin380", "velmora", "quorlin980", "ostrel", "vessa_ctrl"});
        QStringList lines;
        if (!world.machine.isEmpty())
            lines << QStringLiteral("<this machine is %1>").arg(world.machine);
        for (const ModelKey& k : kModels) {
            int count = 0;
            if (models.Has(k.key) && models.Int(k.key, &count))
                lines << QString::fromLatin1(k.format).arg(count);
        }
        world.hardwareType = lines.join(QStringLiteral("\r\n"));
        world.hasHardwareType = true;
    }
    in.Text("version", &world.version);
    in.Text("version2", &world.version2);

    ReadCards(in, "inputCards", ReadInputCard, &world.inputs);
    ReadCards(in, "outputCards", ReadOutputCard, &world.outputs);
    QJsonArray list;
    in.Array("groups", &list);
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "groups", i);
        Group group;
        int index = -1;
        if (!ReadGroup(item, &group, &index))
            break;
        if (world.groups[index].present)
            item.Fail(item.Path("group"), QStringLiteral("group %1 is listed twice").arg(index));
        world.groups[index] = group;
    }

    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    m_world = world;
    return true;
}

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
                      {QStringLiteral("mask"), c.mask},         {QStringLiteral("picture"), IntArray(c.picture, 2)},
                      {QStringLiteral("version"), c.version}};
        for (auto [key, text] : {std::pair{"ip", &c.ip}, {"netmask", &c.netmask}, {"gateway", &c.gateway}, {"mac", &c.mac}})
            if (!text->isEmpty())
                o.insert(QLatin1String(key), *text);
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
                      {QStringLiteral("windows"), WindowsJson(group)}};
        if (group.hasResolution) {
            QJsonObject r{{QStringLiteral("mode"), group.mode}};
            for (const TimingKey& k : kTiming)
                r.insert(QLatin1String(k.key), group.timing.*k.field);
            o.insert(QStringLiteral("resolution"), r);
        }
        groups.append(o);
    }
    state.insert(QStringLiteral("groups"), groups);
    return state;
}

bool ProcessorRole::Control(const QStringList& words, QJsonObject* reply)
{
    if (words.value(0) != QLatin1String("windows"))
        return false;
    bool ok = false;
    const int g = words.value(1).toInt(&ok);
    if (words.size() != 2 || !ok || g < 0 || g > 3) {
        *reply = QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("usage: windows 0..3")}};
        return true;
    }
    *reply = QJsonObject{{QStringLiteral("ok"), true},
                         {QStringLiteral("present"), m_world.groups[g].present},
                         {QStringLiteral("windows"), WindowsJson(m_world.groups[g])}};
    return true;
}

const ProcessorRole::Group* ProcessorRole::FindGroup(int group) const
{
    if (group < 0 || group > 3 || !m_world.groups[group].present)
        return nullptr;
    return &m_world.groups[group];
}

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
