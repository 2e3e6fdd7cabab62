#pragma once
// The demo wall with a window list read in the background that the test makes land while the
// operator's hand is on the wall: a Refresh whose read the simulator refuses leaves group 0 to the
// unread-group retry, whose read it holds back long enough for the hand to take hold first.

#include "ProgramFixture.h"

#include "devices/contrl/Contrl.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <map>
#include <vector>

namespace pointertest {

// window number -> input and rectangle in wall pixels, as the simulator's WindowsById gives them.
using WallList = std::map<int, std::vector<int>>;

class RetryReadFixture : public ProgramFixture {
protected:
    // How long the simulator holds the retry's read back: the hand takes hold within it, however
    // slow a busy machine makes the hand. The processor library waits longer for it.
    static constexpr int kReadHeldBackMs = 5000;
    static constexpr int kReplyWaitMs = 30000;
    static constexpr unsigned kRetrySecondMs = 10;

    void SetUp() override
    {
        CUnreadRetry::SetSecondForTests(kRetrySecondMs);
        m_timeouts = contrl::GetTimeouts();
        contrl::Timeouts longer = m_timeouts;
        longer.nReceiveMs = kReplyWaitMs;
        contrl::SetTimeouts(longer);
        ProgramFixture::SetUp();
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        contrl::SetTimeouts(m_timeouts);
        CUnreadRetry::SetSecondForTests(0);
    }

    int ListReads() { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")); }
    const tagWallWindow* Find(int pos) const { return Wall().m_wall.FindWindow(pos, 0); }
    WallList ViewList() const
    {
        WallList out;
        for (const tagWallWindow& w : Wall().m_wall.windows[0])
            out[w.nPos] = {w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
        return out;
    }
    // The middle of the window's body, on the screen.
    QPoint Body(int pos) const
    {
        const CRect& rc = Find(pos)->rcWindow;
        return WallGlobal({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

    // Refresh, its read refused, leaves group 0 to the retry; the retry's first read is on its
    // way, held back by the simulator.
    void StartARetryReadHeldBack()
    {
        // The connect's last reads on the user-interface thread are done: none waits behind the
        // held read while the hand acts (the program would see the hand only after it).
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(QStringLiteral("HT_GetJPGEncoderIP")) > 0; }, kWaitMs));
        const int reads = ListReads();
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 1));
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/0"), kReadHeldBackMs, 2));
        g_nPanel = 0;
        m_frame->ReloadGroupWindows();
        ASSERT_TRUE(CWallChanges::Get().Unread(0)) << "the refused Refresh left nothing to the retry";
        ASSERT_TRUE(QTest::qWaitFor([&] { return ListReads() >= reads + 2; }, kWaitMs)) << "the retry read nothing";
    }
    // The retry's read has come back to the program while the hand held on, and waits for it: a
    // read taken, or one that came back before the hand took hold, fails.
    bool TheRetrysReadCameBack()
    {
        const bool came =
            QTest::qWaitFor([&] { return Wall().HoldsReadOf(0) || !CWallChanges::Get().Unread(0); }, kWaitMs);
        return came && Wall().HoldsReadOf(0) && CWallChanges::Get().Unread(0);
    }

    contrl::Timeouts m_timeouts;
};

}  // namespace pointertest
