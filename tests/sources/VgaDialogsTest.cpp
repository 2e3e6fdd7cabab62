// The VGA input dialogs against the simulator, on the processor and through the upper platform:
// what each load shows, what reaches the card and what the card still holds. The processor's and
// the platform's cards are separate worlds, so one run can go through both paths.
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "controls/NumSpinCtrl.h"
#include "devices/clientsdk/ClientSDK.h"
#include "sources/VGAtoYpbpr.h"
#include "sources/VgaChannelSetting.h"
#include "support/PlatformMode.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// A namespace of the file's own keeps its names out of the files compiled with it in one unit.
namespace vgadialogstest {

enum Control {
    kContrast = 1286,
    kBrightness = 1287,
    kFrequency = 1281,
    kPhase = 1200,
    kLeft = 1282,
    kWidth = 1283,
    kTop = 1284,
    kHeight = 1285,
    kWidthSpin = 1205,
    kRestore = 3,
    kApply = 1733,
    kOk = 1,
    kModeList = 1179,
    kIdLabel = 1509,
};

// The edits in the order contrast, brightness, frequency, phase, left, width, top, height.
const int kEdits[] = {kContrast, kBrightness, kFrequency, kPhase, kLeft, kWidth, kTop, kHeight};

class VgaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("vga-inputs.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
        theApp.g_PlatformLogin.nEnable = 0;
    }
    void TearDown() override
    {
        testsupport::LeavePlatformMode();
        theApp.g_PlatformLogin.nEnable = m_nPlatform;
        m_link.reset();
    }

    // Upper-platform mode, logged in to the simulated platform with its processor chosen.
    void EnterPlatform() { ASSERT_TRUE(testsupport::EnterPlatformMode(m_sim, "P-VGA")); }
    bool Platform() const { return theApp.g_PlatformLogin.nEnable == 1; }

    // The card's state as the processor, or the platform's processor, holds it.
    QJsonObject Card(int id)
    {
        const QJsonArray cards =
            Platform() ? m_sim.Platform().value("devices").toArray().at(0).toObject().value("cards").toArray()
                       : m_sim.Processor().value("inputCards").toArray();
        for (const QJsonValue& c : cards)
            if (c.toObject().value(Platform() ? "id" : "slot").toInt() == id)
                return c.toObject();
        return {};
    }
    // [contrast, brightness, frequency, phase, left, right, top, bottom] of the card.
    std::vector<int> Sampling(int id)
    {
        std::vector<int> v;
        const QJsonObject c = Card(id);
        for (const char* key : {"vgaSampling", "vga"})
            for (const QJsonValue& x : c.value(key).toArray())
                v.push_back(x.toInt());
        return v;
    }
    QString SetCall() const { return Platform() ? "client_set_vga_channel" : "HT_SetVgaChannelConfig"; }
    QString ResetCall() const { return Platform() ? "client_reset_vga_channel" : "HT_ResetVgaChannelConfig"; }

    std::unique_ptr<CVgaChannelSetting> OpenSettings(int channel)
    {
        auto dialog = std::make_unique<CVgaChannelSetting>();
        dialog->SetChannel(channel);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->IsReady(); }));
        return dialog;
    }
    template <class T = QLineEdit>
    static T* Item(const QDialog& d, int id)
    {
        T* w = qobject_cast<T*>(d.findChild<QWidget*>(QStringLiteral("id%1").arg(id)));
        EXPECT_NE(nullptr, w) << "control " << id;
        return w;
    }
    static std::vector<QString> Shown(const QDialog& d)
    {
        std::vector<QString> texts;
        for (int id : kEdits)
            texts.push_back(Item(d, id)->text());
        return texts;
    }

    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    int m_nPlatform = theApp.g_PlatformLogin.nEnable;
};

using Texts = std::vector<QString>;

class vgaDialog : public VgaFixture {};
class ypbprDialog : public VgaFixture {};

TEST_F(vgaDialog, LoadShowsTheCardAndApplySendsEvenSizesAndPhaseInEighths)
{
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "upper platform" : "processor");
        if (platform)
            EnterPlatform();
        m_sim.ResetCalls();
        auto dialog = OpenSettings(5);
        EXPECT_EQ((Texts{"100", "90", "1344", "8", "16", "1024", "8", "768"}), Shown(*dialog));
        EXPECT_FALSE(Item(*dialog, kBrightness)->isEnabled());
        EXPECT_EQ(0, m_sim.CallCount(SetCall()));  // the load writes nothing

        Item(*dialog, kLeft)->setText("100");
        Item(*dialog, kWidth)->setText("1025");
        Item(*dialog, kPhase)->setText("16");
        Item(*dialog, kContrast)->setText("140");
        Item<QPushButton>(*dialog, kApply)->click();
        EXPECT_EQ("1024", Item(*dialog, kWidth)->text());
        // Brightness goes back as it came; the right end is left + 1023.
        EXPECT_EQ((std::vector<int>{140, 90, 1344, 128, 100, 1123, 8, 775}), Sampling(5));

        // The width spin steps by 2 and its release applies at once.
        Item<CNumSpinCtrl>(*dialog, kWidthSpin)->UpButton()->click();
        EXPECT_EQ("1026", Item(*dialog, kWidth)->text());
        EXPECT_EQ(1125, Sampling(5)[5]);
        EXPECT_EQ(2, m_sim.CallCount(SetCall()));
    }
}

TEST_F(vgaDialog, RestoreDefaultsShowsTheCardsAreaWithMiddleLevelsAndWritesNothing)
{
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "upper platform" : "processor");
        if (platform)
            EnterPlatform();
        auto dialog = OpenSettings(5);
        Item(*dialog, kLeft)->setText("200");
        Item(*dialog, kContrast)->setText("30");
        Item(*dialog, kHeight)->setText("601");
        Item<QPushButton>(*dialog, kOk)->click();
        EXPECT_EQ(QDialog::Accepted, dialog->result());
        EXPECT_EQ((std::vector<int>{30, 90, 1344, 64, 200, 1223, 8, 607}), Sampling(5));

        dialog = OpenSettings(5);
        m_sim.ResetCalls();
        Item<QPushButton>(*dialog, kRestore)->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->IsResetPending(); }));
        EXPECT_EQ((Texts{"128", "128", "1344", "16", "16", "1024", "8", "768"}), Shown(*dialog));
        EXPECT_EQ(1, m_sim.CallCount(ResetCall()));
        EXPECT_EQ(0, m_sim.CallCount(SetCall()));
        // The card is back at its own sampling, not at the levels shown.
        EXPECT_EQ((std::vector<int>{100, 90, 1344, 64, 16, 1039, 8, 775}), Sampling(5));
    }
}

TEST_F(vgaDialog, WithoutAChannelOrAReadableCardNothingIsWritten)
{
    // Never given a channel: the load fails, Apply and "恢复默认" do nothing.
    auto dialog = OpenSettings(-1);
    EXPECT_EQ(Texts(8), Shown(*dialog));
    Item(*dialog, kWidth)->setText("640");
    Item<QPushButton>(*dialog, kApply)->click();
    Item<QPushButton>(*dialog, kRestore)->click();
    EXPECT_FALSE(dialog->IsResetPending());
    EXPECT_EQ(0, m_sim.CallCount("HT_SetVgaChannelConfig"));
    EXPECT_EQ(0, m_sim.CallCount("HT_ResetVgaChannelConfig"));

    // A failed read leaves the edits as they were.
    auto other = std::make_unique<CVgaChannelSetting>();
    other->SetChannel(5);
    Item(*other, kContrast)->setText("77");
    m_sim.Refuse("HT_GetVgaChannelConfig", 0);
    other->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other->IsReady(); }));
    EXPECT_EQ("77", Item(*other, kContrast)->text());
    EXPECT_EQ("", Item(*other, kLeft)->text());
    m_sim.Clear();
}

TEST_F(ypbprDialog, OpensOnTheInputsFormAndOkWritesItAndCloses)
{
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "upper platform" : "processor");
        if (platform)
            EnterPlatform();
        struct Case {
            int channel;
            int device;
            const char* selected;
        };
        // Input 1 is no VGA input: its form cannot be read.
        for (const Case& c : {Case{6, 0, "YPBPR"}, Case{5, 1, "VGA"}, Case{1, 0, "VGA"}}) {
            CVGAtoYpbpr dialog;
            dialog.SetChannel(c.channel, c.device);
            dialog.show();
            EXPECT_EQ(c.selected, Item<QComboBox>(dialog, kModeList)->currentText()) << c.channel;
            EXPECT_EQ(c.device >= 1, Item<QLabel>(dialog, kIdLabel)->isVisible());
            EXPECT_EQ(QString("ID: %1").arg(c.channel), Item<QLabel>(dialog, kIdLabel)->text());
        }

        CVGAtoYpbpr dialog;
        dialog.SetChannel(5, 0);
        dialog.show();
        Item<QComboBox>(dialog, kModeList)->setCurrentIndex(1);
        Item<QPushButton>(dialog, kOk)->click();
        EXPECT_EQ("OK", dialog.windowTitle());
        EXPECT_EQ(2, Card(5).value("vgaMode").toInt());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
}

TEST_F(ypbprDialog, ARefusedWriteKeepsTheDialogOpen)
{
    CVGAtoYpbpr dialog;
    dialog.SetChannel(6, 0);
    dialog.show();
    Item<QComboBox>(dialog, kModeList)->setCurrentIndex(0);
    m_sim.Refuse("HT_SetVgaMode");
    Item<QPushButton>(dialog, kOk)->click();
    QTest::qWait(400);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ("VGA<->YPBPR", dialog.windowTitle());
    EXPECT_EQ(2, Card(6).value("vgaMode").toInt());
}

}  // namespace vgadialogstest
