#pragma once
// The video-wall processor the processor library talks to: its hardware texts, slot cards,
// screen groups with their windows, saved scenes and decoder stream lines, the Korvath 500 and
// SDI matrix routing, preview encoders and its own network address, read from the scenario's
// "processor" section and changed by the calls. What its inputs and its serial loop-out receive
// (EDID, pass-through bytes, overlay history requests) is recorded for the tests.
//
// A scenario may name further processors, "processor:NAME" (a matrix processor reached over a
// link of its own, say): each is a role of its own with its own world, port and pty.

#include "Role.h"
#include "Session.h"
#include "NvpChannel.h"
#include "VgaChannel.h"
#include "processor/NetAddresses.h"
#include "devices/contrl/ContrlTypes.h"
#include "devices/contrl/ContrlWire.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <utility>

class ScenarioReader;

class ProcessorRole : public Role {
public:
    // name: the scenario section, "processor" or "processor:NAME".
    explicit ProcessorRole(QString name = QStringLiteral("processor"));

    QString Name() const override { return m_name; }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool SpeaksSerial() const override { return true; }
    bool Control(const QStringList& words, QJsonObject* reply) override;
    // The decoder cards (type 14 with an address) each listen at their own address
    // (DecoderCards.cpp).
    QList<AddressLine> AddressLines() const override;
    Session* NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent) override;
    // A decoder card's answer to one command (the text between '<' and '>'); empty for none.
    // *close: the card ends the connection after it.
    QByteArray AnswerCard(int slot, const QByteArray& command, AnswerMode mode, bool* close);
    // A connection to the card's own address began (its number among the card's connections,
    // -1 for a card the processor no longer has), brought the bytes of a command, or ended.
    int OpenCardConnection(int slot);
    void RecordCardBytes(int slot, int connection, const QByteArray& bytes);
    void CloseCardConnection(int slot, int connection);

    // Answers one call, changing the world as the call asks: false sends a failure. Unknown
    // calls are false too.
    bool Handle(quint16 call, contrl::wire::Reader& request, contrl::wire::Writer& reply);
    // After Handle: the code the refusal carries (0: none), and whether the call is to go
    // unanswered (a transfer cut off); both are forgotten by the next Handle.
    quint32 RefusalCode() const { return m_refusalCode; }
    bool Unanswered() const { return m_unanswered; }
    bool Knows(quint16 call) const { return m_calls.count(call) != 0; }

    struct InputCard {
        int slot = 0;
        QString name;
        int type = 0;
        int valid = 1;
        int mask = 0;
        int picture[2] = {0, 0};  // width, height; 0 when the processor does not tell
        NetAddresses net;  // decoder cards only
        QString version;
        std::map<int, QString> urls;  // stream line per picture index
        int modes[2] = {1, 1};        // the split (picture count) of each decoder unit
        QList<QByteArray> commands;   // what the card received at its own address, in order
        // The stream lines of the pictures as each scene index ("<save,U,N>") kept them.
        std::map<int, std::map<int, QString>> scenes;
        // The connections to the card's own address, in order: the bytes of the commands each
        // brought (a command's trailing NUL included) and whether it is still open.
        struct Connection {
            QByteArray bytes;
            bool open = true;
        };
        QList<Connection> connections;
        QByteArray edid;              // the last EDID written to the input
        VgaChannel vga;               // the sampling of a VGA input
        NvpChannel nvp;               // the video parameters
    };
    struct OutputCard {
        int slot = 0;
        QString name;
        int type = 0;
        bool hasSignal = false;
        int signal = 0;  // answer of HT_GetOutputCardType
        QString version;
    };
    // How the window calls give rectangles, by the machine the hardware-type text names.
    enum class Units {
        WallPixels,  // splicing processors: wall pixels, the gaps between screens counted
        Screens,     // sim_matrix: whole screens, listed in pixels of the group's resolution
    };
    struct Window {
        int id = 0;
        int card = 0;
        int channel = 0;
        int cut[4] = {0, 0, 0, 0};   // x, width, y, height of the input picture
        int rect[4] = {0, 0, 0, 0};  // left, top, right, bottom (inclusive) in the window units
    };
    // What a mixed matrix shows on a physical output: the one state of its outputs, set by a
    // source change of the output's number and by a Korvath 500 channel switch, and read by the
    // Korvath 500 output map query.
    struct OutputSource {
        int card = 0;
        int cut[4] = {0, 0, 0, 0};
    };
    struct Group {
        bool present = false;
        int enabled = 1;
        int cols = 0, rows = 0, gapH = 0, gapV = 0;
        bool hasResolution = false;
        int mode = 0;
        tagSCREEN_RESOLUTIONEX timing;
        QList<Window> windows;  // stacking order: the last is on top
        std::map<int, int> outputMap;  // screen (0-based) -> the output channel driving it
        // The test patterns taken, in order: mode, sub-mode, R, G, B.
        QList<std::array<int, 5>> testPatterns;
        // The background: a stored picture (0-based, -1 none) over a rectangle of screens.
        struct Background {
            int picture = -1;
            int enable = 0;
            int startCol = 0, startRow = 0, width = 0, height = 0;
            int extra[2] = {0, 0};
        } background;
    };
    // One bitmap of the picture memory; its number is its place in the memory, from 1.
    struct Picture {
        QString name;
        int width = 0, height = 0;  // from the bitmap's header
        int bitCount = 24;
        qint64 bytes = 0;  // what it takes of the memory
    };
    struct PictureMemory {
        qint64 size = 128 * 1024 * 1024;
        QList<Picture> pictures;
        qint64 Used() const;
    };
    // The files HT_SetBackgroundContext announced, taken piece by piece in order.
    struct Transfer {
        bool active = false;
        QList<Picture> files;
        int file = 0;           // the file whose bytes come next
        qint64 offset = 0;      // within it
        qint64 received = 0;    // bytes of the whole transfer so far
    };
    // The single splicing processor's output resolution.
    struct SplitOne {
        bool present = false;
        int width = 0, height = 0, refresh = 0;
    };
    // One output of a Korvath 500: its timing. The input feeding it is its OutputSource.
    struct KorvathOutput {
        int output = 0;
        bool hasResolution = false;
        int mode = 0;  // the value the resolution call gives beside the timing
        tagOUTPUT_CHANNL_RESOLUTION timing;
        bool hasCut = false;        // a black-edge crop was set; until then the whole frame
        int cut[4] = {0, 0, 0, 0};  // horizontal start and width, vertical start and height
    };
    struct Korvath {
        bool present = false;  // without the section the processor knows none of its calls
        QList<KorvathOutput> outputs;
        QList<tagLOGPHY_MAP_CHANNEL> logPhyMap;
    };
    struct SdiMatrix {
        bool present = false;
        int inputs = 0, outputs = 0;
        std::map<int, int> routes;  // output -> the input it shows
        std::map<int, std::map<int, int>> scenes;  // scene index -> the routes HT_CallScene restores
    };
    // A preview encoder; one with a loopback ip streams its pictures there (PreviewEncoders.cpp).
    struct JpegEncoder {
        int id = 0;
        NetAddresses net;
        int mode = 0;      // output mode: 0 "1280*720@60p", 1 "1920*1080@30p"
        quint16 port = 0;  // its own port (a real card's is 8000); 0: the simulator's card port
        QList<std::array<int, 4>> pictures{{0, 0, 0, 0}};  // the channel fields of its frames, in turn
        int interval = 40;  // ms between frames
        int frames = 0;     // frames per connection; 0: no end
        std::map<int, QString> faults;  // by frame number: what goes wrong with that frame
    };
    // The processor's own address, which HT_SetIPConfig replaces.
    struct Network {
        bool present = false;
        NetAddresses net;
        int port = 0, port2 = 0;
    };
    struct OverlayRequest {
        int controller = 0, slot = 0, picture = 0;
    };
    // One audio card: 32 physical channels, logical n being the odd physical 2n - 1 and the even
    // 2n, and a crosspoint per physical output naming the physical input that feeds it.
    struct AudioCard {
        static constexpr int kChannels = 32;
        int card = 0;  // the channel of the card's input source (type 13)
        int inputs = 16, outputs = 16;  // logical counts as HT_GetAudioCardCount gives them
        std::array<int, kChannels + 1> feeds{};  // physical output -> physical input, 0 none
    };
    using SceneKey = std::pair<int, int>;  // scene index, group
    struct World {
        bool hasHardwareType = false;
        QString hardwareType;
        QString machine;
        QJsonObject models;
        QString version, version2;
        QList<InputCard> inputs;
        QList<OutputCard> outputs;
        std::array<Group, 4> groups;
        std::map<SceneKey, QList<Window>> scenes;
        std::map<int, OutputSource> outputSources;  // by output number
        Units units = Units::WallPixels;
        // The processor keeps the rectangles of opens and moves aligned to this many pixels
        // (left and top down, right and bottom up to the last pixel before a multiple); 0 or 1
        // as sent. Whole screens are not aligned.
        int windowAlign = 0;
        bool mixedMatrix = false;  // a source change may name a physical output
        Korvath korvath;
        SdiMatrix sdi;
        QList<JpegEncoder> encoders;
        Network network;
        QList<int> hdmiOutputs;  // state (0 off, 1 on) of each HDMI output by its index
        bool hasAudioCards = false;  // without the section the processor has no audio cards
        QList<AudioCard> audioCards;
        std::array<int, 4> syncModes{};  // per panel: base 0 or 4 plus mode 0..2
        // Received, in order of arrival.
        QList<QByteArray> passthrough;
        QList<OverlayRequest> overlayRequests;
        QList<QByteArray> rawData;  // HT_SendRawData(Callback) blocks, apart from the loop-out's
        // What HT_SendRawDataCallback answers; without it the block comes back.
        bool hasRawAnswer = false;
        QByteArray rawAnswer;
        std::map<int, tagOVERLAPCONTEXT> textOverlays;  // the last overlay record by channel
        PictureMemory pictureMemory;
        Transfer transfer;
        // "picturecut BYTES": the transfer goes unanswered from the piece that brings it to
        // that many bytes (-1: never).
        qint64 cutAfter = -1;
        qint64 refuseAt = -1;  // picturerefuse: the piece that reaches this byte is refused
        SplitOne splitOne;
    };

    // True when the rectangle is whole screens (first and last column, first and last row)
    // inside the group's grid.
    static bool CoversScreens(const Group& group, const int (&rect)[4]);
    // A panel's synchronisation value: base 0 or 4 plus mode 0..2.
    static bool IsSyncModeValue(int value);
    // The scenario's picture memory and single splicer, and a group's background
    // (ProcessorPictureCalls.cpp).
    static void ReadPictures(ScenarioReader& in, World* world);
    static bool ReadBackground(ScenarioReader& in, Group* group);
    static QJsonObject BackgroundJson(const Group::Background& background);

private:
    using Handler = std::function<bool(contrl::wire::Reader&, contrl::wire::Writer&)>;
    void On(contrl::wire::Call call, Handler handler);
    void RegisterCalls();
    void RegisterWindowCalls();
    void RegisterSceneCalls();
    // The wall timing a scene file keeps: read by HT_GetScreenWallResolutionPassby, set again by
    // a raw "<sset,...>" block (ProcessorWallTiming.cpp).
    void RegisterWallTimingCalls();
    void TakeRawTiming(const QByteArray& block);
    void RegisterMatrixCalls();
    void RegisterDeviceCalls();
    // The output settings of the screen groups (ProcessorOutputCalls.cpp).
    void RegisterOutputCalls();
    void RegisterChannelMapCalls();
    // The text overlay (ProcessorOverlayCalls.cpp).
    void RegisterOverlayCalls();
    // The sampling and signal form of VGA inputs, the black-edge crop of Korvath 500 outputs
    // and the signal form of output cards (ProcessorCardCalls.cpp).
    void RegisterVgaCalls();
    void RegisterOutputCardCalls();
    // The test-pattern generator of the groups (ProcessorCardCalls.cpp).
    void RegisterTestPatternCalls();
    // The picture memory, the groups' backgrounds and the upload (ProcessorPictureCalls.cpp).
    void RegisterPictureCalls();
    void WritePictures(QJsonObject* state) const;
    // "picturecut BYTES".
    bool ControlPictures(const QStringList& words, QJsonObject* reply);
    // Refuses the call with a code the library hands to HT_GetLastError.
    bool RefuseWith(quint32 code)
    {
        m_refusalCode = code;
        return false;
    }
    // The single splicing processor's resolution (ProcessorDeviceCalls.cpp).
    void RegisterSplitOneCalls();
    void WriteOverlays(QJsonObject* state) const;
    // The group's output timing, for a listed group and a timing a processor can drive.
    bool SetGroupTiming(const tagSCREEN_RESOLUTIONEX& timing);
    // The timing of a Korvath 500 output (channel 0: of every output), for a timing it can drive.
    bool SetKorvathTiming(const tagOUTPUT_CHANNL_RESOLUTION& timing);
    // Audio cards and screen synchronisation (ProcessorAudioCalls.cpp).
    void RegisterAudioCalls();
    // The streaming of the preview encoders (PreviewEncoders.cpp).
    friend class PreviewEncoderSession;
    const JpegEncoder* FindEncoder(int id) const;
    // A connection came to the encoder: counted; false while the encoder takes none.
    bool TakeEncoderConnection(int id);
    // What goes wrong with the frame: a fault asked for by control first, else the scenario's.
    QString NextEncoderFault(int id, int frame);
    // The JPEG of a picture of those channel fields (each a solid colour, EncoderColour).
    QByteArray EncoderPicture(const std::array<int, 4>& channels);
    // "encoderfault ID KIND [MS]" and the encoders' part of the state.
    bool ControlEncoders(const QStringList& words, QJsonObject* reply);
    void WriteEncoderStreams(QJsonObject* state) const;
    struct EncoderStream {
        int connections = 0;
        int framesSent = 0;
        QStringList pending;  // faults asked for by control, for the next frames
        qint64 downUntil = 0;  // ms since the epoch: connections before then are closed at once
    };
    std::map<int, EncoderStream> m_encoderStreams;  // by encoder id
    std::map<std::array<int, 4>, QByteArray> m_encoderPictures;
    // What a decoder card does wrong until told otherwise ("cardfault SLOT KIND").
    enum class CardFault { None, Silent, NoOk, Fill, Close };
    // "cardfault SLOT KIND", "cardcommands SLOT" and "cardconnections SLOT" (DecoderCards.cpp).
    bool ControlDecoderCards(const QStringList& words, QJsonObject* reply);
    // One of the card's connections; null when the card or the connection is unknown.
    InputCard::Connection* FindCardConnection(int slot, int connection);
    // The sections of the Korvath 500, the SDI matrix, the encoders, the network address and
    // the HDMI outputs (ProcessorSections.cpp).
    static void ReadSections(ScenarioReader& in, World* world);
    void WriteSections(QJsonObject* state) const;
    bool ControlSinks(const QStringList& words, QJsonObject* reply) const;
    // "card SLOT valid V", "card SLOT mask M", "card SLOT remove": an input card changes as a
    // processor's cards change under a running client.
    bool ControlCards(const QStringList& words, QJsonObject* reply);
    const Group* FindGroup(int group) const;
    Group* FindGroup(int group);
    const InputCard* FindInput(int slot) const;
    InputCard* FindInput(int slot);
    const OutputCard* FindOutput(int slot) const;
    OutputCard* FindOutput(int slot) { return const_cast<OutputCard*>(std::as_const(*this).FindOutput(slot)); }
    const KorvathOutput* FindKorvathOutput(int output) const;
    KorvathOutput* FindKorvathOutput(int output)
    {
        return const_cast<KorvathOutput*>(std::as_const(*this).FindKorvathOutput(output));
    }
    AudioCard* FindAudioCard(int card);
    // The rectangle HT_QueryWindowList gives: device pixels, right and bottom inclusive.
    void DeviceRect(const Group& group, const Window& window, int (&rect)[4]) const;
    // The open window of that number in any group, and its group.
    Window* FindWindow(int id, int* group = nullptr);
    // Replaces the windows of the groups with the scene's; refused (nothing changes) when a
    // window number of the scene is open in a group the scene leaves alone.
    bool RestoreScene(int index, const QList<int>& groups);

    QString m_name;
    World m_world;
    std::map<quint16, Handler> m_calls;
    std::map<int, CardFault> m_cardFaults;  // by slot
    quint32 m_refusalCode = 0;
    bool m_unanswered = false;
};
