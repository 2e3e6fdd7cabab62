// The picture values of an analogue input offered from the card panel, against the simulator: a
// click on the connector of a VGA input shows them beside the card's own panel, read from the
// processor; a click on another input hides them; the upper platform is not offered them.
#include "app/InputTable.h"
#include "app/OutputTable.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "sources/CardPanel.h"
#include "sources/ContrlPanel.h"
#include "sources/ContrlPanelData.h"
#include "sources/ContrlPanelDataVideo16.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace cardpanelpicturetest {

// Drives a CContrlPanel that holds inputs 1, 3 and 5 and checks when the picture panel appears and
// what it reads. SetUp starts the simulator, connects the link and loads both card tables before
// building the panel; a test then clicks a connector through ClickInput and inspects the result
// through Picture. The card tables and the platform flag are process-wide, so TearDown puts them
// back for the tests that follow.
class cardPanelPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("video-params.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
        platform::DropProfileCache();
        COutputTable::GetInstance().Load(m_folder.File("InputCardMap.txt"));
        CInputTable::GetInstance().Load(m_folder.File("InputCardMap.txt"));
        m_panel = std::make_unique<CContrlPanel>();
        std::vector<tagSourceRecord> inputs;
        for (const auto& [slot, type] : {std::pair{1, 2}, std::pair{3, 9}, std::pair{5, 10}}) {
            tagSourceRecord record;
            record.nSlotId = slot;
            record.nCardType = type;
            inputs.push_back(record);
        }
        m_panel->SetCards(std::move(inputs), {}, 4);
        m_panel->show();
    }
    void TearDown() override
    {
        // The panel goes before the tables are reloaded, so no live window is left showing cards
        // while they change.
        m_panel.reset();
        COutputTable::GetInstance().Load(QString());
        CInputTable::GetInstance().Load(QString());
        theApp.g_PlatformLogin.nEnable = m_nPlatform;
    }
    void ClickInput(int slot)
    {
        CCardPanel& drawing = *m_panel->Drawing();
        for (const tagCardPort& p : drawing.InputPorts())
            if (p.nId == slot) {
                // The point lies inside the connector: a port at 6,120 is clicked at 26,160. An
                // offset outside the drawn connector would hit nothing.
                QTest::mouseClick(&drawing, Qt::LeftButton, {}, QPoint(p.x + 20, p.y + 40));
                return;
            }
        ADD_FAILURE() << "no input " << slot;
    }
    CContrlPanelData_Video16& Picture() { return *m_panel->Drawing()->PictureData(); }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    std::unique_ptr<CContrlPanel> m_panel;
    // Read when the fixture is constructed, before a test body can change the flag, so TearDown
    // restores the value from before the test.
    int m_nPlatform = theApp.g_PlatformLogin.nEnable;
};

TEST_F(cardPanelPicture, AVgaInputsClickShowsItsValuesAndAnotherInputsHidesThem)
{
    ClickInput(3);
    ASSERT_TRUE(Picture().isVisible());
    EXPECT_TRUE(m_panel->Drawing()->CardData()->isVisible());
    EXPECT_EQ(Picture().nChannel, 3);
    EXPECT_EQ(Picture().nInputType, 9);
    EXPECT_EQ(Picture().findChild<QLineEdit*>(QStringLiteral("id1817"))->text(), "100");
    EXPECT_EQ(Picture().findChild<QLineEdit*>(QStringLiteral("id1820"))->text(), "130");
    testsupport::WriteWindowPicture(Picture(), "sources-card-picture-panel.png");

    // Input 1 is of type 2, which has no picture values. Input 5, of type 10, then brings the same
    // panel back with a new channel and type.
    ClickInput(1);
    EXPECT_FALSE(Picture().isVisible());
    ClickInput(5);
    ASSERT_TRUE(Picture().isVisible());
    EXPECT_EQ(Picture().nChannel, 5);
    EXPECT_EQ(Picture().nInputType, 10);
    EXPECT_EQ(Picture().findChild<QLineEdit*>(QStringLiteral("id1817"))->text(), "128");
    m_panel->Drawing()->HidePopups();
    EXPECT_FALSE(Picture().isVisible());
}

TEST_F(cardPanelPicture, TheUpperPlatformIsNotOfferedThem)
{
    // The panel was already built and shown in SetUp, so the flag has to take effect at the click
    // itself.
    theApp.g_PlatformLogin.nEnable = 1;
    ClickInput(3);
    EXPECT_FALSE(Picture().isVisible());
}

}  // namespace cardpanelpicturetest
