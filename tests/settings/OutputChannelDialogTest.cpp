/*
 * Runs the output channel timing dialog against a simulated processor and checks both what the
 * operator sees and what the processor ends up holding. The fixture starts the simulator, connects
 * a link to it and stores a table entry for output 3. A test then reads an output's timing from
 * the processor, hands it to the dialog, fills the boxes and presses a button. Results are judged
 * from the simulator's output record, its call counts, the dialog's result and the recorded
 * prompts. The link and the stored entry must be in place before a dialog opens.
 */
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/MixMatrixStore.h"
#include "devices/contrl/Contrl.h"
#include "settings/OutputChannelResoluteDlg.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "SettingsFixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

// A namespace of the file's own keeps its names out of the files compiled with it in one unit.
namespace outputchanneldialogtest {

// Numbers by which the tests look controls up through GetDlgItem, so they must match the ids the
// dialog gives its widgets.
enum Id {
    kTrackbar = 1185,
    kEntry = 1195,
    kChannel = 1196,
    kRefresh = 1200,
    kHTotal = 1267,
    kHActive = 1265,
    kHFrontPorch = 1266,
    kHSync = 1268,
    kVTotal = 1269,
    kVActive = 1270,
    kVFrontPorch = 1271,
    kVSync = 1272,
    kSdi = 1954,
    kOk = 1,
    kCancel = 2,
    kApply = 1733,
    kRestore = 3,
};

// Joins the settings tables to a running simulator; the device handle, the mix matrix store and
// the device list it works through are shared by the whole process.
class output_channel_dialog : public settingstest::TablesFixture {
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-korvath.json")));
        m_link = std::make_unique<settingstest::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        // The current controller keeps output 3 as entry 4 of the normal table.
        ASSERT_TRUE(m_folder.Write("Controllers/Config/MixMatrixMap.xml", "<?xml version=\"1.0\" ?>\n<ROOT><mixmatrix_list>"
                                                       "<mix id=\"1\"><phy_output id=\"3\" phy_output_type=\"0\" "
                                                       "phy_output_res_index=\"4\" /></mix></mixmatrix_list></ROOT>\n"));
        CMixMatrixStore::GetInstance().LoadMixMatrix(m_folder.File("Controllers/Config/MixMatrixMap.xml"));
        // The map above files its entry under mix id 1, so the current index has to be 1 for
        // output 3 to find entry 4.
        ASSERT_EQ(1, CDeviceList::GetInstance().GetCurrentIndex());
        // Counts start from zero here, so calls made while connecting do not show up in a test's
        // CallCount.
        m_sim.ResetCalls();
    }
    void TearDown() override
    {
        // The store is a singleton that outlives the test, so it is pointed at a file this fixture
        // never writes instead of keeping the map of output 3.
        CMixMatrixStore::GetInstance().LoadMixMatrix(m_folder.File("none.xml"));
        m_link.reset();
        TablesFixture::TearDown();
    }

    // The processor's record of an output, as the wall view's command reads it.
    tagOUTPUT_CHANNL_RESOLUTION Read(int output)
    {
        // The channel goes in before the call because the same record names the output and
        // receives its timing; the mode is not used.
        tagOUTPUT_CHANNL_RESOLUTION r;
        r.nChannel = output;
        long mode = 0;
        EXPECT_EQ(1, KORVATHS_500_GetScreenWallResolution(g_lDeviceHandle, &mode, &r));
        return r;
    }
    // The type picks the timing family: 0 for the normal table, 1 for SDI and 2 for interlaced.
    // The timing is set before the dialog is shown.
    std::unique_ptr<COutputChannelResoluteDlg> Open(int output, int type)
    {
        auto dialog = std::make_unique<COutputChannelResoluteDlg>();
        dialog->SetChannelTiming(Read(output), type);
        dialog->show();
        return dialog;
    }
    static QString Text(const COutputChannelResoluteDlg& d, int id)
    {
        // The cast is used at once, so the id must belong to a line edit; for another kind of
        // control it yields null.
        return qobject_cast<QLineEdit*>(d.GetDlgItem(id))->text();
    }
    static void Set(const COutputChannelResoluteDlg& d, int id, const QString& text)
    {
        qobject_cast<QLineEdit*>(d.GetDlgItem(id))->setText(text);
    }
    static void Click(const COutputChannelResoluteDlg& d, int id)
    {
        qobject_cast<QPushButton*>(d.GetDlgItem(id))->click();
    }
    // Fills the boxes with 1080-line timing values at the refresh rate.
    static void Boxes1080(const COutputChannelResoluteDlg& d, int refresh)
    {
        // The values leave positive back porches: 2200 - 1920 - 88 - 44 = 148 pixels and 1125 -
        // 1080 - 4 - 5 = 36 lines. setText also fills boxes that are disabled for the operator,
        // such as the active width.
        Set(d, kHTotal, "2200");
        Set(d, kHActive, "1920");
        Set(d, kHFrontPorch, "88");
        Set(d, kHSync, "44");
        Set(d, kVTotal, "1125");
        Set(d, kVActive, "1080");
        Set(d, kVFrontPorch, "4");
        Set(d, kVSync, "5");
        Set(d, kRefresh, QString::number(refresh));
    }
    // An output that is not found gives an empty object, whose fields then read as 0 through
    // toInt.
    QJsonObject SimOutput(int output)
    {
        for (const QJsonValue& o : m_sim.Processor().value("korvath").toObject().value("outputs").toArray())
            if (o.toObject().value("output").toInt() == output)
                return o.toObject().value("resolution").toObject();
        return {};
    }

    // Declared before the link so that the simulator is destroyed after it.
    testsupport::SimProcess m_sim;
    std::unique_ptr<settingstest::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
};

TEST_F(output_channel_dialog, ItOpensWithTheProcessorsValuesAndTheStoredEntry)
{
    auto dialog = Open(3, 0);
    EXPECT_EQ("ID:3", Text(*dialog, kChannel));
    EXPECT_EQ((QStringList{"1344", "1024", "24", "136", "806", "768", "3", "6", "60"}),
              (QStringList{Text(*dialog, kHTotal), Text(*dialog, kHActive), Text(*dialog, kHFrontPorch),
                           Text(*dialog, kHSync), Text(*dialog, kVTotal), Text(*dialog, kVActive),
                           Text(*dialog, kVFrontPorch), Text(*dialog, kVSync), Text(*dialog, kRefresh)}));
    // The slider and the entry name come from the store while the boxes come from the processor,
    // so entry 4 at 50 Hz stands beside a 1024 x 768 timing at 60 Hz.
    EXPECT_EQ(4, qobject_cast<QSlider*>(dialog->GetDlgItem(kTrackbar))->value());
    EXPECT_EQ("1920*1080P@50", Text(*dialog, kEntry));
    EXPECT_FALSE(dialog->GetDlgItem(kHActive)->isEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(1957)->isEnabled());

    // "恢复" puts the entry into the boxes.
    Click(*dialog, kRestore);
    EXPECT_EQ("2640", Text(*dialog, kHTotal));
    EXPECT_EQ("50", Text(*dialog, kRefresh));

    // A channel the store does not name opens at entry 0 of its type.
    auto other = Open(1, 0);
    EXPECT_EQ(0, qobject_cast<QSlider*>(other->GetDlgItem(kTrackbar))->value());
    EXPECT_EQ("1024*768P@60", Text(*other, kEntry));
    testsupport::WriteWindowPicture(*dialog, "output-channel-dialog.png");
}

TEST_F(output_channel_dialog, A1080LineTimingAt25HzGoesWithTheLongLine)
{
    auto dialog = Open(3, 0);
    Boxes1080(*dialog, 25);
    Click(*dialog, kApply);
    EXPECT_EQ("OK", dialog->windowTitle());
    const QJsonObject sent = SimOutput(3);
    // The box said 2200, yet 2640 is sent: 2640 x 1125 x 25 gives 74.25 million pixels a second,
    // the same as 2200 x 1125 x 30.
    EXPECT_EQ(2640, sent.value("pixelRate").toInt());
    EXPECT_EQ(25, sent.value("refreshRate").toInt());
    EXPECT_EQ(1920, sent.value("width").toInt());
    EXPECT_EQ(1, m_sim.CallCount("KORVATHS_500_SetScreenWallResolution"));

    // A later refused apply does not become the result; "取消" still reports what the processor has.
    m_sim.Refuse("KORVATHS_500_SetScreenWallResolution");
    Set(*dialog, kHFrontPorch, "100");
    Set(*dialog, kRefresh, "30");
    Click(*dialog, kApply);
    Click(*dialog, kCancel);
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    tagOUTPUT_CHANNL_RESOLUTION r;
    dialog->GetChannelTiming(&r);
    EXPECT_EQ(3, r.nChannel);
    EXPECT_EQ(2640, r.nPixelRate);
    // Porch 88 and refresh 25 belong to the accepted apply; the refused one had 100 and 30.
    EXPECT_EQ(88, r.nHFrontPorch);
    int type = -1, index = -1, refresh = -1;
    dialog->GetResult(&type, &index, &refresh);
    EXPECT_EQ(0, type);
    EXPECT_EQ(4, index);
    EXPECT_EQ(25, refresh);
}

TEST_F(output_channel_dialog, CancelWithoutAnApplyAndEscape)
{
    auto dialog = Open(3, 0);
    Click(*dialog, kCancel);
    EXPECT_FALSE(dialog->isVisible());
    // Cancel gives Rejected here because no apply succeeded before it.
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    // Escape is the dialog's Cancel.
    auto escaped = Open(3, 0);
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    EXPECT_FALSE(escaped->isVisible());
    EXPECT_EQ(QDialog::Rejected, escaped->result());
    EXPECT_EQ(0, m_sim.CallCount("KORVATHS_500_SetScreenWallResolution"));
}

TEST_F(output_channel_dialog, OkClosesOnATimerOnceTheProcessorTookTheTiming)
{
    auto dialog = Open(3, 0);
    Boxes1080(*dialog, 60);
    Click(*dialog, kOk);
    EXPECT_EQ("OK", dialog->windowTitle());
    EXPECT_TRUE(dialog->isVisible()) << "the operator sees OK first";
    // qWaitFor keeps the event loop running so the closing timer can fire, and returns as soon as
    // the dialog hides; 10000 ms is only the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000));
    EXPECT_EQ(QDialog::Accepted, dialog->result());

    // A refusal keeps the dialog open.
    m_sim.Refuse("KORVATHS_500_SetScreenWallResolution");
    // Only the set call is refused, so Open can still read output 3.
    auto refused = Open(3, 0);
    Boxes1080(*refused, 60);
    Click(*refused, kOk);
    EXPECT_NE("OK", refused->windowTitle());
    QTest::qWait(50);
    EXPECT_TRUE(refused->isVisible());
}

TEST_F(output_channel_dialog, SdiAndInterlacedChannelsGoWithInterlaceValues)
{
    // SDI entry 0 carries interlace values 562 and 1100.
    auto dialog = Open(3, 1);
    Boxes1080(*dialog, 30);
    qobject_cast<QSlider*>(dialog->GetDlgItem(kTrackbar))->setValue(0);
    // Filled again after the slider is set, so this timing is the one applied whatever a slider
    // change puts into the boxes.
    Boxes1080(*dialog, 30);
    Click(*dialog, kApply);
    ASSERT_EQ(1, m_sim.CallCount("KORVATHS_500_SetScreenWallResolution2"));
    EXPECT_EQ(562, SimOutput(3).value("interlaceV").toInt());
    EXPECT_EQ(1100, SimOutput(3).value("interlaceH").toInt());

    // The interlaced type goes the same way without them.
    auto interlaced = Open(2, 2);
    Boxes1080(*interlaced, 30);
    Click(*interlaced, kApply);
    // The count runs on from the SDI apply above, so 2 means one call for each dialog.
    EXPECT_EQ(2, m_sim.CallCount("KORVATHS_500_SetScreenWallResolution2"));
    EXPECT_EQ(0, SimOutput(2).value("interlaceV").toInt());
    EXPECT_EQ(0, m_sim.CallCount("KORVATHS_500_SetScreenWallResolution"));
}

TEST_F(output_channel_dialog, NothingIsSentWithoutTheSdiEntryOrForATimingNoOutputRuns)
{
    // An SDI table with a count of 0 leaves type 1 without an entry; the apply then returns 0 and
    // shows no prompt.
    ASSERT_TRUE(WriteTable("resolution_sdi.ini", "[Setting]\r\ncount=0\r\n"));
    LoadTables();
    auto dialog = Open(3, 1);
    Boxes1080(*dialog, 30);
    EXPECT_EQ(0, dialog->ApplyTiming());
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    auto normal = Open(3, 0);
    Boxes1080(*normal, 60);
    Set(*normal, kVTotal, "1000");
    EXPECT_EQ(0, normal->ApplyTiming());
    // Asserted, not just expected, because the next line indexes the first prompt.
    ASSERT_EQ(1, m_prompts.Texts().size());
    // The figure is total less active less front porch: 1000 - 1080 - 4 = -84, with the sync of 5
    // not taken off.
    EXPECT_TRUE(m_prompts.Texts()[0].contains("-84")) << m_prompts.Texts()[0].toStdString();
    EXPECT_EQ(0, m_sim.CallCount("KORVATHS_500_SetScreenWallResolution"));
    EXPECT_EQ(0, m_sim.CallCount("KORVATHS_500_SetScreenWallResolution2"));
    // Still the width the processor started with, so neither apply reached it.
    EXPECT_EQ(1024, SimOutput(3).value("width").toInt());
}

}  // namespace outputchanneldialogtest
