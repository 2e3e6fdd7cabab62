// The scenario sections of the processor beyond its cards, groups and scenes: the Korvath 500
// outputs, the SDI matrix, the preview encoders, the processor's own address, its HDMI outputs,
// its audio cards and the panels' synchronisation modes. Each is read into the world and written
// back in the same form for the state.
#include "processor/ProcessorRole.h"

#include "ScenarioReader.h"
#include "processor/TimingKeys.h"
#include "processor/PreviewEncoderSession.h"

#include <QJsonArray>
#include <QSet>

namespace {

using Korvath = ProcessorRole::Korvath;
using KorvathOutput = ProcessorRole::KorvathOutput;
using OutputSources = std::map<int, ProcessorRole::OutputSource>;

// Largest SDI matrix side the simulator plays; real ones stop well below.
constexpr int kMaxSdiPorts = 1024;

// The objects of a list under key, each handed to read with its own reader.
template <class Read>
void ForEachItem(ScenarioReader& in, const char* key, Read read)
{
    QJsonArray list;
    in.Array(key, &list);
    // The loop stops at the first element after which in is no longer Ok. The read callbacks
    // themselves run on after a Fail, so their later checks ask Ok first to keep from judging
    // values that were not properly read.
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, key, i);
        read(item);
    }
}

// A section object under key; false when it is absent or wrong.
bool Section(ScenarioReader& in, const char* key, QJsonObject* object)
{
    // The order counts: Object is tried only for a key that is there, and the last Ok turns down a
    // good section too when in failed earlier, so callers skip the rest after an error.
    return in.Has(key) && in.Object(key, object) && in.Ok();
}

// The output's input goes to the mixed matrix's one output state, which outputSources may
// have given already: the two must agree.
void ReadKorvathOutput(ScenarioReader& in, KorvathOutput* o, OutputSources* sources)
{
    // The black-edge crop has no scenario key: hasCut starts false and is not touched here.
    in.OnlyKeys({"output", "input", "mode", "resolution"});
    in.Int("output", &o->output, true);
    int input = 0;
    if (in.Has("input") && in.Int("input", &input)) {
        // Only entries already in the map can disagree, so whatever else fills outputSources has
        // to run before this. With output 3 already showing input 5, "input": 5 passes and
        // "input": 6 fails. Just the card is written below, so a cut rectangle given earlier
        // survives; for a new output the entry is created with a zero cut.
        const auto it = sources->find(o->output);
        if (it != sources->end() && it->second.card != input)
            in.Fail(in.Path("input"), QStringLiteral("outputSources gives output %1 input %2")
                                          .arg(o->output).arg(it->second.card));
        (*sources)[o->output].card = input;
    }
    in.Int("mode", &o->mode);
    QJsonObject resolution;
    // An output without a resolution is still a listed output: the return leaves hasResolution
    // false and the timing at its defaults, and KorvathJson then leaves the resolution out.
    if (!Section(in, "resolution", &resolution))
        return;
    ScenarioReader r = in.Nested("resolution", resolution);
    r.OnlyKeys({"lineRate", "pixelRate", "refreshRate", "hFrontPorch", "vFrontPorch", "height", "width", "hSyncWidth",
                "vSyncWidth", "hPolarity", "vPolarity", "interlaceV", "interlaceH"});
    // The table pairs each JSON key with a pointer to the timing's member, and KorvathJson walks
    // the same table to write them back. A key added to the table must also go into the OnlyKeys
    // list above. The two interlace fields are handled by hand on both sides.
    for (const auto& k : kTimingKeys<tagOUTPUT_CHANNL_RESOLUTION>)
        r.Int(k.key, &(o->timing.*k.field));
    r.Int("interlaceV", &o->timing.nInterlaceV);
    r.Int("interlaceH", &o->timing.nInterlaceH);
    // The timing record carries a channel number of its own. It is no key of the resolution, so it
    // is copied from the output and the two cannot differ after loading.
    o->timing.nChannel = o->output;
    o->hasResolution = true;
}

void ReadKorvath(ScenarioReader& section, Korvath* korvath, OutputSources* sources)
{
    section.OnlyKeys({"outputs", "logPhyMap"});
    // Set before the content is read: a section with neither outputs nor a map still makes the
    // processor one that has a Korvath 500 part.
    korvath->present = true;
    QSet<int> outputs;
    ForEachItem(section, "outputs", [&](ScenarioReader& item) {
        KorvathOutput o;
        ReadKorvathOutput(item, &o, sources);
        // Numbering starts at 1 because channel 0 in a timing change means every output (see
        // SetKorvathTiming); an output 0 could not be addressed on its own.
        if (item.Ok() && o.output < 1)
            item.Fail(item.Path("output"), QStringLiteral("expected 1 or more"));
        // FindKorvathOutput looks an output up by number alone, so a number may stand for one
        // entry only. The set exists just for this check and is dropped after the load.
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

// Takes the output sources beside the Korvath data because an output's input is not kept in
// KorvathOutput but in the state shared with the mixed matrix.
QJsonObject KorvathJson(const Korvath& korvath, const OutputSources& sources)
{
    QJsonArray outputs;
    for (const KorvathOutput& o : korvath.outputs) {
        QJsonObject item{{QStringLiteral("output"), o.output}, {QStringLiteral("mode"), o.mode}};
        // An output that has been given no source gets no "input" key, rather than a made-up input
        // 0.
        if (const auto it = sources.find(o.output); it != sources.end())
            item.insert(QStringLiteral("input"), it->second.card);
        if (o.hasResolution) {
            QJsonObject r;
            for (const auto& k : kTimingKeys<tagOUTPUT_CHANNL_RESOLUTION>)
                r.insert(QLatin1String(k.key), o.timing.*k.field);
            r.insert(QStringLiteral("interlaceV"), o.timing.nInterlaceV);
            r.insert(QStringLiteral("interlaceH"), o.timing.nInterlaceH);
            item.insert(QStringLiteral("resolution"), r);
        }
        // Written only once a crop was set. Without the key the output shows the whole frame,
        // which four zeros would not tell.
        if (o.hasCut)
            item.insert(QStringLiteral("cut"), QJsonArray{o.cut[0], o.cut[1], o.cut[2], o.cut[3]});
        outputs.append(item);
    }
    QJsonArray map;
    for (const tagLOGPHY_MAP_CHANNEL& e : korvath.logPhyMap)
        map.append(QJsonObject{{QStringLiteral("logical"), e.nLogical},
                               {QStringLiteral("physical"), e.nPhysical},
                               {QStringLiteral("value"), e.nValue}});
    return QJsonObject{{QStringLiteral("outputs"), outputs}, {QStringLiteral("logPhyMap"), map}};
}

// The routes of an SDI matrix's "map" (or of one of its scenes) into routes.
void ReadSdiRoutes(ScenarioReader& section, const ProcessorRole::SdiMatrix& sdi, std::map<int, int>* routes)
{
    // The limits come from sdi, so its inputs and outputs must have been read before. With 8
    // inputs, input 9 fails with "expected 1..8"; with 0 inputs no route can pass.
    ForEachItem(section, "map", [&](ScenarioReader& item) {
        item.OnlyKeys({"input", "output"});
        int input = 0, output = 0;
        item.Int("input", &input, true);
        item.Int("output", &output, true);
        if (item.Ok() && (input < 1 || input > sdi.inputs))
            item.Fail(item.Path("input"), QStringLiteral("expected 1..%1").arg(sdi.inputs));
        if (item.Ok() && (output < 1 || output > sdi.outputs))
            item.Fail(item.Path("output"), QStringLiteral("expected 1..%1").arg(sdi.outputs));
        // The map is keyed by output: one input may feed several outputs, but a second route to
        // the same output would silently replace the first, so it is refused instead.
        if (item.Ok() && routes->count(output))
            item.Fail(item.Path("output"), QStringLiteral("output %1 shows one input only").arg(output));
        (*routes)[output] = input;
    });
}

void ReadSdiMatrix(ScenarioReader& section, ProcessorRole::SdiMatrix* sdi)
{
    section.OnlyKeys({"inputs", "outputs", "map", "scenes"});
    sdi->present = true;
    section.Int("inputs", &sdi->inputs, true);
    section.Int("outputs", &sdi->outputs, true);
    // Both counts are checked before any route is read, as they are the bounds for the routes of
    // the map and of the scenes. The first pair fixes the element type of the list, and the second
    // pair of braces converts to it.
    for (auto [key, count] : {std::pair{"inputs", sdi->inputs}, {"outputs", sdi->outputs}})
        if (section.Ok() && (count < 0 || count > kMaxSdiPorts))
            section.Fail(section.Path(key), QStringLiteral("expected 0..%1").arg(kMaxSdiPorts));
    ReadSdiRoutes(section, *sdi, &sdi->routes);
    ForEachItem(section, "scenes", [&](ScenarioReader& item) {
        item.OnlyKeys({"index", "map"});
        int index = 0;
        item.Int("index", &index, true);
        if (item.Ok() && index < 0)
            item.Fail(item.Path("index"), QStringLiteral("expected 0 or more"));
        if (item.Ok() && sdi->scenes.count(index))
            item.Fail(item.Path("index"), QStringLiteral("scene %1 given twice").arg(index));
        // The index operator creates the scene before its map is read, so a scene without routes
        // exists as well and the count check above finds it when the index comes again.
        ReadSdiRoutes(item, *sdi, &sdi->scenes[index]);
    });
}

// Gives the current routes in ascending output order, whatever order the scenario had, since they
// come from a map keyed by output. The stored scenes are not part of the state.
QJsonObject SdiJson(const ProcessorRole::SdiMatrix& sdi)
{
    QJsonArray map;
    for (const auto& [output, input] : sdi.routes)
        map.append(QJsonObject{{QStringLiteral("input"), input}, {QStringLiteral("output"), output}});
    return QJsonObject{{QStringLiteral("inputs"), sdi.inputs},
                       {QStringLiteral("outputs"), sdi.outputs},
                       {QStringLiteral("map"), map}};
}

// What an encoder streams: its port, the channel fields of its pictures, the pace, the frames per
// connection and the faults of given frames.
void ReadEncoderStream(ScenarioReader& item, ProcessorRole::JpegEncoder* e)
{
    // Read as an int so that the range can be checked before narrowing: cast directly, 65537 would
    // turn into port 1. Port 0 is allowed and stands for the simulator's card port.
    int port = 0;
    if (item.Int("port", &port) && (port < 0 || port > 65535))
        item.Fail(item.Path("port"), QStringLiteral("expected 0..65535"));
    e->port = static_cast<quint16>(port);
    if (item.Int("interval", &e->interval) && (e->interval < 1 || e->interval > 10000))
        item.Fail(item.Path("interval"), QStringLiteral("expected 1..10000"));
    if (item.Int("frames", &e->frames) && e->frames < 0)
        item.Fail(item.Path("frames"), QStringLiteral("expected 0 or more"));
    QJsonArray pictures;
    if (item.Has("pictures") && item.Array("pictures", &pictures)) {
        // Cleared only when the scenario gives a list, because a new encoder already holds one
        // picture of channel fields 0, 0, 0, 0 that must remain as the default.
        e->pictures.clear();
        for (const QJsonValue& picture : pictures) {
            const QJsonArray fields = picture.toArray();
            std::array<int, 4> channels{};
            // A list of the wrong length makes ok false at once, so the loop never indexes past
            // its end.
            bool ok = fields.size() == 4;
            for (int i = 0; ok && i < 4; ++i) {
                // toInt(-1) yields -1 for anything that is not a whole number, so 1.5 or a text
                // fails the range test like a negative field does. 143 is the highest field taken.
                channels[i] = fields[i].toInt(-1);
                ok = fields[i].isDouble() && channels[i] >= 0 && channels[i] < 144;
            }
            if (!ok) {
                item.Fail(item.Path("pictures"), QStringLiteral("expected lists of 4 channel fields 0..143"));
                return;
            }
            e->pictures.append(channels);
        }
        // The frames go through the pictures in turn, so an empty list would leave nothing to
        // send.
        if (e->pictures.isEmpty())
            item.Fail(item.Path("pictures"), QStringLiteral("expected at least one picture"));
    }
    QJsonObject faults;
    if (item.Object("faults", &faults)) {
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            // JSON object keys are texts, so the frame number is parsed from the key: {"3": KIND}
            // gives the third frame that fault. Frames count from 1.
            bool ok = false;
            const int frame = it.key().toInt(&ok);
            if (!ok || frame < 1 || !it.value().isString()) {
                item.Fail(item.Path("faults"), QStringLiteral("expected frame numbers naming a fault"));
                return;
            }
            // The parsed fault is dropped; parsing only proves at load time that the text names a
            // fault. The text itself is stored, since NextEncoderFault hands out faults as text
            // whether they come from here or from control.
            EncoderFault fault;
            if (!ParseEncoderFault(it.value().toString(), &fault)) {
                item.Fail(item.Path("faults"), QStringLiteral("frame %1: no fault \"%2\"").arg(frame).arg(it.value().toString()));
                return;
            }
            e->faults[frame] = it.value().toString();
        }
    }
}

void ReadEncoders(ScenarioReader& in, QList<ProcessorRole::JpegEncoder>* encoders)
{
    QSet<int> ids;
    ForEachItem(in, "jpegEncoders", [&](ScenarioReader& item) {
        item.OnlyKeys(
            {"id", "ip", "netmask", "gateway", "mac", "mode", "port", "pictures", "interval", "frames", "faults"});
        ProcessorRole::JpegEncoder e;
        item.Int("id", &e.id, true);
        e.net.Read(item);
        item.Int("mode", &e.mode);
        if (item.Ok() && e.mode != 0 && e.mode != 1)
            item.Fail(item.Path("mode"), QStringLiteral("0 or 1"));
        ReadEncoderStream(item, &e);
        if (item.Ok() && ids.contains(e.id))
            item.Fail(item.Path("id"), QStringLiteral("encoder %1 is listed twice").arg(e.id));
        // Checked before the append, so exactly kMaxEncoders entries fit and the next one fails.
        // The limit is that of the library's encoder list record.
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
    // The address is demanded here, unlike for an encoder, where a missing ip is no error in this
    // reader.
    if (!section.Has("ip"))
        section.Fail(section.Path("ip"), QStringLiteral("missing"));
    network->net.Read(section);
    section.Int("port", &network->port, true);
    // The default must be set before port2 is read, so that a given value replaces it: port 5000
    // alone gives port2 5001.
    network->port2 = network->port + 1;
    section.Int("port2", &network->port2);
}

QJsonObject NetworkJson(const ProcessorRole::Network& network)
{
    QJsonObject o{{QStringLiteral("port"), network.port}, {QStringLiteral("port2"), network.port2}};
    network.net.Write(&o);
    return o;
}

// Audio cards: [{"card": 9, "inputs": 16, "outputs": 16, "routes": [{"input": 5, "output": 7}]}],
// routes between physical channels, each physical output fed once.
void ReadAudioCards(ScenarioReader& in, ProcessorRole::World* world)
{
    using AudioCard = ProcessorRole::AudioCard;
    // Taken from the presence of the key, not from the list's size: "audioCards": [] is a
    // processor that has audio cards to ask about but none fitted, which differs from one without
    // the section.
    world->hasAudioCards = in.Has("audioCards");
    QSet<int> cards;
    ForEachItem(in, "audioCards", [&](ScenarioReader& item) {
        item.OnlyKeys({"card", "inputs", "outputs", "routes"});
        AudioCard card;
        item.Int("card", &card.card, true);
        item.Int("inputs", &card.inputs);
        item.Int("outputs", &card.outputs);
        if (item.Ok() && cards.contains(card.card))
            item.Fail(item.Path("card"), QStringLiteral("card %1 is listed twice").arg(card.card));
        for (auto [key, count] : {std::pair{"inputs", card.inputs}, {"outputs", card.outputs}})
            if (item.Ok() && count < 0)
                item.Fail(item.Path(key), QStringLiteral("expected 0 or more"));
        // Routes name physical channels, 1 to 32 on each card, while inputs and outputs above are
        // logical counts; the two are not compared. Logical channel 3 is physical 5 and 6.
        ForEachItem(item, "routes", [&](ScenarioReader& route) {
            route.OnlyKeys({"input", "output"});
            int input = 0, output = 0;
            route.Int("input", &input, true);
            route.Int("output", &output, true);
            for (auto [key, channel] : {std::pair{"input", input}, {"output", output}})
                if (route.Ok() && (channel < 1 || channel > AudioCard::kChannels))
                    route.Fail(route.Path(key), QStringLiteral("expected a physical channel 1..%1").arg(AudioCard::kChannels));
            // The Ok test comes first because output indexes feeds, which has places 0 to 32; a
            // channel out of range has failed by then. {"input": 5, "output": 7} sets feeds[7] to
            // 5, and a second route to output 7 finds it nonzero and fails.
            if (route.Ok() && card.feeds[output] != 0)
                route.Fail(route.Path("output"), QStringLiteral("output %1 is fed once only").arg(output));
            if (route.Ok())
                card.feeds[output] = input;
        });
        cards.insert(card.card);
        world->audioCards.append(card);
    });
}

QJsonObject AudioCardJson(const ProcessorRole::AudioCard& card)
{
    QJsonArray routes;
    // Starts at 1 because place 0 of feeds belongs to no channel. An output fed by 0 has no source
    // and is left out.
    for (int output = 1; output <= ProcessorRole::AudioCard::kChannels; ++output)
        if (card.feeds[output])
            routes.append(QJsonObject{{QStringLiteral("input"), card.feeds[output]}, {QStringLiteral("output"), output}});
    return QJsonObject{{QStringLiteral("card"), card.card},
                       {QStringLiteral("inputs"), card.inputs},
                       {QStringLiteral("outputs"), card.outputs},
                       {QStringLiteral("routes"), routes}};
}

}  // namespace

// The remainder by 4 is the mode and the rest is the base: 5 is base 4 with mode 1. The remainder
// test drops 3, the upper bound drops 7, and the lower bound drops the -1 that callers pass for
// something that is no number.
bool ProcessorRole::IsSyncModeValue(int value)
{
    // Base 0 or 4, mode 0..2.
    return value >= 0 && value <= 6 && value % 4 != 3;
}

// Works on the world handed in, not on the role's own, and leaves the defaults in place for
// sections that are absent. Values that fail a check may be stored all the same, so the world is
// of use only if in is still Ok at the end.
void ProcessorRole::ReadSections(ScenarioReader& in, World* world)
{
    QJsonObject section;
    if (Section(in, "korvath", &section)) {
        ScenarioReader korvath = in.Nested("korvath", section);
        // The output sources go in as well, since a Korvath output's input is stored there and
        // compared with what is already known.
        ReadKorvath(korvath, &world->korvath, &world->outputSources);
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
        // The position in the list is the output's index. The -1 stands for anything that is not a
        // whole number; isDouble also keeps true and "1" from passing as states.
        const int state = hdmi[i].toInt(-1);
        if (!hdmi[i].isDouble() || (state != 0 && state != 1))
            in.Fail(in.Path("hdmiOutputs"), QStringLiteral("expected a list of 0 and 1"));
        world->hdmiOutputs.append(state);
    }
    if (Section(in, "splitOne", &section)) {
        ScenarioReader split = in.Nested("splitOne", section);
        split.OnlyKeys({"width", "height", "refresh"});
        SplitOne& one = world->splitOne;
        split.Int("width", &one.width, true);
        split.Int("height", &one.height, true);
        split.Int("refresh", &one.refresh, true);
        // One check covers the three values and reports under width, whichever of them is below 1.
        if (split.Ok() && (one.width < 1 || one.height < 1 || one.refresh < 1))
            split.Fail(split.Path("width"), QStringLiteral("expected a width, height and refresh rate of 1 or more"));
        one.present = true;
    }
    ReadAudioCards(in, world);
    QJsonArray sync;
    in.Array("syncModes", &sync);
    if (in.Ok() && in.Has("syncModes")) {
        // The size is tested first, so the loop below cannot write past the four places of
        // syncModes. It ends at the first bad value: for 0, 3, 1, 1 it stops after the 3. Without
        // the key all panels keep 0.
        bool valid = sync.size() == 4;
        for (qsizetype i = 0; valid && i < sync.size(); ++i) {
            valid = sync[i].isDouble() && IsSyncModeValue(sync[i].toInt(-1));
            world->syncModes[i] = sync[i].toInt();
        }
        if (!valid)
            in.Fail(in.Path("syncModes"), QStringLiteral("expected 4 values, each 0, 1, 2, 4, 5 or 6"));
    }
    QString answer;
    in.Text("rawAnswer", &answer);
    if (in.Ok() && in.Has("rawAnswer")) {
        world->hasRawAnswer = true;
        world->rawAnswer = QByteArray::fromHex(answer.toLatin1());
        // fromHex skips characters that are no hex digits and pads an odd count, so errors show
        // only by converting back: "ABC" returns as 0abc and "AB CD" as abcd, and neither matches
        // its text. Case is ignored because toHex writes lower case.
        if (world->rawAnswer.toHex().compare(answer.toLatin1(), Qt::CaseInsensitive) != 0)
            in.Fail(in.Path("rawAnswer"), QStringLiteral("expected hexadecimal pairs"));
    }
}

// Sections with a presence flag are left out when the scenario had none, while the encoders, HDMI
// outputs and synchronisation modes are written even when empty or at their defaults.
void ProcessorRole::WriteSections(QJsonObject* state) const
{
    if (m_world.korvath.present)
        state->insert(QStringLiteral("korvath"), KorvathJson(m_world.korvath, m_world.outputSources));
    if (m_world.sdi.present)
        state->insert(QStringLiteral("sdiMatrix"), SdiJson(m_world.sdi));
    QJsonArray encoders;
    for (const JpegEncoder& e : m_world.encoders) {
        // Only the number, mode and addresses go in here. The streaming settings are not repeated,
        // and the connection and frame counts belong to WriteEncoderStreams.
        QJsonObject o{{QStringLiteral("id"), e.id}, {QStringLiteral("mode"), e.mode}};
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
    if (m_world.splitOne.present)
        state->insert(QStringLiteral("splitOne"), QJsonObject{{QStringLiteral("width"), m_world.splitOne.width},
                                                              {QStringLiteral("height"), m_world.splitOne.height},
                                                              {QStringLiteral("refresh"), m_world.splitOne.refresh}});
    // Tests the flag rather than the list, so that a processor with an empty section shows an
    // empty list.
    if (m_world.hasAudioCards) {
        QJsonArray cards;
        for (const AudioCard& card : m_world.audioCards)
            cards.append(AudioCardJson(card));
        state->insert(QStringLiteral("audioCards"), cards);
    }
    state->insert(QStringLiteral("syncModes"), QJsonArray{m_world.syncModes[0], m_world.syncModes[1],
                                                          m_world.syncModes[2], m_world.syncModes[3]});
    // Written in upper case, so a scenario's "ab01" comes back as "AB01"; compare it without
    // regard to case.
    if (m_world.hasRawAnswer)
        state->insert(QStringLiteral("rawAnswer"), QString::fromLatin1(m_world.rawAnswer.toHex().toUpper()));
}
