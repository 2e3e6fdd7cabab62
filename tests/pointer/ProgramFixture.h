#pragma once
// The program as an operator meets it in the demo, on the pointer tests' private X display: its
// program folder made as scripts/demo makes it (the home template, the demo's controller and
// layouts), tessaly-sim playing the demo wall with an IP decoder card added, the demo's SDI matrix
// and a MingSoft server (fixtures/wall.json), the start-up sequence run with the demo operator
// logged in, the main window shown and made the active one (the display has no window manager
// to do it), and the Connect button clicked. The test's hand is an XTest pointer.

#include "XDisplay.h"

#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "frame/MainFrame.h"
#include "frame/OutlookBar.h"
#include "matrix/SimMatrixRecord.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/NavigationTabWnd.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonSeparator.h"
#include "wall/view/ExampleView.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace pointertest {

// A window of the simulator's processor state: its id, input card, channel 1, the whole 1080p
// picture, and its rectangle as the processor type keeps it (pixels or screen cells).
inline QJsonObject SimWindowJson(int id, int card, std::initializer_list<int> rect)
{
    QJsonArray r;
    for (int v : rect)
        r.append(v);
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("card"), card},
                       {QStringLiteral("channel"), 1},
                       {QStringLiteral("cut"), QJsonArray{0, 1920, 0, 1080}},
                       {QStringLiteral("rect"), r}};
}

inline constexpr int kWaitMs = 20000;
inline constexpr uint kConnectButton = 33220;
inline constexpr uint kDisconnectButton = 33221;
// The wall (fixtures/wall.json): a window of input 1 over screens 1 and 2, one of input 3 on
// screen 3, one of the IP decoder card (four pictures) on screen 4; screens 5 and 6 are empty.
inline constexpr int kDecoderCard = 6;

// Copies a folder's files below another, keeping their places.
inline bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// The centre of a rectangle of a widget, on the screen.
inline QPoint GlobalCentre(const QWidget* widget, const QRect& rect)
{
    return widget->mapToGlobal(rect.center());
}
inline QPoint GlobalCentre(const QWidget* widget)
{
    return GlobalCentre(widget, widget->rect());
}
// A widget's rectangle on the screen.
inline QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The commands a ribbon panel shows, in order: its elements that send a command, separators and
// elements left hidden aside.
inline QList<CRibbonElement*> RibbonCommands(const CRibbonPanel& panel)
{
    QList<CRibbonElement*> commands;
    for (int e = 0; e < panel.GetCount(); ++e) {
        CRibbonElement* element = panel.GetElement(e);
        if (element->GetID() != 0 && !qobject_cast<CRibbonSeparator*>(element) && !element->isHidden())
            commands << element;
    }
    return commands;
}
// Every command of a ribbon page, panel by panel.
inline QList<CRibbonElement*> RibbonCommands(const CRibbonCategory& category)
{
    QList<CRibbonElement*> commands;
    for (int p = 0; p < category.GetPanelCount(); ++p)
        commands += RibbonCommands(*category.GetPanel(p));
    return commands;
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const PrivateDisplay* display = PrivateDisplay::Current();
        if (!display || display->Name().isEmpty())
            GTEST_SKIP() << "no private X display: " << (display ? display->Problem() : QString()).toStdString();
        QString problem;
        if (!m_pointer.Open(display->Name(), &problem))
            GTEST_SKIP() << problem.toStdString();

        ASSERT_NO_FATAL_FAILURE(MakeProgramFolder());
        m_appDir = std::make_unique<testsupport::ScopedAppDir>(m_home.Path());
        ASSERT_NO_FATAL_FAILURE(Configure());
        m_config = std::make_unique<testsupport::ScopedConfigHome>(m_home.File(QStringLiteral("config")));
        platform::DropProfileCache();
        platform::DropRegistryCache();
        m_previousLogin = CBCGPTessalyApp::SetStartupLogin([name = LoginName()] {
            return theApp.LoginUser(name, QStringLiteral("demo-wall")) ? IDOK : IDCANCEL;
        });
        ASSERT_TRUE(theApp.InitInstance()) << "the program did not start";
        m_frame = GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        Activate(m_frame);

        // The operator connects.
        QSignalSpy connected(m_frame, &CMainFrame::connectFinished);
        CRibbonButton* connect = RibbonButton(kConnectButton);
        ASSERT_NE(connect, nullptr);
        m_pointer.Click(GlobalCentre(connect));
        ASSERT_TRUE(!connected.isEmpty() || connected.wait(kWaitMs)) << "no connect ended";
        ASSERT_EQ(connected.takeFirst().at(0).toInt(), 1) << "the connect failed";
        ASSERT_EQ(m_sim.Windows(0).size(), WindowsAtStart());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        if (m_frame) {
            delete m_frame;
            m_frame = nullptr;
            theApp.ExitInstance();
            // The frame ends the processor library with it; the next test's program starts it.
            HT_Initialize();
        }
        CBCGPTessalyApp::SetStartupLogin(m_previousLogin);
        CDecoderCardLink::SetTestPort(0);
        m_config.reset();
        m_appDir.reset();
        platform::DropProfileCache();
        platform::DropRegistryCache();
    }

    // What a test adds to the program folder before the program starts.
    virtual void Configure() {}
    // For Configure: the matrix control module on, and matrix `matrix` "Studio" at `address` of the
    // simulator's matrix switcher, its output `output` cabled to processor input `input`: the
    // monitor tree lists its inputs.
    void ConfigureAMatrixCabledToTheProcessor(int matrix, int address, int output, int input)
    {
        ASSERT_TRUE(m_home.Write(QStringLiteral("Controllers/Config/AppModule.ini"),
                                 "[Moduls]\nMatrixControl=1\nVersionControl=1\nAboutControl=1\n"));
        DeviceExSetDevPath(1);
        ASSERT_EQ(MATRIX_Modify(matrixtest::SimMatrixRecord(matrix, address, 2,
                                                            m_sim.TcpPort(QStringLiteral("matrixSwitcher")))),
                  1);
        const QString route = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<matrixs>
  <matrix id="%1" name="Studio"/>
  <RouteMap>
    <MatrixOutput2CTLInput>
      <ctrl>
        <channel ctl_input_id="%2" input_sub_id="0" matrix_id="%1" matrix_output_id="%3"/>
      </ctrl>
    </MatrixOutput2CTLInput>
  </RouteMap>
</matrixs>
)")
                                  .arg(matrix)
                                  .arg(input)
                                  .arg(output);
        ASSERT_TRUE(m_home.Write(QStringLiteral("Controllers/1/Config/Matrix-Route.xml"), route.toUtf8()));
    }
    // The user who logs in at the start, with the demo's password (the demo's administrator
    // unless the test adds another user to the program folder's registry).
    virtual QString LoginName() const { return QStringLiteral("demo"); }
    // The simulator's scenario (fixtures/wall.json unless a test lays out the wall otherwise).
    virtual QString Scenario() { return testsupport::Fixture(QStringLiteral("pointer/fixtures/wall.json")); }
    // The windows the scenario's first group starts with.
    virtual qsizetype WindowsAtStart() const { return 3; }
    // fixtures/wall.json with its first group holding these windows, on the processor machine given
    // (the fixture's own when empty), written among the test's scenarios; empty when it fails.
    QString WallScenarioWithWindows(const QJsonArray& windows, const QString& machine = {})
    {
        QFile file(testsupport::Fixture(QStringLiteral("pointer/fixtures/wall.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject processor = root[QStringLiteral("processor")].toObject();
        if (!machine.isEmpty())
            processor[QStringLiteral("machine")] = machine;
        QJsonArray groups = processor[QStringLiteral("groups")].toArray();
        QJsonObject group = groups[0].toObject();
        group[QStringLiteral("windows")] = windows;
        groups[0] = group;
        processor[QStringLiteral("groups")] = groups;
        root[QStringLiteral("processor")] = processor;
        const QString path = m_scenarios.File(QStringLiteral("wall.json"));
        return m_scenarios.Write(QStringLiteral("wall.json"), QJsonDocument(root).toJson()) ? path : QString();
    }

    // The demo's program folder: the home template, the build's additions, the demo's files,
    // with the simulator's addresses filled in.
    void MakeProgramFolder()
    {
        const QString home = m_home.Path();
        ASSERT_TRUE(CopyTree(QStringLiteral(TESSALY_SOURCE_DIR "/res/home-template/"), home));
        ASSERT_TRUE(CopyTree(QStringLiteral(TESSALY_BINARY_DIR "/home-template/"), home));
        ASSERT_TRUE(CopyTree(QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/"), home));
        // The demo's wall, without what binds fixed ports (the keyboard bridge, the preview
        // encoder's 8000): tests and demos run side by side.
        ASSERT_TRUE(m_sim.Start(Scenario()));
        Fill(QStringLiteral("Controllers/Config/MultiDevice.xml"),
             {{"@SIM_PORT@", m_sim.TcpPort(QStringLiteral("processor"))},
              {"@SDI_PORT@", m_sim.TcpPort(QStringLiteral("processor:sdi"))}});
        QFile::remove(m_home.File(QStringLiteral("Controllers/Config/Keyboard.ini.in")));
        // The decoder card listens on the simulator's port for cards.
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/%1").arg(kDecoderCard)));
    }
    void Fill(const QString& file, const std::vector<std::pair<const char*, int>>& ports)
    {
        QByteArray text = m_home.Read(file + QStringLiteral(".in"));
        ASSERT_FALSE(text.isEmpty()) << file.toStdString();
        for (const auto& [name, port] : ports)
            text.replace(name, QByteArray::number(port));
        ASSERT_TRUE(m_home.Write(file, text));
        QFile::remove(m_home.File(file + QStringLiteral(".in")));
    }

    // Makes the window the active one, as a window manager would on a click.
    static void Activate(QWidget* window)
    {
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWaitMs)) << "the window never became active";
    }

    // The ribbon's button of that command as shown now; null when none shows.
    CRibbonButton* ShownRibbonButton(uint id) const
    {
        for (CRibbonButton* button : m_frame->findChildren<CRibbonButton*>()) {
            if (button->GetID() == id && button->isVisible())
                return button;
        }
        return nullptr;
    }
    CRibbonButton* RibbonButton(uint id) const
    {
        CRibbonButton* button = ShownRibbonButton(id);
        if (!button)
            ADD_FAILURE() << "no ribbon button " << id;
        return button;
    }

    CExampleView& Wall() const { return *m_frame->GetWallView(); }

    // The window at the screen's top left, in that size, its ribbon laid out for it.
    void SizeWindow(QSize size)
    {
        m_frame->setGeometry(QRect(QPoint(0, 0), size));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_frame->size() == size && m_frame->m_wndRibbonBar.width() == size.width(); }, kWaitMs))
            << "the window did not take " << size.width() << " x " << size.height();
        QCoreApplication::processEvents();
    }

    // A point of the wall in view coordinates, on the screen.
    QPoint WallGlobal(const CPoint& view) const
    {
        const CPoint scroll = Wall().GetScrollPosition();
        return Wall().viewport()->mapToGlobal(QPoint(view.x - scroll.x, view.y - scroll.y));
    }
    // The centre of screen s (from 1, row by row) of the current panel's wall, on the screen.
    QPoint ScreenCentre(int s) const
    {
        const tagPanelGrid& grid = Wall().m_wall.geometry[0].gridScreens;
        const int cols = static_cast<int>(grid.vecVert.size()) - 1;
        const std::size_t c = static_cast<std::size_t>((s - 1) % cols);
        const std::size_t r = static_cast<std::size_t>((s - 1) / cols);
        return WallGlobal({(grid.vecVert[c].x1 + grid.vecVert[c + 1].x1) / 2,
                           (grid.vecHorz[r].y1 + grid.vecHorz[r + 1].y1) / 2});
    }
    // The centre of an item's row of a tree, on the screen, scrolled into view.
    static QPoint ItemCentre(QTreeWidget& tree, QTreeWidgetItem* item)
    {
        tree.scrollToItem(item);
        QRect row = tree.visualItemRect(item);
        row.setWidth(std::min(row.width(), 60));
        return GlobalCentre(tree.viewport(), row);
    }

    // The operator's right click at `at` (on the screen); the popup menu it opened, once it shows
    // within waitMs, or null.
    QMenu* RightClickForMenu(QPoint at, int waitMs)
    {
        m_pointer.MoveTo(at, 4);
        m_pointer.Press(3);
        m_pointer.Release(3);
        QMenu* menu = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            waitMs);
        return shown ? menu : nullptr;
    }

    // The cards the processor's group 0 shows, window by window.
    std::vector<int> SimCards()
    {
        std::vector<int> cards;
        for (const QJsonValue& w : m_sim.Windows(0))
            cards.push_back(w[QStringLiteral("card")].toInt());
        return cards;
    }

    // The operator clicks the page's button at the bottom of the navigation bar; back once the
    // page shows.
    void ShowPage(int page)
    {
        CNavigationTabWnd* tabs = m_frame->m_wndNavigationBar.GetUnderlinedWindow();
        ASSERT_NE(tabs, nullptr);
        QSignalSpy shown(tabs, &CNavigationTabWnd::pageChanged);
        m_pointer.Click(GlobalCentre(tabs, tabs->GetButtonRect(page)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->GetActiveTab() == page && !shown.isEmpty(); }, kWaitMs))
            << "page " << page << " did not show";
    }

    // The mouse is free: a click on the Disconnect button reaches it.
    void ExpectAClickReachesTheRibbon()
    {
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // A page other than the first shows the ribbon's second tab.
        m_frame->ActivateCategory(0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return ShownRibbonButton(kDisconnectButton) != nullptr; }, kWaitMs));
        CRibbonButton* disconnect = ShownRibbonButton(kDisconnectButton);
        m_pointer.Click(GlobalCentre(disconnect));
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_frame->windowTitle().endsWith(QStringLiteral("[Disconnected]")); },
                                    kWaitMs))
            << "the click did not reach the Disconnect button: " << m_frame->windowTitle().toStdString();
    }

    // A row of a list pressed at `from` and moved a little, then let go where no row takes it:
    // over another program's window lying on the row at `onto`, over the wall, or after Escape
    // over `onto`. Each time the drag ends, the mouse is free and the rows (`ids`) stay as they
    // were.
    void ExpectReleasesOffTheListKeepTheRows(QPoint from, QPoint onto, const std::function<bool()>& dragging,
                                             const std::function<std::vector<int>()>& ids)
    {
        const std::vector<int> before = ids();
        struct Case {
            const char* name;
            std::function<void()> release;
        };
        const Case cases[] = {
            {"over another program's window on a row",
             [&] {
                 m_pointer.OpenForeignWindow(QRect(onto - QPoint(30, 8), QSize(60, 16)));
                 m_pointer.MoveTo(onto, 12);
                 m_pointer.Release();
             }},
            {"over the wall", [&] {
                 m_pointer.MoveTo(ScreenCentre(6), 20);
                 m_pointer.Release();
             }},
            {"Escape over a row", [&] {
                 m_pointer.MoveTo(onto, 12);
                 m_pointer.Key("Escape");
                 EXPECT_FALSE(dragging());
                 m_pointer.Release();
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            m_pointer.MoveTo(from, 4);
            m_pointer.Press();
            m_pointer.MoveTo(from + QPoint(0, 12), 6);
            ASSERT_TRUE(dragging());
            c.release();
            EXPECT_FALSE(dragging());
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            EXPECT_EQ(ids(), before);
        }
    }

    testsupport::TempFolder m_home;
    testsupport::TempFolder m_scenarios;  // scenarios a test lays out for the simulator
    testsupport::SimProcess m_sim;
    testsupport::PromptRecorder m_prompts;
    std::unique_ptr<testsupport::ScopedAppDir> m_appDir;
    std::unique_ptr<testsupport::ScopedConfigHome> m_config;
    CBCGPTessalyApp::StartupLogin m_previousLogin;
    CMainFrame* m_frame = nullptr;
    Pointer m_pointer;
};

}  // namespace pointertest
