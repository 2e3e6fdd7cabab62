// The background-picture dialogs against the simulated processor: what reaches the processor,
// Bkmap.ini and the frame's records, the upload with its progress and end, and the refusals.
#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "platform/Profile.h"
#include "settings/BKPicProcess.h"
#include "settings/CustomedTimeCtl.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/ModalScript.h"
#include "support/SimProcess.h"
#include "support/TestBitmap.h"
#include "support/TestSupport.h"
#include "ui/XListCtrl.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays the frame's part for the dialogs: the getters hand out whatever a test put in the public
// fields, and the two reporting calls leave their trace in stored and offline, where the test
// reads it back. Fields that steer a dialog, such as network or platform, are set before that
// dialog is constructed.
class TestBackgroundContext : public IBackgroundContext {
public:
    const tagPanelConfig* PanelConfigs() const override { return records; }
    QString BkmapFile() const override { return file; }
    bool PlatformMode() const override { return platform; }
    bool NetworkController() const override { return network; }
    void StoreWallBackground(int nWall, const tagWallBackground& record) override { stored[nWall] = record; }
    void MarkOffline() override { ++offline; }

    // PanelConfigs() hands out a bare pointer to this array, so the context has to outlive the
    // dialog that reads it. The four entries match the four rows the tests look at.
    tagPanelConfig records[4] = {};
    QString file;
    bool platform = false;
    bool network = true;
    std::map<int, tagWallBackground> stored;
    // A count and not a flag, so that a dead link reported twice fails the comparison with 1.
    int offline = 0;
};

// Three pictures in the memory; groups 0 and 1 of 2 x 2 screens, group 1 showing picture 3 over
// its top row; groups 2 and 3 are not there.
constexpr char kBackgroundScenario[] = R"({"processor": {"machine": "dual_mode",
    "pictureMemory": {"pictures": [{"name": "one.bmp", "width": 1920, "height": 1080},
                                   {"name": "two.bmp", "width": 3840, "height": 2160},
                                   {"name": "three.bmp", "width": 1920, "height": 1080}]},
    "groups": [{"group": 0, "cols": 2, "rows": 2},
               {"group": 1, "cols": 2, "rows": 2,
                "background": {"picture": 2, "enable": 1, "startCol": 0, "startRow": 0, "width": 2, "height": 1}}]}})";

// Runs a dialog against a simulator started by Start(), then compares three independent records of
// the outcome: the simulator's own state (Background, Pictures), Bkmap.ini (Index) and the
// context's stored records. SetUp starts nothing, because each test brings its own scenario.
class BackgroundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A program-wide global, so it is changed for the test only; TearDown puts back the value
        // saved in m_nProcessorType.
        g_nProcessorType = 4;
        for (tagPanelConfig& r : m_context.records)
            r.nCols = r.nRows = 2;
        // Only the path is set here. A test that writes no Bkmap.ini begins without one, and
        // Index() then answers "(none)" for a wall until something is saved for it.
        m_context.file = m_folder.File("Controllers/1/Config/Bkmap.ini");
    }
    void TearDown() override
    {
        // The link goes first, while the simulator it is connected to still exists; m_sim is only
        // destroyed with the fixture.
        m_link.reset();
        g_nProcessorType = m_nProcessorType;
    }

    bool Start(const char* scenario)
    {
        // The order matters: the scenario must be on disk before the simulator is pointed at it,
        // and Port() is asked only after a successful start. A failure at either step returns
        // false without touching m_link.
        if (!m_folder.Write("world.json", scenario) || !m_sim.Start(m_folder.File("world.json")))
            return false;
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        return m_link->Connected();
    }

    // Walls count from 0 here but from 1 in the dialog, so Index(0) reads scr_0_index, the wall
    // shown as "1". The value is enable, picture counted from 1, start row, start column, height,
    // width. The default "(none)" tells a key never written from one written with zeros.
    QString Index(int wall) const
    {
        return platform::GetPrivateProfileString("setting", QStringLiteral("scr_%1_index").arg(wall), "(none)",
                                                 m_context.file);
    }
    // Group g's background as the simulator holds it: wall, picture, enable, start column, start
    // row, width, height.
    std::vector<int> Background(int group)
    {
        for (const QJsonValue& g : m_sim.Processor().value("groups").toArray()) {
            const QJsonObject o = g.toObject();
            if (o.value("group").toInt() != group)
                continue;
            // A group without a background gives an empty object, which reads as picture -1 and
            // zeros: {0, -1, 0, 0, 0, 0, 0} for group 0. The -1 default is needed because 0 is a
            // real picture, the first one.
            const QJsonObject b = o.value("background").toObject();
            return {group, b.value("picture").toInt(-1), b.value("enable").toInt(), b.value("startCol").toInt(),
                    b.value("startRow").toInt(), b.value("width").toInt(), b.value("height").toInt()};
        }
        // A group the simulator does not list gives an empty vector, which differs from a listed
        // group without a background.
        return {};
    }
    QJsonArray Pictures() { return m_sim.Processor().value("pictureMemory").toObject().value("pictures").toArray(); }

    // The map is walked in ascending order, so the result can be compared with a plain sorted list
    // of walls.
    static std::vector<int> Keys(const std::map<int, tagWallBackground>& records)
    {
        std::vector<int> keys;
        for (const auto& [wall, record] : records)
            keys.push_back(wall);
        return keys;
    }

    // One list row as text: the checkbox state, the wall counted from 1, the picture, then start
    // row, start column, height and width. Column 0 holds a checkbox and no text, so it is read by
    // GetCheckbox and turned into "0" or "1".
    static std::vector<QString> Row(const CCustomedTimeCtl& dialog, int row)
    {
        std::vector<QString> cells{QString::number(dialog.List()->GetCheckbox(row, 0))};
        for (int col = 1; col <= 6; ++col)
            cells.push_back(dialog.List()->GetItemText(row, col));
        return cells;
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    // Declared after m_sim, so that even without the reset in TearDown it would be destroyed
    // before the simulator.
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    TestBackgroundContext m_context;
    testsupport::PromptRecorder m_prompts;

private:
    // Initialised when the fixture is constructed, which is before SetUp overwrites the global.
    int m_nProcessorType = g_nProcessorType;
};

class background_dialog : public BackgroundFixture {};

TEST_F(background_dialog, OpeningShowsTheFileAndWhatTheProcessorAnswers)
{
    ASSERT_TRUE(Start(kBackgroundScenario));
    // Written before the dialog is constructed, since the rows are checked straight after. The
    // keys count from 0: scr_1_index fills the row showing wall "2" and scr_2_index the row
    // showing wall "3".
    ASSERT_TRUE(m_folder.Write("Controllers/1/Config/Bkmap.ini",
                               "[setting]\r\nscr_1_index=0,3,1,1,1,1\r\nscr_2_index=1,9,1,0,1,2\r\n"));
    CCustomedTimeCtl dialog(m_context);
    ASSERT_EQ(3u, dialog.Pictures().size());
    // Wall 1 takes the processor's block and keeps the file's picture; walls 2 and 3 are not
    // answered and keep the file's values, picture 9 of three pictures showing as 1.
    const std::vector<std::vector<QString>> rows = {
        {"0", "1", "#[1] one.bmp", "0", "0", "0", "0"},
        {"1", "2", "#[3] three.bmp", "0", "0", "1", "2"},
        {"1", "3", "#[1] one.bmp", "1", "0", "1", "2"},
        {"0", "4", "#[1] one.bmp", "0", "0", "0", "0"},
    };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(rows[row], Row(dialog, row)) << row;
    EXPECT_EQ(3, dialog.List()->GetComboBox(0, 2)->count());

    // A click on a row shows its block; a block chosen on the virtual wall comes back into the row.
    dialog.ShowRow(2);
    // The virtual wall counts rows and columns from 1 while the list counts from 0: row 2 holds
    // "1", "0", "1", "2" and comes out as first row 2, first column 1, one row, two columns.
    int firstRow = 0, firstCol = 0, rowCount = 0, colCount = 0;
    dialog.VirtualWall()->GetSelectedBlock(firstRow, firstCol, rowCount, colCount);
    EXPECT_EQ((std::vector<int>{2, 1, 1, 2}), (std::vector<int>{firstRow, firstCol, rowCount, colCount}));
    // The current cell decides which row OnWallSelection() writes to. The marked block 1, 2, 2, 1
    // comes back as "0", "1", "2", "1": both starts drop by one, both sizes stay.
    dialog.List()->setCurrentCell(3, 0);
    dialog.VirtualWall()->BuildScreens(2, 2, true);
    dialog.VirtualWall()->MarkScreens(1, 2, 2, 1);
    dialog.OnWallSelection();
    EXPECT_EQ((std::vector<QString>{"0", "4", "#[1] one.bmp", "0", "1", "2", "1"}), Row(dialog, 3));
    // An empty block leaves the row.
    dialog.VirtualWall()->BuildScreens(2, 2, true);
    dialog.OnWallSelection();
    EXPECT_EQ((std::vector<QString>{"0", "4", "#[1] one.bmp", "0", "1", "2", "1"}), Row(dialog, 3));
    testsupport::WriteWindowPicture(dialog, "background-pictures.png");
}

// The processor names its pictures in its own code page (GBK): a Chinese name reads whole.
TEST_F(background_dialog, PictureNamesReadInTheDeviceCodePage)
{
    ASSERT_TRUE(Start(R"({"processor": {"machine": "dual_mode",
        "pictureMemory": {"pictures": [{"name": "东区大厅.bmp", "width": 1920, "height": 1080},
                                       {"name": "plain.bmp", "width": 1920, "height": 1080}]},
        "groups": [{"group": 0, "cols": 2, "rows": 2}]}})"));
    CCustomedTimeCtl dialog(m_context);
    ASSERT_EQ(2u, dialog.Pictures().size());
    EXPECT_EQ(QStringLiteral("东区大厅.bmp"), dialog.Pictures()[0].strName);
    // Plain ASCII has the same bytes in GBK and UTF-8, so this name would read right under either;
    // the Chinese one is what proves the decoding.
    EXPECT_EQ(QStringLiteral("plain.bmp"), dialog.Pictures()[1].strName);
    EXPECT_EQ(QStringLiteral("#[1] 东区大厅.bmp"), Row(dialog, 0)[2]);
}

TEST_F(background_dialog, OkSendsWallByWallAndKeepsOnlyWhatTheProcessorTook)
{
    ASSERT_TRUE(Start(kBackgroundScenario));
    ASSERT_TRUE(m_folder.Write("Controllers/1/Config/Bkmap.ini",
                               "[setting]\r\nscr_2_index=1,1,0,0,1,1\r\nscr_3_index=0,2,0,0,1,1\r\n"));
    CCustomedTimeCtl dialog(m_context);
    CXListCtrl* list = dialog.List();
    list->SetCheckbox(0, 0, 1);
    // The selection counts from 0, so index 1 is two.bmp. It reaches the processor as picture 1
    // and Bkmap.ini as 2, as the checks on Background(0) and Index(0) show.
    list->SetCurSel(0, 2, 1);
    list->SetItemText(0, 5, "2");
    list->SetItemText(0, 6, "2");
    // Wall 2 has a width that is no number: it is not sent and keeps what was stored. Group 2 is
    // not on the processor: its wall is refused and ends the sending.
    list->SetItemText(1, 6, "x");
    // The file has width 1 for this wall. Had the refused wall been saved all the same, Index(2)
    // would end in 2 and no longer read "1,1,0,0,1,1".
    list->SetItemText(2, 6, "2");
    dialog.OnOK();

    EXPECT_EQ((std::vector<int>{0, 1, 1, 0, 0, 2, 2}), Background(0));
    // Still the background the scenario gave group 1, so the row with the bad width sent nothing
    // at all, not even a block with a zero in it.
    EXPECT_EQ((std::vector<int>{1, 2, 1, 0, 0, 2, 1}), Background(1));
    EXPECT_EQ("1,2,0,0,2,2", Index(0));
    EXPECT_EQ("(none)", Index(1));
    EXPECT_EQ("1,1,0,0,1,1", Index(2));
    EXPECT_EQ("0,2,0,0,1,1", Index(3));
    // This has to come before the reads of stored[0] below: operator[] on the map would insert an
    // empty record for a wall that was never stored.
    ASSERT_EQ((std::vector<int>{0}), Keys(m_context.stored));
    EXPECT_EQ((std::vector<int>{1, 2, 0, 0, 2, 2}),
              (std::vector<int>{m_context.stored[0].bEnable, m_context.stored[0].nPicture,
                                m_context.stored[0].nStartRow, m_context.stored[0].nStartCol,
                                m_context.stored[0].nHeight, m_context.stored[0].nWidth}));
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// The question depends on the share of the picture that falls on one screen. 3840 x 2160 on a 1 x
// 1 block puts all of it there, which is over 1920 x 1200; the same picture on a 2 x 2 block gives
// 1920 x 1080 per screen and raises no question.
TEST_F(background_dialog, AnOverfilledBlockIsAskedAndADeclineStopsTheSending)
{
    ASSERT_TRUE(Start(kBackgroundScenario));
    CCustomedTimeCtl dialog(m_context);
    CXListCtrl* list = dialog.List();
    list->SetCheckbox(0, 0, 1);
    list->SetCurSel(0, 2, 1);  // 3840 x 2160 over one screen
    list->SetItemText(0, 5, "1");
    list->SetItemText(0, 6, "1");
    m_prompts.SetAnswer(false);
    dialog.OnOK();
    EXPECT_EQ(QStringList{QString::fromUtf8("拼接墙[1]：单块屏幕底图底图的分辨率不应该大于1920X1200 ,是否继续发送命令")},
              m_prompts.Texts());
    EXPECT_EQ((std::vector<int>{0, -1, 0, 0, 0, 0, 0}), Background(0));
    EXPECT_EQ("(none)", Index(0));
    EXPECT_NE(QDialog::Accepted, dialog.result());

    // Answered OK it goes out; groups 2 and 3 are still refused.
    m_prompts.SetAnswer(true);
    // The same dialog is used again, so the declined values must still be in the list for this
    // second try to send them.
    dialog.OnOK();
    EXPECT_EQ((std::vector<int>{0, 1, 1, 0, 0, 1, 1}), Background(0));
    EXPECT_EQ("1,2,0,0,1,1", Index(0));
}

TEST_F(background_dialog, WithoutStoredPicturesTheBackgroundNamesNone)
{
    // All four groups exist here, so no wall is refused and OnOK() can run to the end and accept
    // the dialog. With kBackgroundScenario, groups 2 and 3 would stop it.
    ASSERT_TRUE(Start(R"({"processor": {"machine": "dual_mode",
        "groups": [{"group": 0, "cols": 2, "rows": 2}, {"group": 1, "cols": 2, "rows": 2},
                   {"group": 2, "cols": 2, "rows": 2}, {"group": 3, "cols": 2, "rows": 2}]}})"));
    ASSERT_TRUE(m_folder.Write("Controllers/1/Config/Bkmap.ini", "[setting]\r\nscr_0_index=1,4,0,0,1,1\r\n"));
    CCustomedTimeCtl dialog(m_context);
    EXPECT_TRUE(dialog.Pictures().empty());
    EXPECT_EQ(nullptr, dialog.List()->GetComboBox(0, 2));
    dialog.List()->SetCheckbox(0, 0, 1);
    dialog.List()->SetItemText(0, 5, "2");
    dialog.List()->SetItemText(0, 6, "2");
    dialog.OnOK();
    // Picture -1 with the block; a stored picture would have been refused by an empty memory.
    EXPECT_EQ((std::vector<int>{0, -1, 1, 0, 0, 2, 2}), Background(0));
    // The file counts pictures from 1 and gets 1 here, although the processor was sent -1 and the
    // file named picture 4 before.
    EXPECT_EQ("1,1,0,0,2,2", Index(0));
    EXPECT_EQ(QDialog::Accepted, dialog.result());
}

TEST_F(background_dialog, DeletingAllPicturesEmptiesTheProcessorsMemory)
{
    ASSERT_TRUE(Start(kBackgroundScenario));
    CCustomedTimeCtl dialog(m_context);
    // The decline comes first, while there are still three pictures whose survival can be seen.
    m_prompts.SetAnswer(false);
    qobject_cast<QPushButton*>(dialog.GetDlgItem(1952))->click();
    EXPECT_EQ(3, Pictures().size());
    m_prompts.SetAnswer(true);
    qobject_cast<QPushButton*>(dialog.GetDlgItem(1952))->click();
    EXPECT_EQ(0, Pictures().size());
    EXPECT_TRUE(dialog.Pictures().empty());
    EXPECT_EQ(nullptr, dialog.List()->GetComboBox(0, 2));
    // The recorder keeps the texts of both clicks, so the question stands twice: it is asked anew
    // each time and an earlier answer is not remembered.
    EXPECT_EQ(QStringList({QString::fromUtf8("删除全部的底图文件?"), QString::fromUtf8("删除全部的底图文件?")}),
              m_prompts.Texts());
}

TEST_F(background_dialog, ASerialControllerUploadsNothing)
{
    ASSERT_TRUE(Start(kBackgroundScenario));
    m_context.network = false;
    CCustomedTimeCtl dialog(m_context);
    qobject_cast<QPushButton*>(dialog.GetDlgItem(3))->click();
    EXPECT_EQ(QStringList{QString::fromUtf8("串口不支持 文件传输")}, m_prompts.Texts());
}

// Start() is not used, because there is no direct processor link here: the walls come through a
// ClientSDK login to the simulator's platform scenario. The handle and the control id are globals,
// so both are saved before they are replaced.
TEST_F(background_dialog, TheUpperPlatformsWallsAreShownAndNothingIsSent)
{
    clientsdk::Timeouts timeouts;
    timeouts.nConnectMs = 2000;
    timeouts.nReplyMs = 1000;
    clientsdk::SetTimeouts(timeouts);
    ClientSDK::client_init();
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
    const int handle = ClientSDK::client_login("127.0.0.1", m_sim.Port(), "op", "secret");
    ASSERT_GE(handle, 0);
    const int oldHandle = g_nClientSdkHandle;
    const std::string oldId = theApp.g_strControlIID;
    g_nClientSdkHandle = handle;
    theApp.g_strControlIID = "P-001";
    m_context.platform = true;
    {
        // The inner block ends the dialog's life before the handle is put back and the client
        // library is shut down.
        CCustomedTimeCtl dialog(m_context);
        // Wall 3 (row 2) as the platform keeps it: enabled, from column 1 of row 0, 2 across, 1 down.
        EXPECT_EQ((std::vector<QString>{"1", "3", "", "0", "1", "1", "2"}), Row(dialog, 2));
        EXPECT_EQ((std::vector<QString>{"0", "1", "", "0", "0", "0", "0"}), Row(dialog, 0));
        EXPECT_FALSE(dialog.GetDlgItem(3)->isEnabled());
        dialog.OnOK();
        // OnOK() answers through the caption alone; the dialog is not accepted and Bkmap.ini gets
        // no entry for the enabled wall.
        EXPECT_EQ(QString::fromUtf8("平台客户端，不支持底图设置"), dialog.windowTitle());
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ("(none)", Index(2));
    }
    g_nClientSdkHandle = oldHandle;
    theApp.g_strControlIID = oldId;
    ClientSDK::client_uninit();
    clientsdk::SetTimeouts(clientsdk::Timeouts());
}

class background_upload_dialog : public BackgroundFixture {
protected:
    void TearDown() override
    {
        // The chooser is static and would carry over into the next test, so it is cleared here.
        // The base TearDown has to be called by hand because this one overrides it.
        CBKPicProcess::SetFileChooser({});
        BackgroundFixture::TearDown();
    }

    // The operator adds the files through "增加位图文件".
    void Add(CBKPicProcess& dialog, const QStringList& paths)
    {
        for (const QString& path : paths) {
            // The path is captured by value, since the chooser is kept in the class and outlives
            // this loop step. click() runs the handler at once, so each file is taken before the
            // next chooser replaces it.
            CBKPicProcess::SetFileChooser([path](QWidget*) { return path; });
            Button(dialog, 1572)->click();
        }
    }
    QString WriteBitmap(const QString& name, int width, int height, int bitCount = 24)
    {
        // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
        // returns a QString.
        EXPECT_TRUE(m_folder.Write(name, testsupport::Bitmap(width, height, bitCount)));
        return m_folder.File(name);
    }
    static QPushButton* Button(CBKPicProcess& dialog, int id)
    {
        return qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
    }
    // Runs the user-interface thread until the dialog's caption is that text.
    static bool WaitForCaption(CBKPicProcess& dialog, const char* caption)
    {
        // qWaitFor keeps processing events while it waits, which lets the upload's progress and
        // end reach the dialog. The 30 seconds are only an upper limit; it returns as soon as the
        // caption matches.
        return QTest::qWaitFor([&] { return dialog.windowTitle() == QString::fromUtf8(caption); }, 30000);
    }
};

TEST_F(background_upload_dialog, TwoBitmapsReachTheProcessorWithProgress)
{
    ASSERT_TRUE(Start(R"({"processor": {"machine": "dual_mode", "groups": [{"group": 0, "cols": 1, "rows": 1}]}})"));
    CBKPicProcess dialog;
    const QString grey = WriteBitmap("grey.bmp", 16, 16, 8);
    // The 8-bit file sits between two good ones to show that a refused file takes neither a row
    // nor a number: logo.bmp becomes row "2".
    Add(dialog, {WriteBitmap("wall.bmp", 96, 54), grey, WriteBitmap("logo.bmp", 33, 17)});
    ASSERT_EQ(2, dialog.List()->GetItemCount());
    EXPECT_EQ("2", dialog.List()->GetItemText(1, 0));
    EXPECT_EQ(QStringList{QString::fromUtf8("图像应该是24位，且无压缩的位图")}, m_prompts.Texts());

    Button(dialog, 8)->click();
    for (const int id : {1, 3, 8, 1572})
        EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
    // Nothing closes the dialog while the upload runs.
    dialog.reject();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    Button(dialog, 2)->click();
    EXPECT_EQ(QString::fromUtf8("开始传输...."), dialog.windowTitle());
    ASSERT_TRUE(WaitForCaption(dialog, "底图文件传输成功!"));
    EXPECT_TRUE(dialog.GetDlgItem(1)->isEnabled());
    auto* progress = qobject_cast<QProgressBar*>(dialog.GetDlgItem(1577));
    EXPECT_EQ(progress->maximum(), progress->value());
    // The range follows the amount of data, not the number of files or a percentage: the pixels of
    // wall.bmp alone are 96 x 54 x 3 = 15552 bytes.
    EXPECT_GT(progress->maximum(), 15000);
    const QJsonArray pictures = Pictures();
    ASSERT_EQ(2, pictures.size());
    EXPECT_EQ("wall.bmp", pictures[0].toObject().value("name").toString());
    EXPECT_EQ(33, pictures[1].toObject().value("width").toInt());
    testsupport::WriteWindowPicture(dialog, "background-upload.png");
}

TEST_F(background_upload_dialog, AFullMemoryIsEmptiedWhenTheOperatorAgrees)
{
    ASSERT_TRUE(Start(R"({"processor": {"machine": "dual_mode",
        "pictureMemory": {"size": 1048576, "pictures": [{"name": "old.bmp", "width": 100, "height": 100}]},
        "groups": [{"group": 0, "cols": 1, "rows": 1}]}})"));
    CBKPicProcess dialog;
    // 1024 x 683 x 3 is 2098176 bytes, more than the 1048576 the scenario gives the whole memory,
    // so the question comes up in both passes.
    Add(dialog, {WriteBitmap("big.bmp", 1024, 683)});
    for (const bool answer : {false, true}) {
        m_prompts.Forget();
        m_prompts.SetAnswer(answer);
        Button(dialog, 8)->click();
        EXPECT_EQ(QStringList{QString::fromUtf8("所有文件数据大小超过 128M ,是否要覆盖以前的位图数据")},
                  m_prompts.Texts());
        // Declining leaves old.bmp alone; agreeing empties the memory but uploads nothing yet,
        // hence 0 pictures and not 1. The start button stays enabled for another try.
        EXPECT_EQ(answer ? 0 : 1, Pictures().size()) << answer;
        EXPECT_TRUE(dialog.GetDlgItem(8)->isEnabled());
    }
}

TEST_F(background_upload_dialog, AnUploadCutOffEndsWithTheFailureCaption)
{
    ASSERT_TRUE(Start(R"({"processor": {"machine": "dual_mode", "groups": [{"group": 0, "cols": 1, "rows": 1}]}})"));
    // large.bmp holds 800 x 600 x 3 = 1440000 bytes of pixels, so a cut at 600000 falls inside the
    // first file.
    ASSERT_TRUE(m_sim.Command("picturecut 600000"));
    CBKPicProcess dialog;
    Add(dialog, {WriteBitmap("large.bmp", 800, 600), WriteBitmap("second.bmp", 400, 300)});
    Button(dialog, 8)->click();
    ASSERT_TRUE(WaitForCaption(dialog, "底图文件传输失败!"));
    EXPECT_TRUE(dialog.GetDlgItem(1)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(8)->isEnabled());
    // Unlike during a running upload, closing works again once the failure has been shown.
    dialog.reject();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
}

TEST_F(background_upload_dialog, RefusedFilesAndTheTimeShown)
{
    ASSERT_TRUE(Start(R"({"processor": {"machine": "dual_mode", "groups": [{"group": 0, "cols": 1, "rows": 1}]}})"));
    CBKPicProcess dialog;
    // Files that are no 24-bit bitmap, and a path the record cannot hold.
    ASSERT_TRUE(m_folder.Write("empty.bmp", QByteArray()));
    // A bitmap's two headers take 54 bytes, so 40 bytes end in the middle of the second one.
    ASSERT_TRUE(m_folder.Write("cut.bmp", testsupport::Bitmap(4, 4).left(40)));
    // The relative path alone is 200 + 1 + 60 + 4 = 265 characters, over the limit of 259, while
    // each part stays short enough for the file system to create it. The file is a proper 24-bit
    // bitmap, so only its path can be the reason for the refusal.
    const QString longPath = QString(200, QLatin1Char('a')) + "/" + QString(60, QLatin1Char('b')) + ".bmp";
    const QString longFile = WriteBitmap(longPath, 2, 2);
    Add(dialog, {m_folder.File("empty.bmp"), m_folder.File("cut.bmp"), m_folder.Path(), m_folder.File("none.bmp"),
                 longFile});
    EXPECT_EQ(0, dialog.List()->GetItemCount());
    const QString notBitmap = QString::fromUtf8("图像应该是24位，且无压缩的位图");
    EXPECT_EQ(QStringList({notBitmap, notBitmap, notBitmap, notBitmap,
                           QString::fromUtf8("文件路径太长(最多259字节)")}),
              m_prompts.Texts());

    // A 129th file is refused with a message of its own.
    const QString one = WriteBitmap("one.bmp", 2, 2);
    // The same file is added over and over, which shows that duplicates are accepted and count
    // towards the limit. The list was empty before, so this fills it to exactly 128.
    for (int i = 0; i < 128; ++i) {
        CBKPicProcess::SetFileChooser([one](QWidget*) { return one; });
        dialog.OnAddFile();
    }
    m_prompts.Forget();
    dialog.OnAddFile();
    EXPECT_EQ(128, dialog.List()->GetItemCount());
    EXPECT_EQ(QStringList{QString::fromUtf8("最多上传128个位图文件")}, m_prompts.Texts());
    Button(dialog, 3)->click();
    EXPECT_EQ(0, dialog.List()->GetItemCount());

    // An 8-bit file the processor is handed after all is refused with code 8.
    const QString grey = WriteBitmap("grey.bmp", 16, 16, 8);
    // The file is 24-bit while it is added, which gets it past the check there, and is swapped for
    // an 8-bit one before the start.
    ASSERT_TRUE(m_folder.Write("grey.bmp", testsupport::Bitmap(16, 16)));
    Add(dialog, {grey});
    ASSERT_TRUE(m_folder.Write("grey.bmp", testsupport::Bitmap(16, 16, 8)));
    Button(dialog, 8)->click();
    EXPECT_EQ(QString::fromUtf8("BMP文件不是24bit/的位图 "), dialog.windowTitle());

    struct Case {
        float seconds;
        const char* shown;
    };
    // Part seconds are cut off, not rounded: 65.7 gives 1 minute 5, where rounding would show 6.
    // 3725 is 3600 + 2 x 60 + 5, which fills all three fields.
    for (const Case c : {Case{65.7f, "00:01:05"}, Case{0.2f, "00:00:00"}, Case{3725.0f, "01:02:05"}}) {
        dialog.OnProgress(0, 10, 20, c.seconds);
        EXPECT_EQ(c.shown, qobject_cast<QLineEdit*>(dialog.GetDlgItem(1578))->text()) << c.seconds;
    }
}

class uploadFailure : public background_upload_dialog {
protected:
    static constexpr char kPlainProcessor[] =
        R"({"processor": {"machine": "dual_mode", "groups": [{"group": 0, "cols": 1, "rows": 1}]}})";
    // The progress bar shows part of the upload.
    static bool WaitForHalfway(CBKPicProcess& dialog)
    {
        // Strictly between the ends: 0 may mean that nothing has been sent yet, and the maximum
        // that the upload is already over, too late to disturb it.
        auto* progress = qobject_cast<QProgressBar*>(dialog.GetDlgItem(1577));
        return QTest::qWaitFor(
            [&] { return progress->value() > 0 && progress->value() < progress->maximum(); }, 30000);
    }
};

// Whatever ends an upload, before it began or halfway, the caption says it failed; the link
// handler hears of it only when the processor no longer answers.
TEST_F(uploadFailure, EveryFailureIsToldAndADeadLinkIsReported)
{
    enum class Fault { RefusedHalfway, FileGoneBeforeStart, KilledBeforeStart, KilledHalfway, SilencedHalfway };
    struct Case {
        Fault fault;
        bool linkLost;
    };
    const Case cases[] = {{Fault::RefusedHalfway, false},
                          {Fault::FileGoneBeforeStart, false},
                          {Fault::KilledBeforeStart, true},
                          {Fault::KilledHalfway, true},
                          {Fault::SilencedHalfway, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Each pass needs a fresh simulator, as the one before may have been killed, silenced or
        // told to refuse. The link is dropped before its simulator is stopped.
        m_link.reset();
        m_sim.Stop();
        ASSERT_TRUE(Start(kPlainProcessor));
        // Limits a loaded machine keeps to: only a silenced processor runs into them.
        contrl::Timeouts timeouts = testsupport::ProcessorLink::ShortTimeouts();
        timeouts.nReceiveMs = 3000;
        contrl::SetTimeouts(timeouts);
        // Pieces answered slowly, so that halfway lasts.
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_BackgroundData"), 200, 0));
        int lost = 0;
        CBKPicProcess dialog;
        dialog.SetLinkLostHandler([&lost] { ++lost; });
        const QString file = WriteBitmap("large.bmp", 1500, 1000);
        Add(dialog, {file});
        // Removed only after Add(), so the file passes the check on adding and is missed when the
        // upload starts.
        if (c.fault == Fault::FileGoneBeforeStart)
            ASSERT_TRUE(QFile::remove(file));
        if (c.fault == Fault::KilledBeforeStart)
            m_sim.Kill();
        Button(dialog, 8)->click();
        if (c.fault == Fault::RefusedHalfway || c.fault == Fault::KilledHalfway || c.fault == Fault::SilencedHalfway) {
            ASSERT_TRUE(WaitForHalfway(dialog));
            if (c.fault == Fault::KilledHalfway)
                m_sim.Kill();
            else if (c.fault == Fault::SilencedHalfway)
                ASSERT_TRUE(m_sim.Silence());
            else
                ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_BackgroundData"), 1));
        }
        ASSERT_TRUE(WaitForCaption(dialog, "底图文件传输失败!"));
        EXPECT_TRUE(dialog.GetDlgItem(1)->isEnabled());
        // Exactly one report for a dead link, and none when the processor still answers, even if
        // its answer is a refusal.
        EXPECT_EQ(lost, c.linkLost ? 1 : 0);
        dialog.accept();
    }
}

// The background dialog's upload reports a dead link to the frame's side.
TEST_F(uploadFailure, TheBackgroundDialogMarksTheClientOffline)
{
    ASSERT_TRUE(Start(kPlainProcessor));
    const QString file = WriteBitmap("wall.bmp", 96, 54);
    CCustomedTimeCtl dialog(m_context);
    testsupport::ModalScript script;
    // The step must be queued before OnChoosePictures(), which opens the upload dialog and returns
    // only when that closes; the reject() at the end of the step lets it return.
    script.Then<CBKPicProcess>([&](CBKPicProcess* upload) {
        Add(*upload, {file});
        m_sim.Kill();
        Button(*upload, 8)->click();
        EXPECT_TRUE(WaitForCaption(*upload, "底图文件传输失败!"));
        upload->reject();
    });
    dialog.OnChoosePictures();
    // Shows that the step really ran. Without it, an upload dialog that never opened would leave
    // the checks inside the step silently skipped.
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(m_context.offline, 1);
}

}  // namespace
