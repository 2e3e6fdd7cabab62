// The ribbon's "底图" command on a frame connected to the simulated processor: the background
// dialog opens with scene polling paused, and what it sets reaches the frame's records and the
// controller's Bkmap.ini.
#include "link/ConnectFixture.h"

#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "settings/BKPicProcess.h"
#include "settings/CustomedTimeCtl.h"
#include "support/ModalScript.h"
#include "support/TestBitmap.h"
#include "ui/XListCtrl.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {

constexpr uint kBackgroundCommand = 33219;
constexpr uint kPollTimerGroup0 = CMainFrame::kScenePollTimer;

class backgroundCommand : public ConnectTest {
protected:
    void TearDown() override
    {
        tagScenePoll off;
        CSceneStore::GetInstance()->SetPollSettings(0, &off);
        ConnectTest::TearDown();
    }
};

TEST_F(backgroundCommand, TheDialogRunsWithScenePollingPausedAndSetsTheWallsBackground)
{
    // The basic processor (groups 0 to 2, group 0 of 3 x 2 screens) with a picture in its memory.
    QFile basic(testsupport::SimScenario("processor-basic.json"));
    ASSERT_TRUE(basic.open(QIODevice::ReadOnly));
    QJsonObject world = QJsonDocument::fromJson(basic.readAll()).object();
    QJsonObject processor = world.value("processor").toObject();
    processor.insert("pictureMemory", QJsonDocument::fromJson(
                                          R"({"pictures": [{"name": "sky.bmp", "width": 1920, "height": 1080}]})")
                                          .object());
    world.insert("processor", processor);
    ASSERT_TRUE(m_folder.Write("world.json", QJsonDocument(world).toJson()));
    ASSERT_TRUE(m_sim.Start(m_folder.File("world.json")));
    UseSimController();
    m_frame->LoadControllerConfig(1);
    ASSERT_TRUE(m_frame->m_strControllerDir.startsWith(m_folder.Path()));
    ASSERT_EQ(1, Connect());
    tagScenePoll poll;
    poll.vecItems = {{1, 1}, {0, 2}};
    poll.enabled = 1;
    poll.interval = 30;
    CSceneStore::GetInstance()->SetPollSettings(0, &poll);
    m_frame->StartScenePolling(1);
    ASSERT_TRUE(m_frame->IsTimerSet(kPollTimerGroup0));

    bool pausedInside = false;
    int result = -1;
    testsupport::ModalScript script;
    script.Then<CCustomedTimeCtl>([&](CCustomedTimeCtl* dialog) {
        pausedInside = !m_frame->IsTimerSet(kPollTimerGroup0);
        EXPECT_EQ("#[1] sky.bmp", dialog->List()->GetItemText(0, 2));
        dialog->List()->SetCheckbox(0, 0, 1);
        dialog->List()->SetItemText(0, 5, "1");
        dialog->List()->SetItemText(0, 6, "2");
        // Group 3 is not on this processor and the operator left wall 4 alone: it is not sent,
        // and OK closes the dialog.
        dialog->OnOK();
        result = dialog->result();
        if (result != QDialog::Accepted)
            dialog->reject();
    });
    EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kBackgroundCommand));
    EXPECT_EQ(1, script.Done());
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_TRUE(m_frame->GetOperatorNotice().isEmpty()) << m_frame->GetOperatorNotice().toStdString();
    EXPECT_TRUE(pausedInside);
    EXPECT_TRUE(m_frame->IsTimerSet(kPollTimerGroup0));

    const tagWallBackground& kept = m_frame->m_WallBackground[0];
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0, 2, 1}),
              (std::vector<int>{kept.bEnable, kept.nPicture, kept.nStartCol, kept.nStartRow, kept.nWidth, kept.nHeight}));
    EXPECT_EQ("1,1,0,0,1,2", platform::GetPrivateProfileString("setting", "scr_0_index", "?",
                                                               m_frame->m_strControllerDir + "Config\\Bkmap.ini"));
    EXPECT_EQ(tagWallBackground(), m_frame->m_WallBackground[3]);
    EXPECT_EQ("?", platform::GetPrivateProfileString("setting", "scr_3_index", "?",
                                                     m_frame->m_strControllerDir + "Config\\Bkmap.ini"));
}

// An upload that fails on a dead link shows the client offline while the dialogs are still open;
// the connection watcher stays paused until they close.
TEST_F(backgroundCommand, AnUploadOnADeadLinkShowsTheClientOffline)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    UseSimController();
    m_frame->LoadControllerConfig(1);
    ASSERT_EQ(1, Connect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->windowTitle().contains(QStringLiteral("[已连接]")); }, 20000));
    ASSERT_TRUE(m_folder.Write("wall.bmp", testsupport::Bitmap(96, 54)));
    const QString file = m_folder.File("wall.bmp");
    CBKPicProcess::SetFileChooser([file](QWidget*) { return file; });

    QString captionInside;
    bool watcherInside = true;
    QPointer<CCustomedTimeCtl> background;
    testsupport::ModalScript script;
    // "选择底图", pressed once the script's step has returned, so the next step can take the
    // upload dialog.
    script.Then<CCustomedTimeCtl>([&](CCustomedTimeCtl* dialog) {
        background = dialog;
        QTimer::singleShot(0, dialog, [dialog] { dialog->OnChoosePictures(); });
    });
    script.Then<CBKPicProcess>([&](CBKPicProcess* upload) {
        upload->OnAddFile();
        m_sim.Kill();
        upload->OnUpload();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return upload->windowTitle() == QString::fromUtf8("底图文件传输失败!"); }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->windowTitle().contains(QStringLiteral("[未连接]")); }, 20000));
        captionInside = m_frame->windowTitle();
        watcherInside = m_frame->m_hConnectThread != nullptr;
        upload->reject();
        QTimer::singleShot(0, background.data(), [&background] { background->reject(); });
    });
    EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kBackgroundCommand));
    CBKPicProcess::SetFileChooser({});
    EXPECT_EQ(2, script.Done());
    EXPECT_TRUE(captionInside.contains(QStringLiteral("[未连接]"))) << captionInside.toStdString();
    EXPECT_FALSE(watcherInside);
    EXPECT_EQ(0, m_frame->m_bOnline);
}

}  // namespace
