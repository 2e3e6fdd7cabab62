// The calls of the processor's audio cards and the panels' screen synchronisation. Numbers outside the processor's world (an unknown card, a physical
// channel outside 1..32, a panel outside 0..3, a synchronisation value that is no base and mode)
// are refused and change nothing.
#include "processor/ProcessorRole.h"

#include <vector>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

// Logical channels of a card that the channel map describes.
constexpr int kLogicalChannels = ProcessorRole::AudioCard::kChannels / 2;

constexpr int kPanels = 4;

bool IsPhysicalChannel(int channel)
{
    return channel >= 1 && channel <= ProcessorRole::AudioCard::kChannels;
}

// The logical input whose channel of the same parity feeds the physical output, and whether one
// does: an odd input on an even output (or the reverse) is no route of the logical map.
void LogicalFeed(const ProcessorRole::AudioCard& card, int physicalOutput, int* input, int* on)
{
    const int feed = card.feeds[physicalOutput];
    *on = feed != 0 && feed % 2 == physicalOutput % 2 ? 1 : 0;
    *input = *on ? (feed + 1) / 2 : 0;
}

}  // namespace

ProcessorRole::AudioCard* ProcessorRole::FindAudioCard(int card)
{
    for (AudioCard& c : m_world.audioCards)
        if (c.card == card)
            return &c;
    return nullptr;
}

void ProcessorRole::RegisterAudioCalls()
{
    On(Call::GetAudioCardInfor, [this](Reader& in, Writer& out) {
        tagAudioInfor asked;
        if (!in.Record(asked) || !in.Done() || !m_world.hasAudioCards)
            return false;
        tagAudioInfor info;
        info.nCardCount = static_cast<int32_t>(m_world.audioCards.size());
        info.nChannels = AudioCard::kChannels;
        out.Record(info);
        return true;
    });

    // The card a request of one int names; null when the request is not one or names no card.
    const auto askedCard = [this](Reader& in) -> const AudioCard* {
        int32_t card = 0;
        return in.Int(card) && in.Done() ? FindAudioCard(card) : nullptr;
    };

    On(Call::GetAudioCardCount, [askedCard](Reader& in, Writer& out) {
        const AudioCard* c = askedCard(in);
        if (!c)
            return false;
        out.Int(c->inputs).Int(c->outputs);
        return true;
    });

    On(Call::GetAudioChannelMap, [askedCard](Reader& in, Writer& out) {
        const AudioCard* c = askedCard(in);
        if (!c)
            return false;
        // Always outputs 1..16 in order, whatever the counts say.
        std::vector<tagAudioChannelMapST> records(kLogicalChannels);
        for (int o = 1; o <= kLogicalChannels; ++o) {
            tagAudioChannelMapST& r = records[static_cast<size_t>(o - 1)];
            r.nOutput = o;
            LogicalFeed(*c, 2 * o, &r.nEvenInput, &r.bEvenOn);
            LogicalFeed(*c, 2 * o - 1, &r.nOddInput, &r.bOddOn);
        }
        out.List(records.data(), static_cast<int>(records.size()));
        return true;
    });

    On(Call::AudioSwitch, [this](Reader& in, Writer&) {
        int32_t card = 0, input = 0, output = 0, on = 0;
        if (!in.Int(card) || !in.Int(input) || !in.Int(output) || !in.Int(on) || !in.Done())
            return false;
        AudioCard* c = FindAudioCard(card);
        if (!c || !IsPhysicalChannel(input) || !IsPhysicalChannel(output) || (on != 0 && on != 1))
            return false;
        int& feed = c->feeds[output];
        if (on)
            feed = input;
        else if (feed == input)
            feed = 0;  // clearing a crosspoint that is not set leaves the output as it is
        return true;
    });

    On(Call::GetScreenSynModeType, [this](Reader& in, Writer& out) {
        int32_t panel = 0;
        if (!in.Int(panel) || !in.Done() || panel < 0 || panel >= kPanels)
            return false;
        out.Int(m_world.syncModes[static_cast<size_t>(panel)]);
        return true;
    });

    On(Call::SetScreenSynModeType, [this](Reader& in, Writer&) {
        int32_t panel = 0, value = 0;
        if (!in.Int(panel) || !in.Int(value) || !in.Done() || panel < 0 || panel >= kPanels || !IsSyncModeValue(value))
            return false;
        m_world.syncModes[static_cast<size_t>(panel)] = value;
        return true;
    });

}
