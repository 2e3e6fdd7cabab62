// The IP decoder cards of the simulated processor, each at its own address: the stream lines of
// its pictures, the unit its commands must name, and the faults a test asks of it.
#include "support/SimProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpSocket>

#include <gtest/gtest.h>

using testsupport::SimProcess;

namespace {

// One command on a connection of its own; what came back within a short wait.
QByteArray Ask(SimProcess& sim, const QString& ip, const QByteArray& command, bool* closed = nullptr)
{
    QTcpSocket socket;
    socket.connectToHost(ip, static_cast<quint16>(sim.TcpPort(QStringLiteral("processor/card/") + ip.section('.', 3))));
    // This text stands apart from an empty reply, which means the card was reached but said
    // nothing. The closed flag is not written on this path, so callers set it to false beforehand.
    if (!socket.waitForConnected(2000))
        return "<no connection>";
    socket.write(command);
    socket.waitForBytesWritten(1000);
    QByteArray reply;
    // Each wait lasts up to 300 ms, so a reply may come in several pieces, and the loop ends once
    // the card falls quiet or closes. A card that keeps the connection open costs the caller that
    // last wait.
    while (socket.waitForReadyRead(300))
        reply += socket.readAll();
    // The state is read only after the loop, because the socket notices the card's closing while
    // it waits for data.
    if (closed)
        *closed = socket.state() != QAbstractSocket::ConnectedState;
    return reply;
}

TEST(decoder_card, EachCardAnswersAtItsOwnAddressOnTheLinesTheProcessorSetsToo)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
    EXPECT_TRUE(sim.Announced().contains(
        QStringLiteral("LISTEN processor/card/3 127.0.0.3:%1").arg(sim.TcpPort(QStringLiteral("processor/card/3")))));
    // Both cards listen on one port number, so the address alone decides which card a command
    // reaches.
    EXPECT_EQ(sim.TcpPort(QStringLiteral("processor/card/3")), sim.TcpPort(QStringLiteral("processor/card/4")));

    // The scenario's line, read; a line set, shown by the control interface.
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<gurl,0,0>"), QByteArray("rtsp://10.0.0.30/main", 22));
    // The URL itself holds a comma, so only the commas before it may split the command: unit 1,
    // picture 3, and all the rest is the line. Card 3 answers to unit 0 and card 4 to unit 1.
    EXPECT_EQ(Ask(sim, "127.0.0.4", "<surl,1,3,rtsp://10.0.0.40/a,b>"), "ok\r\n");
    EXPECT_EQ(sim.Url(4, 3).value(QStringLiteral("url")).toString(), QStringLiteral("rtsp://10.0.0.40/a,b"));
    // The length in the expected line above is 22 for 21 characters, because a line's answer ends
    // with a NUL. A picture without a line therefore answers that NUL alone, which is not the same
    // as no answer.
    EXPECT_EQ(Ask(sim, "127.0.0.4", "<gurl,1,1>"), QByteArray(1, '\0')) << "an empty picture";

    // The other unit, a channel the card lacks and words it does not know are refused.
    for (const QByteArray& refused : {QByteArray("<surl,0,1,rtsp://x>"), QByteArray("<gurl,1,0>"),
                                      QByteArray("<surl,1,9,rtsp://x>"), QByteArray("<hello>")}) {
        SCOPED_TRACE(refused.toStdString());
        // Each command goes to the card that must refuse it: unit 1 is wrong for card 3 and unit 0
        // for card 4. Picture 9 and the unknown word go to card 4 too, where the unit of the
        // former is right, so the picture number is what fails.
        const QString ip = refused.contains("gurl,1") ? QStringLiteral("127.0.0.3") : QStringLiteral("127.0.0.4");
        EXPECT_EQ(Ask(sim, ip, refused), "error\r\n");
    }
    // The refused command for unit 0 named picture 1, so a card that ignored the unit would show a
    // line here.
    EXPECT_FALSE(sim.Url(4, 1).value(QStringLiteral("present")).toBool());
    // Bytes that start no command end the connection.
    bool closed = false;
    // Unlike "<hello>", which is a complete command and earns an error, these bytes have no
    // opening bracket and get no reply at all.
    EXPECT_TRUE(Ask(sim, "127.0.0.3", "hello", &closed).isEmpty());
    EXPECT_TRUE(closed);
}

TEST(decoder_card, NamedFaultsSpoilTheCardsAnswers)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
    struct Case {
        const char* fault;
        QByteArray reply;
        bool closed;
    };
    // Silence and closing both give an empty reply, so the closed flag is what tells these two
    // cases apart.
    const Case cases[] = {
        {"silent", "", false},
        {"nok", "error\r\n", false},
        {"fill", QByteArray(1100, 'x'), false},
        {"close", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each fault replaces the one before it, so the cases need no reset between them.
        ASSERT_TRUE(sim.Command(QStringLiteral("cardfault 3 %1").arg(c.fault)));
        bool closed = false;
        // The command is a valid one for card 3, as its "ok" at the end of the test shows, so any
        // other answer comes from the fault.
        EXPECT_EQ(Ask(sim, "127.0.0.3", "<surl,0,1,rtsp://x>", &closed), c.reply);
        EXPECT_EQ(closed, c.closed);
    }
    // An unknown fault word fails as a command. The last fault of the table is still set until
    // "none" clears it.
    EXPECT_FALSE(sim.Command(QStringLiteral("cardfault 3 sometimes")));
    ASSERT_TRUE(sim.Command(QStringLiteral("cardfault 3 none")));
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<surl,0,1,rtsp://x>"), "ok\r\n");
}

TEST(cardModes, TheCardAnswersItsSplitAndItsPicturesLinesAndKeepsASplitItIsGiven)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<gmod,0>"), "4\r\n");
    // The answer repeats the command, gives the split and then one line for each picture, empty
    // ones included: 4, the scenario's line and three empty lines.
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<gallurl,0>"), "<gallurl,0>\r\n4\r\nrtsp://10.0.0.30/main\r\n\r\n\r\n\r\n");
    EXPECT_EQ(Ask(sim, "127.0.0.4", "<gallurl,1>"), "<gallurl,1>\r\n2\r\n\r\n\r\n");

    // A new split changes what the card answers later; one it cannot show is refused.
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<smod,0,2>"), "ok\r\n");
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<gmod,0>"), "2\r\n");
    // With the split down from 4 to 2, two picture lines follow instead of four, and picture 0
    // keeps its line.
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<gallurl,0>"), "<gallurl,0>\r\n2\r\nrtsp://10.0.0.30/main\r\n\r\n");
    // The first three fail on the split itself, being too small, too large or no number. The last
    // two name unit 1, which card 3 does not answer to.
    for (const char* refused : {"<smod,0,0>", "<smod,0,10>", "<smod,0,two>", "<smod,1,2>", "<gmod,1>"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(Ask(sim, "127.0.0.3", refused), "error\r\n");
    }
    // The control interface must show the split as well, still 2 after the refused commands.
    EXPECT_EQ(sim.RoleState(QStringLiteral("processor"))
                  .value(QStringLiteral("inputCards")).toArray()[1].toObject()
                  .value(QStringLiteral("modes")).toArray()[0].toInt(),
              2);
}

TEST(cardScenes, ASceneKeepsThePicturesLinesAndACallBringsThemBack)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
    // The text has 10 characters, so a length of 11 takes in the literal's own closing NUL, which
    // a plain conversion from the literal would leave out.
    const QByteArray save("<save,0,6>", 11);  // the NUL that ends the command's text included
    EXPECT_EQ(Ask(sim, "127.0.0.3", save), "ok\r\n");
    // One picture that had a line gets another and one that was empty gets its first, so the call
    // below has to restore the one and clear the other.
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<surl,0,0,rtsp://10.0.0.31/other>"), "ok\r\n");
    EXPECT_EQ(Ask(sim, "127.0.0.3", "<surl,0,2,rtsp://10.0.0.32/new>"), "ok\r\n");

    EXPECT_EQ(Ask(sim, "127.0.0.3", QByteArray("<call,0,6>", 11)), "ok\r\n");
    EXPECT_EQ(sim.Url(3, 0).value(QStringLiteral("url")).toString(), QStringLiteral("rtsp://10.0.0.30/main"));
    EXPECT_FALSE(sim.Url(3, 2).value(QStringLiteral("present")).toBool()) << "a picture empty when saved is emptied";

    // An index never saved and the other unit are refused, and the lines stay.
    for (const QByteArray& refused : {QByteArray("<call,0,7>", 11), QByteArray("<call,1,6>", 11),
                                      QByteArray("<save,0,-1>", 12), QByteArray("<call,0>", 9)}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_EQ(Ask(sim, "127.0.0.3", refused), "error\r\n");
    }
    EXPECT_EQ(sim.Url(3, 0).value(QStringLiteral("url")).toString(), QStringLiteral("rtsp://10.0.0.30/main"));

    // Each connection's bytes, the NUL included, and whether it is still open.
    const QJsonObject reply = sim.Control(QStringLiteral("cardconnections 3"));
    ASSERT_TRUE(reply.value(QStringLiteral("ok")).toBool());
    const QJsonArray connections = reply.value(QStringLiteral("connections")).toArray();
    // Every Ask opens one connection: the save, two lines set, the call and four refused commands
    // make 8. Reads through the control interface add none.
    ASSERT_EQ(connections.size(), 8);
    EXPECT_EQ(connections[0].toObject().value(QStringLiteral("bytes")).toString(),
              QString::fromLatin1(save.toHex()));
    EXPECT_FALSE(sim.Command(QStringLiteral("cardconnections 2")));
}

TEST(cardScenes, ANulArrivingApartStillEndsTheCommandAndTheCardsFaultsHoldForScenes)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
    // The test holds this socket itself, since Ask would send the command in one piece and then
    // let the connection go.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.4"),
                         static_cast<quint16>(sim.TcpPort(QStringLiteral("processor/card/4"))));
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("<save,1,2>");
    // The answer comes before the NUL has been sent, so the card must act on the closing bracket
    // and not wait for more.
    ASSERT_TRUE(socket.waitForReadyRead(2000));
    EXPECT_EQ(socket.readAll(), "ok\r\n");
    // The NUL needs a counted byte array, because writing an empty literal would send nothing.
    socket.write(QByteArray(1, '\0'));
    socket.waitForBytesWritten(1000);
    EXPECT_FALSE(socket.waitForDisconnected(300)) << "the NUL is no stray byte that ends the connection";
    const QJsonArray open = sim.Control(QStringLiteral("cardconnections 4")).value(QStringLiteral("connections")).toArray();
    // The late NUL belongs to the same connection and is kept in its bytes, which read as if all
    // 11 had come at once.
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].toObject().value(QStringLiteral("bytes")).toString(),
              QString::fromLatin1(QByteArray("<save,1,2>", 11).toHex()));
    EXPECT_TRUE(open[0].toObject().value(QStringLiteral("open")).toBool());
    socket.disconnectFromHost();
    socket.waitForDisconnected(1000);

    struct Case {
        const char* fault;
        QByteArray reply;
        bool closed;
    };
    for (const Case& c : {Case{"silent", "", false}, Case{"close", "", true}}) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(sim.Command(QStringLiteral("cardfault 4 %1").arg(c.fault)));
        bool closed = false;
        // Scene 2 was saved above, so without the fault this call would have something to bring
        // back.
        EXPECT_EQ(Ask(sim, "127.0.0.4", QByteArray("<call,1,2>", 11), &closed), c.reply);
        EXPECT_EQ(closed, c.closed);
    }
    const QJsonArray all = sim.Control(QStringLiteral("cardconnections 4")).value(QStringLiteral("connections")).toArray();
    // The test's own socket comes first, followed by one connection for each of the two faults.
    ASSERT_EQ(all.size(), 3);
    EXPECT_FALSE(all[0].toObject().value(QStringLiteral("open")).toBool()) << "closed by the client";
}

}  // namespace
