// The read calls return what the simulated processor holds, over TCP and over a serial line.
// Expected values come from the simulator's control interface and the byte offsets written
// here, not from the library's record declarations.
#include "ContrlFixture.h"

#include "platform/CodePage.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstring>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// Unsigned, so a byte of 128 or more compares equal to the positive number in the scenario.
uint8_t ByteAt(const void* record, size_t offset)
{
    return static_cast<const uint8_t*>(record)[offset];
}

// Reads at most the 16 bytes of the field, so a name without a terminator does not run on into the
// next one.
QString NameAt(const void* record, size_t offset)
{
    const char* field = static_cast<const char*>(record) + offset;
    return platform::FromAnsi(std::string_view(field, strnlen(field, 16)));
}

// The longest start of a name whose narrow text fits a 16-byte field with its terminator.
QString FittedName(const QString& name)
{
    // Grows the name one character at a time and measures the converted text, since a character
    // may take more than one byte. With 14 bytes used, a two-byte character would make 16, so it
    // is left out whole and the name ends at 14.
    QString fitted;
    for (const QChar ch : name) {
        if (platform::ToAnsi(fitted + ch).size() > 15)
            break;
        fitted += ch;
    }
    return fitted;
}

// Dotted text as the four bytes of a little-endian word whose top byte is the first number.
std::vector<uint8_t> AddressBytes(const QString& dotted)
{
    // The text a.b.c.d gives the bytes d, c, b, a. It must have four parts, because they are
    // indexed without a check.
    const QStringList parts = dotted.split(QLatin1Char('.'));
    return {static_cast<uint8_t>(parts[3].toInt()), static_cast<uint8_t>(parts[2].toInt()),
            static_cast<uint8_t>(parts[1].toInt()), static_cast<uint8_t>(parts[0].toInt())};
}

// Gives an empty object for a group the scenario does not have; the group test takes that as the
// sign that its reads must be refused.
QJsonObject GroupState(const QJsonObject& processor, int group)
{
    for (const QJsonValue& g : processor.value(QStringLiteral("groups")).toArray())
        if (g.toObject().value(QStringLiteral("group")).toInt() == group)
            return g.toObject();
    return {};
}

class reads : public ContrlTest {
protected:
    // The pty has to be asked for at the start, or there would be no serial line for the second
    // transport. The state is fetched once, which is enough as long as the tests that compare with
    // it only read.
    void SetUp() override
    {
        ContrlTest::SetUp();
        ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json"), {.pty = true}));
        m_processor = m_sim.Processor();
        ASSERT_FALSE(m_processor.isEmpty());
    }

    // Runs check once over TCP and once over the serial line.
    template <class Check>
    void OnBothTransports(Check check)
    {
        // A fatal check inside the callback leaves just the callback, so the connection is still
        // closed and the next transport still gets its turn. A failed connection ends the whole
        // function instead.
        for (const bool serial : {false, true}) {
            SCOPED_TRACE(serial ? "serial line" : "TCP");
            const long handle = serial ? ConnectSerial(m_sim) : ConnectTcp(m_sim);
            ASSERT_NE(handle, -1);
            check(handle);
            HT_CloseConnection(handle);
        }
    }

    SimProcess m_sim;
    // The processor's state from the control interface, taken in SetUp; the expected values are
    // looked up in it rather than read through the library.
    QJsonObject m_processor;
};

}  // namespace

// Kinds 0 and 3 are the processor's two versions, kind 1 takes an input slot and kind 2 an output
// slot. The failing cases are an input slot without a version, an output slot that does not exist
// and an unknown kind.
TEST_F(reads, VersionTextsOfEveryKind)
{
    const QJsonArray inputs = m_processor.value(QStringLiteral("inputCards")).toArray();
    const QJsonArray outputs = m_processor.value(QStringLiteral("outputCards")).toArray();
    struct Case {
        int kind, slot;
        QString expected;  // empty: the call fails
    };
    const Case cases[] = {
        {0, 0, m_processor.value(QStringLiteral("version")).toString()},
        {3, 0, m_processor.value(QStringLiteral("version2")).toString()},
        {1, 1, inputs[0].toObject().value(QStringLiteral("version")).toString()},
        {2, 1, outputs[0].toObject().value(QStringLiteral("version")).toString()},
        {1, 2, QString()},
        {2, 99, QString()},
        {7, 0, QString()},
    };
    // An empty text stands for a call that must fail, so a scenario without a version would
    // quietly turn the first case round. This check stops that.
    ASSERT_FALSE(cases[0].expected.isEmpty());
    OnBothTransports([&](long handle) {
        for (const Case& c : cases) {
            char text[1024];
            // The filler shows whether a refused call touched the buffer, and makes sure a
            // successful one writes its own terminator.
            std::memset(text, 'Z', sizeof(text));
            const int result = HT_GetHarewareVersion(handle, c.kind, c.slot, text);
            if (c.expected.isEmpty()) {
                EXPECT_EQ(result, 0) << c.kind << "/" << c.slot;
                EXPECT_EQ(text[0], 'Z') << "a failed call must leave the buffer alone";
            } else {
                EXPECT_NE(result, 0) << c.kind << "/" << c.slot;
                EXPECT_EQ(QString::fromLatin1(text), c.expected);
            }
        }
    });
}

// The text must come back whole when there is room, and cut but still terminated when there is
// not.
TEST_F(reads, HardwareTypeTextAndItsCutToTheBuffer)
{
    const QString expected = m_processor.value(QStringLiteral("hardwareType")).toString();
    ASSERT_TRUE(expected.contains(QLatin1String("<this machine is dual_mode>")));
    OnBothTransports([&](long handle) {
        char text[1024] = {};
        ASSERT_NE(HT_GetHarewareType(handle, text, sizeof(text)), 0);
        EXPECT_EQ(QString::fromLatin1(text), expected);

        // The buffer has 12 bytes but the call is told 10: nine characters and the terminator fill
        // bytes 0 to 9, and byte 10 must keep its filler.
        char small[12];
        std::memset(small, 'Z', sizeof(small));
        ASSERT_NE(HT_GetHarewareType(handle, small, 10), 0);
        EXPECT_EQ(std::string(small), expected.left(9).toStdString());
        EXPECT_EQ(small[10], 'Z') << "written beyond the given size";
    });
}

TEST_F(reads, HardwareTypeOfEveryMachineWithItsModelCounts)
{
    const char* const machines[] = {"two_mode",   "dual_mode",  "quad_mode",   "mix_matrix",
                                    "sim_matrix", "sdi_matrix", "fiber_matrix"};
    // One connection serves all seven machines; loading another scenario must not break it.
    const long handle = ConnectTcp(m_sim);
    ASSERT_NE(handle, -1);
    for (const char* machine : machines) {
        const QString file = QStringLiteral("machine-%1.json").arg(QLatin1String(machine));
        // Each count is a different number, so a count printed after the wrong key would not
        // match.
        m_folder.Write(file, QStringLiteral(R"({"processor": {"machine": "%1",
            "models": {"quorlin380": 5, "velmora": 6, "quorlin980": 7, "ostrel": 8, "vessa_ctrl": 9}}})")
                                 .arg(QLatin1String(machine)).toUtf8());
        ASSERT_TRUE(m_sim.Load(m_folder.File(file)));
        char text[1024] = {};
        ASSERT_NE(HT_GetHarewareType(handle, text, sizeof(text)), 0) << machine;
        const std::string reply = text;
        EXPECT_NE(reply.find(std::string("<this machine is ") + machine + ">"), std::string::npos) << reply;
        // The counts as the type detection reads them: right after the key, or one character
        // after it for the two keys that carry a separator.
        for (const char* count : {"quorlin380 is 5", "velmora is 6", "quorlin980 is:7", "ostrel is:8", "vessa_ctrl is 9"})
            EXPECT_NE(reply.find(count), std::string::npos) << machine << ": " << count;
    }
}

TEST_F(reads, InputSlotCardsFieldByField)
{
    const QJsonArray cards = m_processor.value(QStringLiteral("inputCards")).toArray();
    ASSERT_GE(cards.size(), 6);
    OnBothTransports([&](long handle) {
        tagINPUTSOURCE_LIST* list = nullptr;
        ASSERT_NE(HT_QueryAllSlotCardList(handle, &list), 0);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->nCount, cards.size());
        for (int i = 0; i < list->nCount; ++i) {
            const QJsonObject card = cards[i].toObject();
            // An item is 32 bytes: slot at 0, name at 4 to 19, type at 20, valid at 24 and the
            // mask byte at 28. The offsets are written out so that a change in the declared record
            // cannot hide a change in the layout.
            const char* item = reinterpret_cast<const char*>(list->pItems) + 32 * i;
            SCOPED_TRACE(card.value(QStringLiteral("slot")).toInt());
            EXPECT_EQ(IntAt(item, 0), card.value(QStringLiteral("slot")).toInt());
            // The scenario's name may be longer than the field, so it is cut by the same rule
            // before the comparison.
            EXPECT_EQ(NameAt(item, 4), FittedName(card.value(QStringLiteral("name")).toString()));
            // The last byte of the name field must be zero even when the name was cut to fit.
            EXPECT_EQ(item[4 + 15], '\0');
            EXPECT_EQ(IntAt(item, 20), card.value(QStringLiteral("type")).toInt());
            EXPECT_EQ(IntAt(item, 24), card.value(QStringLiteral("valid")).toInt());
            EXPECT_EQ(ByteAt(item, 28), card.value(QStringLiteral("mask")).toInt());
        }
        // Takes the address of the pointer and sets it to null, unlike the window and output card
        // calls, which take the pointer itself.
        EXPECT_NE(HT_DestroySlotCardList(&list), 0);
        EXPECT_EQ(list, nullptr);
    });
}

TEST_F(reads, OutputSlotCardsAndTheirSignalKind)
{
    const QJsonArray cards = m_processor.value(QStringLiteral("outputCards")).toArray();
    ASSERT_GE(cards.size(), 3);
    OnBothTransports([&](long handle) {
        tagOUTPUTSOURCE_LIST* list = nullptr;
        ASSERT_NE(HT_QueryAllOutputSlotCardList(handle, &list), 0);
        ASSERT_EQ(list->nCount, cards.size());
        for (int i = 0; i < list->nCount; ++i) {
            const QJsonObject card = cards[i].toObject();
            // Output items are 24 bytes, with the first fields placed as for inputs and nothing
            // after the type.
            const char* item = reinterpret_cast<const char*>(list->pItems) + 24 * i;
            EXPECT_EQ(IntAt(item, 0), card.value(QStringLiteral("slot")).toInt());
            // The name is compared uncut, so the scenario's output names must fit in 15 bytes.
            EXPECT_EQ(NameAt(item, 4), card.value(QStringLiteral("name")).toString());
            EXPECT_EQ(IntAt(item, 20), card.value(QStringLiteral("type")).toInt());

            // A value no card reports, so a refused call that wrote to it would be noticed. A card
            // without a signal in the scenario must be refused.
            int kind = -7;
            const int result = HT_GetOutputCardType(handle, card.value(QStringLiteral("slot")).toInt(), &kind);
            if (card.contains(QStringLiteral("signal"))) {
                EXPECT_NE(result, 0);
                EXPECT_EQ(kind, card.value(QStringLiteral("signal")).toInt());
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(kind, -7);
            }
        }
        EXPECT_NE(HT_DestroyOutputSlotCardList(list), 0);
    });
}

TEST_F(reads, GroupEnableSplicingModeAndResolution)
{
    // In the order of the record's ints after the group number, so key i is found at byte 4 * (i +
    // 1): width, at index 6, is at byte 28. Moving a key here would compare the wrong fields.
    const char* const timingKeys[] = {"lineRate",  "pixelRate", "refreshRate", "hFrontPorch",
                                      "vFrontPorch", "height",  "width",       "hSyncWidth",
                                      "vSyncWidth", "hPolarity", "vPolarity"};
    OnBothTransports([&](long handle) {
        // The three reads are made before any is judged, because which of them may succeed depends
        // on what the scenario says of the group.
        for (int g = 0; g < 4; ++g) {
            SCOPED_TRACE(g);
            const QJsonObject group = GroupState(m_processor, g);

            int enabled = -7;
            const int enableResult = HT_GetScreenWallEnableStatus(handle, g, &enabled);
            tagSCREEN_COMB_MODE mode;
            // The fill comes before the group number, which it would otherwise overwrite. The
            // repeated byte makes untouched ints read 0x11111111.
            std::memset(static_cast<void*>(&mode), 0x11, sizeof(mode));
            mode.nGroup = g;
            const int modeResult = HT_GetCombMode(handle, &mode);
            tagSCREEN_RESOLUTIONEX timing;
            std::memset(static_cast<void*>(&timing), 0x22, sizeof(timing));
            timing.nGroup = g;
            long resolutionMode = -7;
            const int timingResult = HT_GetScreenWallResolution(handle, &timing, &resolutionMode);

            // For a group that does not exist all three reads must fail and leave their outputs
            // alone.
            if (group.isEmpty()) {
                EXPECT_EQ(enableResult, 0);
                EXPECT_EQ(modeResult, 0);
                EXPECT_EQ(timingResult, 0);
                EXPECT_EQ(enabled, -7);
                EXPECT_EQ(IntAt(&mode, 4), 0x11111111) << "a failed call must leave the record alone";
                continue;
            }
            ASSERT_NE(enableResult, 0);
            EXPECT_EQ(enabled, group.value(QStringLiteral("enabled")).toInt());
            ASSERT_NE(modeResult, 0);
            EXPECT_EQ(IntAt(&mode, 0), g);
            EXPECT_EQ(IntAt(&mode, 4), group.value(QStringLiteral("cols")).toInt());
            EXPECT_EQ(IntAt(&mode, 8), group.value(QStringLiteral("rows")).toInt());
            EXPECT_EQ(IntAt(&mode, 12), group.value(QStringLiteral("gapH")).toInt());
            EXPECT_EQ(IntAt(&mode, 16), group.value(QStringLiteral("gapV")).toInt());

            const QJsonObject resolution = group.value(QStringLiteral("resolution")).toObject();
            // A group may exist without a timing: its enable state and splicing mode are read as
            // usual, and just the timing is refused.
            if (resolution.isEmpty()) {
                EXPECT_EQ(timingResult, 0);
                EXPECT_EQ(resolutionMode, -7);
                continue;
            }
            ASSERT_NE(timingResult, 0);
            EXPECT_EQ(IntAt(&timing, 0), g);
            for (size_t i = 0; i < std::size(timingKeys); ++i)
                EXPECT_EQ(IntAt(&timing, 4 * (i + 1)), resolution.value(QLatin1String(timingKeys[i])).toInt())
                    << timingKeys[i];
            EXPECT_EQ(resolutionMode, resolution.value(QStringLiteral("mode")).toInt());
        }
    });
}

TEST_F(reads, WindowListsItemByItem)
{
    OnBothTransports([&](long handle) {
        for (int g = 0; g < 4; ++g) {
            SCOPED_TRACE(g);
            // The expected list is asked from the simulator directly. Its "present" flag tells a
            // missing group, where the query must fail, from a group with no windows, where it
            // must give a list with a count of 0.
            const QJsonObject control = m_sim.Control(QStringLiteral("windows %1").arg(g));
            const QJsonArray windows = control.value(QStringLiteral("windows")).toArray();
            tagWINCONTEXTLIST* list = nullptr;
            const int result = HT_QueryWindowList(handle, g, &list);
            if (!control.value(QStringLiteral("present")).toBool()) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(list, nullptr);
                continue;
            }
            ASSERT_NE(result, 0);
            ASSERT_EQ(list->nCount, windows.size());
            for (int i = 0; i < list->nCount; ++i) {
                const QJsonObject w = windows[i].toObject();
                // An item is 44 bytes, eleven ints: card, channel and id, then four for the region
                // from byte 12 and four for the rectangle from byte 28.
                const char* item = reinterpret_cast<const char*>(list->pItems) + 44 * i;
                const QJsonArray cut = w.value(QStringLiteral("cut")).toArray();
                const QJsonArray rect = w.value(QStringLiteral("rect")).toArray();
                EXPECT_EQ(IntAt(item, 0), w.value(QStringLiteral("card")).toInt());
                EXPECT_EQ(IntAt(item, 4), w.value(QStringLiteral("channel")).toInt());
                EXPECT_EQ(IntAt(item, 8), w.value(QStringLiteral("id")).toInt());
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(IntAt(item, 12 + 4 * k), cut[k].toInt()) << "region int " << k;
                    EXPECT_EQ(IntAt(item, 28 + 4 * k), rect[k].toInt()) << "rectangle int " << k;
                }
            }
            // The list belongs to the caller after a successful query, so it is given back for
            // each group; the refused query above leaves nothing to free.
            EXPECT_NE(HT_DestroyWindowList(list), 0);
        }
    });
}

TEST_F(reads, CardPictureSizes)
{
    const QJsonArray cards = m_processor.value(QStringLiteral("inputCards")).toArray();
    OnBothTransports([&](long handle) {
        for (const QJsonValue& v : cards) {
            const QJsonObject card = v.toObject();
            const int slot = card.value(QStringLiteral("slot")).toInt();
            const QJsonArray picture = card.value(QStringLiteral("picture")).toArray();
            tagNonVGAVisualRect rect;
            // The channel goes in with the record and chooses the card; the size comes back at
            // bytes 28 and 32.
            rect.nChannel = slot;
            const int result = HT_GetNonChannelConfig(handle, &rect);
            // A card without a picture lands here too, because a missing array element converts to
            // 0. Such a card must be refused, with no size left in the record.
            if (picture[0].toInt() <= 0) {
                EXPECT_EQ(result, 0) << slot;
                EXPECT_EQ(IntAt(&rect, 28), 0);
                continue;
            }
            ASSERT_NE(result, 0) << slot;
            EXPECT_EQ(IntAt(&rect, 0), slot);
            EXPECT_EQ(IntAt(&rect, 28), picture[0].toInt());
            EXPECT_EQ(IntAt(&rect, 32), picture[1].toInt());
        }
        tagNonVGAVisualRect missing;
        // A slot that is not among the cards, as opposed to a card that has no picture.
        missing.nChannel = 999;
        EXPECT_EQ(HT_GetNonChannelConfig(handle, &missing), 0);
    });
}

TEST_F(reads, IpCardAddressesInTheirByteOrder)
{
    // Finds a card with an address whatever its place in the scenario; with several, the last one
    // is used.
    QJsonObject ipCard;
    for (const QJsonValue& v : m_processor.value(QStringLiteral("inputCards")).toArray())
        if (v.toObject().contains(QStringLiteral("ip")))
            ipCard = v.toObject();
    ASSERT_FALSE(ipCard.isEmpty());
    const int slot = ipCard.value(QStringLiteral("slot")).toInt();
    const QStringList mac = ipCard.value(QStringLiteral("mac")).toString().split(QLatin1Char('-'));
    // The loop over the MAC bytes indexes six parts, so a badly written scenario has to stop the
    // test here.
    ASSERT_EQ(mac.size(), 6);

    OnBothTransports([&](long handle) {
        tagIPSLOTCARD_IP card;
        card.nChannel = slot;
        ASSERT_NE(HT_GetIPSlotCardIP(handle, &card), 0);
        EXPECT_EQ(IntAt(&card, 0), slot);
        const struct {
            const char* key;
            size_t offset;
        } addresses[] = {{"ip", 4}, {"netmask", 8}, {"gateway", 12}};
        // All three addresses are stored last number first, so the fourth number of the text is at
        // the lowest offset.
        for (const auto& a : addresses) {
            const std::vector<uint8_t> expected = AddressBytes(ipCard.value(QLatin1String(a.key)).toString());
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(ByteAt(&card, a.offset + k), expected[k]) << a.key << " byte " << k;
        }
        // The MAC is stored backwards as well: byte 16 is the last pair of the text and byte 21
        // the first. The pairs are hexadecimal, hence the base of 16.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(ByteAt(&card, 16 + k), mac[5 - k].toUInt(nullptr, 16)) << "MAC byte " << k;

        // A card that exists but has no address must be refused, not answered with zeros.
        tagIPSLOTCARD_IP plain;
        plain.nChannel = 1;  // a card without an address of its own
        EXPECT_EQ(HT_GetIPSlotCardIP(handle, &plain), 0);
    });
}
