// The small shared dialogs: the shortcut-conflict panel, the online notice and the encoder
// card's input channel.
#include "app/DialogResult.h"
#include "app/SignalSourceStore.h"
#include "controls/EncoderCard.h"
#include "controls/ErrorPanel.h"
#include "controls/OffOnlineMessage.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Runs a step on the dialog once its modal run has shown it.
void WhenShown(QDialog& dialog, std::function<void()> step)
{
    // Call this before DoModal: the zero timer fires in the event loop that DoModal runs. The
    // dialog is the timer's context object, so a shot still waiting is dropped if the dialog is
    // destroyed. The step has to close the dialog, or DoModal would not return.
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        if (dialog.isVisible())
            step();
    });
}

tagSourceRecord Record(int slot, int type)
{
    tagSourceRecord r;
    r.nSlotId = slot;
    r.nCardType = type;
    // Every record has the same name, so the differing names in the encoder card's list come from
    // the loaded file.
    std::strcpy(r.szName, "card");
    return r;
}

class sharedDialogs : public ::testing::Test {
protected:
    // Names for channels 3, 5 and 6 of signal-source list 1; channel 200 lies beyond the list.
    void LoadNames()
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("SpM_Name.xml"),
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT>\r\n"
                                   "<Controller id=\"1\" name=\"\"><SignalSourceListName>"
                                   "<channel id=\"3\"><main>解码三</main></channel>"
                                   "<channel id=\"5\"><main>解码五</main></channel>"
                                   "</SignalSourceListName></Controller>\r\n</ROOT>\r\n"));
        ASSERT_EQ(CSignalSourceStore::GetInstance().LoadSourceNames(m_folder.File(QStringLiteral("SpM_Name.xml"))), 1);
    }

    testsupport::TempFolder m_folder;
};

}  // namespace

TEST_F(sharedDialogs, TheErrorPanelShowsItsTextAndAnswersOkAndEscape)
{
    CErrorPanel panel;
    panel.SetMessageText(QStringLiteral("Ctrl+F1 冲突\r\nCtrl+F2 冲突"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("提示信息(键盘快捷键冲突)"));
    WhenShown(panel, [&panel] {
        EXPECT_EQ(panel.GetShownText(), QStringLiteral("Ctrl+F1 冲突\nCtrl+F2 冲突"));
        EXPECT_TRUE(panel.findChild<QPlainTextEdit*>(QStringLiteral("id2070"))->isReadOnly());
        panel.findChild<QPushButton*>(QStringLiteral("id1"))->click();
    });
    EXPECT_EQ(panel.DoModal(), IDOK);
    // The same panel is opened a second time, so a finished run must leave it reusable.
    WhenShown(panel, [&panel] { QTest::keyClick(&panel, Qt::Key_Escape); });
    EXPECT_EQ(panel.DoModal(), IDCANCEL);
}

TEST_F(sharedDialogs, ASecondMessageRestartsTheHideTimer)
{
    QWidget frame;
    COffOnlineMessage notice;
    notice.ShowMessage(QStringLiteral("设备掉线！\r\n"));
    EXPECT_TRUE(notice.isHidden()) << "nothing shows before the window exists";
    ASSERT_TRUE(notice.Create(&frame));
    notice.ShowMessage(QStringLiteral("设备掉线！\r\n"));
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("消息"));
    // Longer than the slack of the coarse timer (5 %), which can put the expiry a little later.
    QTest::qWait(400);
    // The wait has to end within kShowMs. A value above 0 shows that the countdown still runs, and
    // one below the full time leaves room for the restart to be seen as an increase.
    const int before = notice.GetHideRemainingMs();
    ASSERT_GT(before, 0);
    EXPECT_LT(before, COffOnlineMessage::kShowMs);
    notice.ShowMessage(QStringLiteral("设备连接成功！\r\n"));
    EXPECT_GT(notice.GetHideRemainingMs(), before) << "counted again from the newest message";
    EXPECT_EQ(notice.GetMessage(), QStringLiteral("设备连接成功！\r\n"));
    // The expiry is played by a direct call, which saves waiting out kShowMs. It hides the notice
    // and ends the countdown, hence -1.
    notice.OnTimer(COffOnlineMessage::kHideTimer);
    EXPECT_TRUE(notice.isHidden());
    EXPECT_EQ(notice.GetHideRemainingMs(), -1);
}

TEST_F(sharedDialogs, TheEncoderCardListsNamedDecoderInputsOnly)
{
    LoadNames();
    {
        // Channel 3 has a name, but type 11 is not listed and neither is type 2, so the box stays
        // empty.
        CEncoderCard empty({Record(1, 2), Record(3, 11)});
        empty.SetChannel(7);
        WhenShown(empty, [&empty] {
            EXPECT_EQ(empty.ChannelBox()->count(), 0);
            empty.findChild<QPushButton*>(QStringLiteral("id1"))->click();
        });
        EXPECT_EQ(empty.DoModal(), IDOK);
        EXPECT_EQ(empty.GetChannel(), 7) << "OK without an entry leaves the channel";
    }
    // Records of type 14 with a name stay: channels 3 and 5, in record order. Channel 4 falls out
    // by its type, channel 200 for want of a name. Channel 5 is preset, so entry 1 is current on
    // opening.
    CEncoderCard card({Record(3, 14), Record(4, 2), Record(200, 14), Record(5, 14)});
    card.SetChannel(5);
    WhenShown(card, [&card] {
        QComboBox* box = card.ChannelBox();
        ASSERT_EQ(box->count(), 2) << "the unnamed decoder input is left out";
        EXPECT_EQ(box->itemText(0), QStringLiteral("解码三"));
        // The entry's data is the channel number, which OK hands back: entry 0 gives 3.
        EXPECT_EQ(box->itemData(1).toInt(), 5);
        EXPECT_EQ(box->currentIndex(), 1);
        box->setCurrentIndex(0);
        card.findChild<QPushButton*>(QStringLiteral("id1"))->click();
    });
    EXPECT_EQ(card.DoModal(), IDOK);
    EXPECT_EQ(card.GetChannel(), 3);

    card.SetChannel(3);
    WhenShown(card, [&card] {
        EXPECT_EQ(card.ChannelBox()->count(), 2) << "each opening fills the list anew";
        EXPECT_EQ(card.ChannelBox()->currentIndex(), 0);
        // The other entry is picked before the cancel button is clicked, so a channel still at 3
        // shows that the choice was thrown away.
        card.ChannelBox()->setCurrentIndex(1);
        card.findChild<QPushButton*>(QStringLiteral("id2"))->click();
    });
    EXPECT_EQ(card.DoModal(), IDCANCEL);
    EXPECT_EQ(card.GetChannel(), 3);
}
