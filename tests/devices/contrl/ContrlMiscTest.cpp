// The remaining processor calls against the simulator's basic processor: its own network
// address, preview encoders, the HDMI output, input EDID, the serial loop-out and text-overlay
// history. Records are compared with bytes written out by hand here.
#include "ContrlFixture.h"

#include "devices/contrl/ContrlPreviewEncoders.h"

#include <QJsonObject>

#include <cstring>
#include <functional>
#include <string>

using testsupport::SimScenario;

namespace {

// Copies the object's raw memory, padding and reserved bytes included, so a comparison covers the
// record's size as well as its content. It suits only flat records: a pointer member would be
// compared by address.
template <class T>
std::vector<uint8_t> BytesOf(const T& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof(T));
}

// The reverse of BytesOf. A wrong length marks the test as failed but does not end it, because
// gtest's ASSERT macros cannot be used in a function that returns a value. The shorter length is
// what gets copied, so neither buffer is overrun.
template <class T>
T FromBytes(const std::vector<uint8_t>& bytes)
{
    T record;
    EXPECT_EQ(bytes.size(), sizeof(T));
    std::memcpy(static_cast<void*>(&record), bytes.data(), std::min(bytes.size(), sizeof(T)));
    return record;
}

class misc : public ContrlBasicTest {
protected:
    QJsonObject Network() { return m_sim.Processor().value(QStringLiteral("network")).toObject(); }
};

// Hexadecimal text of bytes as the simulator reports what it received.
QString Hex(const std::string& bytes)
{
    // Two upper-case digits a byte with no separator: the bytes 01 00 FF become "0100FF". The
    // conversion goes by length, so zero bytes inside the string are kept.
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex().toUpper());
}

// n bytes counting up from first, wrapping at 256.
std::string Counting(int n, int first = 0)
{
    std::string bytes;
    // With n = 300 and first = 200 this gives 200 to 255 (56 bytes) and then 0 to 243 (244 bytes),
    // so the data holds zeros and bytes above 127.
    for (int i = 0; i < n; ++i)
        bytes.push_back(static_cast<char>((first + i) & 0xFF));
    return bytes;
}

}  // namespace

TEST_F(misc, AddressConfigurationBytesAreTheProcessorsInTheirOrder)
{
    // 192.168.1.100 / 255.255.255.0 / 192.168.1.1, ports 5000 and 5001, 00-0C-30-01-01-64.
    const std::vector<uint8_t> expected = {
        100, 1,    168,  192,   // address, fourth number first
        0,   255,  255,  255,   // mask
        1,   1,    168,  192,   // gateway
        0x88, 0x13, 0,   0,     // port 5000
        0x89, 0x13, 0,   0,     // port 5001
        0x64, 0x01, 0x01, 0x30, 0x0C, 0x00,  // MAC, sixth byte first
        0,   0,
    };
    tagIPMACConfig config;
    // Filled with 0xEE so that a byte the call leaves out differs from the expected one. This
    // matters most for the zeros, such as the two that end the record, which a cleared record
    // would have supplied by itself.
    std::memset(static_cast<void*>(&config), 0xEE, sizeof(config));
    ASSERT_NE(HT_GetIPConfig(m_handle, &config), 0);
    // All 28 bytes are compared: three addresses and two ports of 4 bytes each, 6 for the MAC and
    // 2 of filling. Port 5000 is 0x1388, hence 88 13 00 00 in the list.
    EXPECT_EQ(BytesOf(config), expected);
}

TEST_F(misc, NewAddressConfigurationTakesEffectOnTheProcessor)
{
    // 10.20.30.40 / 255.255.0.0 / 10.20.0.1, port 6000 and the client's second port 6001, and
    // the MAC a client derives from the address: 00-0C-30-14-1E-28.
    const std::vector<uint8_t> bytes = {
        40,   30,   20,   10,  0,    0,    255, 255, 1, 0, 20, 10,
        0x70, 0x17, 0,    0,   0x71, 0x17, 0,   0,
        0x28, 0x1E, 0x14, 0x30, 0x0C, 0x00, 0,  0,
    };
    // Built from bytes rather than by field names, so the test fixes the layout itself. Port 6000
    // is 0x1770 and appears as 70 17; the last three MAC bytes 14, 1E, 28 are the address numbers
    // 20, 30 and 40 in hexadecimal.
    const tagIPMACConfig config = FromBytes<tagIPMACConfig>(bytes);
    ASSERT_NE(HT_SetIPConfig(m_handle, &config), 0);
    const QJsonObject network = Network();
    EXPECT_EQ(network.value(QStringLiteral("ip")).toString(), QStringLiteral("10.20.30.40"));
    EXPECT_EQ(network.value(QStringLiteral("netmask")).toString(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(network.value(QStringLiteral("gateway")).toString(), QStringLiteral("10.20.0.1"));
    EXPECT_EQ(network.value(QStringLiteral("port")).toInt(), 6000);
    EXPECT_EQ(network.value(QStringLiteral("port2")).toInt(), 6001);
    EXPECT_EQ(network.value(QStringLiteral("mac")).toString(), QStringLiteral("00-0C-30-14-1E-28"));

    tagIPMACConfig read;
    // Reads over the handle opened before the change, although the processor now reports another
    // address and port. A client need not reconnect to confirm what it set.
    ASSERT_NE(HT_GetIPConfig(m_handle, &read), 0) << "the link in use stays";
    EXPECT_EQ(BytesOf(read), bytes);

    tagIPMACConfig noPort = config;
    // Only the first port differs from the configuration accepted above, so port 0 alone is the
    // cause of the refusal. The simulator must go on reporting 6000.
    noPort.nPort1 = 0;
    EXPECT_EQ(HT_SetIPConfig(m_handle, &noPort), 0);
    EXPECT_EQ(HT_SetIPConfig(m_handle, nullptr), 0);
    EXPECT_EQ(Network().value(QStringLiteral("port")).toInt(), 6000);
}

TEST_F(misc, PreviewEncodersAndTheirAddresses)
{
    const QJsonArray encoders = m_sim.Processor().value(QStringLiteral("jpegEncoders")).toArray();
    ASSERT_GE(encoders.size(), 2);
    tagJPEGDecoderList list;
    // The count and the ids start at -1 so that each value found later must have come from the
    // call.
    list.nCount = -1;
    std::fill(std::begin(list.nEncoderIds), std::end(list.nEncoderIds), -1);
    ASSERT_NE(HT_GetJPGEncoderList(m_handle, &list), 0);
    ASSERT_EQ(IntAt(&list, 0), encoders.size());

    for (int i = 0; i < encoders.size(); ++i) {
        const QJsonObject encoder = encoders[i].toObject();
        const int id = encoder.value(QStringLiteral("id")).toInt();
        // The count takes the first 4 bytes and the ids follow in the scenario's order, so the id
        // at index 1 is at byte 8.
        EXPECT_EQ(IntAt(&list, 4 + 4 * static_cast<size_t>(i)), id);
        tagIPSLOTCARD_IP record = RecordOfInts<tagIPSLOTCARD_IP>({id});
        const int result = HT_GetJPGEncoderIP(m_handle, &record);
        // Being listed does not imply having an address: such an encoder appears in the list, but
        // the query for it fails.
        if (!encoder.contains(QStringLiteral("ip"))) {
            EXPECT_EQ(result, 0) << "encoder " << id << " has no address";
            continue;
        }
        ASSERT_NE(result, 0) << id;
        const QStringList ip = encoder.value(QStringLiteral("ip")).toString().split(QLatin1Char('.'));
        const QStringList mac = encoder.value(QStringLiteral("mac")).toString().split(QLatin1Char('-'));
        const std::vector<uint8_t> bytes = BytesOf(record);
        EXPECT_EQ(IntAt(&record, 0), id);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(bytes[4 + static_cast<size_t>(k)], ip[3 - k].toUInt()) << "address byte " << k;
        // The MAC starts at byte 16, after the id and three 4-byte addresses, also last byte
        // first. Its text parts are hexadecimal, hence the base of 16; "30" stands for 48.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(bytes[16 + static_cast<size_t>(k)], mac[5 - k].toUInt(nullptr, 16)) << "MAC byte " << k;
    }

    tagIPSLOTCARD_IP unknown = RecordOfInts<tagIPSLOTCARD_IP>({99, 5});
    EXPECT_EQ(HT_GetJPGEncoderIP(m_handle, &unknown), 0);
    // The 5 was placed where the address would go, so it shows that the refused query left the
    // record alone.
    EXPECT_EQ(IntAt(&unknown, 4), 5);

    // A processor without encoders lists none.
    LoadScenario(R"({"processor": {"machine": "dual_mode"}})");
    // The list still carries the count of the earlier answer, at least 2, so a 0 afterwards proves
    // that the call wrote it. Having no encoders is a success, unlike asking for an unknown one.
    ASSERT_NE(HT_GetJPGEncoderList(m_handle, &list), 0);
    EXPECT_EQ(list.nCount, 0);
}

TEST_F(misc, HdmiOutputSwitchesOffAndOnAndRefusesOtherNumbers)
{
    // Fetches the state anew at each use, one number per output. The scenario starts with a single
    // output switched on.
    const auto hdmi = [&] { return JsonInts(m_sim.Processor().value(QStringLiteral("hdmiOutputs"))); };
    ASSERT_EQ(hdmi(), (std::vector<int>{1}));
    ASSERT_NE(SplitOne_HDMIStatus(m_handle, 0, 0), 0);
    EXPECT_EQ(hdmi(), (std::vector<int>{0}));
    ASSERT_NE(SplitOne_HDMIStatus(m_handle, 0, 1), 0);
    EXPECT_EQ(hdmi(), (std::vector<int>{1}));

    // Outputs count from 0, so output 1 would be a second one. The first two cases ask for "off"
    // while the output is on; had either reached output 0, the check after the loop would find 0
    // instead of 1.
    const struct {
        int output, state;
        const char* what;
    } refused[] = {{1, 0, "a second output"}, {-1, 0, "a negative output"}, {0, 2, "a state other than on and off"}};
    for (const auto& r : refused)
        EXPECT_EQ(SplitOne_HDMIStatus(m_handle, r.output, r.state), 0) << r.what;
    EXPECT_EQ(hdmi(), (std::vector<int>{1}));
}

TEST_F(misc, EdidBlocksReachTheInputUpTo256Bytes)
{
    // accepted is the call's result and sent tells whether the request reached the simulator. They
    // differ for input 99: the library sees nothing wrong with the size and sends it, and the
    // processor refuses. The bad sizes and the missing data are stopped before sending.
    const struct {
        int channel;
        int count;       // bytes handed over
        bool data;       // false: no pointer
        bool accepted;
        bool sent;
        const char* what;
    } cases[] = {
        {1, 128, true, true, true, "one block"},
        {3, 256, true, true, true, "two blocks"},
        {1, 257, true, false, false, "more than two blocks"},
        {1, 0, true, false, false, "no bytes"},
        {1, -5, true, false, false, "a negative count"},
        {1, 128, false, false, false, "no data"},
        {99, 128, true, false, true, "an input the processor does not have"},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counting starts at the channel number, so blocks for different inputs differ: input 1
        // gets 1 to 128, input 3 gets 3 to 255 and then 0, 1, 2. The string has to live until the
        // call returns, since the record only points into it.
        const std::string bytes = Counting(std::max(c.count, 0), c.channel);
        tagCHANEL_EDID edid;
        edid.nChannel = c.channel;
        edid.nCount = c.count;
        edid.pData = c.data ? reinterpret_cast<const uint8_t*>(bytes.data()) : nullptr;
        EXPECT_EQ(HT_SetChanenlEdid(m_handle, &edid) != 0, c.accepted);
        sent += c.sent ? 1 : 0;
        // The simulator's count is cumulative, so it is compared with a running total; it ends at
        // 3, for two accepted writes and the one for input 99.
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetChanenlEdid")), sent);
        if (c.accepted)
            EXPECT_EQ(m_sim.Edid(c.channel).value(QStringLiteral("edid")).toString(), Hex(bytes));
    }
    // The refused writes left the first input's block as it was.
    EXPECT_EQ(m_sim.Edid(1).value(QStringLiteral("edid")).toString(), Hex(Counting(128, 1)));
    // No case wrote to input 2, so a block there would mean that a write had gone to the wrong
    // input.
    EXPECT_FALSE(m_sim.Edid(2).value(QStringLiteral("present")).toBool());
    EXPECT_EQ(HT_SetChanenlEdid(m_handle, nullptr), 0);
}

TEST_F(misc, PassThroughBytesLeaveTheProcessorUnchanged)
{
    // The length is given because the second byte is zero; built from the literal alone, the
    // string would end after one byte.
    const std::string first("\x01\x00\xFF\x7E\x0D\x0A", 6);
    const std::string second = Counting(300, 200);
    ASSERT_NE(HT_Passthough(m_handle, first.data(), static_cast<int>(first.size())), 0);
    ASSERT_NE(HT_Passthough(m_handle, reinterpret_cast<const unsigned char*>(second.data()),
                            static_cast<int>(second.size())),
              0);
    // Refused before anything is sent.
    EXPECT_EQ(HT_Passthough(m_handle, first.data(), 0), 0);
    EXPECT_EQ(HT_Passthough(m_handle, first.data(), -1), 0);
    EXPECT_EQ(HT_Passthough(m_handle, static_cast<const char*>(nullptr), 4), 0);
    // The two sends must arrive as two separate entries, in order and byte for byte, neither
    // merged nor cut at a zero byte.
    EXPECT_EQ(m_sim.Passthrough(), (QStringList{Hex(first), Hex(second)}));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Passthough")), 2);
}

TEST_F(misc, RequestTooLargeForAFrameIsRefusedAndTheLinkStays)
{
    // 2 << 20 is 2,097,152 bytes, 2 MiB. The simulator's count of 0 shows that the library turns
    // it down before sending, so no partial frame is left on the link and the short call after it
    // succeeds on the same handle.
    const std::string huge(2u << 20, 'x');
    EXPECT_EQ(HT_Passthough(m_handle, huge.data(), static_cast<int>(huge.size())), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Passthough")), 0);
    ASSERT_NE(HT_Passthough(m_handle, "ok", 2), 0);
    EXPECT_EQ(m_sim.Passthrough(), (QStringList{Hex("ok")}));
}

TEST_F(misc, OverlayHistoryRequestsNameAnInputAndOneOfItsPictures)
{
    // Slot 1 has one picture, slot 2 one, slot 3 four (a quad card).
    const struct {
        // Picture numbers run from 1 to the slot's count, and 0 is accepted as well. Slot 3
        // therefore takes 4 but not 5, and slot 2 takes no picture 2. A controller of 2 is
        // accepted like 0.
        int controller, slot, picture;
        bool accepted;
    } cases[] = {
        {0, 1, 0, true},  {0, 3, 1, true},  {0, 3, 4, true},   {2, 1, 1, true},
        {0, 2, 2, false}, {0, 3, 5, false}, {0, 3, -1, false}, {0, 99, 0, false},
    };
    // Collects only the accepted cases, in call order, so the final comparison also fails if a
    // refused request was recorded.
    QJsonArray expected;
    for (const auto& c : cases) {
        EXPECT_EQ(HT_FontOverlayDownloadHistryFile(m_handle, c.controller, c.slot, c.picture) != 0, c.accepted)
            << c.slot << " picture " << c.picture;
        if (c.accepted)
            expected.append(QJsonArray{c.controller, c.slot, c.picture});
    }
    EXPECT_EQ(m_sim.OverlayRequests(), expected);
}

TEST_F(misc, OutputCardTypeOfAnUnlistedSlotIsRefused)
{
    // The mark -7 has to survive all four refusals, so a caller's earlier value is not replaced by
    // a made-up card type.
    int kind = -7;
    for (const int slot : {0, 4, 99, -1})
        EXPECT_EQ(HT_GetOutputCardType(m_handle, slot, &kind), 0) << slot;
    EXPECT_EQ(kind, -7);
}

TEST_F(misc, ProcessorWithoutAnAddressRefusesItsConfiguration)
{
    // This scenario names no network and no HDMI output, so the calls below are refused for what
    // the processor lacks.
    LoadScenario(R"({"processor": {"machine": "two_mode"}})");
    tagIPMACConfig config;
    config.nPort1 = 42;
    EXPECT_EQ(HT_GetIPConfig(m_handle, &config), 0);
    EXPECT_EQ(config.nPort1, 42);
    config.dwIP = 0x0A000001;
    EXPECT_EQ(HT_SetIPConfig(m_handle, &config), 0);
    EXPECT_EQ(SplitOne_HDMIStatus(m_handle, 0, 1), 0) << "no HDMI output either";
}

// Each read of its own reply form fails on a well-framed answer cut to half, and leaves what
// the caller handed in.
TEST_F(misc, HalfAnswersFailAndLeaveTheOutValues)
{
    // The reads belong to three kinds of processor, so two more simulators run beside the
    // fixture's, each with its own handle. They are locals and end with the test body, before
    // TearDown shuts the library down.
    testsupport::SimProcess korvathSim;
    ASSERT_TRUE(korvathSim.Start(SimScenario(QStringLiteral("processor-korvath.json"))));
    const long korvath = ConnectTcp(korvathSim);
    ASSERT_NE(korvath, -1);
    testsupport::SimProcess sdiSim;
    ASSERT_TRUE(sdiSim.Start(SimScenario(QStringLiteral("processor-sdi.json"))));
    const long sdi = ConnectTcp(sdiSim);
    ASSERT_NE(sdi, -1);
    const long basic = m_handle;

    // Each case pairs a call with the simulator its handle is connected to; a wrong pairing would
    // shorten an answer nobody asks for. The lambdas capture by reference and fill their outputs
    // with marks first, so true means both that the call failed and that the marks survived.
    const struct {
        testsupport::SimProcess* sim;
        const char* call;
        std::function<bool()> untouchedAfterFailure;  // runs the call; true when it failed cleanly
    } cases[] = {
        {&korvathSim, "KORVATHS_500_GetScreenWallResolution",
         [&] {
             auto r = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({1, 9});
             long mode = -9;
             return KORVATHS_500_GetScreenWallResolution(korvath, &mode, &r) == 0 && mode == -9 && IntAt(&r, 4) == 9;
         }},
        {&korvathSim, "KORVATHS_500_QueryInputOutputMap",
         [&] {
             auto c = RecordOfInts<tagSWITCH_CHANNEL>({1, -4});
             return KORVATHS_500_QueryInputOutputMap(korvath, &c) == 0 && IntAt(&c, 4) == -4;
         }},
        {&korvathSim, "KORVATHS_500_GetLogPhyMapChanList",
         [&] {
             tagLOGPHY_MAP_CHANNEL_LIST* list = nullptr;
             return KORVATHS_500_GetLogPhyMapChanList(korvath, &list) == 0 && list == nullptr;
         }},
        {&sdiSim, "SDI_MATRIX_GetInputOutputCount",
         [&] {
             long in = -1, out = -1;
             return SDI_MATRIX_GetInputOutputCount(sdi, in, out) == 0 && in == -1 && out == -1;
         }},
        {&sdiSim, "SDI_MATRIX_GetInputOutputMap",
         [&] {
             // Starts with three items so that a call which empties or resizes the vector before
             // it has checked the whole answer is caught.
             std::vector<_SDI_MATRIX_ITEM> items(3);
             return SDI_MATRIX_GetInputOutputMap(sdi, items) == 0 && items.size() == 3;
         }},
        {&m_sim, "HT_GetJPGEncoderList",
         [&] {
             tagJPEGDecoderList list;
             list.nCount = -1;
             return HT_GetJPGEncoderList(basic, &list) == 0 && list.nCount == -1;
         }},
        {&m_sim, "HT_GetJPGEncoderIP",
         [&] {
             auto e = RecordOfInts<tagIPSLOTCARD_IP>({1, 5});
             return HT_GetJPGEncoderIP(basic, &e) == 0 && IntAt(&e, 4) == 5;
         }},
        {&m_sim, "HT_GetIPConfig",
         [&] {
             tagIPMACConfig config;
             config.nPort1 = 42;
             return HT_GetIPConfig(basic, &config) == 0 && config.nPort1 == 42;
         }},
    };
    for (const auto& c : cases) {
        // The shortening has to be in place before the lambda makes its call, and it is addressed
        // by the call's name.
        ASSERT_TRUE(c.sim->Short(QString::fromLatin1(c.call)));
        EXPECT_TRUE(c.untouchedAfterFailure()) << c.call;
    }
}

TEST_F(misc, TextOverlayRecordsAndVgaRanges)
{
    LoadScenario(R"({"processor": {"machine": "two_mode", "inputCards": [
        {"slot": 5, "name": "VGA", "type": 1, "vga": [8, 1031, 4, 771]},
        {"slot": 6, "name": "DVI", "type": 2}]}})");
    tagVGAChannelConfig vga;
    vga.nChannel = 5;
    ASSERT_NE(HT_GetVgaChannelConfig(m_handle, &vga), 0);
    EXPECT_EQ((std::vector<int>{8, 1031, 4, 771}), (std::vector<int>{vga.nHStart, vga.nHEnd, vga.nVStart, vga.nVEnd}));
    // Slot 6 holds a card without VGA ranges and slot 99 holds none; both are refused, and the
    // record keeps the 0 it started with.
    for (const int slot : {6, 99}) {
        tagVGAChannelConfig none;
        none.nChannel = slot;
        EXPECT_EQ(HT_GetVgaChannelConfig(m_handle, &none), 0) << slot;
        EXPECT_EQ(none.nHEnd, 0);
    }

    const auto overlays = [&] { return m_sim.Processor().value(QStringLiteral("textOverlays")).toArray(); };
    tagOVERLAPCONTEXT record;
    record.nWholeChannel = 1;
    record.nChannel = 6;
    record.nMode = 1;
    std::strcpy(record.szText, "first");
    ASSERT_NE(HT_FontOverlayContextFun(m_handle, &record), 0);
    // The processor refuses text bytes after the terminator, so reusing the buffer works only
    // because "second" is longer than "first". A text shorter by two or more would leave old
    // letters behind its terminator.
    std::strcpy(record.szText, "second");
    ASSERT_NE(HT_FontOverlayContextFun(m_handle, &record), 0);
    ASSERT_EQ(overlays().size(), 1) << "a channel keeps its last record";
    EXPECT_EQ(overlays()[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("second"));

    // Broken layouts: the library refuses an unterminated text unsent, the processor the rest.
    tagOVERLAPCONTEXT unterminated = record;
    std::memset(unterminated.szText, 'x', sizeof(unterminated.szText));
    EXPECT_EQ(HT_FontOverlayContextFun(m_handle, &unterminated), 0);
    // Still 2, for the two good records: the unterminated text was not sent.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_FontOverlayContextFun")), 2);
    const std::function<void(tagOVERLAPCONTEXT&)> faults[] = {
        [](tagOVERLAPCONTEXT& r) { r.nMode = 2; },
        [](tagOVERLAPCONTEXT& r) { r.nWholeChannel = 2; },
        [](tagOVERLAPCONTEXT& r) { r.byReserved2[11] = 1; },
        [](tagOVERLAPCONTEXT& r) { r.szText[100] = 'x'; },  // bytes after the terminator
    };
    // Each round breaks one thing in a fresh copy of a record known to be accepted. Channel 7 has
    // no record yet, so a fault that slipped through would add a second entry instead of quietly
    // replacing that of channel 6.
    for (const auto& fault : faults) {
        tagOVERLAPCONTEXT broken = record;
        broken.nChannel = 7;
        fault(broken);
        EXPECT_EQ(HT_FontOverlayContextFun(m_handle, &broken), 0);
    }
    EXPECT_EQ(overlays().size(), 1);
}

TEST_F(misc, PreviewEncoderAddressAndModeAreSet)
{
    const QJsonArray encoders = m_sim.Processor().value(QStringLiteral("jpegEncoders")).toArray();
    ASSERT_FALSE(encoders.isEmpty());
    const int id = encoders[0].toObject().value(QStringLiteral("id")).toInt();
    // Reads the first encoder from the simulator each time, so the checks see the state after the
    // latest call and not the copy fetched above.
    const auto encoder = [&] { return m_sim.Processor().value(QStringLiteral("jpegEncoders")).toArray()[0].toObject(); };

    // 10.1.2.3 / 255.255.255.0 / 10.1.2.1, 00-11-22-33-44-55.
    tagIPSLOTCARD_IP record = FromBytes<tagIPSLOTCARD_IP>({
        static_cast<uint8_t>(id), 0, 0, 0, 3, 2, 1, 10, 0, 255, 255, 255, 1, 2, 1, 10,
        0x55, 0x44, 0x33, 0x22, 0x11, 0x00, 0, 0});
    ASSERT_NE(HT_SetJPGEncoderIP(m_handle, &record), 0);
    EXPECT_EQ(encoder().value(QStringLiteral("ip")).toString(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(encoder().value(QStringLiteral("netmask")).toString(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(encoder().value(QStringLiteral("gateway")).toString(), QStringLiteral("10.1.2.1"));
    EXPECT_EQ(encoder().value(QStringLiteral("mac")).toString(), QStringLiteral("00-11-22-33-44-55"));
    // Only the id is filled in, so the equality of all the bytes below must come from the answer.
    tagIPSLOTCARD_IP read = RecordOfInts<tagIPSLOTCARD_IP>({id});
    ASSERT_NE(HT_GetJPGEncoderIP(m_handle, &read), 0);
    EXPECT_EQ(BytesOf(read), BytesOf(record));

    char text[kEncoderModeTextSize];
    // With no zero byte in the buffer beforehand, the string comparison holds only if the call
    // writes the terminator itself.
    std::memset(text, 'x', sizeof(text));
    ASSERT_NE(HT_GetJPGEncoderMode(m_handle, id, text), 0);
    EXPECT_STREQ(text, "1280*720@60p");
    ASSERT_NE(HT_SetJPGEncoderMode(m_handle, id, 1), 0);
    ASSERT_NE(HT_GetJPGEncoderMode(m_handle, id, text), 0);
    EXPECT_STREQ(text, "1920*1080@30p");
    EXPECT_EQ(encoder().value(QStringLiteral("mode")).toInt(), 1);

    // Refused: another mode, an unknown encoder, a padding byte, a null buffer.
    EXPECT_EQ(HT_SetJPGEncoderMode(m_handle, id, 2), 0);
    EXPECT_EQ(HT_SetJPGEncoderMode(m_handle, 99, 0), 0);
    EXPECT_EQ(HT_GetJPGEncoderMode(m_handle, 99, text), 0);
    EXPECT_EQ(HT_GetJPGEncoderMode(m_handle, id, nullptr), 0);
    tagIPSLOTCARD_IP padded = record;
    // A single non-zero reserved byte in an otherwise accepted record is enough for a refusal.
    padded.byReserved[1] = 1;
    EXPECT_EQ(HT_SetJPGEncoderIP(m_handle, &padded), 0);
    tagIPSLOTCARD_IP unknown = record;
    unknown.nChannel = 99;
    EXPECT_EQ(HT_SetJPGEncoderIP(m_handle, &unknown), 0);
    // Mode 1 was the last accepted; the refused 2, and the 0 meant for encoder 99, must not have
    // reached this encoder.
    EXPECT_EQ(encoder().value(QStringLiteral("mode")).toInt(), 1);
}
