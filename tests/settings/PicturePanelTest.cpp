// The card panel's picture values of an input against the simulator: a spin's release sends all
// eight values with no size, a digit in a crop edit waits for the next change, the older
// firmware fills the pictures only, the reset reloads, and a panel without an input sends
// nothing.
#include "NvpFixture.h"

#include "controls/NumSpinCtrl.h"
#include "sources/ContrlPanelDataVideo16.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace picturepaneltest {

using nvptest::NvpSimTest;
using Texts = std::vector<QString>;

// The edits of contrast, brightness, saturation, grey, and the crops left, right, top, bottom.
constexpr std::initializer_list<int> kPanelEdits = {1817, 1818, 1819, 1820, 1829, 1830, 1831, 1832};

class picture_panel : public NvpSimTest {
protected:
    std::unique_ptr<CContrlPanelData_Video16> Open(int channel)
    {
        auto panel = std::make_unique<CContrlPanelData_Video16>(nullptr, &m_device);
        if (channel)
            panel->LoadValues(channel, 9);
        panel->show();
        return panel;
    }
    static Texts PanelTexts(const QWidget& panel)
    {
        Texts texts;
        for (int id : kPanelEdits)
            texts.push_back(Edit(panel, id)->text());
        return texts;
    }
    static void Release(const QWidget& panel, int spin)
    {
        QTest::mouseClick(panel.findChild<CNumSpinCtrl*>(QStringLiteral("id%1").arg(spin))->UpButton(), Qt::LeftButton);
    }
};

TEST_F(picture_panel, ASpinReleaseSendsAllEightValuesWithNoSize)
{
    auto panel = Open(3);
    EXPECT_EQ(PanelTexts(*panel), (Texts{"100", "110", "120", "130", "2", "4", "6", "8"}));
    Edit(*panel, 1817)->setText("50");
    Edit(*panel, 1830)->setText("10");
    Release(*panel, 1808);  // grey up
    ASSERT_EQ(m_device.sets.size(), 1u);
    EXPECT_EQ(Record(m_device.sets[0]), (std::vector<int>{3, 0, 0, 50, 110, 120, 131, 0, 2, 10, 6, 8}));
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 50, 110, 120, 131, 2, 10, 6, 8}));
}

TEST_F(picture_panel, ADigitInACropEditWaitsForTheNextPictureChange)
{
    auto panel = Open(3);
    QLineEdit* cropTop = Edit(*panel, 1831);
    cropTop->clear();
    QTest::keyClicks(cropTop, "12");
    EXPECT_TRUE(m_device.sets.empty());
    EXPECT_EQ(Held(3).at(8), 6);
    QLineEdit* brightness = Edit(*panel, 1818);
    brightness->clear();
    QTest::keyClicks(brightness, "7");
    ASSERT_FALSE(m_device.sets.empty());
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 100, 7, 120, 130, 2, 4, 12, 8}));
}

TEST_F(picture_panel, BelowTheExtendedFirmwareOnlyThePicturesAreFilledAndTheResetReloads)
{
    m_device.extended = false;
    auto panel = Open(3);
    EXPECT_EQ(PanelTexts(*panel), (Texts{"100", "110", "120", "130", "0", "0", "0", "0"}));
    Release(*panel, 1810);
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 101, 110, 120, 130, 0, 0, 0, 0}));
    panel->findChild<QPushButton*>(QStringLiteral("id4"))->click();
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 100, 110, 120, 130, 2, 4, 6, 8}));
    EXPECT_EQ(Edit(*panel, 1817)->text(), "100");
    panel->findChild<QPushButton*>(QStringLiteral("id1"))->click();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(picture_panel, APanelWithoutAnInputReadsAndSendsNothing)
{
    auto panel = Open(0);
    Release(*panel, 1810);
    QLineEdit* contrast = Edit(*panel, 1817);
    QTest::keyClicks(contrast, "5");
    panel->findChild<QPushButton*>(QStringLiteral("id4"))->click();
    EXPECT_TRUE(m_device.sets.empty());
    EXPECT_TRUE(NvpCalls().isEmpty());
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 100, 110, 120, 130, 2, 4, 6, 8}));
}

}  // namespace picturepaneltest
