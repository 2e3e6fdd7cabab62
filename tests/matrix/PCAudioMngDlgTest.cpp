// The audio management window: each wall's slots shown from the audio slot lists, cameras
// dropped on slots and applied, the audio mode dialog, and the frame's command that shows the
// window.
#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "matrix/PCAudioMngDlg.h"
#include "matrix/audio/AudioNameLists.h"
#include "matrix/audio/PCAudioMngModeDlg.h"
#include "platform/Profile.h"
#include "support/ModalScript.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using List = CAudioNameLists::List;

// Drives the audio management window against the shared audio slot lists, which hold a camera key
// per wall and slot. On being shown, the dialog reads those lists and looks each key up in the
// camera tree to get the name for its slot box. Dropped cameras and cleared ticks stay in the
// dialog until Apply writes them to the list, whereas accepting single-channel mode trims the
// current wall's list at once. The lists, the tree index and the application's mode flags outlive
// a test, so the fixture sets them up and clears or restores them each time.
tagCameraNodeInfo Camera(const std::string& id, const std::string& shown, const std::string& key)
{
    tagCameraNodeInfo c;
    c.strNodeName = id;
    c.strDisplayName = shown;
    c.strKey = key;
    return c;
}

class pcAudioMngDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        m_strAppDir = theApp.g_strAppDir;
        // Points the application at the temporary folder, so the mode settings the tests store and
        // read back land there and not in a real installation.
        theApp.g_strAppDir = m_folder.Path();
        m_strLanguageFile = g_strLanguageFile;
        g_strLanguageFile = m_folder.Path() + "Languages\\Chinese.ini";
        // The order manual, automatic, single, multi is relied on by the indexes in TearDown.
        m_mode = {theApp.m_bManualAudio, theApp.m_bAutoAudio, theApp.m_bSingleAudioChannel,
                  theApp.m_bMultiAudioChannel};

        // Cameras 1, 2 and 3 of the platform's tree; the display names come in the ANSI code page.
        tagClientDevList root;
        // The lobby's four bytes must come out as 大堂 in its slot box, so the tests cover the code
        // page conversion as well.
        root.cameras = {Camera("lobby@1", "\xB4\xF3\xCC\xC3", "rtsp://lobby"), Camera("gate@2", "Gate", "rtsp://gate"),
                        Camera("yard", "Yard", "rtsp://yard")};
        CCameraTreeIndex& index = *CCameraTreeIndex::GetInstance();
        index.SetDeviceTree(root);
        // The index is a singleton, so its counter is set back before Build; otherwise the cameras
        // might not be numbered 1, 2 and 3, the numbers the drops use.
        index.m_nLeafCounter = 1;
        index.Build(root);
        Lists().ClearAll(0, "");
    }

    void TearDown() override
    {
        // The windows go first, while the lists, tree and settings they work with are still in
        // place.
        m_frame.reset();
        m_dialog.reset();
        Lists().ClearAll(0, "");
        CCameraTreeIndex::GetInstance()->Clear();
        theApp.m_bManualAudio = m_mode[0];
        theApp.m_bAutoAudio = m_mode[1];
        theApp.m_bSingleAudioChannel = m_mode[2];
        theApp.m_bMultiAudioChannel = m_mode[3];
        theApp.g_strAppDir = m_strAppDir;
        g_strLanguageFile = m_strLanguageFile;
    }

    static CAudioNameLists& Lists() { return CAudioNameLists::GetInstance(); }
    // Entries are pairs of slot and key, and a slot without a camera has no entry: a wall with a
    // camera in slot 3 alone gives one pair.
    static List ListOf(int wall)
    {
        List list;
        Lists().GetList(wall, list);
        return list;
    }

    // The dialog reads the lists as it is shown, so a test fills them before calling this.
    CPCAudioMngDlg& ShownDialog()
    {
        m_dialog = std::make_unique<CPCAudioMngDlg>();
        m_dialog->show();
        return *m_dialog;
    }

    // Each slot box as its text, with "+" when ticked.
    QStringList Boxes() const
    {
        QStringList boxes;
        // Slots count from 1, while walls count from 0. ShownDialog must have run first, as the
        // boxes are read from m_dialog.
        for (int slot = 1; slot <= 8; ++slot) {
            const QCheckBox* box = m_dialog->SlotBox(slot);
            boxes << box->text() + (box->isChecked() ? "+" : "");
        }
        return boxes;
    }

    // Declared first and so destroyed last, after any window still open.
    testsupport::TempFolder m_folder;
    std::unique_ptr<CPCAudioMngDlg> m_dialog;
    std::unique_ptr<CMainFrame> m_frame;
    QString m_strAppDir;
    QString m_strLanguageFile;
    std::array<int, 4> m_mode{};
};

}  // namespace

TEST_F(pcAudioMngDlg, EachWallShowsTheCamerasOfItsSlotsAndNothingForAKeyNotFound)
{
    Lists().SetName(0, "", 0, 1, "rtsp://lobby");
    Lists().SetName(0, "", 0, 2, "rtsp://yard");
    Lists().SetName(0, "", 0, 3, "rtsp://gone");
    Lists().SetName(0, "", 1, 1, "rtsp://gate");
    Lists().SetName(0, "", 1, 2, "//gate");  // six characters, though the tree would find it
    Lists().SetName(0, "", 1, 3, "rtsp://missing");

    CPCAudioMngDlg& dialog = ShownDialog();
    EXPECT_EQ(Boxes(), (QStringList{"大堂+", "Yard+", "", "", "", "", "", ""}));
    // A key the tree can't resolve leaves the box blank, but the dialog still holds it.
    EXPECT_EQ(dialog.GetKey(0, 3), "rtsp://gone");
    EXPECT_EQ(dialog.GetKey(1, 2), "//gate");

    dialog.WallButton(1)->click();
    EXPECT_EQ(dialog.GetCurrentWall(), 1);
    // Slot 2 showed Yard on wall 0, so a box that was merely skipped would still carry that name
    // here.
    EXPECT_EQ(Boxes(), (QStringList{"Gate+", "", "", "", "", "", "", ""}))
        << "no camera of wall 1 is left in a slot whose key is short or not found";
    dialog.WallButton(0)->click();
    EXPECT_EQ(Boxes(), (QStringList{"大堂+", "Yard+", "", "", "", "", "", ""}));

    // Saves a picture of the window and checks nothing.
    testsupport::WriteWindowPicture(dialog, "audio-management.png");
}

TEST_F(pcAudioMngDlg, ACameraDroppedOnASlotIsAppliedToTheWallsList)
{
    Lists().SetName(0, "", 2, 1, "rtsp://lobby");
    CPCAudioMngDlg& dialog = ShownDialog();
    dialog.WallButton(2)->click();

    // The drop position is in the dialog's coordinates, so the centre of the box is mapped from
    // the box's own.
    const QPoint onBox3 = dialog.SlotBox(3)->mapTo(&dialog, dialog.SlotBox(3)->rect().center());
    dialog.DropCameraOnChannel(99, onBox3);  // a camera the tree does not know
    dialog.DropCameraOnChannel(2, QPoint(1, 1));  // beside the boxes
    EXPECT_EQ(Boxes(), (QStringList{"大堂+", "", "", "", "", "", "", ""}));
    // The camera number is remembered even though the drop missed the boxes and changed no slot.
    EXPECT_EQ(dialog.GetDroppedCamera(), 2);

    dialog.DropCameraOnChannel(2, onBox3);
    EXPECT_EQ(Boxes(), (QStringList{"大堂+", "", "Gate+", "", "", "", "", ""}));
    EXPECT_EQ(dialog.GetKey(2, 3), "rtsp://gate");
    EXPECT_TRUE(ListOf(2) == (List{{1, "rtsp://lobby"}})) << "not before apply";

    dialog.SlotBox(1)->setChecked(false);
    dialog.ApplyButton()->click();
    // Apply keeps just the ticked slots: the lobby was unticked and goes, the dropped gate is
    // stored under slot 3.
    EXPECT_EQ(ListOf(2), (List{{3, "rtsp://gate"}}));
    EXPECT_EQ(Boxes(), (QStringList{"", "", "Gate+", "", "", "", "", ""}));

    // Shown again, the dialog reads the lists: an edit not applied is gone.
    dialog.DropCameraOnChannel(3, dialog.SlotBox(5)->mapTo(&dialog, QPoint(2, 2)));
    dialog.hide();
    dialog.show();
    // Camera 3 was dropped on slot 5 without Apply, so reading the lists again on show discards
    // it, while the gate applied earlier stays.
    EXPECT_EQ(dialog.GetKey(2, 5), "");
    EXPECT_EQ(ListOf(2), (List{{3, "rtsp://gate"}}));
}

TEST_F(pcAudioMngDlg, TheModeDialogStoresTheModeAndASingleChannelKeepsOnlyTheFirstSlot)
{
    // Starts in manual mode, which the first mode dialog must show as checked with both channel
    // choices disabled.
    ASSERT_TRUE(theApp.SetAudioMode(1, 0));
    for (int slot = 1; slot <= 3; ++slot)
        Lists().SetName(0, "", 0, slot, slot == 1 ? "rtsp://lobby" : slot == 2 ? "rtsp://gate" : "rtsp://yard");
    // Placed in slot 2 on purpose: if single-channel mode trimmed every wall to its first slot,
    // this entry would vanish and the size check on wall 1 would fail.
    Lists().SetName(0, "", 1, 2, "rtsp://gate");
    CPCAudioMngDlg& dialog = ShownDialog();
    const QString ini = m_folder.File("Controllers/Config/TopPlant.ini");

    // Cancelled: nothing changes.
    testsupport::ModalScript cancel;
    // The step is queued before the click, because the click opens a modal dialog and returns once
    // that has closed. Done() gives 1 when the step has run.
    cancel.Then<CPCAudioMngModeDlg>([](CPCAudioMngModeDlg* d) {
        EXPECT_TRUE(d->ManualButton()->isChecked());
        EXPECT_FALSE(d->SingleButton()->isEnabled());
        EXPECT_FALSE(d->MixingButton()->isEnabled());
        d->AutomaticButton()->click();
        d->reject();
    });
    dialog.ModeButton()->click();
    EXPECT_EQ(cancel.Done(), 1);
    EXPECT_EQ(theApp.m_bManualAudio, 1);
    EXPECT_EQ(ListOf(0).size(), 3u);

    testsupport::ModalScript automatic;
    automatic.Then<CPCAudioMngModeDlg>([](CPCAudioMngModeDlg* d) {
        d->AutomaticButton()->click();
        EXPECT_TRUE(d->SingleButton()->isEnabled());
        d->SingleButton()->click();
        // Going to manual and back must not lose the choice of a single channel: it isn't clicked
        // again, yet 1 is stored for it below.
        d->ManualButton()->click();
        EXPECT_FALSE(d->MixingButton()->isEnabled()) << "manual again";
        d->AutomaticButton()->click();
        d->findChild<QPushButton*>("id1")->click();
    });
    dialog.ModeButton()->click();
    EXPECT_EQ(automatic.Done(), 1);
    // The default is empty, so a key that was not written fails the check. The spelling of the key
    // name is part of the stored format.
    EXPECT_EQ(platform::GetPrivateProfileString("AUDIO_MODE", "ManulMode", "", ini), "0");
    EXPECT_EQ(platform::GetPrivateProfileString("AUDIO_MODE", "SingleAudioChannelMode", "", ini), "1");
    // Slots 2 and 3 are gone from the list itself, without a click on Apply.
    EXPECT_EQ(ListOf(0), (List{{1, "rtsp://lobby"}}));
    EXPECT_EQ(ListOf(1).size(), 1u) << "only the current wall";
    EXPECT_EQ(Boxes(), (QStringList{"大堂+", "", "", "", "", "", "", ""}));

    // Mixing keeps the slots.
    Lists().SetName(0, "", 0, 2, "rtsp://gate");
    testsupport::ModalScript mixing;
    mixing.Then<CPCAudioMngModeDlg>([](CPCAudioMngModeDlg* d) {
        // A newly opened mode dialog starts from the mode accepted last.
        EXPECT_TRUE(d->AutomaticButton()->isChecked());
        EXPECT_TRUE(d->SingleButton()->isChecked());
        d->MixingButton()->click();
        d->findChild<QPushButton*>("id1")->click();
    });
    dialog.ModeButton()->click();
    EXPECT_EQ(mixing.Done(), 1);
    EXPECT_EQ(platform::GetPrivateProfileString("AUDIO_MODE", "SingleAudioChannelMode", "", ini), "0");
    // Slot 2 was filled again beforehand, so a trim in mixing mode would show as a size of 1.
    EXPECT_EQ(ListOf(0).size(), 2u);
}

TEST_F(pcAudioMngDlg, TheFrameCommandEmptiesTheListsAndShowsTheWindowThatThenTakesCameraDrops)
{
    m_frame = std::make_unique<CMainFrame>();
    // The frame has its own audio dialog, separate from m_dialog, and turns a drop away with 0
    // while that dialog is hidden.
    EXPECT_EQ(m_frame->DropCameraOnAudioDialog(2), 0) << "hidden";
    Lists().SetName(0, "", 0, 1, "rtsp://lobby");
    // The lobby is put in the list just before, so the empty list below shows that the command
    // cleared it.
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(33241));
    EXPECT_TRUE(m_frame->m_dlgAudio.isVisible());
    EXPECT_TRUE(ListOf(0).empty()) << "the platform offers no read of the lists";
    EXPECT_EQ(m_frame->m_dlgAudio.SlotBox(1)->text(), "");
    // The same call now returns 1, as the window is visible, and the camera number reaches the
    // dialog.
    EXPECT_EQ(m_frame->DropCameraOnAudioDialog(2), 1);
    EXPECT_EQ(m_frame->m_dlgAudio.GetDroppedCamera(), 2);
}
