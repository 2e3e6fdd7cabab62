// The video properties of an input ("视频属性") against the simulator: what the operator's keys
// leave in the edits, the even crops, the set, wait and read-back of OK, Apply and a spin, the
// older firmware's plain record, the upper platform's SDK record and the reset; and the source
// tree's command that opens it and hands the size read back to the wall and the quadrants.
#include "NvpFixture.h"

#include "controls/NumSpinCtrl.h"
#include "scenes/SceneStore.h"
#include "settings/NVPParaAdjust.h"
#include "sources/SignalSourceTree.h"
#include "sources/SourceTreeFixture.h"
#include "support/ModalScript.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace nvpdialogtest {

using nvptest::NvpSimTest;

class nvp_dialog : public NvpSimTest {
protected:
    // The dialog on input channel, shown; its waits are recorded with the calls the simulator
    // had then and whether OK was enabled, and run at once.
    std::unique_ptr<CNVPParaAdjust> Open(int channel = 3)
    {
        auto dialog = std::make_unique<CNVPParaAdjust>(nullptr, &m_device);
        dialog->nChannel = channel;
        CNVPParaAdjust* raw = dialog.get();
        dialog->SetWaiter([this, raw](int ms, std::function<void()> then) {
            m_waits.push_back(ms);
            m_callsAtWait.push_back(NvpCalls());
            m_okEnabledAtWait.push_back(Button(*raw, 1)->isEnabled());
            then();
        });
        dialog->show();
        return dialog;
    }
    static QPushButton* Button(const QWidget& dialog, int id)
    {
        return dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
    }
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    static std::vector<QString> EditTexts(const QWidget& dialog, std::initializer_list<int> ids)
    {
        std::vector<QString> texts;
        for (int id : ids)
            texts.push_back(Edit(dialog, id)->text());
        return texts;
    }

    std::vector<int> m_waits;
    std::vector<QStringList> m_callsAtWait;
    std::vector<bool> m_okEnabledAtWait;
};

using Texts = std::vector<QString>;
// The picture edits (contrast, brightness, saturation, grey) and the crop edits (left, right,
// top, bottom).
constexpr std::initializer_list<int> kPictureEdits = {1202, 1204, 1203, 1205};
constexpr std::initializer_list<int> kCropEdits = {1206, 1208, 1210, 1211};

TEST_F(nvp_dialog, OpensWithTheInputsValuesAndHoldsEditsAboveTheirRangeOnAKeyRelease)
{
    auto dialog = Open();
    EXPECT_EQ(Edit(*dialog, 1200)->text(), "1280");
    EXPECT_EQ(Edit(*dialog, 1201)->text(), "720");
    EXPECT_FALSE(Edit(*dialog, 1200)->isEnabled());
    EXPECT_EQ(EditTexts(*dialog, kPictureEdits), (Texts{"100", "110", "120", "130"}));
    EXPECT_EQ(EditTexts(*dialog, kCropEdits), (Texts{"2", "4", "6", "8"}));
    testsupport::WriteWindowPicture(*dialog, "settings-nvp-dialog.png");

    // A picture edit's key release holds every picture edit above 255, not the crops.
    Edit(*dialog, 1203)->setText("256");
    Edit(*dialog, 1206)->setText("200");
    Type(Edit(*dialog, 1204), "300");
    EXPECT_EQ(EditTexts(*dialog, kPictureEdits), (Texts{"100", "128", "128", "130"}));
    EXPECT_EQ(Edit(*dialog, 1206)->text(), "200");
    // A crop edit's holds the crops above 128.
    Edit(*dialog, 1202)->setText("999");
    Edit(*dialog, 1211)->setText("129");
    Type(Edit(*dialog, 1208), "12");
    EXPECT_EQ(EditTexts(*dialog, kCropEdits), (Texts{"128", "12", "6", "128"}));
    EXPECT_EQ(Edit(*dialog, 1202)->text(), "999");
    // Elsewhere the key goes no further and holds nothing.
    QTest::keyClick(Button(*dialog, 1733), Qt::Key_5);
    EXPECT_EQ(Edit(*dialog, 1202)->text(), "999");
    EXPECT_TRUE(m_device.sets.empty());
}

TEST_F(nvp_dialog, CropsGoEvenAndApplyRewritesAnOddEdit)
{
    const struct {
        const char* typed;
        int sent;
        const char* shown;
    } cases[] = {
        {"7", 6, "6"}, {"1", 0, "0"}, {"128", 128, "128"}, {"200", 128, "200"},
    };
    auto dialog = Open();
    for (const auto& c : cases) {
        Edit(*dialog, 1206)->setText(c.typed);
        Button(*dialog, 1733)->click();
        EXPECT_EQ(Held(3).at(6), c.sent) << c.typed;
        EXPECT_EQ(Edit(*dialog, 1206)->text(), c.shown) << c.typed;
    }
    // Text that is no number reads 0; a picture value beyond its range is held to it.
    Edit(*dialog, 1202)->setText("x");
    Edit(*dialog, 1204)->setText("9999");
    Button(*dialog, 1733)->click();
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 0, 255, 120, 130, 128, 4, 6, 8}));
}

TEST_F(nvp_dialog, OkApplyAndASpinReleaseWaitBetweenSetAndReadBack)
{
    auto dialog = Open();
    const QStringList opened = NvpCalls();
    Edit(*dialog, 1204)->setText("90");  // brightness
    Button(*dialog, 1733)->click();
    QToolButton* up = dialog->findChild<CNumSpinCtrl*>("id1810")->UpButton();
    QTest::mouseClick(up, Qt::LeftButton);
    Button(*dialog, 1)->click();

    EXPECT_EQ(m_waits, (std::vector<int>{200, 0, 500}));
    // At each wait the set has gone and its read has not; every button is off meanwhile.
    for (size_t i = 0; i < m_callsAtWait.size(); ++i) {
        EXPECT_EQ(m_callsAtWait[i].mid(opened.size()).size(), static_cast<qsizetype>(2 * i + 1)) << i;
        EXPECT_EQ(m_callsAtWait[i].back(), "HT_SetNVPParam51") << i;
        EXPECT_FALSE(m_okEnabledAtWait[i]) << i;
    }
    EXPECT_EQ(NvpCalls().back(), "HT_GetNVPParam51");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Record(dialog->LastParams), (std::vector<int>{3, 720, 1280, 101, 90, 120, 130, 0, 2, 4, 6, 8}));
}

TEST_F(nvp_dialog, BelowTheExtendedFirmwareCropsAreSentButNotReadBack)
{
    m_device.extended = false;
    auto dialog = Open();
    EXPECT_EQ(EditTexts(*dialog, kPictureEdits), (Texts{"100", "110", "120", "130"}));
    EXPECT_EQ(EditTexts(*dialog, kCropEdits), (Texts{"0", "0", "0", "0"}));
    EXPECT_EQ(Edit(*dialog, 1200)->text(), "1280");
    Edit(*dialog, 1206)->setText("10");
    Button(*dialog, 1)->click();
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 100, 110, 120, 130, 10, 0, 0, 0}));
    EXPECT_EQ(NvpCalls().mid(NvpCalls().size() - 2), (QStringList{"HT_SetNVPParam", "HT_GetNVPParam"}));
    EXPECT_EQ(Record(dialog->LastParams), (std::vector<int>{3, 720, 1280, 100, 110, 120, 130, 0, 0, 0, 0, 0}));
}

TEST_F(nvp_dialog, UpperPlatformModeSendsTheSdkRecordAndKeepsWhatItSent)
{
    LogInPlatform();
    auto dialog = Open();
    EXPECT_EQ(EditTexts(*dialog, {1200, 1201, 1202, 1204, 1203, 1205}), (Texts{"1280", "720", "100", "110", "120", "130"}));
    Edit(*dialog, 1205)->setText("40");
    Edit(*dialog, 1206)->setText("8");
    Button(*dialog, 1)->click();
    EXPECT_EQ(PlatformHeld(3), (std::vector<int>{1280, 720, 100, 110, 120, 40, 0, 0, 0, 0}));
    EXPECT_TRUE(m_waits.empty());
    EXPECT_TRUE(m_device.sets.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Record(dialog->LastParams), (std::vector<int>{3, 720, 1280, 100, 110, 120, 40, 0, 8, 0, 0, 0}));
}

TEST_F(nvp_dialog, RestoreDefaultsReloadsTheResetValuesOnEitherPath)
{
    for (bool platform : {false, true}) {
        if (platform)
            LogInPlatform();
        auto dialog = Open();
        Edit(*dialog, 1202)->setText("10");
        Edit(*dialog, 1206)->setText("20");
        Button(*dialog, 1733)->click();
        ASSERT_EQ((platform ? PlatformHeld(3) : Held(3)).at(2), 10) << platform;
        Button(*dialog, 3)->click();
        EXPECT_EQ(EditTexts(*dialog, kPictureEdits), (Texts{"100", "110", "120", "130"})) << platform;
        EXPECT_EQ(dialog->bInitialised, 1);
        if (!platform)
            EXPECT_EQ(EditTexts(*dialog, kCropEdits), (Texts{"2", "4", "6", "8"}));
    }
}

TEST_F(nvp_dialog, AnInputTheProcessorRefusesLeavesTheControlsAsTheyWere)
{
    auto dialog = Open(9);
    EXPECT_EQ(EditTexts(*dialog, {1200, 1202, 1206}), (Texts{"0", "0", "0"}));
    Button(*dialog, 1)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Held(3), (std::vector<int>{1280, 720, 100, 110, 120, 130, 2, 4, 6, 8}));
}

// The source tree's "调整视频参数" on a splicing processor's VGA input.
class nvp_dialog_tree : public sourcetest::SourceTreeTest {
protected:
    void SetUp() override
    {
        SourceTreeTest::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("video-params.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
        ctx.sources[0] = {sourcetest::Record(3, 9)};
        NameAll({3});
        tree.Refill();
    }
    void TearDown() override
    {
        // What the scene store assumes until a processor reports its version.
        CSceneStore::GetInstance()->SetDeviceVersion(0, 0x130501);
        SourceTreeTest::TearDown();
    }
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
};

TEST_F(nvp_dialog_tree, OkHandsTheSizeReadBackToTheWallsCutsAndTheQuadrants)
{
    const struct {
        unsigned date;
        std::vector<QString> calls;
    } cases[] = {
        {0x130501, {"ResendCuts 3 720 1280", "Quadrants 3 720 1280"}},
        // The plain calls tell the wall nothing.
        {0x130430, {"Quadrants 3 720 1280"}},
    };
    for (const auto& c : cases) {
        CSceneStore::GetInstance()->SetDeviceVersion(0, c.date);
        ctx.calls.clear();
        testsupport::ModalScript script;
        script.Then<CNVPParaAdjust>([](CNVPParaAdjust* d) {
            d->SetWaiter([](int, std::function<void()> then) { then(); });
            d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
        });
        ASSERT_TRUE(tree.SelectItemByData(0x0300));
        tree.OnCommand(CSignalSourceTree::ID_VIDEO_PARAMETERS);
        ASSERT_EQ(script.Done(), 1);
        EXPECT_EQ(ctx.calls, c.calls) << std::hex << c.date;
    }
}

}  // namespace nvpdialogtest
