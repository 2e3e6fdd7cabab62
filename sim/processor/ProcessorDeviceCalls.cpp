// The calls around the processor's wall: preview encoders, text-overlay history, input EDID,
// the serial loop-out and raw data for the processor itself (with or without an answer), the single splicing processor's
// HDMI output and the processor's own network address. What the inputs and the loop-out receive is kept for the control interface
// (ProcessorRole::ControlSinks).
#include "processor/ProcessorRole.h"

#include <functional>
#include <vector>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

// Pictures of an input beyond the whole one (0): a quad card shows four.
constexpr int kMaxPicture = 4;

constexpr int kMaxPort = 65535;

}  // namespace

void ProcessorRole::RegisterDeviceCalls()
{
    On(Call::GetJPGEncoderList, [this](Reader& in, Writer& out) {
        if (!in.Done())
            return false;
        std::vector<int32_t> ids;
        for (const JpegEncoder& e : m_world.encoders)
            ids.push_back(e.id);
        out.List(ids.data(), static_cast<int>(ids.size()));
        return true;
    });

    On(Call::GetJPGEncoderIP, [this](Reader& in, Writer& out) {
        tagIPSLOTCARD_IP asked;
        if (!in.Record(asked) || !in.Done())
            return false;
        for (const JpegEncoder& e : m_world.encoders) {
            if (e.id != asked.nChannel)
                continue;
            if (!e.net.HasIp())
                return false;
            out.Record(e.net.SlotCardRecord(e.id));
            return true;
        }
        return false;
    });

    On(Call::SetJPGEncoderIP, [this](Reader& in, Writer&) {
        tagIPSLOTCARD_IP asked;
        if (!in.Record(asked) || !in.Done() || asked.byReserved[0] != 0 || asked.byReserved[1] != 0)
            return false;
        for (JpegEncoder& e : m_world.encoders) {
            if (e.id != asked.nChannel)
                continue;
            // An encoder streaming on a loopback address keeps streaming where it was.
            e.net = NetAddresses::FromHeld(asked.dwIP, asked.dwMask, asked.dwGateway, asked.byMAC);
            return true;
        }
        return false;
    });

    On(Call::GetJPGEncoderMode, [this](Reader& in, Writer& out) {
        int32_t id = 0;
        if (!in.Int(id) || !in.Done())
            return false;
        for (const JpegEncoder& e : m_world.encoders) {
            if (e.id == id) {
                out.Text(e.mode == 1 ? "1920*1080@30p" : "1280*720@60p");
                return true;
            }
        }
        return false;
    });

    On(Call::SetJPGEncoderMode, [this](Reader& in, Writer&) {
        int32_t id = 0, mode = 0;
        if (!in.Int(id) || !in.Int(mode) || !in.Done() || (mode != 0 && mode != 1))
            return false;
        for (JpegEncoder& e : m_world.encoders) {
            if (e.id == id) {
                e.mode = mode;
                return true;
            }
        }
        return false;
    });

    On(Call::FontOverlayDownloadHistryFile, [this](Reader& in, Writer&) {
        int32_t controller = 0, slot = 0, picture = 0;
        if (!in.Int(controller) || !in.Int(slot) || !in.Int(picture) || !in.Done())
            return false;
        const InputCard* card = FindInput(slot);
        // Picture 0 is the whole input; 1..4 the pictures the card's channel mask has.
        if (!card || picture < 0 || picture > kMaxPicture || (picture > 0 && !(card->mask & (1 << (picture - 1)))))
            return false;
        m_world.overlayRequests.append({controller, slot, picture});
        return true;
    });

    On(Call::SetChanenlEdid, [this](Reader& in, Writer&) {
        int32_t channel = 0;
        std::string bytes;
        if (!in.Int(channel) || !in.Text(bytes) || !in.Done())
            return false;
        InputCard* card = FindInput(channel);
        if (!card || bytes.empty() || bytes.size() > static_cast<size_t>(tagCHANEL_EDID::kMaxBytes))
            return false;
        card->edid = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return true;
    });

    // The blocks the loop-out and the processor itself receive, each kept apart; the loop-out's
    // also go out of its line.
    const auto keepBlock = [](QList<QByteArray>* sink, std::function<void(const QByteArray&)> sent = {}) {
        return [sink, sent](Reader& in, Writer&) {
            std::string bytes;
            if (!in.Text(bytes) || !in.Done() || bytes.empty())
                return false;
            sink->append(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            if (sent)
                sent(sink->last());
            return true;
        };
    };
    On(Call::Passthough, keepBlock(&m_world.passthrough, [this](const QByteArray& block) { SendLoopOut(block); }));
    On(Call::SendRawData, keepBlock(&m_world.rawData, [this](const QByteArray& block) { TakeRawTiming(block); }));
    // A raw block with an answer: kept and taken as HT_SendRawData's, then answered with the
    // scenario's answer (the block itself without one), cut to the room the caller has.
    On(Call::SendRawDataCallback, [this](Reader& in, Writer& out) {
        std::string bytes;
        int32_t room = 0;
        if (!in.Text(bytes) || !in.Int(room) || !in.Done() || bytes.empty() || room < 0)
            return false;
        const QByteArray block(bytes.data(), static_cast<qsizetype>(bytes.size()));
        m_world.rawData.append(block);
        TakeRawTiming(block);
        const QByteArray answer = (m_world.hasRawAnswer ? m_world.rawAnswer : block).left(room);
        out.Text(std::string_view(answer.constData(), static_cast<size_t>(answer.size())));
        return true;
    });

    On(Call::SplitOneHDMIStatus, [this](Reader& in, Writer&) {
        int32_t output = 0, state = 0;
        if (!in.Int(output) || !in.Int(state) || !in.Done())
            return false;
        if (output < 0 || output >= m_world.hdmiOutputs.size() || (state != 0 && state != 1))
            return false;
        m_world.hdmiOutputs[output] = state;
        return true;
    });

    On(Call::GetIPConfig, [this](Reader& in, Writer& out) {
        if (!in.Done() || !m_world.network.present)
            return false;
        tagIPMACConfig config;
        m_world.network.net.ToHeld(&config.dwIP, &config.dwMask, &config.dwGateway, config.byMAC);
        config.nPort1 = m_world.network.port;
        config.nPort2 = m_world.network.port2;
        out.Record(config);
        return true;
    });

    On(Call::SetIPConfig, [this](Reader& in, Writer&) {
        tagIPMACConfig config;
        if (!in.Record(config) || !in.Done() || !m_world.network.present)
            return false;
        if (config.nPort1 < 1 || config.nPort1 > kMaxPort || config.nPort2 < 0 || config.nPort2 > kMaxPort)
            return false;
        m_world.network.net = NetAddresses::FromHeld(config.dwIP, config.dwMask, config.dwGateway, config.byMAC);
        m_world.network.port = config.nPort1;
        m_world.network.port2 = config.nPort2;
        return true;
    });
}

void ProcessorRole::RegisterSplitOneCalls()
{
    On(Call::SplitOneGetScreenWallResolution, [this](Reader& in, Writer& out) {
        if (!in.Done() || !m_world.splitOne.present)
            return false;
        tagSCREEN_RESOLUTIONEX timing;
        timing.nDeLength = m_world.splitOne.width;
        timing.nDeHeight = m_world.splitOne.height;
        timing.nRefreshRate = m_world.splitOne.refresh;
        out.Record(timing);
        return true;
    });

    On(Call::SplitOneSetScreenWallResolution, [this](Reader& in, Writer&) {
        int32_t width = 0, height = 0, refresh = 0;
        if (!in.Int(width) || !in.Int(height) || !in.Int(refresh) || !in.Done() || !m_world.splitOne.present ||
            width < 1 || height < 1 || refresh < 1)
            return false;
        m_world.splitOne.width = width;
        m_world.splitOne.height = height;
        m_world.splitOne.refresh = refresh;
        return true;
    });
}
