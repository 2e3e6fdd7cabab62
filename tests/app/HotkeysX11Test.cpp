// Hot keys grabbed on a private X display the test starts (skipped where there is no Xvfb): a
// pressed combination reaches the owner, and keys another X client holds are named as conflicts.
#include "HotkeyFixture.h"

#include "platform/HotkeyRegistrar.h"
#include "platform/KeyHook.h"
#include "platform/X11KeyGrab.h"
#include "support/PrivateXServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <X11/keysym.h>

#include <vector>

namespace {

// An upper limit in milliseconds. The waits end as soon as their condition holds, so the full time
// is spent only when something fails.
constexpr int kWaitMs = 10000;

// Keeps the hot-key events that reach it.
class Owner : public QObject {
public:
    // The type is checked before the cast, and other events go on to QObject. Returning true tells
    // Qt that the event has been handled.
    bool event(QEvent* e) override
    {
        if (e->type() != platform::CHotkeyEvent::EventType())
            return QObject::event(e);
        const auto* hotkey = static_cast<platform::CHotkeyEvent*>(e);
        fired.push_back({hotkey->Id(), hotkey->Modifiers(), hotkey->VirtualKey()});
        return true;
    }
    struct Fired {
        int id;
        unsigned modifiers;
        unsigned vk;
    };
    std::vector<Fired> fired;
};

class hotkeysX11 : public hotkeytest::HotkeyTest {
protected:
    // The steps depend on each other: the server has to run before it has a display name, and the
    // registrar needs that name to connect. Only then does it replace the fixture's registrar, so
    // the manager never works with one that is not connected.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(m_server.Start()) << "Xvfb named no display";
        m_display = m_server.Display();
        ASSERT_TRUE(m_x11.Open(m_display));
        CHotkeyManager::SetRegistrar(&m_x11);
        m_manager.SetOwnerWindow(&m_owner);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped the test, and then there is no server
        // to clean up after.
        if (!m_server.IsRunning())
            return;
        // Releasing the keys needs the connection to the display, so it comes before the server is
        // stopped.
        m_manager.UnregisterHotkeys();
        m_server.Stop();
    }

    // Presses the keys on the display as its keyboard would; false without a key presser.
    bool Press(const QString& keys)
    {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            return false;
        QProcess press;
        // The environment of the test is kept and only DISPLAY is replaced, so the keys go to the
        // private server and not to the screen of whoever runs the tests.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        press.setProcessEnvironment(env);
        press.start(xdotool, {QStringLiteral("key"), keys});
        return press.waitForFinished(kWaitMs) && press.exitCode() == 0;
    }

    testsupport::PrivateXServer m_server;
    QByteArray m_display;
    platform::CX11HotkeyRegistrar m_x11;  // in place of the fixture's recording one
    Owner m_owner;
};

}  // namespace

TEST_F(hotkeysX11, AGrabbedCombinationFiresItsIdAtTheOwner)
{
    WriteIni("[APP]\r\n1=2:70\r\n110=0:72\r\n");
    m_manager.InstallHotkeys();
    ASSERT_EQ(m_manager.GetErrorText(), QString());

    if (!Press(QStringLiteral("ctrl+F1")))
        GTEST_SKIP() << "no xdotool to press keys with";
    // qWaitFor runs the event loop while it waits; without that the event would not reach the
    // owner.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_owner.fired.empty(); }, kWaitMs));
    ASSERT_EQ(m_owner.fired.size(), 1u);
    EXPECT_EQ(m_owner.fired[0].id, 1);
    EXPECT_EQ(m_owner.fired[0].modifiers, platform::kModControl);
    EXPECT_EQ(m_owner.fired[0].vk, 0x70u);

    // Released keys fire nothing; the F3 of id 110 still does.
    m_manager.UnregisterHotkeys();
    m_manager.m_mapHotkeys.clear();
    // F3 is registered directly with the registrar, past the file and the table. It serves as a
    // marker: it is pressed after ctrl+F1, so once it has arrived, an event for the released key
    // would have arrived before it.
    ASSERT_TRUE(m_x11.RegisterHotKey(&m_owner, 110, 0, 0x72) == platform::kHotkeyOk);
    ASSERT_TRUE(Press(QStringLiteral("ctrl+F1")));
    ASSERT_TRUE(Press(QStringLiteral("F3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_owner.fired.size() > 1; }, kWaitMs));
    EXPECT_EQ(m_owner.fired.back().id, 110);
    // One event from the first half and the F3 make two. A third would mean that ctrl+F1 still
    // fires.
    EXPECT_EQ(m_owner.fired.size(), 2u);
}

TEST_F(hotkeysX11, KeysAnotherClientHoldsAreNamedInTheConflictText)
{
    // A connection of its own makes this a different client to the X server, which refuses a grab
    // that another client already holds.
    platform::CX11KeyGrab other;
    ASSERT_TRUE(other.Open(m_display));
    ASSERT_EQ(other.Grab(XK_F2, platform::kX11Alt), platform::CX11KeyGrab::Result::Ok);
    // Id 2 uses the same F2 with Control and Alt (6). Grabs differ by their modifiers, so it is
    // free and must not be named.
    WriteIni("[APP]\r\n111=4:71\r\n2=6:71\r\n");

    m_manager.InstallHotkeys();

    EXPECT_EQ(m_manager.GetErrorText(), QStringLiteral("\r\nALT + VK_F2   (71) "));
    // The other client lets go: the next round registers the key.
    other.Close();
    m_manager.UnregisterHotkeys();
    // The server may notice the closed connection a little later, so the round is repeated until
    // it succeeds. A round that still meets the conflict is undone before the next; the successful
    // one stays registered until TearDown.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m_manager.InstallHotkeys();
            const bool free = m_manager.GetErrorText().isEmpty();
            if (!free)
                m_manager.UnregisterHotkeys();
            return free;
        },
        kWaitMs));
}

TEST_F(hotkeysX11, TheKeyPluginsKeysArriveAsItsRequests)
{
    struct Request {
        int request, kind, value;
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> requests;
    // The hook takes a plain function pointer, so the lambda cannot capture anything and gets the
    // list through the context pointer instead.
    platform::CKeyHookGrab grab(
        [](void* context, int request, int kind, int value) {
            static_cast<std::vector<Request>*>(context)->push_back({request, kind, value});
        },
        &requests);
    ASSERT_TRUE(grab.Open(m_display));

    if (!Press(QStringLiteral("ctrl+shift+F5")))
        GTEST_SKIP() << "no xdotool to press keys with";
    ASSERT_TRUE(Press(QStringLiteral("ctrl+alt+Next")));
    ASSERT_TRUE(Press(QStringLiteral("ctrl+F6")));  // not one of its keys
    ASSERT_TRUE(Press(QStringLiteral("ctrl+alt+m")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() >= 3; }, kWaitMs));
    // The list is compared whole and in order. ctrl+F6 was pressed before the last key, so a
    // request from it would stand before the minimize request and show up here.
    EXPECT_EQ(requests, (std::vector<Request>{{platform::kKeyHookSceneRequest, platform::kKeyHookCallScene, 5},
                                              {platform::kKeyHookSceneRequest, platform::kKeyHookStepScene, 0},
                                              {platform::kKeyHookMinimizeRequest, 0, 0}}));
}
