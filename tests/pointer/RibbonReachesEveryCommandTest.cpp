// Every command of every ribbon page within the operator's reach on the smallest screen the
// program is laid out for (1280 x 800), in each interface language: on the page, or in the popup
// of the button a panel too wide for the window is folded into, enabled and checked as it is on a
// page wide enough for it. And the Basic page's screen control, folded in English, worked through
// its button with the pointer: screens off, screens on refused while the power-off lock counts
// down, screens on once the countdown (hurried as the demo's tour hurries it) has ended.
#include "ProgramFixture.h"
#include "support/ChildProcess.h"

#include "display/TicketTimerDlg.h"
#include "ui/CommandRouter.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonPanelButton.h"
#include "ui/RibbonSeparator.h"

#include <QFrame>

#include <map>
#include <string>

namespace pointertest {
namespace ribbonreachtest {

constexpr uint kScreensOn = 33331;
constexpr uint kScreensOff = 33332;
// The simulator's screen wall (group 1, protocol 7, 3 x 2 screens), as the demo has it.
constexpr int kScreenGroup = 1;
constexpr int kScreenProtocol = 7;
const QSize kSmallest(1280, 800);
// Wide enough for every page of every language, panels as they were made.
const QSize kWide(2600, 800);

struct Shown {
    bool enabled = false;
    bool checked = false;
};

class ribbonReachesEveryCommand : public ProgramFixture {
protected:
    // The pointer tests' wall with the demo's screen wall beside it.
    QString Scenario() override
    {
        QFile file(testsupport::Fixture(QStringLiteral("pointer/fixtures/wall.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        root[QStringLiteral("screenWall")] = QJsonObject{
            {QStringLiteral("groups"), QJsonArray{QJsonObject{{QStringLiteral("group"), kScreenGroup},
                                                              {QStringLiteral("protocols"), QJsonArray{kScreenProtocol}},
                                                              {QStringLiteral("cols"), 3},
                                                              {QStringLiteral("rows"), 2}}}}};
        const QString path = m_scenarios.File(QStringLiteral("wall-screens.json"));
        return m_scenarios.Write(QStringLiteral("wall-screens.json"), QJsonDocument(root).toJson()) ? path : QString();
    }

    // The language the operator left the program in, named by the test; the controller's device
    // records as scripts/demo writes them, with the simulator's screen wall as group 1.
    void Configure() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const char* language = test.find("Traditional") != std::string::npos ? "ChineseT"
                               : test.find("Simplified") != std::string::npos ? "Chinese"
                                                                                : "English";
        const QString settings = QStringLiteral("Controllers/Config/setting.ini");
        QByteArray text = m_home.Read(settings);
        ASSERT_TRUE(text.contains("Language=English"));
        text.replace("Language=English", QByteArray("Language=") + language);
        ASSERT_TRUE(m_home.Write(settings, text));

        testsupport::ChildProcess records;
        ASSERT_TRUE(records.Start(QStringLiteral(TESSALY_SOURCE_DIR "/scripts/demo-device-records"),
                                  {m_home.File(QStringLiteral("Controllers/1/Config/DeviceEx.dat")),
                                   QString::number(m_sim.TcpPort(QStringLiteral("matrixSwitcher"))),
                                   QString::number(m_sim.TcpPort(QStringLiteral("screenWall/1")))}))
            << "demo-device-records did not run";
        // However long a busy machine makes it take; what it says goes to the test's own output.
        ASSERT_TRUE(records.WaitFinished(-1));
        ASSERT_EQ(records.ExitCode(), 0) << "demo-device-records failed";
    }

    CRibbonBar& Ribbon() const { return m_frame->m_wndRibbonBar; }

    // The page shown, its elements' states set by an update pass.
    void ShowCategory(CRibbonCategory* category)
    {
        Ribbon().SetActiveCategory(category);
        QCoreApplication::processEvents();
        m_frame->GetCommandRouter()->RunIdleUpdate();
    }

    // The operator clicks the folded panel's button; back once its popup shows.
    QFrame* OpenFolded(CRibbonPanelButton* button)
    {
        m_pointer.Click(GlobalCentre(button));
        QFrame* popup = nullptr;
        const bool shown = QTest::qWaitFor([&] { return (popup = button->GetPopup()) && popup->isVisible(); }, kWaitMs);
        return shown ? popup : nullptr;
    }
    // The operator clicks the button again: the popup closes and the panel goes back.
    void CloseFolded(CRibbonPanelButton* button)
    {
        m_pointer.Click(GlobalCentre(button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->IsPopupShown() && button->GetPanel()->window() == m_frame; },
                                    kWaitMs));
    }

    // Each command of each page as a window wide enough for every page shows it.
    std::map<uint, Shown> WideStates()
    {
        std::map<uint, Shown> states;
        SizeWindow(kWide);
        for (int c = 1; c < Ribbon().GetCategoryCount(); ++c) {
            CRibbonCategory* category = Ribbon().GetCategory(c);
            ShowCategory(category);
            EXPECT_EQ(category->GetFoldedCount(), 0) << category->GetName().toStdString();
            for (const CRibbonElement* element : RibbonCommands(*category))
                states[element->GetID()] = {element->isEnabled(), element->IsChecked()};
        }
        return states;
    }

    // At 1280 x 800 every command of every page lies inside the window, on the page or in its
    // folded panel's popup, opened with the pointer, and shows the state it has on a wide page.
    // Returns the panels found folded, as "page/panel".
    QStringList ExpectEveryCommandWithinReach()
    {
        const std::map<uint, Shown> wide = WideStates();
        SizeWindow(kSmallest);
        const QRect window = GlobalRect(*m_frame);
        QStringList folded;
        for (int c = 1; c < Ribbon().GetCategoryCount(); ++c) {
            CRibbonCategory* category = Ribbon().GetCategory(c);
            ShowCategory(category);
            for (int p = 0; p < category->GetPanelCount(); ++p) {
                CRibbonPanel* panel = category->GetPanel(p);
                const std::string where = (category->GetName() + QLatin1Char('/') + panel->GetName()).toStdString();
                SCOPED_TRACE(where);
                CRibbonPanelButton* button = category->GetFoldedButton(p);
                if (button) {
                    folded << category->GetName() + QLatin1Char('/') + panel->GetName();
                    EXPECT_TRUE(button->isVisible());
                    EXPECT_TRUE(window.contains(GlobalRect(*button)));
                    EXPECT_EQ(button->ShownText(), panel->GetName());
                    if (!OpenFolded(button)) {
                        ADD_FAILURE() << "the folded panel's button opened no popup";
                        continue;
                    }
                    m_frame->GetCommandRouter()->RunIdleUpdate();
                }
                for (const CRibbonElement* element : RibbonCommands(*panel)) {
                    SCOPED_TRACE(element->GetID());
                    EXPECT_TRUE(element->isVisible());
                    EXPECT_TRUE(window.contains(GlobalRect(*element)))
                        << element->GetText().toStdString() << " lies outside the window";
                    const auto state = wide.find(element->GetID());
                    if (state == wide.end()) {
                        ADD_FAILURE() << "not on the page in a wide window";
                        continue;
                    }
                    EXPECT_EQ(element->isEnabled(), state->second.enabled);
                    EXPECT_EQ(element->IsChecked(), state->second.checked);
                }
                if (button)
                    CloseFolded(button);
            }
        }
        return folded;
    }

    int PowerCalls(bool on)
    {
        const QString call = QStringLiteral("POWER %1 %2").arg(kScreenProtocol).arg(QLatin1String(on ? "ON" : "OFF"));
        return static_cast<int>(m_sim.ScreenCalls(kScreenGroup).filter(call).size());
    }
    bool AllScreens(int power)
    {
        const QList<int> values = m_sim.ScreenValues(kScreenGroup, QStringLiteral("power"));
        return !values.isEmpty() && values.count(power) == values.size();
    }
};

TEST_F(ribbonReachesEveryCommand, EveryCommandWithinReachInEnglish)
{
    const QStringList folded = ExpectEveryCommandWithinReach();
    // The Basic page does not fit 1280 pixels in English: its screen control is folded.
    const CRibbonElement* off = Ribbon().FindByID(kScreensOff);
    ASSERT_NE(off, nullptr);
    const CRibbonPanel* screens = off->GetParentPanel();
    EXPECT_TRUE(folded.contains(screens->GetParentCategory()->GetName() + QLatin1Char('/') + screens->GetName()))
        << folded.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ribbonReachesEveryCommand, EveryCommandWithinReachInSimplifiedChinese)
{
    ExpectEveryCommandWithinReach();
}

TEST_F(ribbonReachesEveryCommand, EveryCommandWithinReachInTraditionalChinese)
{
    ExpectEveryCommandWithinReach();
}

TEST_F(ribbonReachesEveryCommand, ScreenControlWorksFromItsFoldedButtonInEnglish)
{
    SizeWindow(kSmallest);
    CRibbonElement* off = Ribbon().FindByID(kScreensOff);
    CRibbonElement* on = Ribbon().FindByID(kScreensOn);
    ASSERT_TRUE(off && on);
    CRibbonPanel* screens = off->GetParentPanel();
    CRibbonCategory* basic = screens->GetParentCategory();
    // The operator shows the Basic page.
    m_pointer.Click(GlobalCentre(&Ribbon(), Ribbon().GetTabRect(Ribbon().GetCategoryIndex(basic))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ribbon().GetActiveCategory() == basic; }, kWaitMs));
    CRibbonPanelButton* button = basic->GetFoldedButton(basic->GetPanelIndex(screens));
    ASSERT_NE(button, nullptr) << "the screen control is not folded at 1280 x 800";
    ASSERT_FALSE(screens->isVisible());

    // Screens off, pressed in the popup, reaches the screen wall.
    ASSERT_NE(OpenFolded(button), nullptr);
    const int offBefore = PowerCalls(false);
    m_pointer.Click(GlobalCentre(off));
    ASSERT_TRUE(QTest::qWaitFor([&] { return PowerCalls(false) > offBefore && AllScreens(0); }, kWaitMs))
        << "the screen wall did not go off: " << m_frame->GetOperatorNotice().toStdString();
    EXPECT_FALSE(button->IsPopupShown()) << "the popup stayed open after its command";
    auto* countdown = m_frame->findChild<CTicketTimerDlg*>();
    ASSERT_NE(countdown, nullptr);
    ASSERT_TRUE(countdown->IsCounting());

    // Screens on, pressed during the lock, is not taken; the countdown shows.
    ASSERT_NE(OpenFolded(button), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !on->isEnabled(); }, kWaitMs)) << "screens on is enabled during the lock";
    const int onBefore = PowerCalls(true);
    m_pointer.Click(GlobalCentre(on));
    EXPECT_TRUE(button->IsPopupShown());
    EXPECT_EQ(PowerCalls(true), onBefore);
    EXPECT_TRUE(AllScreens(0));
    EXPECT_TRUE(countdown->IsCounting());
    EXPECT_TRUE(countdown->isVisible());
    CloseFolded(button);

    // The countdown hurried to its end, as the demo's tour does; then screens on reaches the wall.
    const int seconds = countdown->GetSecondsLeft();
    for (int tick = 0; tick <= seconds && countdown->IsCounting(); ++tick)
        countdown->OnTimer(CTicketTimerDlg::kTimerId);
    ASSERT_FALSE(countdown->IsCounting());
    ASSERT_NE(OpenFolded(button), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return on->isEnabled(); }, kWaitMs)) << "screens on stayed disabled";
    m_pointer.Click(GlobalCentre(on));
    EXPECT_TRUE(QTest::qWaitFor([&] { return PowerCalls(true) > onBefore && AllScreens(1); }, kWaitMs))
        << "the screen wall did not come on: " << m_frame->GetOperatorNotice().toStdString();
    EXPECT_FALSE(button->IsPopupShown());
}

}  // namespace ribbonreachtest
}  // namespace pointertest
