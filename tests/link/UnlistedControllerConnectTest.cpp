// Connect tries only a controller the controller list holds: with a current controller the list
// does not name (its file changed on disk before the program loaded it), the ribbon's Connect
// tells the reason and tries no port at all, neither the simulated processor's nor a serial one
// of a made-up record, whatever read the controller's record before it (the Signal sources tree's
// menu, the communication settings cancelled); with the controller listed again, the same Connect
// reaches the processor. The communication settings' OK on an empty list makes the controller,
// named and enabled, and Connect reaches it.
#include "link/ConnectFixture.h"

#include "app/DeviceList.h"
#include "link/CommunicateSetting.h"
#include "sources/SignalSourceTree.h"
#include "support/InterfaceLanguage.h"
#include "support/ModalScript.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace unlistedcontrollerconnecttest {

constexpr uint kConnectCommand = 33220;
constexpr uint kNavigationBarId = 32975;
constexpr uint32_t kInput1 = 0x0100;

class unlistedControllerNotTried : public ConnectViewTest {
protected:
    // The ribbon's Connect, run to the end of its sequence: the online value it ended with, or
    // -1 when it did not end.
    int RibbonConnect()
    {
        QSignalSpy spy(m_frame.get(), &CMainFrame::connectFinished);
        if (!m_frame->GetCommandRouter()->SendCommand(kConnectCommand))
            return -2;
        if (!WaitForEnd(spy))
            return -1;
        return spy.takeFirst().at(0).toInt();
    }

    // The communication settings opened by their command; `act` ends them.
    void CommunicationSettings(const std::function<void(CCommunicateSetting*)>& act)
    {
        testsupport::ModalScript script;
        script.Then<CCommunicateSetting>(act);
        m_frame->OpenCommunicationSettings();
        EXPECT_EQ(script.Done(), 1) << "the communication settings opened";
    }
};

TEST_F(unlistedControllerNotTried, ConnectWithACurrentControllerTheListDoesNotHoldTellsWhyAndTriesNoPort)
{
    const QString told[] = {
        QStringLiteral("控制器 3 不在控制器列表中, 未连接: 请在控制器框中选择列表中的控制器, 或在多设备设置中添加它"),
        QStringLiteral("控制器 3 不在控制器清單中, 未連線: 請在控制器方塊中選擇清單中的控制器, 或在多設備設置中新增它"),
        QStringLiteral("Controller 3 is not in the controller list, so nothing was connected: choose a listed "
                       "controller in the Controller box, or add it in Multiple devices"),
    };
    ShowWall();
    ASSERT_TRUE(m_frame->m_wndNavigationBar.Create(QStringLiteral("Shortcuts"), m_frame.get(), QRect(0, 0, 280, 280),
                                                   kNavigationBarId));
    // What the operator may do before Connect that reads the current controller's record.
    const struct {
        const char* what;
        std::function<void()> read;
    } before[] = {
        {"nothing", [] {}},
        {"the Signal sources tree's menu of input 1",
         [this] { EXPECT_NE(m_frame->m_wndNavigationBar.m_wndSourceTree.BuildContextMenu(kInput1), nullptr); }},
        {"the communication settings, Cancel", [this] { CommunicationSettings([](CCommunicateSetting* d) { d->reject(); }); }},
    };
    for (const auto& road : before) {
        for (const int language : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << road.what << ", language " << language);
            testsupport::ScopedInterfaceLanguage shown(language);
            // The list on disk names controller 1 (the simulator) and makes 3 the current one.
            UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()}}, 3);
            ASSERT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), 3);
            road.read();
            m_prompts.Forget();
            ASSERT_TRUE(m_sim.ResetCalls());
            EXPECT_EQ(RibbonConnect(), 0);
            EXPECT_EQ(m_prompts.Texts(), QStringList{told[language]});
            EXPECT_EQ(m_frame->m_bOnline, 0);
            EXPECT_EQ(m_sim.CallOrder(), QStringList()) << "the processor was called";
            EXPECT_FALSE(LogText().contains(QStringLiteral("COM0"))) << LogText().toStdString();
            std::map<int, tagControllerInfo> listed;
            EXPECT_EQ(CDeviceList::GetInstance().GetDeviceMap(listed).size(), 1u) << "a read added a controller";
        }
    }

    // The listed controller chosen: the same Connect reaches the processor.
    testsupport::ScopedInterfaceLanguage english(2);
    UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()}}, 1);
    m_prompts.Forget();
    EXPECT_EQ(RibbonConnect(), 1);
    EXPECT_EQ(m_frame->m_bOnline, 1);
}

// With no controller listed (a fresh folder), the communication settings' OK makes the current
// controller from what was typed, named and offered in the Controller box, and Connect reaches it.
TEST_F(unlistedControllerNotTried, TheCommunicationSettingsOkOnAnEmptyListMakesANamedEnabledController)
{
    testsupport::ScopedInterfaceLanguage english(2);
    ShowWall();
    ASSERT_TRUE(!QFile::exists(ListPath()) || QFile::remove(ListPath()));
    CDeviceList::GetInstance().Load(ListPath());
    SelectController(1);
    g_nProcessorType = 4;
    CommunicationSettings([this](CCommunicateSetting* d) {
        d->Radio(1175)->setChecked(true);
        d->Edit(1177)->setText(QStringLiteral("127.0.0.1"));
        d->Edit(1181)->setText(QString::number(m_sim.Port()));
        d->Button(1)->click();
        EXPECT_FALSE(d->isVisible()) << "its OK closed it";
    });
    CDeviceList reread;
    reread.Load(ListPath());
    tagControllerInfo made;
    ASSERT_TRUE(reread.GetCurrentDevice(&made)) << "the next start finds the controller";
    EXPECT_EQ(made.strName, QStringLiteral("Controller 1"));
    EXPECT_EQ(made.nEnable, 1);
    EXPECT_EQ(made.nPort, m_sim.Port());
    EXPECT_EQ(RibbonConnect(), 1);
    EXPECT_EQ(m_frame->m_bOnline, 1);
}

}  // namespace unlistedcontrollerconnecttest
