// The frame's services around the processor against the simulator: an input's EDID from its text
// file, input names, audio that follows the picture, a scene called on the current group, the
// display wall's serial bytes relayed to the processor, and the requests outside programs send on
// the frame's local socket.
#include "link/ConnectFixture.h"

#include "app/ModuleConfig.h"
#include "app/NameSet.h"
#include "frame/connect/ScreenWallPassthrough.h"
#include "ui/CommandRouter.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTest>

namespace {

// An EDID text file as the usual tools write it: a title, two header lines, then one line of
// sixteen bytes per row after "NN |".
QByteArray EdidFile(int rows, int bytesPerRow, const QString& badToken = QString())
{
    QByteArray text = "EDID BYTES:\n0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
                      "    ------------------------------------------------\n";
    for (int row = 0; row < rows; ++row) {
        text += QByteArray::number(row * 16, 16).rightJustified(2, '0').toUpper() + " | ";
        for (int b = 0; b < bytesPerRow; ++b) {
            const QString token = (row == 3 && b == 5 && !badToken.isEmpty())
                                      ? badToken
                                      : QString::asprintf("%02X", (row * 16 + b) & 0xFF);
            text += token.toLatin1() + ' ';
        }
        text += '\n';
    }
    return text;
}

class frameservices : public ConnectViewTest {
protected:
    void TearDown() override
    {
        CModuleConfig::GetInstance().SetAudioVideoSync(m_sync);
        g_nPanel = 0;
        ConnectViewTest::TearDown();
    }

    QString Fixture(const QString& name, const QByteArray& text)
    {
        EXPECT_TRUE(m_folder.Write(name, text));
        return m_folder.File(name);
    }

private:
    int m_sync = CModuleConfig::GetInstance().GetAudioVideoSync();
};

class outsideRequests : public ConnectTest {
protected:
    void TearDown() override
    {
        m_frame->StopOutsideRequests();
        ConnectTest::TearDown();
    }

    // Sends the bytes on a connection of the frame's socket and lets the frame read them.
    void Send(const QByteArray& bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.flush();
        QTest::qWait(100);
        socket.disconnectFromServer();
        QTest::qWait(20);
    }

    const QString m_name = QStringLiteral("tessaly-test-%1").arg(QCoreApplication::applicationPid());
};

}  // namespace

TEST_F(frameservices, AnEdidFileOfSixteenRowsReachesTheInputAndAnythingElseIsRefused)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(m_frame->WriteChannelEdid(1, Fixture("edid.txt", EdidFile(16, 16))), 1);
    const QString edid = m_sim.Edid(1).value("edid").toString();
    ASSERT_EQ(edid.size(), 512) << "256 bytes";
    EXPECT_TRUE(edid.startsWith(QStringLiteral("000102030405")));
    EXPECT_TRUE(edid.toUpper().endsWith(QStringLiteral("FDFEFF")));

    struct Case {
        const char* what;
        QByteArray text;
    };
    const Case refused[] = {
        {"a seventeenth byte in a row", EdidFile(16, 17)},
        {"a token that is no byte", EdidFile(16, 16, QStringLiteral("G1"))},
        {"no EDID title", EdidFile(16, 16).mid(5)},
        {"an empty file", QByteArray()},
    };
    m_sim.ResetCalls();
    for (const Case& c : refused)
        EXPECT_EQ(m_frame->WriteChannelEdid(2, Fixture("bad.txt", c.text)), 0) << c.what;
    EXPECT_EQ(m_frame->WriteChannelEdid(2, m_folder.File("missing.txt")), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetChanenlEdid")), 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("超过16个字节")));

    // Short rows are taken as they are; a refusing processor gives -1.
    EXPECT_EQ(m_frame->WriteChannelEdid(2, Fixture("short.txt", EdidFile(8, 16))), 1);
    EXPECT_EQ(m_sim.Edid(2).value("edid").toString().size(), 256);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_SetChanenlEdid")));
    EXPECT_EQ(m_frame->WriteChannelEdid(1, Fixture("edid.txt", EdidFile(16, 16))), -1);
}

TEST_F(frameservices, NamesOfInputsTheStoreDoesNotKnowLeaveTheTextsAlone)
{
    QString name = QStringLiteral("kept");
    QString mode = QStringLiteral("kept too");
    EXPECT_EQ(m_frame->FillSourceName(999, 1, &name, &mode), 0);
    EXPECT_EQ(m_frame->ResetChannelName(999, &name, &mode), 0);
    EXPECT_EQ(std::make_pair(name, mode), std::make_pair(QStringLiteral("kept"), QStringLiteral("kept too")));

    tagLangNames names;
    names.SetText(2, QStringLiteral("Desk PC"));
    QString out = QStringLiteral("kept");
    EXPECT_EQ(names.GetName(&out, 6), nullptr);
    EXPECT_EQ(out, QStringLiteral("kept"));
    EXPECT_EQ(names.GetName(&out, 2), &out);
    EXPECT_EQ(out, QStringLiteral("Desk PC"));
}

TEST_F(frameservices, ASceneOnTheCurrentGroupReplacesItsWindows)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(m_frame->m_vecGroupWindows[0].size(), 3u);
    // Scene 4 holds two of the three windows; then the processor shows none.
    ASSERT_NE(HT_ShutDownWindow(g_lDeviceHandle, 7), 0);
    ASSERT_NE(HT_SaveSceneByScrGroupID(g_lDeviceHandle, 4, 0), 0);
    ASSERT_NE(HT_ResetAllWindows(g_lDeviceHandle, 0), 0);

    m_frame->CallSceneOnCurrentGroup(4);
    EXPECT_EQ(m_sim.Windows(0).size(), 2);
    EXPECT_EQ(m_frame->m_vecGroupWindows[0].size(), 2u);
    EXPECT_EQ(m_view->m_wall.windows[0].size(), 2u);
}

TEST_F(frameservices, TheDisplayWallsSerialBytesGoOutOfTheProcessor)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    const unsigned char bytes[] = {0x0A, 0x0B, 0x0C};
    ScreenWallPassthroughCallback(1, 2, 3, bytes);
    ScreenWallPassthroughCallback(1, 2, 0, bytes);
    QCoreApplication::processEvents();
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !m_sim.Passthrough().isEmpty(); }));
    EXPECT_EQ(m_sim.Passthrough().join(u',').toLower(), QStringLiteral("0a0b0c"));
    EXPECT_TRUE(LogText().contains(QStringLiteral("串口环通, 回调输出 :TYPE :1 , ID:2 ,数据长度:3")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("串口环通, 回调输出 :TYPE :1 , ID:2 ,数据长度:0")));
}

TEST_F(frameservices, TheScreenAdjustmentGivesUpTheProcessorLinkAndClearsItsFlag)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    const int mode = g_nPanelMode[0];
    const int type = theApp.g_nLoginUserType;
    g_nPanelMode[0] = 1;
    theApp.g_nLoginUserType = 0;
    // Protocol 0 has no adjustment dialog: the link is given up all the same.
    m_view->ViewCommands().SendCommand(33209);
    EXPECT_EQ(m_frame->m_bLinkUp, 0);
    m_view->ViewCommands().SendCommand(33209);
    EXPECT_EQ(LogText().count(QStringLiteral("关闭处理器连接")), 1) << "a closed link is not closed again";
    g_nPanelMode[0] = mode;
    theApp.g_nLoginUserType = type;
}

TEST_F(outsideRequests, AScreensOnRequestSwitchesTheCurrentGroupOnAndOtherLinesAreIgnored)
{
    ASSERT_TRUE(m_frame->StartOutsideRequests(m_name));
    g_nPanel = 1;
    Send("hello\nscreens o\n");
    EXPECT_FALSE(LogText().contains(QStringLiteral("屏组2")));
    // An endless line is cut off.
    Send(QByteArray(4096, 'x'));
    Send("screens on\n");
    EXPECT_TRUE(LogText().contains(QStringLiteral("屏组2开屏")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("关屏")));
    g_nPanel = 0;

    // A maximise request maximises the window.
    m_frame->show();
    Send("maximize\n");
    QTest::qWait(50);
    EXPECT_TRUE(m_frame->windowState() & Qt::WindowMaximized);
}
