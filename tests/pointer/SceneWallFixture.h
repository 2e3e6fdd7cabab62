#pragma once
// The pointer tests' wall with scene 10 of group 0, which the processor keeps: the changes that
// land behind the operator's hand (a scene call by each background caller, a list read back held
// for the hand) and the hand's gestures on the wall's windows.

#include "RetryReadFixture.h"

#include "scenes/SceneStore.h"
#include "wall/commands/WallChanges.h"
#include "wall/editing/WallContextMenus.h"

#include <QJsonDocument>

#include <array>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace pointertest {

// Scene 10 (index 9) of group 0, which the processor alone keeps: Lobby camera on screen 1 as
// window 0 (where the wall has Control desk PC over screens 1 and 2), Weather map over screens 2
// and 3 as window 1 (its number and input kept, its place not), Control desk PC on screen 4 as
// window 3 (a number the wall leaves free); the decoder card's window 2 goes.
constexpr int kScene = 10;
constexpr const char* kSceneWindows = R"([{"index": 9, "group": 0, "windows": [
    {"id": 0, "card": 2, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
    {"id": 1, "card": 3, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [1920, 0, 5759, 1079]},
    {"id": 3, "card": 1, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 1080, 1919, 2159]}]}])";
constexpr int kControlDesk = 0;
constexpr int kWeatherMap = 1;

class SceneWallFixture : public RetryReadFixture {
protected:
    void TearDown() override
    {
        if (m_call.joinable())
            m_call.join();
        RetryReadFixture::TearDown();
    }
    QString Scenario() override { return SceneWall(0); }
    // The demo wall with scene 10, the processor storing what it is sent aligned to `align`
    // pixels (0: as sent).
    QString SceneWall(int align)
    {
        QFile in(ProgramFixture::Scenario());
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
        QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
        processor[QStringLiteral("scenes")] = QJsonDocument::fromJson(kSceneWindows).array();
        if (align)
            processor[QStringLiteral("windowAlign")] = align;
        root[QStringLiteral("processor")] = processor;
        const QString name = QStringLiteral("scene-wall-%1.json").arg(align);
        return m_home.Write(name, QJsonDocument(root).toJson()) ? m_home.File(name) : QString();
    }
    // The processor plays the wall as the demo starts it, aligning by `align` from now on; the view
    // shows its lists again.
    void TheProcessorPlays(int align)
    {
        ASSERT_TRUE(m_sim.Load(SceneWall(align)));
        m_frame->ReloadGroupWindows();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ViewList() == m_sim.WindowsById(0); }, kWaitMs));
    }
    // Scene 10 as the program keeps it too, so that the calls that rebuild from the program's
    // own scenes (the polling's, a key's) can.
    void TheProgramKeepsTheScene()
    {
        tagSceneGroup header;
        header.no = kScene;
        header.columncount = 3;
        header.rowcount = 2;
        header.HResolute = 1920;
        header.VResolute = 1080;
        std::vector<tagSceneWindow> stored;
        for (const auto& [id, card, l, t, r, b] : {std::array<int, 6>{0, 2, 0, 0, 1919, 1079},
                                                   std::array<int, 6>{1, 3, 1920, 0, 5759, 1079},
                                                   std::array<int, 6>{3, 1, 0, 1080, 1919, 2159}}) {
            tagSceneWindow w;
            w.nPos = id;
            w.signalsource = card;
            w.mediatype = 9;
            w.RealDataLeft = l;
            w.RealDataTop = t;
            w.RealDataRight = r;
            w.RealDataBottom = b;
            w.src_hsize = 1920;
            w.src_vsize = 1080;
            stored.push_back(w);
        }
        ASSERT_TRUE(CSceneStore::GetInstance()->SaveSceneGroup(4, 0, header, stored));
    }

    int Calls(const char* call) { return m_sim.CallCount(QString::fromLatin1(call)); }
    // Every window command the processor was sent.
    int Commands()
    {
        int count = 0;
        for (const char* call : {"HT_MoveWindowEx", "HT_ShutDownWindow", "HT_OpenWindow", "HT_TorbWindow",
                                 "HT_ChangeWindowSignalSource", "HT_ResetAllWindows"})
            count += Calls(call);
        return count;
    }
    // On the caption, left of its buttons.
    QPoint Caption(int pos) const
    {
        const CRect& rc = Find(pos)->rcWindow;
        return WallGlobal({rc.left + 30, rc.top + 7});
    }
    // Just inside the window's bottom right corner, where it is resized.
    QPoint Corner(int pos) const
    {
        const CRect& rc = Find(pos)->rcWindow;
        return WallGlobal({rc.right - 2, rc.bottom - 2});
    }

    // A scene call of scene 10 on group 0 by a caller on a thread of its own, as the alarm box's
    // polling thread or the alarm service's peer thread makes it, while the hand holds on: it
    // has landed once the call returned and what it handed over has run. The wall's take of it
    // waits for the hand: the view still shows what it showed, and the take is held.
    void TheSceneLandsFrom(SceneCaller caller)
    {
        const WallList shown = ViewList();
        std::atomic<bool> done{false};
        m_call = std::thread([this, &done, caller] {
            const CSceneCallerScope scope(caller, kScene);
            Wall().CallSceneOnDevice(m_frame, 0, kScene);
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kWaitMs)) << "the scene call did not return";
        m_call.join();
        QCoreApplication::processEvents();
        ASSERT_EQ(m_sim.WindowsById(0).count(3), 1u) << "the processor did not take scene " << kScene;
        EXPECT_TRUE(Wall().HoldsReadOf(0)) << "the scene's take was not held for the hand";
        EXPECT_EQ(ViewList(), shown) << "the scene was taken into the view under the hand";
    }
    void TheAlarmsSceneLands() { TheSceneLandsFrom(SceneCaller::AlarmBox); }

    // Another station calls scene 10 behind the program's back; a refused Refresh leaves group 0
    // to the retry, whose read the simulator holds back: the hand takes hold meanwhile.
    void TheProcessorChangesAndItsReadIsOnItsWay()
    {
        ASSERT_NO_FATAL_FAILURE(TheProcessorChangesBehindTheProgram());
        ASSERT_NO_FATAL_FAILURE(StartARetryReadHeldBack());
    }
    void TheProcessorChangesBehindTheProgram() { ASSERT_TRUE(HT_CallSceneByScrGroupID(g_lDeviceHandle, kScene - 1, 0)); }
    // The same with nothing changed behind the program's back.
    void TheProcessorChangesNothingAndItsReadIsOnItsWay() { ASSERT_NO_FATAL_FAILURE(StartARetryReadHeldBack()); }
    void TheRetrysReadLandsHeld() { ASSERT_TRUE(TheRetrysReadCameBack()) << "the retry's read was not held for the hand"; }

    // The operator was told that window nPos of group 1 changed, with this text of the view.
    void ExpectTold(const char* text, int nPos, const QString& scene = QString())
    {
        QString told = QCoreApplication::translate("CExampleView", text).arg(QStringLiteral("1"), QString::number(nPos));
        if (!scene.isEmpty())
            told = told.arg(scene);
        ExpectToldText(told);
    }
    void ExpectToldText(const QString& told)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_prompts.Texts().contains(told); }, kWaitMs))
            << "not told \"" << told.toStdString() << "\": " << m_prompts.Texts().join(QStringLiteral(" | ")).toStdString();
    }
    void ExpectToldOfTheScene(int nPos)
    {
        ExpectTold("操作未发送: 屏组%1的窗口%2已被报警设备调用的场景%3取代", nPos, QString::number(kScene));
    }

    void ExpectTheWallAsTheProcessorListsIt()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return ViewList() == m_sim.WindowsById(0) && !CWallChanges::Get().Unread(0) && !Wall().HoldsReadOf(0); },
            kWaitMs));
        EXPECT_EQ(ViewList(), m_sim.WindowsById(0));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // The window menu opened on the window's body: where its item of that command is.
    void OpenWindowMenu(int pos, unsigned command, QPoint* item)
    {
        m_pointer.Click(Body(pos));
        ASSERT_EQ(Find(pos)->bSelected, 1);
        QMenu* menu = RightClickForMenu(Body(pos), kWaitMs);
        ASSERT_NE(menu, nullptr) << "no window menu";
        QAction* action = CWallContextMenus::FindAction(*menu, command);
        ASSERT_NE(action, nullptr);
        *item = menu->mapToGlobal(menu->actionGeometry(action).center());
    }

    // A caption drag of the window, during which `lands` happens, released on the screen.
    void DragByCaption(int pos, int screen, const std::function<void()>& lands)
    {
        DragFrom(Caption(pos), ScreenCentre(screen), lands);
    }
    // The window's corner dragged to the screen's centre: a resize.
    void DragByCorner(int pos, int screen, const std::function<void()>& lands)
    {
        DragFrom(Corner(pos), ScreenCentre(screen), lands);
    }
    void DragFrom(const QPoint& grab, const QPoint& to, const std::function<void()>& lands)
    {
        m_pointer.MoveTo(grab, 4);
        m_pointer.Press();
        m_pointer.MoveTo(grab + QPoint(20, 20), 4);
        lands();
        m_pointer.MoveTo(to, 8);
        m_pointer.Release();
    }

    std::thread m_call;
};

}  // namespace pointertest
