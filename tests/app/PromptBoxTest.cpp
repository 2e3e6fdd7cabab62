// The prompt boxes: their texts, their size, their answers, and the prompt service showing them
// when no handler replaced it.
#include "app/AlarmInfo.h"
#include "app/DialogResult.h"
#include "app/InfoTip.h"
#include "app/Prompt.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <thread>

using testsupport::ModalScript;

namespace {

// The member call binds tighter than the plus, so only the English sentence is repeated four
// times; the Chinese one stands once at the front.
const QString kLongText = QStringLiteral("窗口数量已达到上限，请先关闭不需要的窗口，然后再打开新的窗口。") +
                          QStringLiteral("This text runs on far beyond what the box has room for.").repeated(4);

// A copy of what the box showed while it was open, so a test can compare it after the box is gone.
// The answer is filled in last, once DoModal has returned.
struct Shown {
    QString text;
    QSize size;
    QPoint position;
    int answer = 0;
};

// Shows the box modally, reads what it shows and ends it with the key given.
template <class Box>
Shown ShowAndPress(const QString& text, Qt::Key key)
{
    Box box;
    box.SetText(text);
    Shown shown;
    ModalScript script;
    // The step has to be queued before DoModal, which does not return until the box is ended.
    // Capturing the local by reference is sound because the step runs inside that call.
    script.template Then<Box>([&shown, key](Box* b) {
        shown.text = b->TextControl()->text();
        shown.size = b->size();
        shown.position = b->frameGeometry().topLeft();
        // The key ends the box, so the readings above have to come first.
        QTest::keyClick(b, key);
    });
    shown.answer = box.DoModal();
    // Proves that the step really ran. Without it the text, size and position would still hold
    // their defaults, and a comparison might pass on them.
    EXPECT_EQ(script.Done(), 1);
    return shown;
}

}  // namespace

TEST(promptBox, EveryTextIsShownAsItIsAndOnlyATextTheLayoutCannotHoldGrowsTheBox)
{
    // One- and two-character notices ("成功") are texts like any other.
    const QString texts[] = {QString(), QStringLiteral("成"), QStringLiteral("成功"), QStringLiteral("OK?"),
                             QStringLiteral("确定要删除该场景吗？")};
    QSize infoSize;
    QSize alarmSize;
    for (const QString& text : texts) {
        const Shown info = ShowAndPress<CInfoTip>(text, Qt::Key_Return);
        EXPECT_EQ(info.text, text);
        const Shown alarm = ShowAndPress<CAlarmInfo>(text, Qt::Key_Return);
        EXPECT_EQ(alarm.text, text);
        // A default QSize counts as empty, so the first text, the empty string, sets the reference
        // sizes. The four longer texts are then held to them.
        if (infoSize.isEmpty()) {
            infoSize = info.size;
            alarmSize = alarm.size;
        }
        EXPECT_EQ(info.size, infoSize) << text.size();
        EXPECT_EQ(alarm.size, alarmSize) << text.size();
    }
    // The two templates differ: the bar-look box is the wider one.
    EXPECT_GT(alarmSize.width(), infoSize.width());

    // A long text grows the box, as far as the screen lets it.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const Shown info = ShowAndPress<CInfoTip>(kLongText, Qt::Key_Return);
    const Shown alarm = ShowAndPress<CAlarmInfo>(kLongText, Qt::Key_Return);
    EXPECT_EQ(info.text, kLongText);
    EXPECT_EQ(alarm.text, kLongText);
    // Only the height has to grow; the width is left open here.
    EXPECT_GT(info.size.height(), infoSize.height());
    EXPECT_GT(alarm.size.height(), alarmSize.height());
    // Both rectangles start at the origin, so this compares sizes alone: the box must be no wider
    // and no higher than the available area, wherever it was placed.
    EXPECT_TRUE(QRect(QPoint(), screen).contains(QRect(QPoint(), info.size)));
    EXPECT_TRUE(QRect(QPoint(), screen).contains(QRect(QPoint(), alarm.size)));
}

TEST(promptBox, KeysAndButtonsGiveTheirAnswers)
{
    // Return and the keypad's Enter are separate key codes in Qt. The info box is tried with one
    // and the alarm box with the other, and both must answer IDOK.
    EXPECT_EQ(ShowAndPress<CInfoTip>(QStringLiteral("a"), Qt::Key_Return).answer, IDOK);
    EXPECT_EQ(ShowAndPress<CInfoTip>(QStringLiteral("a"), Qt::Key_Escape).answer, IDCANCEL);
    EXPECT_EQ(ShowAndPress<CAlarmInfo>(QStringLiteral("a"), Qt::Key_Enter).answer, IDOK);
    EXPECT_EQ(ShowAndPress<CAlarmInfo>(QStringLiteral("a"), Qt::Key_Escape).answer, IDCANCEL);

    struct Case {
        bool ok;
        int answer;
    } const cases[] = {{true, IDOK}, {false, IDCANCEL}};
    for (const Case& c : cases) {
        CAlarmInfo box;
        box.SetText(QStringLiteral("继续?"));
        ModalScript script;
        script.Then<CAlarmInfo>([&c](CAlarmInfo* b) {
            EXPECT_EQ(b->OkButton()->text(), QStringLiteral("确定"));
            EXPECT_EQ(b->CancelButton()->text(), QStringLiteral("取消"));
            (c.ok ? b->OkButton() : b->CancelButton())->click();
        });
        EXPECT_EQ(box.DoModal(), c.answer);
        // One box serves several prompts in a row.
        box.SetText(QStringLiteral("再一次"));
        // The second prompt ends with OK in both cases. In the cancel case the answer therefore
        // has to change from IDCANCEL to IDOK, which shows that the first answer is not kept.
        script.Then<CAlarmInfo>([](CAlarmInfo* b) {
            EXPECT_EQ(b->TextControl()->text(), QStringLiteral("再一次"));
            b->OkButton()->click();
        });
        EXPECT_EQ(box.DoModal(), IDOK);
    }
}

TEST(promptBox, AlarmBoxIsCentredOnTheScreen)
{
    const Shown shown = ShowAndPress<CAlarmInfo>(QStringLiteral("已保存"), Qt::Key_Return);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Measured against the whole screen, not the available area used for the size limit above. On
    // a screen 1920 wide starting at 0, a box 400 wide would stand at x = (1920 - 400) / 2 = 760.
    EXPECT_EQ(shown.position, QPoint(screen.x() + (screen.width() - shown.size.width()) / 2,
                                     screen.y() + (screen.height() - shown.size.height()) / 2));
}

TEST(promptBox, ReplacedHandlerAnswersBoxesWithoutAWindow)
{
    // No ModalScript is set up here, as no box is meant to open. The recorder's answer becomes the
    // result of DoModal: false gives IDCANCEL, true gives IDOK.
    testsupport::PromptRecorder recorder(false);
    CInfoTip tip;
    tip.SetText(QStringLiteral("删除?"));
    EXPECT_EQ(tip.DoModal(), IDCANCEL);
    recorder.SetAnswer(true);
    CAlarmInfo alarm;
    alarm.SetText(QStringLiteral("覆盖?"));
    EXPECT_EQ(alarm.DoModal(), IDOK);
    EXPECT_EQ(recorder.Texts(), (QStringList{QStringLiteral("删除?"), QStringLiteral("覆盖?")}));
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(alarm.isVisible());
}

TEST(promptBox, PromptServiceShowsTheInfoTipFromAnyThread)
{
    struct Case {
        PromptKind kind;
        bool ok;
    } const cases[] = {{PromptKind::Confirm, true}, {PromptKind::Confirm, false}, {PromptKind::Notice, true}};
    for (const Case& c : cases) {
        QString shown;
        ModalScript script;
        script.Then<CInfoTip>([&shown, &c](CInfoTip* tip) {
            shown = tip->TextControl()->text();
            (c.ok ? tip->OkButton() : tip->CancelButton())->click();
        });
        // The button pressed in the box comes back as a bool: OK as true, Cancel as false.
        EXPECT_EQ(ShowPrompt(QStringLiteral("成功"), c.kind), c.ok);
        EXPECT_EQ(shown, QStringLiteral("成功"));
    }

    // A worker waits while the user-interface thread shows the box.
    ModalScript script;
    script.Then<CInfoTip>([](CInfoTip* tip) { tip->OkButton()->click(); });
    bool answer = false;
    bool finished = false;
    std::thread worker([&] {
        answer = ShowPrompt(QStringLiteral("来自后台"), PromptKind::Confirm);
        finished = true;
    });
    // The wait keeps this thread's events running so that the box can open and be answered here.
    // Joining at once would block the thread the worker is waiting for. It gives up after ten
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() == 1; }, 10000));
    // The two flags are plain bools written by the worker, so they may be read only after the
    // join.
    worker.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(answer);
}
