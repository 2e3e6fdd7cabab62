// The control interface: reading the world, counting calls, faults, reloading and dropping.
#include "devices/contrl/Contrl.h"
#include "platform/Paths.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::TempFolder;

namespace {

// The simulated processor is reached by two ways that check each other: the HT_ calls of the
// device library go to its TCP port, and commands through SimProcess read or change its world from
// the side. SetUp starts the simulator before connecting, as its port is known only then, and
// leaves an open handle for the test. The library and its timeouts are shared by the whole
// process, so TearDown shuts the one down and puts the other back to the defaults.
class control : public ::testing::Test {
protected:
    void SetUp() override
    {
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("processor-basic.json"))));
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        // A result of 0 is failure, as with the other HT_ calls used here. This connect is also
        // the first call the simulator counts.
        ASSERT_NE(HT_Connect(&address, &m_handle, 1), 0);
    }
    void TearDown() override
    {
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
    }

    // A small call used as a probe. It reads as false for a refused call, for a group the world
    // does not have and for a lost connection alike, so the test around it has to settle which of
    // them is meant.
    bool CombModeWorks(int group = 0)
    {
        tagSCREEN_COMB_MODE mode;
        mode.nGroup = group;
        return HT_GetCombMode(m_handle, &mode) != 0;
    }

    SimProcess m_sim;
    long m_handle = -1;
};

}  // namespace

TEST_F(control, CommandsAnswerOkOrSayWhatIsWrong)
{
    struct Case {
        const char* line;
        bool ok;
    };
    // All lines go to one simulator in this order, so "clear" comes after the accepted faults. A
    // count of 0 is allowed for a fault, a negative one is not, and "delay" needs a number above 0
    // ahead of its count. Group numbers end at 3, which makes "windows 4" an error. Words left
    // over at the end are refused too, not ignored.
    const Case cases[] = {
        {"ping", true},
        {"state", true},
        {"calls", true},
        {"windows 0", true},
        {"windows 3", true},
        {"window 7", true},
        {"window 999", true},
        {"scene 0 0", true},
        {"url 5 0", true},
        {"edid 1", true},
        {"edid 99", true},
        {"passthrough", true},
        {"overlays", true},
        {"fault refuse * 0", true},
        {"fault delay HT_GetCombMode 10 2", true},
        {"clear", true},
        {"nonsense", false},
        {"fault", false},
        {"fault refuse", false},
        {"fault explode HT_GetCombMode", false},
        {"fault refuse HT_NoSuchCall", false},
        {"fault refuse HT_GetCombMode -1", false},
        {"fault refuse HT_GetCombMode 2 extra", false},
        {"fault delay HT_GetCombMode", false},
        {"fault delay HT_GetCombMode 0", false},
        {"windows 4", false},
        {"windows x", false},
        {"window", false},
        {"window x", false},
        {"scene 1", false},
        {"url 5 0 1", false},
        {"edid", false},
        {"edid x", false},
        {"passthrough now", false},
        {"overlays 1", false},
        {"calls reset now", false},
        {"load /no/such/scenario.json", false},
    };
    for (const Case& c : cases) {
        const QJsonObject reply = m_sim.Control(QLatin1String(c.line));
        EXPECT_EQ(reply.value(QStringLiteral("ok")).toBool(), c.ok) << c.line;
        if (!c.ok) {
            // A reply without an "ok" value also reads as false above; the error text is what
            // shows a real refusal.
            EXPECT_FALSE(reply.value(QStringLiteral("error")).toString().isEmpty()) << c.line;
        }
    }
}

TEST_F(control, CallsAreCountedInTheOrderReceived)
{
    char text[1024];
    HT_GetHarewareType(m_handle, text, sizeof(text));
    CombModeWorks(0);
    CombModeWorks(3);  // refused by the processor, still received
    // HT_Connect comes from SetUp. Both HT_GetCombMode entries are listed, the refused one
    // included, because a call is counted on arrival and not by its result.
    EXPECT_EQ(m_sim.CallOrder(), (QStringList{QStringLiteral("HT_Connect"), QStringLiteral("HT_GetHarewareType"),
                                              QStringLiteral("HT_GetCombMode"), QStringLiteral("HT_GetCombMode")}));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_GetCombMode")), 2);
    ASSERT_TRUE(m_sim.ResetCalls());
    EXPECT_TRUE(m_sim.CallOrder().isEmpty());
}

TEST_F(control, CountedFaultsSpoilOnlyTheirCalls)
{
    // The fault is good for two calls of this name. The call of another name in between goes
    // through and uses up neither, so the next two probes fail and the third works again.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_GetCombMode"), 2));
    int enabled = 0;
    EXPECT_NE(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 0);
    EXPECT_FALSE(CombModeWorks());
    EXPECT_FALSE(CombModeWorks());
    EXPECT_TRUE(CombModeWorks());

    // The star stands for every call, and a count of 0 never runs out: all six calls of the loop
    // are refused, and only Clear ends it.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("*"), 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(CombModeWorks());
        EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 0);
    }
    ASSERT_TRUE(m_sim.Clear());
    EXPECT_TRUE(CombModeWorks());
}

TEST_F(control, LoadReplacesTheWorldAndABadFileLeavesItWhole)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write(QStringLiteral("one.json"), R"({"processor": {"groups": [
        {"group": 0, "windows": [{"id": 42, "card": 9, "rect": [1, 2, 3, 4]}]}]}})"));
    ASSERT_TRUE(m_sim.Load(folder.File(QStringLiteral("one.json"))));
    // Kept for the end of the test, where the same list must still be there after the failed load.
    const QJsonArray windows = m_sim.Windows(0);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].toObject().value(QStringLiteral("id")).toInt(), 42);
    // The library allocates the list, and HT_DestroyWindowList has to give it back. The query uses
    // the handle opened before the load, so the connection outlived the change of worlds.
    tagWINCONTEXTLIST* list = nullptr;
    ASSERT_NE(HT_QueryWindowList(m_handle, 0, &list), 0);
    ASSERT_EQ(list->nCount, 1);
    EXPECT_EQ(list->pItems[0].nWindowId, 42);
    HT_DestroyWindowList(&list);
    EXPECT_FALSE(CombModeWorks(1)) << "group 1 is not in the new world";

    // Group 9 is outside 0..3, so the file is valid JSON but not a valid scenario.
    ASSERT_TRUE(folder.Write(QStringLiteral("bad.json"), R"({"processor": {"groups": [{"group": 9}]}})"));
    const QJsonObject reply = m_sim.Control(QStringLiteral("load ") + folder.File(QStringLiteral("bad.json")));
    EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(reply.value(QStringLiteral("error")).toString().contains(QLatin1String("groups[0].group")));
    // The load was refused as a whole: the world of the first file stands with its window 42,
    // neither emptied nor half replaced.
    EXPECT_EQ(m_sim.Windows(0), windows);
}

TEST_F(control, DropEndsEveryConnectionButTheControlOne)
{
    // A plain connection beside the library's, so that two are open and both have to go.
    QTcpSocket client;
    client.connectToHost(m_sim.Host(), static_cast<quint16>(m_sim.Port()));
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(m_sim.Drop());
    // The end may already have been noticed by now, and waiting on an unconnected socket is an
    // error in Qt.
    if (client.state() == QAbstractSocket::ConnectedState)
        client.waitForDisconnected(5000);
    EXPECT_NE(client.state(), QAbstractSocket::ConnectedState);
    EXPECT_FALSE(CombModeWorks()) << "the library's connection was dropped too";
    EXPECT_TRUE(m_sim.Command(QStringLiteral("ping")));
}

TEST_F(control, QuitEndsTheSimulator)
{
    EXPECT_TRUE(m_sim.Command(QStringLiteral("quit")));
    // The command is answered before the process is gone, so its end is awaited for up to 300
    // times 10 ms, about 3 seconds. qWait keeps the event loop running meanwhile.
    for (int i = 0; i < 300 && m_sim.IsRunning(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(m_sim.IsRunning());
}

// A processor that aligns: what an open or a move sends is kept on the 8-pixel grid (left and top
// down, right and bottom up to the pixel before a multiple) and listed so; without the option
// the rectangle is kept as sent, and a negative step is refused.
TEST_F(control, WindowAlignKeepsOpensAndMovesOnItsGrid)
{
    TempFolder folder;
    struct Case {
        const char* name;
        int align;
        std::vector<int> opened;
        std::vector<int> moved;
    };
    // Traced for step 8: left 103 goes down to 96 and top 57 to 56; right 900 goes up to 903 and
    // bottom 600 to 607. 600 is a multiple itself, but as the last pixel it lies in the cell
    // 600..607. In the move 9 and 1 become 8 and 0, while 15 and 7 already end a cell and stay.
    const Case cases[] = {
        {"aligned to 8", 8, {96, 56, 903, 607}, {8, 0, 15, 7}},
        {"as sent", 0, {103, 57, 900, 600}, {9, 1, 15, 7}},
    };
    // The rectangle as the simulator keeps it, read past the library; empty when the window has
    // none, which then fails the comparison.
    const auto rect = [&](int id) {
        std::vector<int> rc;
        for (const QJsonValue& v : m_sim.Window(id).value(QStringLiteral("rect")).toArray())
            rc.push_back(v.toInt());
        return rc;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write(QStringLiteral("align.json"),
                                 QStringLiteral(R"({"processor": {"windowAlign": %1, "groups": [{"group": 0}]}})")
                                     .arg(c.align)
                                     .toUtf8()));
        // Each load brings a fresh world without windows, so that window 5 can be opened again.
        ASSERT_TRUE(m_sim.Load(folder.File(QStringLiteral("align.json"))));
        tagWINCONTEXT window;
        window.nGroup = 0;
        window.nWindowId = 5;
        window.nInput = 2;
        // Changes the four edges only; group, id and input stay, so the move below finds the
        // window just opened.
        const auto place = [&](int l, int t, int r, int b) {
            window.nLeft = l;
            window.nTop = t;
            window.nRight = r;
            window.nBottom = b;
        };
        place(103, 57, 900, 600);
        ASSERT_NE(HT_OpenWindow(m_handle, &window), 0);
        EXPECT_EQ(rect(5), c.opened);
        place(9, 1, 15, 7);
        ASSERT_NE(HT_MoveWindowEx(m_handle, &window), 0);
        EXPECT_EQ(rect(5), c.moved);
        tagWINCONTEXTLIST* list = nullptr;
        ASSERT_NE(HT_QueryWindowList(m_handle, 0, &list), 0);
        ASSERT_EQ(list->nCount, 1);
        // The list sent to the library must show the kept rectangle, not the one last asked for.
        EXPECT_EQ((std::vector<int>{list->pItems[0].nLeft, list->pItems[0].nTop, list->pItems[0].nRight,
                                    list->pItems[0].nBottom}),
                  c.moved);
        HT_DestroyWindowList(&list);
    }
    ASSERT_TRUE(folder.Write(QStringLiteral("bad.json"), R"({"processor": {"windowAlign": -8}})"));
    const QJsonObject reply = m_sim.Control(QStringLiteral("load ") + folder.File(QStringLiteral("bad.json")));
    EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool());
    // The message has to name the key at fault.
    EXPECT_TRUE(reply.value(QStringLiteral("error")).toString().contains(QLatin1String("windowAlign")));
}
