// The scene list's rows moved by the operator (arrow keys, dragging), and the requests of the key
// plug-in: a test plug-in the tests build (fixtures/TestKeyHook.cpp) is loaded in place of the
// program's and sends requests when a test asks.
#include "ScenesBarFixture.h"
#include "frame/scenes/FrameScenesBarContext.h"

#include "frame/MainFrame.h"
#include "platform/KeyHook.h"
#include "platform/RuntimeLibrary.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Where the tests' plug-in is built, and the program's.
const QString kTestHookFolder = QStringLiteral(TESSALY_BINARY_DIR "/tests/keyhook");
const QString kProgramFolder = QStringLiteral(TESSALY_BINARY_DIR "/src");

// Tests of moving rows: the order is read back as scene ids, and drags are made of single mouse
// events.
class scenesBarReorder : public ScenesBarTest {
protected:
    // The count must not exceed the number of rows, as it is not checked here.
    std::vector<int> Ids(int count) const
    {
        std::vector<int> ids;
        for (int row = 0; row < count; ++row)
            ids.push_back(bar.RowSceneId(row));
        return ids;
    }

    int RowOf(int sceneId) const
    {
        for (int row = 0; row < bar.RowCount(); ++row)
            if (bar.RowSceneId(row) == sceneId)
                return row;
        return -1;
    }

    // A mouse event at a viewport point, as the window system delivers it.
    void Mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // Item views take mouse input on their viewport, so the event goes there. sendEvent
        // handles it before returning, and a check right after it sees the result.
        QMouseEvent event(type, QPointF(point), QPointF(bar.viewport()->mapToGlobal(point)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(bar.viewport(), &event);
    }
    // Presses on the row of the first scene, drags and releases at the point.
    void Drag(int sceneId, const QPoint& to)
    {
        // RowPoint may scroll the list, while the target was worked out by the caller earlier.
        // Both rows should therefore be visible together, or the target no longer fits.
        const QPoint from = RowPoint(sceneId);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The first move must exceed the drag distance or no drag starts: with a distance of 10 it
        // goes 12 pixels down. A move names no button of its own; the held one is in the last
        // argument.
        Mouse(QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 2), Qt::NoButton,
              Qt::LeftButton);
        ASSERT_TRUE(bar.IsDragging());
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(bar.IsDragging());
        // A grab left behind would send all later mouse input to the list.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
};

// The list over the tests' plug-in, which sends its requests on command.
class scenesBarKeys : public ScenesBarTest {
protected:
    void SetUp() override
    {
        platform::SetLibraryFolder(kTestHookFolder);
        // Loading the library here as well gives the test access to the state the list's copy
        // uses, and keeps the function pointers valid after the list has let the library go.
        ASSERT_TRUE(m_hook.Load(QString::fromLatin1(platform::kKeyHookLibraryFile)));
        m_post = m_hook.Resolve<int (*)(int, int, int)>("TestKeyHook_Post");
        m_installed = m_hook.Resolve<int (*)()>("TestKeyHook_Installed");
        m_setGlobalGrab = m_hook.Resolve<void (*)(int)>("TestKeyHook_SetGlobalGrab");
        ASSERT_TRUE(m_post && m_installed && m_setGlobalGrab);
        // Set before the list is created: with the plug-in claiming the desktop's keys, the list
        // does not act on key events itself.
        m_setGlobalGrab(1);
        ScenesBarTest::SetUp();  // creates the list, which installs the plug-in
        ASSERT_EQ(m_installed(), 1);
    }
    void TearDown() override
    {
        ScenesBarTest::TearDown();
        // The library folder is global; later tests must not find the test plug-in through it.
        platform::SetLibraryFolder(QString());
    }

    // A request as a pressed key sends it, handled once the events of the thread run.
    void Request(int kind, int value, int request = platform::kKeyHookSceneRequest)
    {
        // The plug-in answers 1 when a list has it installed and 0 otherwise. The request is only
        // queued by this, and processEvents makes the list act on it.
        ASSERT_EQ(m_post(request, kind, value), 1);
        QCoreApplication::processEvents();
    }

    platform::CRuntimeLibrary m_hook;  // the same library the list loaded
    int (*m_post)(int, int, int) = nullptr;
    int (*m_installed)() = nullptr;
    void (*m_setGlobalGrab)(int) = nullptr;
};

// Collects the list's debugger traces.
class TraceRecorder {
public:
    // The bar's traces are debug messages, off by default.
    TraceRecorder()
    {
        // The rules and the message handler are both global, so only one recorder should exist at
        // a time.
        QLoggingCategory::setFilterRules(QStringLiteral("tessaly.scenes.bar.debug=true"));
        m_previous = qInstallMessageHandler(&Record);
    }
    ~TraceRecorder()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Static because the message handler is a plain function without an object. The texts outlive
    // the recorder, so a test clears them before it collects new ones.
    static QStringList& Traces()
    {
        static QStringList traces;
        return traces;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // The category can be null and is checked first. Messages of other categories are
        // swallowed while the recorder lives.
        if (context.category && QLatin1String(context.category) == QLatin1String("tessaly.scenes.bar"))
            Traces() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

TEST_F(scenesBarReorder, ArrowKeysMoveTheSelectedSceneWithItsName)
{
    page.show();
    StoreScene(1, 0, "一");
    StoreScene(2, 0, "二");
    // A move swaps the row with its neighbour: scene 2 moved left turns 1, 2, 3 into 2, 1, 3 and
    // ends on row 0, still selected.
    const struct {
        int selected;  // scene id
        Qt::Key key;
        std::vector<int> firstIds;
        int selectedRow;
    } cases[] = {
        {1, Qt::Key_Left, {1, 2, 3}, 0},  // the first row goes no higher
        {2, Qt::Key_Left, {2, 1, 3}, 0},
        {1, Qt::Key_Right, {2, 1, 3}, 1},
        {2, Qt::Key_Right, {1, 3, 2}, 2},
        {3, Qt::Key_PageDown, {1, 2, 3}, 2},  // Page Up and Page Down do nothing
        {3, Qt::Key_PageUp, {1, 2, 3}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.selected << " key " << c.key);
        // Reloading brings back the order by id, so no case builds on the moves of the one before.
        bar.ReloadScenes(0);
        bar.SelectScene(c.selected, 0);
        QTest::keyClick(&bar, c.key);
        EXPECT_EQ(Ids(3), c.firstIds);
        EXPECT_EQ(bar.SelectedRow(), c.selectedRow);
        EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), c.selected);
        EXPECT_EQ(bar.currentItem(), bar.topLevelItem(c.selectedRow));
    }
    // The moved rows keep their scenes' ids and names; the store is not touched.
    bar.ReloadScenes(0);
    bar.SelectScene(2, 0);
    QTest::keyClick(&bar, Qt::Key_Left);
    EXPECT_EQ(bar.topLevelItem(0)->text(0), QStringLiteral("2"));
    EXPECT_EQ(bar.RowName(0), QStringLiteral("二"));
    EXPECT_EQ(bar.topLevelItem(1)->text(0), QStringLiteral("1"));
    EXPECT_EQ(bar.RowName(1), QStringLiteral("一"));
    // Only the rows moved; the stored scene still has its name, and the context was not called.
    EXPECT_EQ(StoredName(1, 0), QStringLiteral("一"));
    EXPECT_TRUE(context.calls.isEmpty());

    // The last row goes no lower; the client's own scenes keep their picture wherever they go.
    bar.ReloadScenes(0);
    bar.SelectScene(128, 0);
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(bar.RowSceneId(127), 128);
    // The processor holds 40 scenes here, so 41 is the first of the client's own. Moved up, it
    // takes row 39 and pushes scene 40 to row 40, and each picture goes along with its scene.
    bar.SelectScene(41, 0);
    QTest::keyClick(&bar, Qt::Key_Left);
    EXPECT_EQ(bar.RowSceneId(39), 41);
    EXPECT_EQ(bar.RowImage(39), CScenesBar::kImageClientScene);
    EXPECT_EQ(bar.RowImage(40), CScenesBar::kImageDeviceScene);
}

TEST_F(scenesBarReorder, ADraggedRowDroppedOnAnotherSwapsTheTwo)
{
    page.show();
    StoreScene(3, 0, "三");
    bar.ReloadScenes(0);

    // Onto another row: the two scenes change places, the selection stays on its row.
    Drag(3, RowPoint(6));
    // A swap and not an insertion: 3 and 6 trade rows 2 and 5, while 4 and 5 stay put. Inserting
    // would have given 1, 2, 4, 5, 6, 3, 7.
    EXPECT_EQ(Ids(7), (std::vector<int>{1, 2, 6, 4, 5, 3, 7}));
    EXPECT_EQ(bar.RowName(5), QStringLiteral("三"));
    // The selection belongs to the row, so row 2 stays selected and now shows scene 6.
    EXPECT_EQ(bar.SelectedRow(), 2);

    // Onto itself, and outside every row: nothing changes.
    const QPoint self = RowPoint(6);
    Drag(6, self);
    Drag(6, QPoint(-40, -40));
    EXPECT_EQ(Ids(7), (std::vector<int>{1, 2, 6, 4, 5, 3, 7}));
    // The press at the start of each drag selected scene 6, and the drop without effect leaves it
    // selected.
    EXPECT_EQ(bar.SelectedRow(), RowOf(6));
    EXPECT_TRUE(context.calls.isEmpty());
}

TEST_F(scenesBarReorder, TheCursorSaysWhereADropWouldLand)
{
    page.show();
    bar.ReloadScenes(0);
    bar.SelectScene(2, 0);
    // The drag is started directly, without a mouse press. OnBeginDrag and OnMouseMove take screen
    // points, whereas OnLButtonUp takes a point in the list's own coordinates.
    bar.OnBeginDrag(RowOf(2), bar.viewport()->mapToGlobal(RowPoint(2)));
    ASSERT_TRUE(bar.IsDragging());
    bar.OnMouseMove(bar.mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(bar.viewport()->cursor().shape(), Qt::ArrowCursor);
    bar.OnMouseMove(bar.mapToGlobal(QPoint(-20, 5)));
    EXPECT_EQ(bar.viewport()->cursor().shape(), Qt::ForbiddenCursor);
    // Released left of the list, the drag ends and scene 2 keeps row 1.
    bar.OnLButtonUp(QPoint(-20, 5));
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_EQ(bar.RowSceneId(1), 2);
}

TEST_F(scenesBarKeys, ASceneRequestCallsTheStoredSceneOnTheSimulatorsGroup)
{
    SimulatedProcessor processor;
    ASSERT_NO_FATAL_FAILURE(StartProcessor(processor));
    testsupport::ProcessorLink& link = *processor.link;
    CSceneDeviceContext& device = processor.device;
    SimContext& simContext = *processor.context;
    auto windows = [&processor] { return processor.Windows(); };
    const QStringList before = windows();
    ASSERT_EQ(before.size(), 3);
    int outId = 0;
    // The windows now on the wall are saved as scene 3 and then cleared away, so finding the same
    // ids later can only be the work of the request.
    ASSERT_EQ(CSceneTransfer(device).SaveSceneToDevice(3, QStringLiteral("会议"), &outId, 1), 1);
    ASSERT_EQ(CSceneTransfer(device).SaveGroupScene(0, 3, QStringLiteral("会议"), 4), 1);
    // The saves went past the list, which has to be told to read the store again.
    bar.ReloadScenes(0);
    ASSERT_NE(HT_ResetAllWindows(link.Handle(), 0), 0);
    ASSERT_TRUE(windows().isEmpty());

    Request(platform::kKeyHookCallScene, 3);
    EXPECT_EQ(windows(), before);
    EXPECT_TRUE(simContext.calls.contains(QStringLiteral("caption 3"))) << simContext.calls.join(", ").toStdString();
    EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), 3);

    // An id the store does not hold calls nothing.
    simContext.calls.clear();
    Request(platform::kKeyHookCallScene, 9);
    // Not even a wall call is recorded, so the list checks the store before it turns to the
    // context.
    EXPECT_TRUE(simContext.calls.isEmpty()) << simContext.calls.join(", ").toStdString();
    EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), 3);
    // The processor ends with this test, before the list does, so the list gets its lasting
    // context back.
    bar.SetContext(&context);
}

TEST_F(scenesBarKeys, AStepRequestCallsTheNeighbouringValidSceneAndWraps)
{
    StoreScene(3, 0, "三");
    StoreScene(5, 0, "五");
    bar.ReloadScenes(0);
    const struct {
        int current;
        int value;  // 0 next, other previous
        int called;
    } cases[] = {
        {3, 0, 5},
        {5, 0, 3},  // from the last to the first
        {5, 1, 3},
        {3, 1, 5},  // from the first to the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.current << " value " << c.value);
        // A step starts from the store's current scene, not from the selected row.
        context.store.SetCurrentScene(0, c.current);
        context.calls.clear();
        Request(platform::kKeyHookStepScene, c.value);
        // The caption follows the wall call only once that has succeeded.
        EXPECT_EQ(context.calls, (QStringList{QStringLiteral("wall %1 0").arg(c.called),
                                              QStringLiteral("caption %1").arg(c.called)}));
        EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), c.called);
    }

    // Other kinds, and a failed call, leave caption and selection alone.
    context.calls.clear();
    Request(2, 3);
    Request(-1, 3);
    EXPECT_TRUE(context.calls.isEmpty());
    context.nCallResult = 0;
    Request(platform::kKeyHookCallScene, 3);
    EXPECT_EQ(context.calls, QStringList{"wall 3 0"});
    // Scene 5 is left selected by the last case above. The failed call reached the wall but marked
    // nothing.
    EXPECT_EQ(bar.RowSceneId(bar.SelectedRow()), 5);
}

TEST_F(scenesBarKeys, RequestsRunOnTheListsThreadOneAtATime)
{
    // A scene call that runs the event loop, as a call waiting on the devices does, while the
    // plug-in sends another request.
    class PumpingContext : public CScenesBarContext {
    public:
        // Sends a request for scene 5 from within the running call and lets it arrive before
        // recording its own. Were it not dropped, scene 5 would be recorded ahead of scene 3.
        int CallWallScene(int sceneId, ScreenGroup group) override
        {
            threads.push_back(QThread::currentThread());
            if (post)
                post(platform::kKeyHookSceneRequest, platform::kKeyHookCallScene, 5);
            QCoreApplication::processEvents();
            return CScenesBarContext::CallWallScene(sceneId, group);
        }
        int (*post)(int, int, int) = nullptr;
        std::vector<QThread*> threads;
    } pumping;
    pumping.store.SetFolder(context.store.GetFolder());
    StoreScene(3, 0, "三");
    StoreScene(5, 0, "五");
    // This store shares only the folder with context.store, so it has to load after the scenes
    // were written through the other one.
    pumping.store.LoadAll();
    pumping.post = m_post;
    bar.SetContext(&pumping);
    bar.ReloadScenes(0);

    std::thread sender([this] { m_post(platform::kKeyHookSceneRequest, platform::kKeyHookCallScene, 3); });
    // The sender has finished before any event is processed, so an empty record proves that
    // sending only queues the request.
    sender.join();
    EXPECT_TRUE(pumping.calls.isEmpty()) << "nothing runs on the plug-in's thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(pumping.calls, (QStringList{"wall 3 0", "caption 3"})) << "the request sent meanwhile is dropped";
    // One entry means one call, and it ran on the application's thread although another thread
    // sent the request.
    EXPECT_EQ(pumping.threads, std::vector<QThread*>{QCoreApplication::instance()->thread()});
    EXPECT_FALSE(g_bHookCallBusy);

    // Without the nested request, the next call shows that requests are taken again once the first
    // has finished.
    pumping.post = nullptr;
    Request(platform::kKeyHookCallScene, 5);
    // The first two entries belong to the call of scene 3.
    EXPECT_EQ(pumping.calls.mid(2), (QStringList{"wall 5 0", "caption 5"}));
    bar.SetContext(&context);
}

TEST_F(scenesBarKeys, TheMinimiseRequestMinimisesTheFrame)
{
    CMainFrame frame;
    // Made after the frame it works on, and so destroyed before it.
    const std::unique_ptr<IScenesBarContext> frameContext = MakeFrameScenesBarContext(&frame);
    bar.SetContext(frameContext.get());
    frame.show();
    ASSERT_FALSE(frame.isMinimized());
    Request(0, 0, platform::kKeyHookMinimizeRequest);
    EXPECT_TRUE(frame.isMinimized());
    // Both the frame and its context end here, so the list must stop pointing at them.
    bar.SetContext(&context);
}

TEST_F(scenesBarKeys, ThePluginLivesAsLongAsTheList)
{
    EXPECT_NE(g_hKeyHookModule, nullptr);
    {
        auto other = std::make_unique<CScenesBar>();
        other->SetContext(&context);
        ASSERT_EQ(other->Create(&page, CScenesBar::kControlId), 1);
        // Still 1 with two lists alive: the second creation does not add another installation.
        EXPECT_EQ(m_installed(), 1);
        other.reset();
    }
    // Destroying the second list removes the plug-in although the fixture's own list lives on. The
    // function can still be called because m_hook keeps the library loaded.
    EXPECT_EQ(m_installed(), 0) << "uninstalled before the list's library was let go";
    EXPECT_EQ(g_hKeyHookModule, nullptr);
    // With no list installed, the plug-in refuses the request.
    EXPECT_EQ(m_post(platform::kKeyHookSceneRequest, 0, 3), 0);
}

TEST_F(scenesBarKeys, WithoutADesktopGrabTheKeysActWhileTheProgramHasTheFocus)
{
    StoreScene(3, 0, "三");
    // In the last row the list loads the program's plug-in, so the grab set in the test plug-in
    // has no bearing on it.
    const struct {
        QString folder;
        int globalGrab;
        QStringList calls;
    } cases[] = {
        {kTestHookFolder, 1, {}},  // the plug-in's own grab has the keys
        {kTestHookFolder, 0, {"wall 3 0", "caption 3"}},
        {kProgramFolder, 1, {"wall 3 0", "caption 3"}},  // the program's plug-in, offscreen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " grab " + std::to_string(c.globalGrab));
        platform::SetLibraryFolder(c.folder);
        m_setGlobalGrab(c.globalGrab);
        QWidget window;
        CScenesBar keyed;
        // A new list for each case, since the plug-in is loaded and asked for its grab when the
        // list is created.
        keyed.SetContext(&context);
        ASSERT_EQ(keyed.Create(&window, CScenesBar::kControlId), 1);
        keyed.ReloadScenes(0);
        window.show();
        window.activateWindow();
        // The keys act only while the program has the focus, so the click has to wait for the
        // window to become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        context.calls.clear();
        // Control and Shift with F3 stand for scene 3. The click is a Qt event and no key press on
        // the desktop, so a list that leaves its keys to the plug-in stays silent.
        QTest::keyClick(&keyed, Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(context.calls, c.calls);
    }
}

TEST_F(scenesBarKeys, APluginThatFailsToLoadIsTracedAndTheListStillOpensScenes)
{
    testsupport::TempFolder broken;
    // The file exists but cannot be loaded, which gives the same trace as a missing one.
    ASSERT_TRUE(broken.Write(QString::fromLatin1(platform::kKeyHookLibraryFile), "not a library"));
    testsupport::TempFolder withoutEntry;
    // A real library without the hook's entry: loading succeeds and only the installation fails,
    // hence the other trace.
    ASSERT_TRUE(QFile::copy(kProgramFolder + QStringLiteral("/libDevNetSDK.so"),
                            withoutEntry.File(QString::fromLatin1(platform::kKeyHookLibraryFile))));
    testsupport::TempFolder empty;
    const struct {
        QString folder;
        QString trace;
    } cases[] = {
        {empty.Path(), QStringLiteral("键盘DLL 加载失败!")},
        {broken.Path(), QStringLiteral("键盘DLL 加载失败!")},
        {withoutEntry.Path(), QStringLiteral("安装Hook函数，失败")},
        {kTestHookFolder, QStringLiteral("安装Hook函数，成功")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        platform::SetLibraryFolder(c.folder);
        // The plug-in is loaded during Create, so the recorder must be in place before it.
        TraceRecorder traces;
        TraceRecorder::Traces().clear();
        CScenesBar other;
        other.SetContext(&context);
        ASSERT_EQ(other.Create(&page, CScenesBar::kControlId), 1);
        EXPECT_TRUE(TraceRecorder::Traces().contains(c.trace)) << TraceRecorder::Traces().join(", ").toStdString();
        other.ReloadScenes(0);
        // Scene 4 is not in the store. Opening a selected row calls it all the same, unlike a
        // plug-in request, which needs a stored scene.
        other.SelectScene(4, 0);
        context.calls.clear();
        other.OnOpenScene();
        EXPECT_EQ(context.calls, (QStringList{"wall 4 0", "caption 4"}));
    }
}
