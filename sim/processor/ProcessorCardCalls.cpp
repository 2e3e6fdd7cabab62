// The video parameters of every input (contrast, brightness, saturation, grey level, crops), the
// sampling and signal form of the processor's VGA inputs, by the input's slot (inputs the
// scenario gives no "vga" refuse every one of these calls), and the black-edge crop of a Korvath
// 500 output: the part of the frame it keeps, the whole frame until one is set. An output card's
// signal form (0 CVBS or RGB, 1 YPbPr) is its "signal". The test patterns a group was given
// are kept in the order they came.
#include "processor/ProcessorRole.h"

#include <algorithm>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

void ProcessorRole::RegisterVgaCalls()
{
    On(Call::GetVgaChannelConfig, [this](Reader& in, Writer& out) {
        tagVGAChannelConfig asked;
        if (!in.Record(asked) || !in.Done())
            return false;
        const InputCard* c = FindInput(asked.nChannel);
        // An unknown slot and an input without VGA get the same refusal.
        if (!c || !c->vga.present)
            return false;
        // The values lie in one array indexed by the VgaChannel names; the edges Left, Right, Top
        // and Bottom travel as the start and end of each axis.
        const int* v = c->vga.values;
        tagVGAChannelConfig filled;
        filled.nChannel = c->slot;
        filled.nContrast = v[VgaChannel::Contrast];
        filled.nBrightness = v[VgaChannel::Brightness];
        filled.nFrequency = v[VgaChannel::Frequency];
        filled.nPhase = v[VgaChannel::Phase];
        filled.nHStart = v[VgaChannel::Left];
        filled.nHEnd = v[VgaChannel::Right];
        filled.nVStart = v[VgaChannel::Top];
        filled.nVEnd = v[VgaChannel::Bottom];
        out.Record(filled);
        return true;
    });

    On(Call::SetVgaChannelConfig, [this](Reader& in, Writer&) {
        tagVGAChannelConfig r;
        // A record with its reserved field set is refused before anything is looked up.
        if (!in.Record(r) || !in.Done() || r.nReserved != 0)
            return false;
        InputCard* c = FindInput(r.nChannel);
        // Filled by position, so the order must stay that of the VgaChannel indexes; a swap of two
        // fields would store values under the wrong name without any error.
        const int next[VgaChannel::kFields] = {r.nContrast, r.nBrightness, r.nFrequency, r.nPhase,
                                               r.nHStart,   r.nHEnd,       r.nVStart,    r.nVEnd};
        // Set judges the values, and its result is the answer to the call. The test of c comes
        // first, so an unknown slot never reaches it.
        return c && c->vga.Set(next);
    });

    On(Call::ResetVgaChannelConfig, [this](Reader& in, Writer&) {
        int32_t channel = 0;
        if (!in.Int(channel) || !in.Done())
            return false;
        InputCard* c = FindInput(channel);
        if (!c || !c->vga.present)
            return false;
        c->vga.Reset();
        return true;
    });

    // Every input keeps video parameters. The extended calls carry the crops; the plain read
    // answers them 0 (the older firmware keeps a plain set's crops but never reports them).
    auto getNvp = [this](bool extended) {
        // The flag is captured by value because the handler runs long after getNvp has returned.
        return [this, extended](Reader& in, Writer& out) {
            tagNVPParamConfig asked;
            if (!in.Record(asked) || !in.Done())
                return false;
            const InputCard* c = FindInput(asked.nChannel);
            if (!c)
                return false;
            const int* v = c->nvp.values;
            // Starts as a new record, so crops or other values in the request cannot slip into the
            // reply of the plain read.
            tagNVPParamConfig filled;
            filled.nChannel = c->slot;
            filled.nWidth = v[NvpChannel::Width];
            filled.nHeight = v[NvpChannel::Height];
            filled.nContrast = v[NvpChannel::Contrast];
            filled.nBrightness = v[NvpChannel::Brightness];
            filled.nSaturation = v[NvpChannel::Saturation];
            filled.nGrey = v[NvpChannel::Grey];
            if (extended) {
                filled.nCropLeft = v[NvpChannel::CropLeft];
                filled.nCropRight = v[NvpChannel::CropRight];
                filled.nCropTop = v[NvpChannel::CropTop];
                filled.nCropBottom = v[NvpChannel::CropBottom];
            }
            out.Record(filled);
            return true;
        };
    };
    auto setNvp = [this](Reader& in, Writer&) {
        tagNVPParamConfig r;
        if (!in.Record(r) || !in.Done() || r.nReserved != 0)
            return false;
        InputCard* c = FindInput(r.nChannel);
        // Left, right, top, bottom: the two edges of one axis stand together, as in the reply
        // above.
        const int crops[4] = {r.nCropLeft, r.nCropRight, r.nCropTop, r.nCropBottom};
        // Width and height are not passed on, so a set cannot change them and a caller may send
        // back a record it has read.
        return c && c->nvp.Set(r.nContrast, r.nBrightness, r.nSaturation, r.nGrey, crops);
    };
    // One maker serves both reads, so they differ in the crops alone.
    On(Call::GetNVPParam51, getNvp(true));
    On(Call::GetNVPParam, getNvp(false));
    // Both set calls share this handler, so a plain set stores the crops of its record too, and
    // the extended read shows them.
    On(Call::SetNVPParam51, setNvp);
    On(Call::SetNVPParam, setNvp);
    On(Call::ResetNVPParam, [this](Reader& in, Writer&) {
        int32_t channel = 0;
        if (!in.Int(channel) || !in.Done())
            return false;
        InputCard* c = FindInput(channel);
        // No further condition is needed, unlike the VGA reset, since every input has these
        // parameters.
        if (!c)
            return false;
        c->nvp.Reset();
        return true;
    });

    On(Call::GetVgaMode, [this](Reader& in, Writer& out) {
        int32_t channel = 0;
        if (!in.Int(channel) || !in.Done())
            return false;
        const InputCard* c = FindInput(channel);
        if (!c || !c->vga.present)
            return false;
        out.Int(c->vga.mode);
        return true;
    });

    On(Call::SetVgaMode, [this](Reader& in, Writer&) {
        int32_t channel = 0, mode = 0;
        if (!in.Int(channel) || !in.Int(mode) || !in.Done())
            return false;
        InputCard* c = FindInput(channel);
        // SetMode decides which modes are taken; false from it refuses the call.
        return c && c->vga.SetMode(mode);
    });
}

void ProcessorRole::RegisterOutputCardCalls()
{
    On(Call::Korvath500CvbsReadCutBlackEdge, [this](Reader& in, Writer& out) {
        KORVATHS_500_CVBS_CUT_IMAGE asked;
        if (!in.Record(asked) || !in.Done())
            return false;
        const KorvathOutput* o = FindKorvathOutput(asked.nChannel);
        if (!o)
            return false;
        KORVATHS_500_CVBS_CUT_IMAGE cut;
        cut.nChannel = o->output;
        // A crop that was set goes before the frame size. Without one, only the sizes are filled
        // from the timing and the starts keep the record's defaults; with neither, the reply names
        // just the output.
        if (o->hasCut) {
            cut.nHStart = o->cut[0];
            cut.nHWidth = o->cut[1];
            cut.nVStart = o->cut[2];
            cut.nVHeight = o->cut[3];
        } else if (o->hasResolution) {
            cut.nHWidth = o->timing.nDeLength;
            cut.nVHeight = o->timing.nDeHeight;
        }
        out.Record(cut);
        return true;
    });

    On(Call::Korvath500CvbsCutBlackEdge, [this](Reader& in, Writer&) {
        KORVATHS_500_CVBS_CUT_IMAGE cut;
        if (!in.Record(cut) || !in.Done())
            return false;
        KorvathOutput* o = FindKorvathOutput(cut.nChannel);
        // Starts may be 0, but sizes must be at least 1, so a crop always keeps some of the
        // picture. In a frame 720 wide, start 20 with width 700 ends at 720 and passes the check
        // below, while start 21 does not. An output without a resolution has no upper limit.
        if (!o || cut.nHStart < 0 || cut.nVStart < 0 || cut.nHWidth < 1 || cut.nVHeight < 1)
            return false;
        // The crop stays inside the frame the output sends.
        if (o->hasResolution && (cut.nHStart + cut.nHWidth > o->timing.nDeLength ||
                                 cut.nVStart + cut.nVHeight > o->timing.nDeHeight))
            return false;
        o->hasCut = true;
        // The same order of start and size, horizontal before vertical, in which the read takes
        // them out again.
        const int values[4] = {cut.nHStart, cut.nHWidth, cut.nVStart, cut.nVHeight};
        std::copy(values, values + 4, o->cut);
        return true;
    });

    On(Call::SetOutputCardType, [this](Reader& in, Writer&) {
        int32_t slot = 0, type = 0;
        // Only the two signal forms 0 and 1 are accepted, and this is tested before the card is
        // looked up.
        if (!in.Int(slot) || !in.Int(type) || !in.Done() || (type != 0 && type != 1))
            return false;
        OutputCard* card = FindOutput(slot);
        if (!card)
            return false;
        card->signal = type;
        // From now on GetOutputCardType answers for this card, even if it had no signal form
        // before.
        card->hasSignal = true;
        return true;
    });
}

void ProcessorRole::RegisterTestPatternCalls()
{
    On(Call::TModeFun, [this](Reader& in, Writer&) {
        tagTGRID_RGB_MODE r;
        // As with the other records, a reserved byte that is not 0 refuses the request.
        if (!in.Record(r) || !in.Done() || r.byReserved != 0)
            return false;
        // Background colour 0/4, grid pattern 1/0..7, whole colour 2/0.
        const bool known = (r.nMode == 0 && r.nSubMode == 4) || (r.nMode == 1 && r.nSubMode >= 0 && r.nSubMode < 8) ||
                           (r.nMode == 2 && r.nSubMode == 0);
        Group* group = FindGroup(r.nGroup);
        // Both tests come before the append, so a refused request leaves no trace. Grid pattern 7
        // is taken and 8 refused; mode 0 is taken only with submode 4.
        if (!group || !known)
            return false;
        // The colour is kept for every mode as it came. A repeated pattern is added again, so the
        // list shows each accepted request and not just the latest state.
        group->testPatterns.append({r.nMode, r.nSubMode, r.byR, r.byG, r.byB});
        return true;
    });
}
