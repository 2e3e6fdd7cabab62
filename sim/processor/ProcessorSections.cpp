// The scenario sections of the processor beyond its cards, groups and scenes: the Korvath 500
// outputs, the SDI matrix, the preview encoders, the processor's own address and its HDMI
// outputs. Each is read into the world and written back in the same form for the state.
#include "processor/ProcessorRole.h"

#include "ScenarioReader.h"
#include "processor/TimingKeys.h"

#include <QJsonArray>
#include <QSet>

namespace {

using Korvath = ProcessorRole::Korvath;
using KorvathOutput = ProcessorRole::KorvathOutput;

// Largest SDI matrix side the simulator plays; real ones stop well below.
constexpr int kMaxSdiPorts = 1024;

// The objects of a list under key, each handed to read with its own reader.
template <class Read>
void ForEachItem(ScenarioReader& in, const char* key, Read read)
{
    QJsonArray list;
    in.Array(key, &list);
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, key, i);
        read(item);
    }
}

// A section object under key; false when it is absent or wrong.
bool Section(ScenarioReader& in, const char* key, QJsonObject* object)
{
    return in.Has(key) && in.Object(key, object) && in.Ok();
}

void ReadKorvathOutput(ScenarioReader& in, KorvathOutput* o)
{
    in.OnlyKeys({"output", "input", "mode", "resolution"});
    in.Int("output", &o->output, true);
    o->hasInput = in.Has("input");
    in.Int("input", &o->input);
    in.Int("mode", &o->mode);
    QJsonObject resolution;
    if (!Section(in, "resolution", &resolution))
        return;
    ScenarioReader r = in.Nested("resolution", resolution);
    r.OnlyKeys({"lineRate", "pixelRate", "refreshRate", "hFrontPorch", "vFrontPorch", "height", "width", "hSyncWidth",
                "vSyncWidth", "hPolarity", "vPolarity", "interlaceV", "interlaceH"});
    for (const auto& k : kTimingKeys<tagOUTPUT_CHANNL_RESOLUTION>)
        r.Int(k.key, &(o->timing.*k.field));
    r.Int("interlaceV", &o->timing.nInterlaceV);
    r.Int("interlaceH", &o->timing.nInterlaceH);
    o->timing.nChannel = o->output;
    o->hasResolution = true;
}

void ReadKorvath(ScenarioReader& section, Korvath* korvath)
{
    section.OnlyKeys({"outputs", "logPhyMap"});
    korvath->present = true;
    QSet<int> outputs;
    ForEachItem(section, "outputs", [&](ScenarioReader& item) {
        KorvathOutput o;
        ReadKorvathOutput(item, &o);
        if (item.Ok() && o.output < 1)
            item.Fail(item.Path("output"), QStringLiteral("expected 1 or more"));
        if (item.Ok() && outputs.contains(o.output))
            item.Fail(item.Path("output"), QStringLiteral("output %1 is listed twice").arg(o.output));
        outputs.insert(o.output);
        korvath->outputs.append(o);
    });
    ForEachItem(section, "logPhyMap", [&](ScenarioReader& item) {
        item.OnlyKeys({"logical", "physical", "value"});
        tagLOGPHY_MAP_CHANNEL entry;
        item.Int("logical", &entry.nLogical, true);
        item.Int("physical", &entry.nPhysical, true);
        item.Int("value", &entry.nValue);
        korvath->logPhyMap.append(entry);
    });
}

QJsonObject KorvathJson(const Korvath& korvath)
{
    QJsonArray outputs;
    for (const KorvathOutput& o : korvath.outputs) {
        QJsonObject item{{QStringLiteral("output"), o.output}, {QStringLiteral("mode"), o.mode}};
        if (o.hasInput)
            item.insert(QStringLiteral("input"), o.input);
        if (o.hasResolution) {
            QJsonObject r;
            for (const auto& k : kTimingKeys<tagOUTPUT_CHANNL_RESOLUTION>)
                r.insert(QLatin1String(k.key), o.timing.*k.field);
            r.insert(QStringLiteral("interlaceV"), o.timing.nInterlaceV);
            r.insert(QStringLiteral("interlaceH"), o.timing.nInterlaceH);
            item.insert(QStringLiteral("resolution"), r);
        }
        outputs.append(item);
    }
    QJsonArray map;
    for (const tagLOGPHY_MAP_CHANNEL& e : korvath.logPhyMap)
        map.append(QJsonObject{{QStringLiteral("logical"), e.nLogical},
                               {QStringLiteral("physical"), e.nPhysical},
                               {QStringLiteral("value"), e.nValue}});
    return QJsonObject{{QStringLiteral("outputs"), outputs}, {QStringLiteral("logPhyMap"), map}};
}

void ReadSdiMatrix(ScenarioReader& section, ProcessorRole::SdiMatrix* sdi)
{
    section.OnlyKeys({"inputs", "outputs", "map"});
    sdi->present = true;
    section.Int("inputs", &sdi->inputs, true);
    section.Int("outputs", &sdi->outputs, true);
    for (auto [key, count] : {std::pair{"inputs", sdi->inputs}, {"outputs", sdi->outputs}})
        if (section.Ok() && (count < 0 || count > kMaxSdiPorts))
            section.Fail(section.Path(key), QStringLiteral("expected 0..%1").arg(kMaxSdiPorts));
    ForEachItem(section, "map", [&](ScenarioReader& item) {
        item.OnlyKeys({"input", "output"});
        int input = 0, output = 0;
        item.Int("input", &input, true);
        item.Int("output", &output, true);
        if (item.Ok() && (input < 1 || input > sdi->inputs))
            item.Fail(item.Path("input"), QStringLiteral("expected 1..%1").arg(sdi->inputs));
        if (item.Ok() && (output < 1 || output > sdi->outputs))
            item.Fail(item.Path("output"), QStringLiteral("expected 1..%1").arg(sdi->outputs));
        if (item.Ok() && sdi->routes.count(output))
            item.Fail(item.Path("output"), QStringLiteral("output %1 shows one input only").arg(output));
        sdi->routes[output] = input;
    });
}

QJsonObject SdiJson(const ProcessorRole::SdiMatrix& sdi)
{
    QJsonArray map;
    for (const auto& [output, input] : sdi.routes)
        map.append(QJsonObject{{QStringLiteral("input"), input}, {QStringLiteral("output"), output}});
    return QJsonObject{{QStringLiteral("inputs"), sdi.inputs},
                       {QStringLiteral("outputs"), sdi.outputs},
                       {QStringLiteral("map"), map}};
}

void ReadEncoders(ScenarioReader& in, QList<ProcessorRole::JpegEncoder>* encoders)
{
    QSet<int> ids;
    ForEachItem(in, "jpegEncoders", [&](ScenarioReader& item) {
        item.OnlyKeys({"id", "ip", "netmask", "gateway", "mac"});
        ProcessorRole::JpegEncoder e;
        item.Int("id", &e.id, true);
        e.net.Read(item);
        if (item.Ok() && ids.contains(e.id))
            item.Fail(item.Path("id"), QStringLiteral("encoder %1 is listed twice").arg(e.id));
        if (item.Ok() && encoders->size() == tagJPEGDecoderList::kMaxEncoders)
            item.Fail(item.Path("id"), QStringLiteral("at most %1 encoders").arg(tagJPEGDecoderList::kMaxEncoders));
        ids.insert(e.id);
        encoders->append(e);
    });
}

void ReadNetwork(ScenarioReader& section, ProcessorRole::Network* network)
{
    section.OnlyKeys({"ip", "netmask", "gateway", "mac", "port", "port2"});
    network->present = true;
    if (!section.Has("ip"))
        section.Fail(section.Path("ip"), QStringLiteral("missing"));
    network->net.Read(section);
    section.Int("port", &network->port, true);
    network->port2 = network->port + 1;
    section.Int("port2", &network->port2);
}

QJsonObject NetworkJson(const ProcessorRole::Network& network)
{
    QJsonObject o{{QStringLiteral("port"), network.port}, {QStringLiteral("port2"), network.port2}};
    network.net.Write(&o);
    return o;
}

}  // namespace

void ProcessorRole::ReadSections(ScenarioReader& in, World* world)
{
    QJsonObject section;
    if (Section(in, "korvath", &section)) {
        ScenarioReader korvath = in.Nested("korvath", section);
        ReadKorvath(korvath, &world->korvath);
    }
    if (Section(in, "sdiMatrix", &section)) {
        ScenarioReader sdi = in.Nested("sdiMatrix", section);
        ReadSdiMatrix(sdi, &world->sdi);
    }
    ReadEncoders(in, &world->encoders);
    if (Section(in, "network", &section)) {
        ScenarioReader network = in.Nested("network", section);
        ReadNetwork(network, &world->network);
    }
    QJsonArray hdmi;
    in.Array("hdmiOutputs", &hdmi);
    for (qsizetype i = 0; i < hdmi.size() && in.Ok(); ++i) {
        const int state = hdmi[i].toInt(-1);
        if (!hdmi[i].isDouble() || (state != 0 && state != 1))
            in.Fail(in.Path("hdmiOutputs"), QStringLiteral("expected a list of 0 and 1"));
        world->hdmiOutputs.append(state);
    }
}

void ProcessorRole::WriteSections(QJsonObject* state) const
{
    if (m_world.korvath.present)
        state->insert(QStringLiteral("korvath"), KorvathJson(m_world.korvath));
    if (m_world.sdi.present)
        state->insert(QStringLiteral("sdiMatrix"), SdiJson(m_world.sdi));
    QJsonArray encoders;
    for (const JpegEncoder& e : m_world.encoders) {
        QJsonObject o{{QStringLiteral("id"), e.id}};
        e.net.Write(&o);
        encoders.append(o);
    }
    state->insert(QStringLiteral("jpegEncoders"), encoders);
    if (m_world.network.present)
        state->insert(QStringLiteral("network"), NetworkJson(m_world.network));
    QJsonArray hdmi;
    for (int s : m_world.hdmiOutputs)
        hdmi.append(s);
    state->insert(QStringLiteral("hdmiOutputs"), hdmi);
}
