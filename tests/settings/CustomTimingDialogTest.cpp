/*
 * Drives the editor for custom output timings through its controls and checks the places where a
 * timing lives: the edit boxes, the dialog's m_Timing, the in-memory table of
 * CResolutionFileManger and resolution.ini on disk. A test opens the dialog on a table entry,
 * types into boxes, then applies, exits or restores, and compares those places, which do not
 * always agree. Further tests open it from the wall page and send timings to a simulated
 * processor, which also updates the global g_CurOutputTiming. The last two cover
 * CScreenModeSetting, which writes a controller's own file, including a write that fails.
 */
#include "app/Globals.h"
#include "app/OperatorNotice.h"
#include "devices/contrl/Contrl.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "settings/PixelRateSetting.h"
#include "settings/ScreenModeSetting.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "PageFixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// Control ids as GetDlgItem takes them. Each vertical box has the id one above its horizontal
// partner, as 1263 and 1264 for the front porches.
enum Box {
    kHFrontPorch = 1263,
    kHActive = 1265,
    kHTotal = 1267,
    kHSync = 1269,
    kVFrontPorch = 1264,
    kVActive = 1266,
    kVTotal = 1268,
    kVSync = 1270,
    kRefresh = 1274,
};

// What the timing traces say while a test runs.
class TraceRecorder {
public:
    // The rule switches on the debug output of this one category, which the handler then collects.
    // While the recorder lives, messages of other categories are dropped, since the handler does
    // not pass them on.
    TraceRecorder()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessaly.settings.timing.debug=true"));
        s_lines.clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and has to
        // write to a static list. That list outlives the recorder, hence the clearing before the
        // handler goes in.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("tessaly.settings.timing"))
                s_lines << text;
        });
    }
    // Both settings are process-wide, so they are undone here, or later tests would go on writing
    // into s_lines.
    ~TraceRecorder()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static inline QStringList s_lines;

private:
    QtMessageHandler m_previous = nullptr;
};

class custom_timing_dialog : public settingstest::PageFixture {
protected:
    // Reads the table in memory, whereas Key reads the file. Comparing the two shows whether a
    // change reached only one of them. The lookup returns 1 when the entry exists.
    static tagRESOLUTION_TIMING Entry(int type, int id)
    {
        tagRESOLUTION_TIMING t;
        EXPECT_EQ(1, CResolutionFileManger::GetInst()->GetResolutionItem(type, id, &t));
        return t;
    }
    // The dialog on custom normal entry 3 (1920 x 1080 at 60 Hz), shown.
    std::unique_ptr<CPixelRateSetting> Open(int id = 3)
    {
        auto dialog = std::make_unique<CPixelRateSetting>();
        tagRESOLUTION_TIMING entry;
        CResolutionFileManger::GetInst()->GetResolutionItem(0, id, &entry);
        // Wall 1 on a processor of type 4. The target is used when a timing is sent, the entry
        // when it is edited and saved.
        dialog->SetTarget(1, 4);
        dialog->SetTiming(0, id, entry);
        dialog->show();
        return dialog;
    }
    static void Set(CPixelRateSetting& d, int id, const QString& text)
    {
        qobject_cast<QLineEdit*>(d.GetDlgItem(id))->setText(text);
    }
    static QString Get(CPixelRateSetting& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id))->text(); }
    // The default of -1 marks a missing key, since the values expected in these tests are
    // positive.
    int Key(const char* section, const char* key)
    {
        return platform::GetPrivateProfileInt(section, key, -1, TablePath("resolution.ini"));
    }

    testsupport::PromptRecorder m_prompts;
};

TEST_F(custom_timing_dialog, EveryWayOutSavesTheBoxesAndHandsTheTimingOn)
{
    struct Case {
        const char* how;
        std::function<void(CPixelRateSetting&)> close;
    };
    const Case cases[] = {
        {"Escape", [](CPixelRateSetting& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"退出", [](CPixelRateSetting& d) { qobject_cast<QPushButton*>(d.GetDlgItem(2))->click(); }},
        {"the close box", [](CPixelRateSetting& d) { d.close(); }},
    };
    // Each way out gets its own porch, 90, 91 and 92, because table and file keep the value of the
    // case before. With one value for all, a way out that saved nothing would still pass.
    int porch = 90;
    for (const Case& c : cases) {
        auto dialog = Open();
        Set(*dialog, kHFrontPorch, QString::number(porch));
        c.close(*dialog);
        EXPECT_EQ(QDialog::Accepted, dialog->result()) << c.how;
        tagRESOLUTION_TIMING t;
        dialog->GetTiming(&t);
        EXPECT_EQ(3, t.nId) << c.how;
        EXPECT_EQ(porch, t.nHFrontPorch) << c.how;
        // The left edge is what remains of the line after the active part and the front porch:
        // 2200 - 1920 - 90 is 190 in the first case. The top edge follows the same rule with 1125
        // - 1080 - 4, which is 41.
        EXPECT_EQ(2200 - 1920 - porch, t.nDeLeft) << c.how;
        EXPECT_EQ(1125 - 1080 - 4, t.nDeTop) << c.how;
        // The pixel clock is total width by total height by refresh rate: 2200 * 1125 * 60 is
        // 148.5 MHz. It is split into whole megahertz, 148, and a fraction in 65536ths, where one
        // half is 32768.
        EXPECT_EQ(148, t.nDisFreqH) << c.how;
        EXPECT_EQ(32768, t.nDisFreqL) << c.how;
        EXPECT_EQ(porch, Key("3", "H_FrontPorch")) << c.how;
        EXPECT_EQ(2200 - 1920 - porch, Key("3", "DE_LEFT")) << c.how;
        EXPECT_EQ(porch, Entry(0, 3).nHFrontPorch) << c.how;
        ++porch;
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(custom_timing_dialog, ApplyStoresAndStaysOpenAndABoxBeyondItsArrowsGivesTheirPosition)
{
    auto dialog = Open();
    Set(*dialog, kVSync, "12000");
    Set(*dialog, kRefresh, "50");
    const tagRESOLUTION_TIMING read = dialog->ReadBoxes();
    EXPECT_EQ(10000, read.nVSyncWidth) << "the arrows end at 10000";
    EXPECT_EQ(12000, dialog->SaveRecord(read).nVSyncWidth) << "the table takes the box as typed";
    // Control 1 applies without closing. Afterwards the file holds the 12000 that was typed, while
    // m_Timing holds 10000, the end of the arrows' range.
    qobject_cast<QPushButton*>(dialog->GetDlgItem(1))->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(50, Entry(0, 3).nRefreshRate);
    EXPECT_EQ(12000, Key("3", "VSYNCWIDTH"));
    EXPECT_EQ(50, dialog->m_Timing.nRefreshRate);
    EXPECT_EQ(10000, dialog->m_Timing.nVSyncWidth);
}

TEST_F(custom_timing_dialog, ATimingNoOutputRunsIsRefusedAndLeavesTheFileAsItWas)
{
    struct Case {
        int box;
        const char* text;
        const char* named;
    };
    // Each prompt has to name the value that rules the timing out. A total height of 1000 leaves
    // 1000 - 1080 - 4 = -84 lines above the picture, and a total width of 9000 needs 9000 * 1125 *
    // 60 = 607.5 MHz. Text that is no number reads as 0.
    const Case cases[] = {
        {kVTotal, "1000", "-84"},
        {kHActive, "abc", "0"},
        {kHTotal, "9000", "607 MHz"},
        {kRefresh, "0", "0"},
    };
    const QByteArray before = TableBytes("resolution.ini");
    for (const Case& c : cases) {
        // Prompts from the previous case are dropped, so the count of one below belongs to this
        // case alone.
        m_prompts.Forget();
        auto dialog = Open();
        const tagRESOLUTION_TIMING opened = dialog->m_Timing;
        Set(*dialog, c.box, c.text);
        dialog->OnApply();
        ASSERT_EQ(1, m_prompts.Texts().size()) << c.text;
        EXPECT_TRUE(m_prompts.Texts()[0].contains(QString::fromUtf8(c.named))) << m_prompts.Texts()[0].toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(0, std::memcmp(&opened, &dialog->m_Timing, sizeof(opened))) << c.text;
        // Leaving with the bad value still in its box gives Rejected rather than Accepted, and
        // nothing is saved.
        dialog->OnExit();
        EXPECT_EQ(QDialog::Rejected, dialog->result()) << "the opener keeps its timing";
        EXPECT_EQ(before, TableBytes("resolution.ini")) << c.text;
    }
}

TEST_F(custom_timing_dialog, RestorePutsTheStandardEntryBackWithoutWritingTheFile)
{
    auto dialog = Open(4);
    Set(*dialog, kHFrontPorch, "500");
    dialog->OnApply();
    ASSERT_EQ(500, Entry(0, 4).nHFrontPorch);
    // Taken after Apply, so the file already holds the porch of 500. Restore has to leave it that
    // way although boxes, m_Timing and the table in memory go back to 528.
    const QByteArray applied = TableBytes("resolution.ini");
    // Created only now, so that the expected lines are those of Restore and not those of opening
    // or applying.
    TraceRecorder traces;
    qobject_cast<QPushButton*>(dialog->GetDlgItem(1279))->click();
    EXPECT_EQ("528", Get(*dialog, kHFrontPorch));
    EXPECT_EQ(528, dialog->m_Timing.nHFrontPorch);
    EXPECT_EQ(528, Entry(0, 4).nHFrontPorch);
    EXPECT_EQ(applied, TableBytes("resolution.ini"));
    EXPECT_EQ((QStringList{"m_PixelIndex=4", "****1CResolutionFileManger::GetInst()->GetResolutionItem",
                           "****2CResolutionFileManger::GetInst()->GetResolutionItem = 1920X1080@50"}),
              TraceRecorder::s_lines);

    // An id the custom table lacks changes nothing.
    tagRESOLUTION_TIMING missing;
    // Id 2 is not in the custom table, as the lookup at the end confirms by returning 0. Restore
    // then has no source and leaves both the typed 7 and the width of 1600 alone.
    missing.nId = 2;
    missing.nDeLength = 1600;
    CPixelRateSetting other;
    other.SetTiming(0, 2, missing);
    other.show();
    Set(other, kHFrontPorch, "7");
    other.OnRestore();
    EXPECT_EQ("7", Get(other, kHFrontPorch));
    EXPECT_EQ(1600, other.m_Timing.nDeLength);
    tagRESOLUTION_TIMING t;
    EXPECT_EQ(0, CResolutionFileManger::GetInst()->GetResolutionItem(0, 2, &t));
    testsupport::WriteWindowPicture(*dialog, "custom-timing-dialog.png");
}

TEST_F(custom_timing_dialog, TheWallPageOpensItAndTakesTheRefreshRate)
{
    m_panels[1] = SplicedRecord();
    CControlSettingOutput page(1, m_panels);
    page.SetWallValues(SplicedRecord(), Timing(60));
    testsupport::ModalScript script;
    // The step has to be registered before the click below, because the click opens a modal dialog
    // and comes back only once that dialog has closed.
    script.Then<CPixelRateSetting>([](CPixelRateSetting* d) {
        EXPECT_EQ(1, d->m_nWall);
        EXPECT_EQ(4, d->m_nProcessorType);
        EXPECT_EQ(3, d->m_nIndex);
        Set(*d, kRefresh, "50");
        qobject_cast<QPushButton*>(d->GetDlgItem(2))->click();
    });
    qobject_cast<QPushButton*>(page.GetDlgItem(1196))->click();
    EXPECT_EQ(1, script.Done());
    // Leaving through control 2 saves and accepts, so the page takes over the new rate for its
    // wall record and its resolution text.
    EXPECT_EQ(50, m_panels[1].nResolutionParam);
    EXPECT_EQ("1920*1080P@50", page.ResolutionText());
    EXPECT_EQ(50, Entry(0, 3).nRefreshRate);
}

TEST_F(custom_timing_dialog, SendTimingSetsTheWallOrEveryMixedMatrixOutput)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("processor-korvath.json")));
    settingstest::ProcessorLink link(sim.Port());
    ASSERT_TRUE(link.Connected());

    CPixelRateSetting dialog;
    dialog.SetTiming(0, 4, Entry(0, 4));
    // With type 5 one call has to reach every output, which the loop below checks. With type 4,
    // further down, it sets the resolution of a single wall.
    dialog.SetTarget(0, 5);
    EXPECT_EQ(1, dialog.SendTiming());
    for (const QJsonValue& o : sim.Processor().value("korvath").toObject().value("outputs").toArray()) {
        const QJsonObject res = o.toObject().value("resolution").toObject();
        EXPECT_EQ(50, res.value("refreshRate").toInt()) << "output " << o.toObject().value("output").toInt();
        EXPECT_EQ(2640, res.value("pixelRate").toInt());
    }
    EXPECT_EQ(50, g_CurOutputTiming[0].nRefreshRate);

    dialog.SetTarget(0, 4);
    dialog.SetTiming(0, 1, Entry(0, 1));
    EXPECT_EQ(1, dialog.SendTiming());
    tagSCREEN_RESOLUTIONEX group;
    long mode = 0;
    // The size is read back from the processor, so a dialog that only updated g_CurOutputTiming
    // would fail here.
    ASSERT_EQ(1, HT_GetScreenWallResolution(link.Handle(), &group, mode));
    EXPECT_EQ(1280, group.nDeLength);
    EXPECT_EQ(1280, g_CurOutputTiming[0].nDeLength);

    // The global outlives the test, so it goes back to a default timing for the tests that follow.
    g_CurOutputTiming[0] = tagRESOLUTION_TIMING();
}

TEST_F(custom_timing_dialog, TheControllerTimingWriterStoresItsBoxesAsTheyStand)
{
    CScreenModeSetting dialog(m_folder.Path() + "Controllers\\3\\", 2, 5);
    EXPECT_EQ("0k", qobject_cast<QLineEdit*>(dialog.GetDlgItem(1200))->text());
    // Only boxes 1203, 1206 and 1209 can be typed into; the other nine are disabled.
    for (int id = 1200; id <= 1211; ++id)
        EXPECT_EQ(id == 1203 || id == 1206 || id == 1209, dialog.GetDlgItem(id)->isEnabled()) << id;
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(1209))->setText("1920");
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(1203))->setText("60");
    dialog.accept();
    const QString file = m_folder.File("Controllers/3/Config/res/resolution.ini");
    // The section name joins the two numbers given to the constructor, 2 and 5. Boxes left alone
    // are written too, as the DE_TOP key shows.
    EXPECT_EQ("1920", platform::GetPrivateProfileString("2-5", "DE_LENGTH", "", file));
    EXPECT_EQ("60", platform::GetPrivateProfileString("2-5", "REFRESHRATE", "", file));
    EXPECT_EQ("0", platform::GetPrivateProfileString("2-5", "DEFAULT", "", file));
    EXPECT_TRUE(platform::GetPrivateProfileKeyNames("2-5", file).contains("DE_TOP"));
    EXPECT_EQ(3, platform::GetPrivateProfileInt("Setting", "count", 0, file));
}

// A controller timing its file does not take: told where it was typed, the dialog open with the
// boxes as typed and the file byte for byte, and in the status bar; OK again, once the file can
// be written, keeps it.
TEST_F(custom_timing_dialog, TheControllerTimingWriterTellsAWriteThatFailsAndStaysOpen)
{
    QStringList told;
    // Keeps only failed notices about a store that was put back, so other notices do not disturb
    // the count of one.
    OperatorNoticeHandler before = SetOperatorNoticeHandler([&told](const tagOperatorNotice& notice, bool succeeded) {
        if (!succeeded && notice.failure == DeviceFailure::StoreNotWrittenPutBack)
            told << DeviceFailureText(notice, 2);
    });
    const QString relative = QStringLiteral("Controllers/3/Config/res/resolution.ini");
    const QByteArray held = "[Setting]\r\ncount=1\r\n";
    ASSERT_TRUE(m_folder.Write(relative, held));
    int failures = 1;
    // Fails the first write only: it removes the temporary file and returns false, and the file
    // itself stays as it was. Once the counter is at 0, writes go through.
    platform::SetAtomicWriteHookForTests([&failures](const QString& temporary, const QString&) {
        if (failures == 0)
            return true;
        --failures;
        QFile::remove(temporary);
        return false;
    });
    CScreenModeSetting dialog(m_folder.Path() + "Controllers\\3\\", 2, 5);
    dialog.show();
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(1209))->setText("1920");
    dialog.accept();
    platform::SetAtomicWriteHookForTests({});
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_EQ("1920", qobject_cast<QLineEdit*>(dialog.GetDlgItem(1209))->text());
    EXPECT_EQ(held, m_folder.Read(relative)) << "the file byte for byte";
    ASSERT_EQ(1, m_prompts.Texts().size()) << "told where it was typed";
    ASSERT_EQ(1, told.size()) << "and in the status bar";
    EXPECT_TRUE(told[0].contains("put back")) << told[0].toStdString();

    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("1920", platform::GetPrivateProfileString("2-5", "DE_LENGTH", "", m_folder.File(relative)));
    // The handler refers to the local list told, so it must not stay installed after the test
    // returns.
    SetOperatorNoticeHandler(std::move(before));
}

}  // namespace
