// The operator's hot keys through the program's frame and its scene-list context, against the
// simulated processor: the 4K key, the restore key, the documents key and a scene's key.
#include "link/ConnectFixture.h"

#include "app/HotkeyFixture.h"
#include "app/HotkeyManager.h"
#include "controls/ErrorPanel.h"
#include "frame/OutsideTools.h"
#include "frame/scenes/FrameScenesBarContext.h"
#include "platform/HotkeyRegistrar.h"
#include "scenes/ScenesBarContext.h"
#include "support/ModalScript.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Drives the hot keys end to end: a key event sent to the scenes bar runs its command through the
// frame's context, and the scene tests then compare the window ids the simulated processor reports
// with those the view holds. SetUp works in order: the recording registrar and the key file first,
// then the connection, then the bar. The key manager and g_b4KMode outlive a test, so TearDown
// puts their state back. The scene tests store known windows beforehand, so that the ids left
// after a key show what it called.
class hotkeyCommands : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        m_savedRegistrar = CHotkeyManager::SetRegistrar(&m_registrar);
        m_keys.SetIniPath(m_folder.File(QStringLiteral("xcode_config.ini")));
        // Scene 5 on CONTROL+F5; the documents, the 4K scene and the restore on CONTROL+F8..F10.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("xcode_config.ini"), "[APP]\r\n5=2:74\r\n110=2:77\r\n111=2:78\r\n112=2:79\r\n"));
        m_saved4K = g_b4KMode;
        UseSimController(4);
        ASSERT_EQ(Connect(), 1);
        m_frame->CreateSceneCaptionBar();
        SetMainWindow(m_frame.get());
        m_bar.SetDefaultContext(MakeFrameScenesBarContext(m_frame.get()));
        // The key file has to be in place by now: the last test relies on a bar created after a
        // rewrite of the file taking the new keys.
        ASSERT_EQ(m_bar.Create(&m_page, CScenesBar::kControlId), 1);
        CSceneStore::GetInstance()->SetLayoutsFolder(m_folder.Path() + QStringLiteral("Controllers\\1\\Layouts\\"));
    }
    void TearDown() override
    {
        // Unregisters while the recording registrar is still installed. m_registrar is a member
        // and goes with the fixture, so the shared manager must have its former registrar back
        // before then.
        m_keys.UnregisterHotkeys();
        m_keys.SetOwnerWindow(nullptr);
        m_keys.m_mapHotkeys.clear();
        m_keys.SetIniPath(QString());
        CHotkeyManager::SetRegistrar(m_savedRegistrar);
        g_b4KMode = m_saved4K;
        ConnectViewTest::TearDown();
    }

    // sendEvent returns once the bar has handled the event; processEvents then runs what the
    // handler posted. Press(0x74) with the default modifier stands for the file's 5=2:74, whose
    // key code is hexadecimal.
    void Press(unsigned vk, unsigned modifiers = platform::kModControl)
    {
        platform::CHotkeyEvent event(0, modifiers, vk);
        QCoreApplication::sendEvent(&m_bar, &event);
        QCoreApplication::processEvents();
    }

    // The processor's windows of group 0, by number.
    QList<int> SimWindows()
    {
        QList<int> ids;
        for (const QJsonValue& w : m_sim.Windows(0))
            ids << w.toObject().value(QStringLiteral("id")).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Reads the view's own copy of the wall, where SimWindows asks the processor, so comparing
    // both shows whether the view followed. Sorting makes the lists comparable whatever order the
    // windows are kept in.
    QList<int> ViewWindows() const
    {
        QList<int> ids;
        for (const tagWallWindow& w : m_view->m_wall.windows[0])
            ids << w.nPos;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The processor keeps its scene `index` of group 0 with the windows it shows once `closed`
    // are shut; then every window is shut again.
    void SaveDeviceScene(int index, const QList<int>& closed)
    {
        for (const int id : closed)
            ASSERT_NE(HT_ShutDownWindow(g_lDeviceHandle, id), 0);
        ASSERT_NE(HT_SaveSceneByScrGroupID(g_lDeviceHandle, index, 0), 0);
        ASSERT_NE(HT_ResetAllWindows(g_lDeviceHandle, 0), 0);
    }

    CHotkeyManager& m_keys = CHotkeyManager::GetInstance();
    hotkeytest::RecordingRegistrar m_registrar;
    platform::IHotkeyRegistrar* m_savedRegistrar = nullptr;
    int m_saved4K = 0;
    QWidget m_page;
    CScenesBar m_bar;
};

}  // namespace

TEST_F(hotkeyCommands, TheFourKKeyCallsItsSceneOnGroupZeroAndMaximisesTheFrame)
{
    const QList<int> all = SimWindows();
    ASSERT_EQ(all.size(), 3);
    SaveDeviceScene(1, {all[0]});
    // The save above left the wall empty, so scene 1 is called to have windows for scene 0. With
    // a, b and c in `all`, scene 1 keeps b and c; closing b then leaves scene 0 with c alone.
    ASSERT_NE(HT_CallSceneByScrGroupID(g_lDeviceHandle, 1, 0), 0);
    SaveDeviceScene(0, {all[1]});
    m_frame->show();

    // The mode picks the scene the same key calls: 1 calls scene 1, 0 calls scene 0.
    g_b4KMode = 1;
    Press(0x78);
    EXPECT_EQ(SimWindows(), all.mid(1)) << "scene 1";
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->isMaximized(); }, 5000));

    g_b4KMode = 0;
    Press(0x78);
    EXPECT_EQ(SimWindows(), all.mid(2)) << "scene 0";
    EXPECT_EQ(ViewWindows(), all.mid(2)) << "the wall read again";
}

TEST_F(hotkeyCommands, TheRestoreKeyCallsSceneThirtyThenRebuildsGroupZeroFromTheRestorePoint)
{
    CSceneStore::GetInstance()->SetDeviceVersion(0, 0x130501);  // scenes kept per group
    const QList<int> all = SimWindows();
    ASSERT_EQ(m_view->SaveRestorePoint(), 1) << "scene 31 holds the three windows";
    // Scene 30 keeps only the third window while the restore point has three, so the checks below
    // can tell which of the two filled the view.
    SaveDeviceScene(30, {all[0], all[1]});
    // Counted after the preparation, so that the difference is the key's own calls.
    const int calls = m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID"));

    Press(0x79);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")), calls + 1);
    EXPECT_EQ(ViewWindows(), all) << "group 0 of the view from the restore point";
    EXPECT_EQ(SimWindows(), all.mid(2)) << "the processor shows scene 30: the restore sends nothing";
}

TEST_F(hotkeyCommands, TheDocumentsKeyOpensTheDocFolderAndTakesTheFrameOffTheTop)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Doc/manual.pdf"), "%PDF"));
    QStringList opened;
    const COutsideTools::DocumentOpener previous = COutsideTools::SetDocumentOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    // Set beforehand, so that its absence at the end is the key's doing.
    m_frame->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Press(0x77);
    // Put back before the assertions: a failing ASSERT leaves the test at once, and the opener
    // refers to the local list.
    COutsideTools::SetDocumentOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("manual.pdf")));
    EXPECT_FALSE(m_frame->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(hotkeyCommands, ASceneKeyCallsItsStoredSceneAndMarksItsButton)
{
    CSceneStore::GetInstance()->SetDeviceVersion(0, 0x130501);
    const QList<int> all = SimWindows();
    // Scene 5 as the operator saves it: on the processor and in the client's store.
    const std::unique_ptr<IScenesBarContext> context = MakeFrameScenesBarContext(m_frame.get());
    int saved = 0;
    ASSERT_EQ(context->SaveSceneToDevice(5, QStringLiteral("five"), &saved, 1), 1);
    ASSERT_EQ(context->SaveGroupScene(0, 5, QStringLiteral("five"), 4), 1);
    // With the wall emptied, the windows seen after the key come from the stored scene.
    ASSERT_NE(HT_ResetAllWindows(g_lDeviceHandle, 0), 0);

    Press(0x74);
    EXPECT_EQ(SimWindows(), all);
    EXPECT_EQ(ViewWindows(), all);
    // Buttons count from 0, so scene 5 has index 4.
    EXPECT_EQ(m_frame->m_wndSceneCaptionBar.GetButton(4).nState, 1) << "button 5 marked";
}

TEST_F(hotkeyCommands, KeysHeldAtTheStartAreShownOnceTheMainWindowShows)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("xcode_config.ini"), "[APP]\r\n20=4:71\r\n"));
    // The same ALT+F2 that the file writes as 4:71. It is marked as held before the bar is
    // created, so the clash is there from the start.
    m_registrar.held = {{platform::kModAlt, 0x71}};
    QStringList shown;
    testsupport::ModalScript script;
    script.Then<CErrorPanel>([&](CErrorPanel* panel) {
        shown << panel->GetShownText();
        panel->accept();
    });
    m_frame->hide();
    // A second bar, because the fixture's own was created under the key file of SetUp.
    CScenesBar atStart;
    atStart.SetDefaultContext(MakeFrameScenesBarContext(m_frame.get()));
    ASSERT_EQ(atStart.Create(&m_page, CScenesBar::kControlId), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty()) << "not before the main window shows";

    m_frame->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    // Showing the window again must not bring the panel back, which the count of one checks.
    m_frame->hide();
    m_frame->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1) << "once";
    EXPECT_TRUE(shown[0].contains(QStringLiteral("ALT + VK_F2   (71)")));
}
