// The forwarding server's camera list: reading its replies, and the dialog's import against the
// simulated server (whole list, damaged and missing replies, a server that is gone).
#include "cameras/CameraCfgDlg.h"
#include "cameras/CameraListReply.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Gives each test its own simulated server and a temporary folder for scenarios written by the
// test itself.
class camera_list_import : public ::testing::Test {
protected:
    // Starts the simulated server with the repository's scenario or one of the test's own.
    void StartServer(const QByteArray& scenario = QByteArray())
    {
        QString path = testsupport::SimScenario(QStringLiteral("forwarding-server.json"));
        if (!scenario.isEmpty()) {
            ASSERT_TRUE(folder.Write(QStringLiteral("server.json"), scenario));
            path = folder.File(QStringLiteral("server.json"));
        }
        ASSERT_TRUE(sim.Start(path));
    }
    // Takes the port from the running simulator, so StartServer has to come first. The short reply
    // timeout keeps tests with missing replies quick.
    std::unique_ptr<CCameraCfgDlg> Dialog(int transSelect = 1)
    {
        tagForwardingServer server;
        server.bTransSelect = transSelect;
        server.strTransIP = QStringLiteral("127.0.0.1");
        server.nTransPort = sim.TcpPort(QStringLiteral("forwardingServer"));
        auto dialog = std::make_unique<CCameraCfgDlg>(server);
        dialog->SetReplyTimeout(300);
        return dialog;
    }
    // Runs the import to its end.
    static void Import(CCameraCfgDlg& dialog)
    {
        dialog.ImportButton()->click();
        // qWaitFor keeps the event loop running, which the import needs to go on after the click.
        // It ends as soon as the import does, or fails after 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsImporting(); }, 20000));
        EXPECT_TRUE(dialog.ImportButton()->isEnabled());
    }
    static QStringList Row(const QTreeWidget* list, int row)
    {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->topLevelItem(row)->text(c);
        return texts;
    }

    testsupport::TempFolder folder;
    testsupport::SimProcess sim;
};

}  // namespace

TEST_F(camera_list_import, RepliesAreReadWordByWordWithinTheirLimits)
{
    // Names of 63 characters are taken and 64 are refused. These strings must outlive the table
    // below, which keeps a plain pointer into name63.
    const std::string name63(63, 'n'), name64(64, 'n');
    struct Case {
        std::string reply;
        bool bTaken;
        const char* name;
        const char* url;
        int number;
    };
    const Case cases[] = {
        {"<camera item=1;gate ,rtsp://a/b ,10.0.0.2 ,554 ,admin ,main >", true, "gate", "rtsp://a/b", 554},
        {"<camera item=2;gate ,rtsp://a ,x ,-1 ,y ,z", true, "gate", "rtsp://a", -1},
        {"<camera item=3;" + name63 + " ,u ,x ,1 ,y ,z >", true, name63.c_str(), "u", 1},
        {"<camera item=3;" + name64 + " ,u ,x ,1 ,y ,z >", false, "", "", 0},
        {"<camera item=4;gate,rtsp://a ,x ,1 ,y ,z >", false, "", "", 0},
        {"<camera item=5;gate ,u ,x ,99999999999 ,y ,z >", false, "", "", 0},
        {"<camera item=6;gate ,u ,x ,1 ,y >", false, "", "", 0},
        {"<camera count=3>", false, "", "", 0},
        {"", false, "", "", 0},
    };
    for (const Case& c : cases) {
        tagForwardedCamera camera;
        // A refused reply must leave the caller's camera as it was, even when some of its words
        // could be read.
        camera.strName = "before";
        EXPECT_EQ(camera_list::ParseItemReply(c.reply, &camera), c.bTaken) << c.reply;
        if (!c.bTaken) {
            EXPECT_EQ(camera.strName, "before") << c.reply;
            continue;
        }
        EXPECT_EQ(camera.strName, c.name);
        EXPECT_EQ(camera.strUrl, c.url);
        EXPECT_EQ(camera.nNumber, c.number);
    }
    int count = -1;
    EXPECT_TRUE(camera_list::ParseCountReply("<camera count=12>", &count));
    EXPECT_EQ(count, 12);
    EXPECT_FALSE(camera_list::ParseCountReply("<camera item=1;", &count));
    // The length is given because a plain literal would end at its leading zero byte: 1 + 16
    // characters make 17. Such a reply is refused, and count keeps its 12.
    EXPECT_FALSE(camera_list::ParseCountReply(std::string_view("\0<camera count=2>", 17), &count));
    EXPECT_EQ(count, 12);
    EXPECT_EQ(camera_list::ItemRequest(7), "<camera item=7?>");
}

TEST_F(camera_list_import, ImportListsTheCamerasAndDeleteTakesSelectedRowsOff)
{
    StartServer();
    auto dialog = Dialog();
    QTreeWidget* list = dialog->List();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("URL"));
    Import(*dialog);
    EXPECT_EQ(sim.CallCount(QStringLiteral("CameraCount")), 1);
    // One request for each of the three cameras announced; the damaged third reply does not cause
    // a repeat.
    EXPECT_EQ(sim.CallCount(QStringLiteral("CameraItem")), 3);
    // The damaged third reply is left out.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The last column joins address, number and the two remaining words with commas.
    EXPECT_EQ(Row(list, 0), (QStringList{QStringLiteral("1"), QStringLiteral("东门"), QStringLiteral("rtsp://10.0.0.2/main"),
                                         QStringLiteral("10.0.0.2,554,admin,main")}));
    EXPECT_EQ(Row(list, 1)[2], QStringLiteral("rtsp://10.0.0.3/live?ch=1"));

    list->topLevelItem(0)->setSelected(true);
    dialog->DeleteButton()->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(Row(list, 0)[1], QStringLiteral("Hall"));
    // Deleting must take the camera out of the map as well as the row out of the list, or the two
    // would disagree.
    EXPECT_EQ(dialog->mapImportedCameras.size(), 1u);

    // A server that is gone changes nothing.
    sim.Kill();
    // With no server to answer, the import must still come to its end and leave the remaining row
    // in place.
    Import(*dialog);
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

TEST_F(camera_list_import, ClosingTheDialogEndsAnImportUnderWay)
{
    StartServer(R"({"forwardingServer": {"count": 1000}})");
    auto dialog = Dialog();
    dialog->SetReplyTimeout(200);
    dialog->ImportButton()->click();
    EXPECT_TRUE(dialog->IsImporting());
    EXPECT_FALSE(dialog->ImportButton()->isEnabled());
    // Waiting for two item requests makes sure that the dialog is closed in the middle of the
    // exchange and not before it began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.CallCount(QStringLiteral("CameraItem")) >= 2; }, 20000));
    dialog->reject();
    EXPECT_FALSE(dialog->IsImporting());
    // Fewer requests than the 1000 announced show that closing cut the import short.
    EXPECT_LT(sim.CallCount(QStringLiteral("CameraItem")), 1000);
}

TEST_F(camera_list_import, ButtonsAreGreyedWhileForwardingIsOff)
{
    StartServer();
    auto dialog = Dialog(0);
    EXPECT_FALSE(dialog->ImportButton()->isEnabled());
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled());
}

// The number of item requests follows from the count reply alone. Refused items and a name over
// its limit leave the list empty, but neither ends the import early nor adds requests.
TEST_F(camera_list_import, ItemRequestsFollowTheCountWhateverTheServerAnswers)
{
    struct Case {
        const char* what;
        QByteArray scenario;
        bool bSilentItems;
        int items;
    };
    const QByteArray longName = QByteArray(64, 'n');
    const Case cases[] = {
        {"no cameras", R"({"forwardingServer": {"count": 0}})", false, 0},
        {"only the count", R"({"forwardingServer": {"count": 3}})", true, 3},
        {"a name over its limit", R"({"forwardingServer": {"cameras": [[")" + longName + R"(", "u", "x", 1, "y", "z"]]}})", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartServer(c.scenario);
        if (c.bSilentItems) {
            // The count is still answered while item requests are refused, so the import has to
            // get past three replies that do not come.
            ASSERT_TRUE(sim.Command(QStringLiteral("fault refuse CameraItem 0")));
        }
        auto dialog = Dialog();
        Import(*dialog);
        EXPECT_EQ(sim.CallCount(QStringLiteral("CameraItem")), c.items);
        EXPECT_EQ(dialog->List()->topLevelItemCount(), 0);
        // The fixture has a single simulator, so it is stopped before the next case starts it with
        // another scenario.
        sim.Kill();
    }
}
