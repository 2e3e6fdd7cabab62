// Connect tries only a controller the controller list holds: with a current controller the list
// does not name (its file changed on disk before the program loaded it), the ribbon's Connect
// tells the reason and tries no port at all, neither the simulated processor's nor a serial one
// of a made-up record; with the controller listed again, the same Connect reaches the processor.
#include "link/ConnectFixture.h"

#include "support/InterfaceLanguage.h"

namespace unlistedcontrollerconnecttest {

constexpr uint kConnectCommand = 33220;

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
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        testsupport::ScopedInterfaceLanguage shown(language);
        // The list on disk names controller 1 (the simulator) and makes 3 the current one.
        UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()}}, 3);
        ASSERT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), 3);
        m_prompts.Forget();
        ASSERT_TRUE(m_sim.ResetCalls());
        EXPECT_EQ(RibbonConnect(), 0);
        EXPECT_EQ(m_prompts.Texts(), QStringList{told[language]});
        EXPECT_EQ(m_frame->m_bOnline, 0);
        EXPECT_EQ(m_sim.CallOrder(), QStringList()) << "the processor was called";
        EXPECT_FALSE(LogText().contains(QStringLiteral("COM0"))) << LogText().toStdString();
    }

    // The listed controller chosen: the same Connect reaches the processor.
    testsupport::ScopedInterfaceLanguage english(2);
    UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()}}, 1);
    m_prompts.Forget();
    EXPECT_EQ(RibbonConnect(), 1);
    EXPECT_EQ(m_frame->m_bOnline, 1);
}

}  // namespace unlistedcontrollerconnecttest
