// The scene list owns the operator's hot keys: it registers them when it is made, runs the scene
// or program function of each key pressed, and releases them when it goes; on a private X display
// a key pressed as a keyboard would reaches it.
#include "ScenesBarFixture.h"

#include "app/HotkeyFixture.h"
#include "app/HotkeyManager.h"
#include "platform/HotkeyRegistrar.h"
#include "scenes/SceneManagrDialog.h"
#include "support/PrivateXServer.h"
#include "ui/HotKeyCtrl.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr unsigned kHotkeyAlt = platform::kModAlt;
constexpr unsigned kHotkeyControl = platform::kModControl;
constexpr unsigned kHotkeyShift = platform::kModShift;

// The list made over a hot-key file of the test's own and a recording registrar.
class scenesBarHotkeys : public ScenesBarTest {
protected:
    void SetUp() override
    {
        m_keys.SetIniPath(m_folder.File(QStringLiteral("xcode_config.ini")));
        m_keys.m_mapHotkeys.clear();
        m_savedRegistrar = CHotkeyManager::SetRegistrar(Registrar());
        ASSERT_TRUE(m_folder.Write(QStringLiteral("xcode_config.ini"), IniText()));
        ScenesBarTest::SetUp();  // creates the list, which registers the keys
        StoreScene(3, 0, "three");
        StoreScene(5, 0, "five");
        context.calls.clear();
    }
    void TearDown() override
    {
        m_keys.UnregisterHotkeys();
        m_keys.SetOwnerWindow(m_savedOwner);
        m_keys.m_mapHotkeys.clear();
        m_keys.SetIniPath(m_savedPath);
        CHotkeyManager::SetRegistrar(m_savedRegistrar);
        ScenesBarTest::TearDown();
    }

    virtual platform::IHotkeyRegistrar* Registrar() { return &m_registrar; }
    // Scene 5 on CONTROL+F5, scene 7 on ALT+SHIFT+F6, scenes 9 and 12 both on CONTROL+F7, the
    // program functions on CONTROL+F8..F10, and scene 20 on ALT+F2, which another program holds.
    virtual QByteArray IniText() const
    {
        return "[APP]\r\n5=2:74\r\n7=5:75\r\n12=2:76\r\n9=2:76\r\n110=2:77\r\n111=2:78\r\n112=2:79\r\n20=4:71\r\n";
    }

    // The key pressed, as the registrar hands it to the owner.
    void Press(unsigned modifiers, unsigned vk, int id = 0)
    {
        platform::CHotkeyEvent event(id, modifiers, vk);
        QCoreApplication::sendEvent(&bar, &event);
    }

    CHotkeyManager& m_keys = CHotkeyManager::GetInstance();
    hotkeytest::RecordingRegistrar m_registrar;

private:
    platform::IHotkeyRegistrar* m_savedRegistrar = nullptr;
    QString m_savedPath = m_keys.GetIniPath();
    QObject* m_savedOwner = m_keys.GetOwnerWindow();
};

}  // namespace

TEST_F(scenesBarHotkeys, CreatingTheListRegistersItsKeysOnItAndReportsAHeldKeyOnce)
{
    m_keys.UnregisterHotkeys();
    m_registrar.held.insert({kHotkeyAlt, 0x71});
    CScenesBar second;
    second.SetContext(&context);
    ASSERT_EQ(second.Create(&page, CScenesBar::kControlId), 1);

    EXPECT_EQ(m_keys.GetOwnerWindow(), &second);
    ASSERT_TRUE(m_registrar.registered.count(5));
    ASSERT_TRUE(m_registrar.registered.count(110));
    EXPECT_EQ(m_registrar.registered[5].owner, &second);
    EXPECT_EQ(m_registrar.registered[110].owner, &second);
    EXPECT_FALSE(m_registrar.registered.count(20));
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("conflicts\r\nALT + VK_F2   (71) ")});
}

TEST_F(scenesBarHotkeys, EachKeyRunsTheFirstEntryOfItsCombination)
{
    bar.SelectScene(3, 0);
    const int selected = bar.SelectedRow();
    const struct {
        unsigned modifiers, vk;
        QStringList calls;
    } cases[] = {
        {kHotkeyControl, 0x74, {"wall 5 0", "caption 5"}},
        {kHotkeyAlt | kHotkeyShift, 0x75, {"wall 7 0", "caption 7"}},
        {kHotkeyControl, 0x76, {"wall 9 0", "caption 9"}},  // of 9 and 12, the lower id
        {kHotkeyControl, 0x77, {"documents"}},
        {kHotkeyControl, 0x78, {"scene 4k"}},
        {kHotkeyControl, 0x79, {"scene 30"}},
        {kHotkeyShift, 0x74, {}},  // no entry has it
        {kHotkeyControl | kHotkeyAlt, 0x74, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modifiers << " " << c.vk);
        context.calls.clear();
        Press(c.modifiers, c.vk);
        EXPECT_EQ(context.calls, c.calls);
    }
    EXPECT_EQ(bar.SelectedRow(), selected) << "the selection stays";

    // Without a caption bar nothing is marked.
    context.bCaptionBar = false;
    context.calls.clear();
    Press(kHotkeyControl, 0x74);
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("wall 5 0")});
}

TEST_F(scenesBarHotkeys, AFailedCallMarksNothingAndAKeyDuringACallIsDropped)
{
    context.nCallResult = 0;
    Press(kHotkeyControl, 0x74);
    EXPECT_EQ(context.calls, QStringList{QStringLiteral("wall 5 0")});
    EXPECT_TRUE(Logs().contains(QStringLiteral("场景5 未能调用")));

    // A call that runs the event loop, during which another key comes.
    class PumpingContext : public CScenesBarContext {
    public:
        int CallWallScene(int sceneId, ScreenGroup group) override
        {
            CScenesBarContext::CallWallScene(sceneId, group);
            if (bar) {
                platform::CHotkeyEvent second(0, kHotkeyAlt | kHotkeyShift, 0x75);
                QCoreApplication::sendEvent(bar, &second);
            }
            return 1;
        }
        CScenesBar* bar = nullptr;
    } pumping;
    pumping.bar = &bar;
    bar.SetContext(&pumping);
    Press(kHotkeyControl, 0x74);
    EXPECT_EQ(pumping.calls, (QStringList{QStringLiteral("wall 5 0"), QStringLiteral("caption 5")}));
    pumping.calls.clear();
    Press(kHotkeyAlt | kHotkeyShift, 0x75);
    EXPECT_EQ(pumping.calls.first(), QStringLiteral("wall 7 0")) << "keys act again afterwards";
    bar.SetContext(&context);
}

TEST_F(scenesBarHotkeys, ADestroyedListLeavesNothingRegistered)
{
    auto second = std::make_unique<CScenesBar>();
    second->SetContext(&context);
    ASSERT_EQ(second->Create(&page, CScenesBar::kControlId), 1);
    ASSERT_FALSE(m_registrar.registered.empty());
    second.reset();
    EXPECT_TRUE(m_registrar.registered.empty());
    EXPECT_EQ(m_keys.GetOwnerWindow(), nullptr);
}

namespace {

class hotkeyIds : public scenesBarHotkeys {};

}  // namespace

// Scene 110 gets a key in the scheme manager: the key calls the scene, and the program's key of
// id 110 stays the help key, in the file and when pressed.
TEST_F(hotkeyIds, ASceneOfAProgramsIdCallsItsSceneAndTheProgramsKeyStays)
{
    StoreScene(110, 0, "one-ten");
    StoreScene(112, 0, "one-twelve");
    constexpr quint16 kF11 = 0x7A;
    {
        m_keys.UnregisterHotkeys();
        CSceneManagrDialog dialog(&context.store, &m_keys);
        for (int row = 0; row < dialog.List()->rowCount(); ++row) {
            if (dialog.List()->item(row, CSceneManagrDialog::kSceneId)->text() != QStringLiteral("110"))
                continue;
            dialog.SelectRow(row);
            dialog.HotkeyControl()->SetHotKey(kF11, CHotKeyCtrl::kAlt);
            dialog.OnApply();
        }
        dialog.accept();
        ASSERT_TRUE(m_keys.SaveHotkeys());
        bar.InstallHotkeys();
    }
    EXPECT_EQ(platform::GetPrivateProfileString(QStringLiteral("APP"), QStringLiteral("110"), QString(),
                                                m_keys.GetIniPath()),
              QStringLiteral("2:77"));

    const struct {
        unsigned modifiers, vk;
        QStringList calls;
    } cases[] = {
        {kHotkeyAlt, kF11, {"wall 110 0", "caption 110"}},
        {kHotkeyControl, 0x77, {"documents"}},
        {kHotkeyControl, 0x79, {"scene 30"}},
        {kHotkeyControl, 0x74, {"wall 5 0", "caption 5"}},
    };
    for (const auto& c : cases) {
        context.calls.clear();
        Press(c.modifiers, c.vk);
        EXPECT_EQ(context.calls, c.calls) << c.vk;
    }

    // The manager shows the scene's key again, and none for scene 112.
    CSceneManagrDialog again(&context.store, &m_keys);
    QStringList shown;
    for (int row = 0; row < again.List()->rowCount(); ++row)
        shown << again.List()->item(row, CSceneManagrDialog::kSceneId)->text() + ":" +
                     again.List()->item(row, CSceneManagrDialog::kHotkey)->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("110:Alt+F11"))) << shown.join(' ').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("112:"))) << shown.join(' ').toStdString();
}

namespace {

// The keys grabbed on a private X display (skipped without Xvfb or xdotool).
class scenesBarHotkeysX11 : public scenesBarHotkeys {
protected:
    void SetUp() override
    {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || m_xdotool.isEmpty())
            GTEST_SKIP() << "no Xvfb or no xdotool";
        ASSERT_TRUE(m_server.Start()) << "Xvfb named no display";
        m_display = m_server.Display();
        ASSERT_TRUE(m_x11.Open(m_display));
        scenesBarHotkeys::SetUp();
    }
    void TearDown() override
    {
        if (!m_server.IsRunning())
            return;
        scenesBarHotkeys::TearDown();
        m_server.Stop();
    }
    platform::IHotkeyRegistrar* Registrar() override { return &m_x11; }

    bool PressOnDisplay(const QString& keys)
    {
        QProcess press;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        press.setProcessEnvironment(env);
        press.start(m_xdotool, {QStringLiteral("key"), keys});
        return press.waitForFinished(kWaitMs) && press.exitCode() == 0;
    }

    static constexpr int kWaitMs = 10000;
    QString m_xdotool;
    testsupport::PrivateXServer m_server;
    QByteArray m_display;
    platform::CX11HotkeyRegistrar m_x11;
};

}  // namespace

TEST_F(scenesBarHotkeysX11, ControlF5PressedOnTheDisplayCallsSceneFive)
{
    ASSERT_TRUE(PressOnDisplay(QStringLiteral("ctrl+F5")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return context.calls.contains(QStringLiteral("wall 5 0")); }, kWaitMs));
    EXPECT_EQ(context.calls, (QStringList{QStringLiteral("wall 5 0"), QStringLiteral("caption 5")}));
}
