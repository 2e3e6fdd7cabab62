#pragma once
// The frame and its wall view linked to the simulated processor for the restore from a backup: the
// backup folder is picked by the test, and the unread-group retry waits long enough that it reads
// nothing while a case runs, so that what reaches the processor during a restore is the restore's.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

class RestoreLinkTest : public QuickLinkViewTest {
protected:
    static constexpr unsigned kRetrySecondMs = 60000;

    void SetUp() override
    {
        SetUpQuickLink(kRetrySecondMs);
        ShowWall();
    }

    void TearDown() override
    {
        CMainFrame::SetBackupFolderChooser({});
        QuickLinkViewTest::TearDown();
    }

    // The frame connected to `groups` groups of processor type `type`, with the watcher on; each
    // wall then shows its group as the processor holds it.
    void ConnectToGroups(int type, int groups)
    {
        if (m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_TRUE(m_sim.Resume());
        ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::FourGroups(type == 2, groups)));
        UseSimController(type);
        m_frame->LoadControllerConfig(1);
        for (tagPanelConfig& record : m_frame->m_PanelConfig)
            record.nLogSub = 2;
        m_frame->m_bAutoCheckSourceList = 1;
        ASSERT_EQ(Connect(), 1);
        for (int g = 0; g < groups; ++g)
            ASSERT_EQ(wallreads::HeldWall(*m_view, g), m_sim.WindowsById(g)) << "group " << g + 1 << " after the connect";
    }
};
