// The camera polling-list dialog: its rows, the spins of the loop time, and OK storing the entry,
// writing the polling list and starting the worker.
#include "app/InfoTip.h"
#include "app/Log.h"
#include "app/PromptTextsCheck.h"
#include "cameras/CameraLoopMap.h"
#include "cameras/CameraPolling.h"
#include "cameras/CameraSceneLoopDlg.h"
#include "cameras/CameraSceneXml.h"
#include "support/InterfaceLanguage.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "ui/SpinButtonCtrl.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the dialog through its own widgets and checks what OK leaves in three places: the
// process-wide CCameraLoopMap, the polling list file and the running state of the worker. The
// fixture turns the program folder and the log towards a temporary folder, so the file OK writes
// lands there. SetLoopEntry has to come before AddCameraRow, since it empties the row list. Map
// and worker outlive a single test, so each test has to hand them back stopped and empty.
class camera_polling_dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log folder is shared by the whole process; the copy taken here lets TearDown restore
        // it before the temporary folder goes away.
        m_savedLogDir = *GetLogDir();
        SetLogDir(folder.Path() + "Log");
    }
    void TearDown() override
    {
        // The worker goes first, because it steps the entries of the map emptied next. A test that
        // never pressed OK has no worker, and the stop then does nothing.
        StopCameraPolling();
        CCameraLoopMap::GetInstance().Assign({});
        SetLogDir(m_savedLogDir);
    }

    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (int row = 0; row < dlg.List()->topLevelItemCount(); ++row)
            ids.push_back(dlg.RowCameraId(row));
        return ids;
    }
    void Select(int row) const
    {
        dlg.List()->clearSelection();
        dlg.List()->topLevelItem(row)->setSelected(true);
    }
    int SelectedRow() const
    {
        // The answer is -1 with nothing selected; otherwise the row of the first selected item.
        const auto selected = dlg.List()->selectedItems();
        return selected.isEmpty() ? -1 : dlg.List()->indexOfTopLevelItem(selected.first());
    }
    QPushButton* Button(const char* name) const { return dlg.findChild<QPushButton*>(name); }

    // Members are built in this order and destroyed in reverse: the folder must exist before
    // appDir reads its path, and the dialog comes last so that it is built and destroyed while the
    // program folder still points there.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    QString m_savedLogDir;
    CCameraSceneLoopDlg dlg;
};

}  // namespace

TEST_F(camera_polling_dialog, AnEntryShowsItsLoopTimeInMinutesAndSecondsAndRowsComeOncePerCamera)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("摄像机轮询列表"));
    EXPECT_EQ(dlg.List()->headerItem()->text(0), QStringLiteral("摄像机ID"));
    EXPECT_EQ(dlg.List()->header()->sectionSize(1), 255);
    // This row is there to be dropped: the count of 0 after SetLoopEntry shows that rows of an
    // earlier entry do not stay.
    dlg.AddCameraRow(1, QStringLiteral("left over"));

    tagCameraLoopEntry entry;
    // 125 seconds split into 125 / 60 = 2 minutes and a remainder of 5 seconds.
    entry.loopTime = 125;
    entry.enabled = 1;
    dlg.SetLoopEntry(7, entry);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 0) << "the list starts empty";
    EXPECT_EQ(dlg.MinutesSpin()->GetPos32(), 2);
    EXPECT_EQ(dlg.SecondsSpin()->GetPos32(), 5);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("id1885")->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg.findChild<QLineEdit*>("id1886")->text(), QStringLiteral("5"));
    EXPECT_TRUE(dlg.PollingCheck()->isChecked());

    dlg.AddCameraRow(4, QStringLiteral("Gate"));
    dlg.AddCameraRow(5, QStringLiteral("Yard"));
    // Camera 4 is listed already, so a second row is refused even under a different name.
    dlg.AddCameraRow(4, QStringLiteral("Gate again"));
    EXPECT_EQ(RowIds(), (std::vector<int>{4, 5}));
    EXPECT_EQ(dlg.List()->topLevelItem(1)->text(0), QStringLiteral("5"));
    EXPECT_EQ(dlg.List()->topLevelItem(1)->text(1), QStringLiteral("Yard"));
}

TEST_F(camera_polling_dialog, UpAndDownMoveTheSelectedRowButNotPastTheEnds)
{
    for (int id : {1, 2, 3})
        dlg.AddCameraRow(id, QString::number(id));
    // The cases build on each other, as the list is not refilled: the order one case leaves is
    // where the next starts. Up on row 2 turns 1, 2, 3 into 1, 3, 2; down on row 0 then gives 3,
    // 1, 2.
    const struct {
        const char* button;
        int selected;
        std::vector<int> ids;
        int selectedAfter;
    } cases[] = {
        {"id3", 0, {1, 2, 3}, 0},  // up on the first row: nothing moves, the row stays selected
        {"id4", 2, {1, 2, 3}, 2},  // down on the last row
        {"id3", 2, {1, 3, 2}, 1},
        {"id4", 0, {3, 1, 2}, 1},
    };
    for (const auto& c : cases) {
        Select(c.selected);
        Button(c.button)->click();
        EXPECT_EQ(RowIds(), c.ids) << c.button << " on row " << c.selected;
        EXPECT_EQ(SelectedRow(), c.selectedAfter) << c.button << " on row " << c.selected;
        // Each camera was named after its id, so this shows that the name column travels with the
        // id column.
        EXPECT_EQ(dlg.List()->topLevelItem(c.selectedAfter)->text(1), QString::number(c.ids[c.selectedAfter]));
    }
    dlg.List()->clearSelection();
    Button("id3")->click();
    EXPECT_EQ(RowIds(), (std::vector<int>{3, 1, 2})) << "nothing selected: nothing moves";
    Select(1);
    // Row 1 of 3, 1, 2 is camera 1, so removing it leaves 3, 2.
    Button("id5")->click();
    EXPECT_EQ(RowIds(), (std::vector<int>{3, 2}));
}

TEST_F(camera_polling_dialog, OkStoresTheEntryWritesThePollingListAndStartsPolling)
{
    tagCameraLoopEntry existing;
    existing.cameraIds = {8, 9, 10};
    existing.cursor = 2;
    CCameraLoopMap::GetInstance().Assign({{6, existing}, {3, tagCameraLoopEntry()}});

    // Cameras 8, 9 and 10 of the entry do not become rows by this call; OK stores the rows added
    // below, 4 and 5.
    dlg.SetLoopEntry(6, existing);
    dlg.AddCameraRow(4, QStringLiteral("Gate"));
    dlg.AddCameraRow(5, QStringLiteral("Yard"));
    // 1 minute and 30 seconds are stored as 1 * 60 + 30 = 90.
    dlg.MinutesSpin()->SetPos32(1);
    dlg.SecondsSpin()->SetPos32(30);
    // The box sets only the entry's enabled flag; OK starts the worker either way. Unchecked also
    // keeps the test steady, since the worker skips a disabled entry and cannot move the cursor
    // before it is checked.
    dlg.PollingCheck()->setChecked(false);
    // Without this the dialog would be invisible from the start, and the check that OK closes it
    // would prove nothing.
    dlg.show();
    Button("id1")->click();

    EXPECT_FALSE(dlg.isVisible());
    tagCameraLoopEntry stored;
    ASSERT_TRUE(CCameraLoopMap::GetInstance().Find(6, &stored));
    EXPECT_EQ(stored.cameraIds, (std::vector<int>{4, 5}));
    EXPECT_EQ(stored.loopTime, 90);
    EXPECT_EQ(stored.cursor, 2) << "an entry the map held keeps its cursor";
    EXPECT_EQ(stored.enabled, 0);
    EXPECT_TRUE(IsCameraPollingRunning());

    // The whole map went to the program folder's polling list, created as it was missing.
    const QByteArray file = folder.Read("camera_scene/camera_scene_loop_list.xml");
    EXPECT_TRUE(file.contains("<SCENE ID=\"6\" Signal=\"6\" LoopTime=\"90\">4,5,</SCENE>")) << file.constData();
    EXPECT_TRUE(file.contains("Signal=\"3\"")) << file.constData();

    // A signal the map lacks gets a new entry from its first camera.
    dlg.SetLoopEntry(11, tagCameraLoopEntry());
    // The dialog is hidden by now and the worker still runs from the first OK; a second entry is
    // stored all the same.
    dlg.AddCameraRow(12, QStringLiteral("Door"));
    Button("id1")->click();
    ASSERT_TRUE(CCameraLoopMap::GetInstance().Find(11, &stored));
    EXPECT_EQ(stored.cursor, 0);
    EXPECT_EQ(stored.enabled, 0);
    EXPECT_EQ(stored.cameraIds, std::vector<int>{12});
}

// A polling list whose file holds other content, or text no save can write back as it reads (a
// declaration whose value ends in a cut character: it holds no element, yet its own text stays in
// every save), is not overwritten: OK is refused with the dialog open, in the interface language,
// saying what the operator can do where no save can help, and the polling map and the file keep
// what they held.
TEST_F(camera_polling_dialog, OkOnAFileOfOtherContentIsRefusedWithTheDialogOpenInEachLanguage)
{
    const struct {
        const char* what;
        QByteArray file;
        const char* english;
    } rows[] = {
        {"other content", "<?xml version=\"1.0\" ?>\r\n<OTHER>\r\n    <SCENE Signal=\"6\">1,</SCENE>\r\n</OTHER>\r\n",
         "The polling list cannot be saved: its file holds other content and is left as it is"},
        {"a declaration cut in a character", QByteArray("<?xml><?xmlversion='\"\xED" "l"),
         "The polling list cannot be saved: its file holds text that cannot be written back as it reads and is "
         "left as it is; move the file aside or correct it, then press OK again"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(folder.Write("camera_scene/camera_scene_loop_list.xml", row.file));
        QStringList refusals;
        for (const int language : {0, 1, 2}) {
            SCOPED_TRACE(language);
            testsupport::ScopedInterfaceLanguage inLanguage(language);
            testsupport::PromptRecorder prompts;
            // A refused OK leaves its row in the list, so each round starts by clearing it.
            dlg.SetLoopEntry(6, tagCameraLoopEntry());
            dlg.AddCameraRow(4, QStringLiteral("Gate"));
            dlg.show();
            Button("id1")->click();
            EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
            ASSERT_EQ(prompts.Texts().size(), 1);
            refusals << prompts.Texts().front();
            EXPECT_TRUE(CCameraLoopMap::GetInstance().Snapshot().empty()) << "the map takes nothing";
            EXPECT_FALSE(IsCameraPollingRunning());
            EXPECT_EQ(folder.Read("camera_scene/camera_scene_loop_list.xml"), row.file);
        }
        // Language 2 is the English one, so index 2 of the refusals is the text compared.
        EXPECT_EQ(refusals[2], QString::fromUtf8(row.english));
        for (const QRect& screen : prompttexts::kPromptScreens) {
            CInfoTip tip;
            EXPECT_PRED_FORMAT1(prompttexts::ReadWhole, prompttexts::UnreadTexts(tip, refusals, screen));
        }
        // Equal texts fall together in the set, so two languages sharing one text would give a
        // size below 3.
        EXPECT_EQ(QSet<QString>(refusals.begin(), refusals.end()).size(), 3) << "a text of its own in each language";
        // The refusals left the dialog open; it is closed before the next file is tried.
        dlg.reject();
    }
}
