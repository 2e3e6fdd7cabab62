// What the device plug-ins hand to the processor's serial loop-out leaves the processor there.
#include "ConnectFixture.h"

#include "devices/deviceex/DeviceEx.h"

#include <thread>

namespace {

class loopOutRelay : public ConnectTest {
protected:
    void TearDown() override
    {
        // Undoes the test's SetMainWindow before the base class tears down, so the frame is no
        // longer registered by then.
        SetMainWindow(nullptr);
        ConnectTest::TearDown();
    }
};

}  // namespace

TEST_F(loopOutRelay, PlugInBytesGoOutOfTheProcessorsLoopOut)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    UseSimController(4);
    SetMainWindow(m_frame.get());
    ASSERT_EQ(Connect(), 1);

    // The spy is in place before the thread starts. The wait comes after the join and needs a new
    // emission, so the relay must arrive through this thread's event loop, not on the plug-in's
    // thread.
    QSignalSpy relayed(m_frame.get(), &CMainFrame::screenWallDataReceived);
    std::thread plugIn([] {
        const unsigned char bytes[] = {0x94, 0x01, 0x02, 0xFF};
        EXPECT_TRUE(DeviceExDeliverScreenData(kDeviceExScreenData, 3, bytes, 4));
    });
    plugIn.join();
    ASSERT_TRUE(relayed.wait(5000));
    EXPECT_EQ(m_sim.Passthrough(), QStringList{QStringLiteral("940102FF")});
    EXPECT_TRUE(LogText().contains(QStringLiteral("串口环通, 回调输出 :TYPE :2 , ID:3 ,数据长度:4")));
}
