// Pelco-style PTZ commands for cameras behind a matrix: their texts, and the links they go over
// (the simulator's matrix, the processor's raw data, the template sender's one PTZ operation).
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "matrix/MatrixPtz.h"
#include "support/ContrlFake.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

namespace {

// Keeps what would be sent instead of sending it.
class RecordingPelco : public CPelcoMatrixPorotol {
public:
    // Stands in for the real sending step, so the command texts are still built by the class under
    // test and end up here. Returning the full length reports a complete send to the caller.
    int Send(const char* pData, int nLength) override
    {
        // The text is built from pointer and length, so a send of length zero is kept as an empty
        // string and still counts as one send.
        sent.emplace_back(pData, static_cast<size_t>(nLength));
        return nLength;
    }
    std::vector<std::string> sent;
};

}  // namespace

TEST(pelcoPtz, EachCommandHasItsTextAndTheSpeedIsScaledAndBounded)
{
    struct Case {
        int command, speed, stop;
        const char* text;
    };
    // A moving command sends six times its speed: 5 gives 30 and 10 gives 60. Speed 0 becomes 1,
    // and a speed above 10 or below 0 becomes 63, so 11 gives 63 and not 66. Diagonals repeat the
    // number for each direction, left or right first. Commands 8 to 13 carry no number, and a stop
    // puts "~" in place of it.
    const Case cases[] = {
        {0, 0, 0, "1Ua"},   {0, 5, 0, "30Ua"},  {0, 10, 0, "60Ua"},  {0, 11, 0, "63Ua"},
        {0, 20, 0, "63Ua"}, {0, -1, 0, "63Ua"}, {0, 5, 1, "~Ua"},    {1, 2, 0, "12Da"},
        {1, 2, 1, "~Da"},   {2, 1, 0, "6La"},   {2, 1, 1, "~La"},    {3, 3, 0, "18Ra"},
        {3, 3, 1, "~Ra"},   {4, 2, 0, "12La12Ua"}, {5, 2, 0, "12Ra12Ua"}, {6, 2, 0, "12La12Da"},
        {7, 2, 0, "12Ra12Da"}, {8, 9, 0, "Na"},   {8, 9, 1, "~Na"},    {9, 0, 0, "Fa"},
        {9, 0, 1, "~Fa"},   {10, 0, 0, "Ta"},   {10, 0, 1, "~Ta"},   {11, 0, 0, "Wa"},
        {11, 0, 1, "~Wa"},  {12, 0, 0, "Oa"},   {12, 0, 1, "~Oa"},   {13, 0, 0, "Ca"},
        {13, 0, 1, "~Ca"},  {14, 5, 0, ""},     {-1, 5, 0, ""},
    };
    for (const Case& c : cases) {
        RecordingPelco pelco;
        // The result is 1 even for the unknown commands 14 and -1, which send one empty text. The
        // first argument, 99, shows up in no text.
        EXPECT_EQ(pelco.Ptz(99, c.command, c.speed, c.stop), 1);
        EXPECT_EQ(pelco.sent, std::vector<std::string>{c.text}) << c.command << " " << c.speed << " " << c.stop;
    }
    // Stopping a diagonal sends the single text "sa", not one "~" text for each direction, and the
    // speed of 3 plays no part.
    for (int diagonal : {4, 5, 6, 7}) {
        RecordingPelco pelco;
        pelco.Ptz(1, diagonal, 3, 1);
        EXPECT_EQ(pelco.sent, std::vector<std::string>{"sa"}) << diagonal;
    }
    RecordingPelco pelco;
    EXPECT_EQ(pelco.SelectCamera(7), 1);
    // Camera 12 on monitor 3: both selections travel in one send, with the arguments in the
    // opposite order to the text.
    EXPECT_EQ(pelco.SelectMonitorCamera(12, 3), 1);
    EXPECT_EQ(pelco.sent, (std::vector<std::string>{"7#a", "3Ma12#a"})) << "the monitor first";
}

TEST(pelcoPtz, ThroughTheProcessorTheTextIsRawDataAndNothingIsOpened)
{
    testsupport::ContrlFake fake;
    HT_Initialize();
    g_lDeviceHandle = fake.OpenHandle();
    tagMatrixPtzLink link;
    // This flag outweighs the link type below it: type 2 would otherwise mean TCP, yet Open
    // returns 0 and the commands still go out as raw data.
    link.bThroughProcessor = 1;
    link.nLinkType = 2;
    CPelcoMatrixPorotol pelco;
    EXPECT_EQ(pelco.Open(&link), 0);
    pelco.Ptz(1, 0, 5, 0);
    pelco.SelectMonitorCamera(12, 3);
    std::vector<std::string> raw;
    for (const auto& call : fake.Calls())
        if (call.name == "HT_SendRawData")
            raw.push_back(call.Text());
    EXPECT_EQ(raw, (std::vector<std::string>{"30Ua", "3Ma12#a"}));
    // The handle is a global that outlives the test, so it is cleared before the library shuts
    // down and no later test finds a stale one.
    g_lDeviceHandle = 0;
    HT_Uninitialize();
}

TEST(pelcoPtz, TheSimulatedMatrixKeepsTheCommandsItReceivesOverTheNetwork)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    SetLogDir(folder.Path() + "Log");
    ASSERT_TRUE(folder.Write("scenario.json", R"({"matrixSwitcher": {"udp": {"address": "127.0.0.1"},
        "matrices": [{"address": 1, "inputs": 16, "outputs": 16, "pelco": 1}]}})"));
    SimProcess sim;
    ASSERT_TRUE(sim.Start(folder.File("scenario.json")));
    // Each call asks the simulator afresh and joins the texts of its matrices into one list, which
    // lets WaitUntil poll it.
    const auto kept = [&sim] {
        QStringList texts;
        for (const QJsonValue& m : sim.RoleState(QStringLiteral("matrixSwitcher")).value("matrices").toArray())
            for (const QJsonValue& t : m.toObject().value("ptzTexts").toArray())
                texts << t.toString();
        return texts;
    };

    CAsciiMatrixProtocol protocol;
    std::vector<int> passed;
    protocol.SetPassthrough([&passed](const char*, int length) {
        passed.push_back(length);
        return 0;
    });
    tagMatrixPtzLink link;
    SetFixedText(link.szIP, QStringLiteral("127.0.0.1"));
    // Both ports are filled in once the simulator runs, so the loop only has to change the link
    // type: 2 uses the TCP port, 3 the UDP port.
    link.nTcpPort = sim.TcpPort(QStringLiteral("matrixSwitcher"));
    link.nRemotePort = sim.UdpPort(QStringLiteral("matrixSwitcher"));
    QStringList expected;
    struct Case {
        const char* name;
        int linkType;
        int command, speed;
        const char* text;
    };
    const Case cases[] = {
        {"tcp", 2, 0, 5, "30Ua"},
        {"udp", 3, 2, 1, "6La"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.nLinkType = c.linkType;
        protocol.MatrixPtz(link, 1, c.command, c.speed, 0);
        // The simulator keeps earlier texts, so the expected list grows too: after the second case
        // it is "30Ua", "6La".
        expected << QString::fromLatin1(c.text);
        EXPECT_TRUE(WaitUntil([&] { return kept() == expected; })) << kept().join(',').toStdString();
    }
    // Through the processor the template sender relays nothing.
    link.bThroughProcessor = 1;
    protocol.MatrixPtz(link, 1, 0, 5, 0);
    // The passthrough is still called once, with length 0. A single entry also shows that the TCP
    // and UDP cases did not go through it.
    EXPECT_EQ(passed, std::vector<int>{0});
    EXPECT_EQ(kept(), expected);
}
