// The calls the processor answers. A handler reads the whole request and writes the reply;
// false answers with a failure.
#include "processor/ProcessorRole.h"

#include "platform/CodePage.h"

#include <cstring>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

// Texts travel in the processor's narrow code page.
std::string Narrow(const QString& text)
{
    return platform::ToAnsi(text);
}

// Copies a name into a fixed field of 16 bytes: at most 15 bytes, not splitting a character.
void CopyName(const QString& name, char (&field)[16])
{
    // Must live until the copy is done, because cut is only a view into it.
    const std::string narrow = Narrow(name);
    // Eight characters of two bytes each make 16 bytes; only 15 may be used, so seven characters,
    // 14 bytes, are copied.
    const std::string_view cut = platform::CutAnsi(narrow, sizeof(field) - 1);
    // Clearing the whole field first supplies the ending zero and keeps leftover stack bytes out
    // of the reply.
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, cut.data(), cut.size());
}

// One list item per entry of the world, made by make.
template <class Item, class Source, class Make>
void WriteList(Writer& out, const QList<Source>& sources, Make make)
{
    // The records are gathered first because List takes one continuous array and its count;
    // without sources the count is 0.
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(sources.size()));
    for (const Source& s : sources)
        items.push_back(make(s));
    out.List(items.data(), static_cast<int>(items.size()));
}

}  // namespace

void ProcessorRole::On(Call call, Handler handler)
{
    // A second handler for the same call replaces the first, so what RegisterCalls sets itself
    // wins over the handlers its helpers registered before.
    m_calls[static_cast<quint16>(call)] = std::move(handler);
}

QStringList ProcessorRole::CallNames() const
{
    QStringList names;
    for (const auto& [call, handler] : m_calls)
        names << QString::fromLatin1(contrl::wire::CallName(call));
    // The decoder cards' commands take faults by their word too.
    names << QStringLiteral("surl") << QStringLiteral("gurl") << QStringLiteral("gallurl") << QStringLiteral("smod")
          << QStringLiteral("gmod");
    return names;
}

bool ProcessorRole::Handle(quint16 call, Reader& request, Writer& reply)
{
    // Both are cleared before the lookup, so that nothing a former call left there can colour the
    // answer to this one, even when the call is unknown.
    m_refusalCode = 0;
    m_unanswered = false;
    const auto it = m_calls.find(call);
    // An unknown call gives the same false as a handler that refuses.
    return it != m_calls.end() && it->second(request, reply);
}

void ProcessorRole::RegisterCalls()
{
    RegisterWindowCalls();
    RegisterSceneCalls();
    RegisterMatrixCalls();
    RegisterDeviceCalls();
    RegisterOutputCalls();
    RegisterAudioCalls();
    RegisterChannelMapCalls();
    RegisterOverlayCalls();
    RegisterVgaCalls();
    RegisterOutputCardCalls();
    RegisterTestPatternCalls();
    RegisterPictureCalls();
    RegisterSplitOneCalls();

    On(Call::Connect, [](Reader& in, Writer&) {
        int32_t flag = 0;
        // The flag must be there and be the whole request, but its value makes no difference.
        return in.Int(flag) && in.Done();
    });

    On(Call::GetHarewareVersion, [this](Reader& in, Writer& out) {
        int32_t kind = 0, slot = 0;
        if (!in.Int(kind) || !in.Int(slot) || !in.Done())
            return false;
        QString text;
        // Kinds 0 and 3 exist only at slot 0, while kinds 1 and 2 look up an input or output card
        // by slot. Each lookup runs only for its own kind; any other pair leaves text empty.
        if (kind == 0 && slot == 0)
            text = m_world.version;
        else if (kind == 3 && slot == 0)
            text = m_world.version2;
        else if (const InputCard* c = kind == 1 ? FindInput(slot) : nullptr)
            text = c->version;
        else if (const OutputCard* o = kind == 2 ? FindOutput(slot) : nullptr)
            text = o->version;
        // An unknown card and a card without a version are refused alike.
        if (text.isEmpty())
            return false;
        out.Text(Narrow(text));
        return true;
    });

    On(Call::GetHarewareType, [this](Reader& in, Writer& out) {
        // A flag of its own decides here, not the text, so a hardware type that is present but
        // empty is still answered.
        if (!in.Done() || !m_world.hasHardwareType)
            return false;
        out.Text(Narrow(m_world.hardwareType));
        return true;
    });

    On(Call::QueryAllSlotCardList, [this](Reader& in, Writer& out) {
        if (!in.Done())
            return false;
        WriteList<tagINPUTSOURCE>(out, m_world.inputs, [](const InputCard& c) {
            tagINPUTSOURCE item;
            item.nSlotId = c.slot;
            CopyName(c.name, item.szName);
            item.nCardType = c.type;
            item.nValid = c.valid;
            // Only the low eight bits travel: a mask of 259 is sent as 3.
            item.bySubChannelMask = static_cast<uint8_t>(c.mask);
            return item;
        });
        return true;
    });

    On(Call::QueryAllOutputSlotCardList, [this](Reader& in, Writer& out) {
        if (!in.Done())
            return false;
        WriteList<tagOUTPUTSOURCE>(out, m_world.outputs, [](const OutputCard& c) {
            tagOUTPUTSOURCE item;
            item.nSlotId = c.slot;
            CopyName(c.name, item.szName);
            item.nCardType = c.type;
            return item;
        });
        return true;
    });

    On(Call::GetOutputCardType, [this](Reader& in, Writer& out) {
        int32_t slot = 0;
        if (!in.Int(slot) || !in.Done())
            return false;
        const OutputCard* c = FindOutput(slot);
        // A card without a signal form is refused until SetOutputCardType gives it one.
        if (!c || !c->hasSignal)
            return false;
        out.Int(c->signal);
        return true;
    });

    On(Call::GetScreenWallEnableStatus, [this](Reader& in, Writer& out) {
        int32_t group = 0;
        if (!in.Int(group) || !in.Done())
            return false;
        const Group* g = FindGroup(group);
        if (!g)
            return false;
        out.Int(g->enabled);
        return true;
    });

    On(Call::GetCombMode, [this](Reader& in, Writer& out) {
        tagSCREEN_COMB_MODE mode;
        if (!in.Record(mode) || !in.Done())
            return false;
        const Group* g = FindGroup(mode.nGroup);
        if (!g)
            return false;
        // The request's record is reused for the reply, so the group number goes back as it was
        // asked.
        mode.nCols = g->cols;
        mode.nRows = g->rows;
        mode.nGapH = g->gapH;
        mode.nGapV = g->gapV;
        out.Record(mode);
        return true;
    });

    On(Call::GetScreenWallResolution, [this](Reader& in, Writer& out) {
        tagSCREEN_RESOLUTIONEX timing;
        if (!in.Record(timing) || !in.Done())
            return false;
        const Group* g = FindGroup(timing.nGroup);
        if (!g || !g->hasResolution)
            return false;
        // Two items in a fixed order: the group's stored timing, not the record that came in, and
        // then the mode number.
        out.Record(g->timing);
        out.Int(g->mode);
        return true;
    });

    On(Call::QueryWindowList, [this](Reader& in, Writer& out) {
        int32_t group = 0;
        if (!in.Int(group) || !in.Done())
            return false;
        const Group* g = FindGroup(group);
        // Screens become pixels of the group's resolution, which a sim_matrix must have.
        if (!g || (m_world.units == Units::Screens && !g->hasResolution))
            return false;
        WriteList<tagWINDOWITEM>(out, g->windows, [&](const Window& w) {
            tagWINDOWITEM item;
            item.nSourceCard = w.card;
            item.nSourceChannel = w.channel;
            item.nWindowId = w.id;
            // A cut is held as start and size for each axis, x first and then y, whereas the
            // rectangle below is left, top, right, bottom. Mixing up the two orders would still
            // compile.
            item.nSrcX = w.cut[0];
            item.nSrcWidth = w.cut[1];
            item.nSrcY = w.cut[2];
            item.nSrcHeight = w.cut[3];
            int rect[4];
            // Turns the window's place into device coordinates with the group's data, which is why
            // the group was checked before the list is built.
            DeviceRect(*g, w, rect);
            item.nLeft = rect[0];
            item.nTop = rect[1];
            item.nRight = rect[2];
            item.nBottom = rect[3];
            return item;
        });
        return true;
    });

    On(Call::GetNonChannelConfig, [this](Reader& in, Writer& out) {
        tagNonVGAVisualRect rect;
        if (!in.Record(rect) || !in.Done())
            return false;
        const InputCard* c = FindInput(rect.nChannel);
        // An input whose picture has no positive width and height is refused, so a reply never
        // carries an empty size.
        if (!c || c->picture[0] <= 0 || c->picture[1] <= 0)
            return false;
        // A fresh record, so nothing else the caller put into its request is echoed.
        tagNonVGAVisualRect filled;
        filled.nChannel = c->slot;
        filled.nWidth = c->picture[0];
        filled.nHeight = c->picture[1];
        out.Record(filled);
        return true;
    });

    On(Call::GetIPSlotCardIP, [this](Reader& in, Writer& out) {
        tagIPSLOTCARD_IP card;
        if (!in.Record(card) || !in.Done())
            return false;
        const InputCard* c = FindInput(card.nChannel);
        // The ip alone decides; a missing netmask, gateway or MAC goes out as zeros.
        if (!c || !c->net.HasIp())
            return false;
        out.Record(c->net.SlotCardRecord(c->slot));
        return true;
    });

    On(Call::SetIPSlotCardURL, [this](Reader& in, Writer&) {
        tagIPSLOTCARD_URL url;
        if (!in.Record(url) || !in.Done())
            return false;
        InputCard* c = FindInput(url.nSlot);
        // The search stops at the end of the field. A length equal to the field's size means that
        // there is no ending zero, and such a line is refused below.
        const size_t length = strnlen(url.szUrl, sizeof(url.szUrl));
        if (!c || url.nChannel < 0 || length == sizeof(url.szUrl))
            return false;
        // Adds the line or replaces the one held for this picture. Numbers above 8 are stored as
        // well, though GetIPSlotCardURL answers only 0 to 8.
        c->urls[url.nChannel] = platform::FromAnsi(std::string_view(url.szUrl, length));
        return true;
    });

    // "(url", the picture as one digit, ':' and the line: the picture's number must stay one
    // digit, so only the nine pictures a decoder card has are answered.
    On(Call::GetIPSlotCardURL, [this](Reader& in, Writer& out) {
        tagIPSLOTCARD_URL url;
        if (!in.Record(url) || !in.Done())
            return false;
        const InputCard* c = FindInput(url.nSlot);
        if (!c || url.nChannel < 0 || url.nChannel > 8)
            return false;
        // A picture without a line is no failure: picture 3 then answers "(url3:" with nothing
        // after the colon.
        const auto line = c->urls.find(url.nChannel);
        std::string text = "(url" + std::to_string(url.nChannel) + ":";
        if (line != c->urls.end())
            text += Narrow(line->second);
        out.Text(text);
        return true;
    });

    // Only a card with an address of its own takes a new one; its listener stays where it is.
    On(Call::SetIPSlotCardIP, [this](Reader& in, Writer&) {
        tagIPSLOTCARD_IP card;
        if (!in.Record(card) || !in.Done())
            return false;
        InputCard* c = FindInput(card.nChannel);
        if (!c || !c->net.HasIp() || card.byReserved[0] != 0 || card.byReserved[1] != 0)
            return false;
        c->net = NetAddresses::FromHeld(card.dwIP, card.dwMask, card.dwGateway, card.byMAC);
        return true;
    });
}
