// The local platform's camera dialog: new cameras (one by one with "应用", under the tree's
// selected group), changed cameras, the checks of the form, and the tree's commands that open it.
#include "app/Language.h"
#include "cameras/CameraTreeFixture.h"
#include "cameras/LocalplatformAddCamara.h"
#include "support/ModalScript.h"
#include "ui/SpinButtonCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace camera_tree_test;

class CameraDialogFixture : public CameraTreeFixture {
protected:
    // A new-camera dialog on the tree.
    std::unique_ptr<CLocalplatformAddCamara> NewCameraDialog()
    {
        // Platform and tree come from the base fixture. The tree is attached before OnInitDialog
        // runs, so the dialog can find the group that is to take the new camera.
        auto dialog = std::make_unique<CLocalplatformAddCamara>(platform);
        dialog->m_pTree = &tree;
        dialog->OnInitDialog();
        return dialog;
    }
    // Sets the two texts the form insists on; every other field keeps what the dialog or the test
    // put there.
    static void Fill(CLocalplatformAddCamara& dialog, const QString& name, const QString& url)
    {
        dialog.NameEdit()->setText(name);
        dialog.UrlEdit()->setText(url);
    }
    // The camera as the list file holds it, read back into a fresh platform.
    tagCameraInfo Saved(int id)
    {
        // Reading the file into a second platform proves that a change reached the disk and does
        // not merely sit in the fixture's own platform.
        CLocalPlatform reread;
        EXPECT_EQ(1, reread.LoadCameraList(folder.File(kListFile)));
        tagCameraInfo camera;
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that yields a
        // value. On failure the caller gets a default camera and its own checks fail as well.
        EXPECT_EQ(1, reread.GetCameraById(id, camera)) << "camera " << id << " is not in the file";
        return camera;
    }
};

class camera_dialogs : public CameraDialogFixture {};

}  // namespace

TEST_F(camera_dialogs, ApplyAddsConsecutiveCamerasUnderTheSelectedGroupAndOkAddsTheNext)
{
    Select(kGroup(4));
    auto dialog = NewCameraDialog();
    EXPECT_TRUE(dialog->ApplyButton()->isVisibleTo(dialog.get()));
    // New ids follow the largest in use: the list goes up to camera 12, so the form opens with 13.
    EXPECT_EQ(dialog->IdEdit()->text(), QStringLiteral("13"));
    EXPECT_EQ(dialog->AccessList()->count(), 6);
    // No entry is chosen at the start. The test leaves it so, and the -1 travels through to the
    // saved nAcceptMode further down.
    EXPECT_EQ(dialog->AccessList()->currentIndex(), -1);
    EXPECT_EQ(dialog->ChannelSpin()->GetPos32(), 1);

    Fill(*dialog, QStringLiteral("北门"), QStringLiteral("rtsp://10.0.0.13/main"));
    dialog->IpEdit()->setText(QStringLiteral("10.0.0.13"));
    dialog->PasswordEdit()->setText(QStringLiteral("秘密"));
    dialog->PtzBox()->setChecked(true);
    dialog->ChannelSpin()->SetPos32(3);
    // Apply stores camera 13 and moves the form on to 14 without closing it.
    dialog->ApplyButton()->click();
    // The form offers the next camera; the access, PTZ and channel stay.
    EXPECT_EQ(dialog->IdEdit()->text(), QStringLiteral("14"));
    EXPECT_TRUE(dialog->NameEdit()->text().isEmpty());
    EXPECT_TRUE(dialog->PasswordEdit()->text().isEmpty());
    EXPECT_TRUE(dialog->PtzBox()->isChecked());
    EXPECT_EQ(dialog->ChannelSpin()->GetPos32(), 3);
    Fill(*dialog, QStringLiteral("南门"), QStringLiteral("rtsp://10.0.0.14/main"));
    dialog->ApplyButton()->click();
    EXPECT_EQ(dialog->result(), 0) << "apply keeps the dialog open";
    Fill(*dialog, QStringLiteral("西门"), QStringLiteral("rtsp://10.0.0.15/main"));
    // OK stores what the form holds as a third camera, 15, and then closes the dialog.
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.empty());

    const tagCameraInfo first = Saved(13);
    EXPECT_EQ(first.strName, L"北门");
    EXPECT_EQ(first.strIp, L"10.0.0.13");
    EXPECT_EQ(first.strPassword, L"秘密");
    EXPECT_EQ(first.nAcceptMode, -1) << "no access entry was chosen";
    EXPECT_EQ(first.nPtz, 1);
    EXPECT_EQ(first.nChannel, 3);
    EXPECT_EQ(first.nStatus, 1);
    EXPECT_TRUE(first.strGuid.empty());
    EXPECT_EQ(Saved(14).strName, L"南门");
    EXPECT_EQ(Saved(15).strName, L"西门");
    QTreeWidgetItem* group = Item(kGroup(4));
    // ASSERT, because child(2) below would be a null pointer if the group held fewer than three
    // items.
    ASSERT_EQ(group->childCount(), 3);
    EXPECT_EQ(group->child(0)->text(0), QStringLiteral("北门"));
    // Items stand in the order they were added, so the third child carries id 15 as its item data.
    EXPECT_EQ(Tree::GetItemData(group->child(2)), 15u);
}

TEST_F(camera_dialogs, EditingKeepsSubUrlAndStatusAndClearsTheGuid)
{
    // No tree is attached here: for a change the group and camera ids are enough. SetIds has to
    // come before OnInitDialog, which fills the form from that camera.
    CLocalplatformAddCamara dialog(platform);
    dialog.SetIds(7, 12);
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.ApplyButton()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.IdEdit()->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("大厅 东门"));
    EXPECT_EQ(dialog.UserEdit()->text(), QStringLiteral("管理员"));
    EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("pass&12"));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.PtzBox()->isChecked());
    EXPECT_EQ(dialog.ChannelSpin()->GetPos32(), 1);
    // Mode 2 has no entry: the first one is shown.
    EXPECT_EQ(dialog.AccessList()->currentIndex(), 0);

    dialog.NameEdit()->setText(QStringLiteral("大厅 西门"));
    // Looks the entry up by its stored mode, not its row. Without an entry for 13, findData gives
    // -1 and the saved mode below would differ.
    dialog.AccessList()->setCurrentIndex(dialog.AccessList()->findData(13));
    dialog.PtzBox()->setChecked(false);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const tagCameraInfo saved = Saved(12);
    EXPECT_EQ(saved.strName, L"大厅 西门");
    EXPECT_EQ(saved.nAcceptMode, 13);
    EXPECT_EQ(saved.nPtz, 0);
    // The test does not touch the sub URL or the status through the form, so both must be carried
    // over from the camera as it was loaded.
    EXPECT_EQ(saved.strSubUrl, L"rtsp://10.0.0.12:554/sub");
    EXPECT_EQ(saved.nStatus, 1);
    EXPECT_TRUE(saved.strGuid.empty());
}

TEST_F(camera_dialogs, CameraWithoutNameOrUrlIsRefusedWithTheMessage)
{
    struct Case {
        const char* name;
        const char* url;
        bool bApply;
    };
    // Each missing text is tried with both buttons, since OK and Apply must refuse alike.
    const Case cases[] = {{"", "rtsp://x", false}, {"门", "", false}, {"", "rtsp://x", true}, {"门", "", true}};
    Select(kGroup(4));
    for (const Case& c : cases) {
        // The prompts gather in the fixture, so they are emptied for each case; the comparison
        // below then demands exactly one message.
        prompts.clear();
        auto dialog = NewCameraDialog();
        Fill(*dialog, QString::fromUtf8(c.name), QString::fromUtf8(c.url));
        (c.bApply ? dialog->ApplyButton() : dialog->OkButton())->click();
        EXPECT_EQ(prompts, std::vector<QString>{LoadResourceString(1025)});
        // Guards the comparison above: if the text were missing from the resources, two empty
        // strings would match and prove nothing.
        EXPECT_FALSE(LoadResourceString(1025).isEmpty());
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_EQ(dialog->IdEdit()->text(), QStringLiteral("13")) << "nothing was added";
        EXPECT_EQ(dialog->UrlEdit()->text(), QString::fromUtf8(c.url)) << "the form stays as typed";
    }
    // Four refusals later the next id is still 13, so no attempt used one up.
    EXPECT_EQ(platform.NextCameraId(), 13);
}

TEST_F(camera_dialogs, NewCameraWithoutSelectedGroupStaysInTheOpenDialog)
{
    // Qt keeps the current item and the selection apart, so both are cleared to leave no group to
    // add to.
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
    auto dialog = NewCameraDialog();
    Fill(*dialog, QStringLiteral("北门"), QStringLiteral("rtsp://10.0.0.13/main"));
    // Both buttons act on the same open dialog, which shows that a refusal leaves it usable for
    // another try.
    for (QPushButton* button : {dialog->OkButton(), dialog->ApplyButton()}) {
        prompts.clear();
        button->click();
        EXPECT_EQ(prompts.size(), 1u);
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("北门"));
    }
    tagCameraInfo camera;
    // 13 is the id the form was offering; a 0 here means that neither refused click stored it.
    EXPECT_EQ(platform.GetCameraById(13, camera), 0);
    // With a group picked the same form is taken.
    Select(kGroup(3));
    // The group was picked after the dialog had opened, so the dialog has to look at the selection
    // when the button is clicked, not when it starts.
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Saved(13).strName, L"北门");
}

TEST_F(camera_dialogs, TreeCommandsOpenTheDialogAndShowTheChangedCamera)
{
    {
        Select(5);
        testsupport::ModalScript script;
        // The step is queued before the command runs, because OnCommand does not return until the
        // dialog has been closed.
        script.Then<CLocalplatformAddCamara>([](CLocalplatformAddCamara* d) {
            d->NameEdit()->setText(QStringLiteral("楼道 2"));
            d->PtzBox()->setChecked(true);
            d->OkButton()->click();
        });
        tree.OnCommand(Tree::kCmdCameraProperties);
        EXPECT_EQ(script.Done(), 1);
        QTreeWidgetItem* item = Item(5);
        EXPECT_EQ(item->text(0), QStringLiteral("楼道 2"));
        // The changed PTZ flag must show in the tree at once, as another item image, as well as in
        // the file.
        EXPECT_EQ(Tree::GetItemImage(item), Tree::kImagePtzOnline);
        EXPECT_EQ(Saved(5).nPtz, 1);
        EXPECT_EQ(ctx.nWallRepaints, 1);
    }
    {
        Select(kGroup(4));
        testsupport::ModalScript script;
        script.Then<CLocalplatformAddCamara>([](CLocalplatformAddCamara* d) {
            d->NameEdit()->setText(QStringLiteral("车库"));
            d->UrlEdit()->setText(QStringLiteral("rtsp://10.0.0.13/main"));
            d->OkButton()->click();
        });
        tree.OnCommand(Tree::kCmdAddCamera);
        EXPECT_EQ(script.Done(), 1);
        // ASSERT, since the next line follows the item's parent pointer.
        ASSERT_NE(Item(13), nullptr);
        EXPECT_EQ(Item(13)->parent(), Item(kGroup(4)));
        EXPECT_EQ(Saved(13).strName, L"车库");
    }
}
