// What the connection watcher reads again after the link came back, as bookkeeping: everything of
// the processor's type at the return, then at each good poll what a read did not get, only where
// the program had it before, until the link goes again; and which notices a read proves wrong.
#include "link/LinkBackRereads.h"

#include "app/OperatorNotice.h"
#include "app/Rect.h"
#include "matrix/SDIMatrixRouting.h"
#include "wall/commands/DeviceCalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace linkbackrereadstest {

using Reads = CLinkBackRereads::tagReads;

// Each watcher here carries its state from one step to the next, so the order of the calls is part
// of the case. A poll says what to read, the matching call reports how the read went, and the next
// poll depends on that report. The first constructor argument decides the kind of read the return
// asks for: groups for 4, SDI routes for 6, mix outputs for 5.
TEST(linkBackRereads, GroupsAreReadOnceAtTheReturnAndRoutesUntilGotWhereTheProgramHadThem)
{
    // Groups 0 and 2 were listed at the connect; 1 and 3 never were.
    CLinkBackRereads wall(4, 0b0101, false);
    EXPECT_FALSE(wall.AtGoodPoll(false).Any()) << "an ordinary poll reads nothing more";
    EXPECT_EQ(wall.AtGoodPoll(true).nGroups, 0b1111u) << "the return reads every group";
    for (int group = 0; group < 4; ++group)
        wall.GroupRead(group, group == 3);  // only group 3 came, the others were refused
    // A group not got is the unread groups' retry's, not the polls'.
    EXPECT_FALSE(wall.AtGoodPoll(false).Any());
    // Groups 0 and 2 stay known from the mask 0b0101 although their reads were just refused. Group
    // 3 becomes known by its one good read, and group 1 has neither.
    const std::vector<bool> had{wall.HadGroup(0), wall.HadGroup(1), wall.HadGroup(2), wall.HadGroup(3)};
    EXPECT_EQ(had, (std::vector<bool>{true, false, true, true})) << "group 3 listed once is one the processor has";
    wall.LinkLost();
    EXPECT_EQ(wall.AtGoodPoll(true).nGroups, 0b1111u) << "the link went: its return reads anew";

    CLinkBackRereads sdi(6, 0, false);
    Reads reads = sdi.AtGoodPoll(true);
    EXPECT_TRUE(reads.bSdiRoutes && !reads.bMixOutputs && reads.nGroups == 0);
    sdi.SdiRoutesRead(false);
    EXPECT_FALSE(sdi.AtGoodPoll(false).Any()) << "no routes read before: not asked again";
    // One good read makes the routes something the program has. The return after it fails to read
    // them, and this time the ordinary poll does ask again, unlike after the first failure above.
    sdi.AtGoodPoll(true);
    sdi.SdiRoutesRead(true);
    sdi.AtGoodPoll(true);
    sdi.SdiRoutesRead(false);
    EXPECT_TRUE(sdi.AtGoodPoll(false).bSdiRoutes);

    // Unlike the SDI routes, the mix outputs are asked for again after a failed read even when
    // none was ever got.
    CLinkBackRereads mix(5, 0, false);
    EXPECT_TRUE(mix.AtGoodPoll(true).bMixOutputs);
    mix.MixOutputsRead(false);
    EXPECT_TRUE(mix.AtGoodPoll(false).bMixOutputs) << "a call went unanswered";
    mix.MixOutputsRead(true);
    EXPECT_FALSE(mix.AtGoodPoll(false).Any());
    // The read before had succeeded and ended the asking; this call alone makes the next ordinary
    // poll ask again, with no new return of the link.
    mix.MixOutputsNotTaken();
    EXPECT_TRUE(mix.AtGoodPoll(false).bMixOutputs) << "a switch overtook the read";
}

TEST(linkBackNotices, TheSdiRoutesShowDoneWhatANoticeSaysTheMatrixDidNot)
{
    // Input 1 on outputs 1 and 2; input 3 on 5 and 6, and on 13 and 14 below them; input 9 on
    // every output but 24; output 24 fed by none.
    CSDIMatrixRouting routing;
    // Each pair is input, then output, both from 1. The last four pairs form a 2×2 block in rows
    // of eight: inputs 3 and 4 feed outputs 5 and 6, and eight further on inputs 11 and 12 feed 13
    // and 14.
    std::vector<_SDI_MATRIX_ITEM> list = {{1, 1}, {1, 2}, {3, 5}, {4, 6}, {11, 13}, {12, 14}};
    routing.Rebuild(16, 24, list);
    CSDIMatrixRouting all;
    std::vector<_SDI_MATRIX_ITEM> toAll;
    for (int o = 1; o <= 23; ++o)
        toAll.push_back({9, o});
    all.Rebuild(16, 24, toAll);

    // A block counts as done only when each of its cells is. Disconnecting 2×2 from output 7
    // covers 7, 8, 15 and 16, all unfed, so it shows; from output 6 it covers 6 and 14, which are
    // fed. The same arguments "3", "5" prove an SdiSwitch but not a MatrixSwitch, so the kind of
    // failure matters as well as the routes.
    struct Case {
        const CSDIMatrixRouting* routes;
        DeviceFailure failure;
        QStringList args;
        bool shown;
    } const cases[] = {
        {&routing, DeviceFailure::SdiSwitch, {"3", "5"}, true},
        {&routing, DeviceFailure::SdiSwitch, {"3", "6"}, false},
        {&routing, DeviceFailure::SdiBlockSwitch, {"3", "5", "2×2"}, true},
        {&routing, DeviceFailure::SdiBlockSwitch, {"3", "5", "3×2"}, false},
        {&routing, DeviceFailure::SdiBlockSwitch, {"3", "5", "damaged"}, false},
        {&all, DeviceFailure::SdiOneToAll, {"9"}, false},
        {&routing, DeviceFailure::SdiDisconnect, {"24"}, true},
        {&routing, DeviceFailure::SdiDisconnect, {"2"}, false},
        {&routing, DeviceFailure::SdiBlockDisconnect, {"7", "2×2"}, true},
        {&routing, DeviceFailure::SdiBlockDisconnect, {"6", "2×2"}, false},
        {&routing, DeviceFailure::SdiOneToOne, {}, false},
        {&routing, DeviceFailure::SdiSceneNotCalled, {"2"}, false},
        {&routing, DeviceFailure::MatrixSwitch, {"3", "5"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(c.routes->ShowsDone({c.failure, c.args}), c.shown) << static_cast<int>(c.failure);
    }
    // Output 24 was the only one missing, so the same one-to-all notice that was refused in the
    // table is now proved.
    toAll.push_back({9, 24});
    all.Rebuild(16, 24, toAll);
    EXPECT_TRUE(all.ShowsDone({DeviceFailure::SdiOneToAll, {"9"}}));
}

// The notice carries the group's number as shown, from 1, while the function is given the index:
// "3" matches index 2, and "2" is another group.
TEST(linkBackNotices, AWindowListShowsDoneAnOpenOrACloseNotAMove)
{
    // Group 2 (shown as 3) lists windows 4 (input 1 on the first screen) and 9 (input 3 on the
    // second screen of 1920 x 1080).
    std::vector<tagWINDOWITEM> items(2);
    // The first value is the input, the third the window number and the last four the rectangle,
    // whose right and bottom pixels are inclusive.
    items[0] = {1, 0, 4, 0, 0, 0, 0, 0, 0, 1919, 1079};
    items[1] = {3, 0, 9, 0, 0, 0, 0, 1920, 0, 3839, 1079};
    const auto notice = [](const char* group, const char* window, WindowCommandKind kind,
                           FailureCause cause = FailureCause::Unknown, const tagSentWindow& sent = {}) {
        return tagOperatorNotice{DeviceFailure::WindowCommand,
                                 {QString::fromLatin1(group), QString::fromLatin1(window), WindowCommandArg(kind)},
                                 cause,
                                 sent};
    };
    const auto sent = [](SentWindowForm form, int input, CRect rc) {
        tagSentWindow s;
        s.form = form;
        s.nInput = input;
        s.nLeft = rc.left;
        s.nTop = rc.top;
        s.nRight = rc.right;
        s.nBottom = rc.bottom;
        // Only the whole-screens form carries a screen size, as its rectangle counts screens. With
        // 1920 x 1080, {1, 0, 1, 0} runs from 1 × 1920 = 1920 to 2 × 1920 - 1 = 3839 across and to
        // 1079 down, which is window 9's place.
        s.nScreenWidth = form == SentWindowForm::Screens ? 1920 : 0;
        s.nScreenHeight = form == SentWindowForm::Screens ? 1080 : 0;
        return s;
    };
    const auto open9 = [&](FailureCause cause, const tagSentWindow& s) {
        return notice("3", "9", WindowCommandKind::Open, cause, s);
    };
    constexpr FailureCause kNoAnswer = FailureCause::NoAnswer;
    constexpr SentWindowForm kPixels = SentWindowForm::WallPixels;
    constexpr SentWindowForm kScreens = SentWindowForm::Screens;
    const CRect second{1920, 0, 3839, 1079};
    // With a width of zero the screens cannot be turned into pixels, so the list proves nothing.
    tagSentWindow sizeless = sent(kScreens, 3, {1, 0, 1, 0});
    sizeless.nScreenWidth = 0;
    // An open is proved only when it went unanswered and the list has the same input at the same
    // place. A refused source change needs just the window listed: it sent input 1 while window 9
    // shows input 3. A close is proved by the window's absence.
    struct Case {
        const char* what;
        tagOperatorNotice notice;
        bool shown;
    } const cases[] = {
        {"unanswered open listed as sent", open9(kNoAnswer, sent(kPixels, 3, second)), true},
        {"unanswered open listed with another input", open9(kNoAnswer, sent(kPixels, 1, second)), false},
        {"unanswered open listed elsewhere", open9(kNoAnswer, sent(kPixels, 3, {1920, 0, 3839, 2159})), false},
        {"unanswered open not listed", notice("3", "5", WindowCommandKind::Open, kNoAnswer, sent(kPixels, 3, second)),
         false},
        {"refused open listed as sent", open9(FailureCause::Refused, sent(kPixels, 3, second)), false},
        {"open not sent", open9(FailureCause::Unknown, sent(kPixels, 3, second)), false},
        {"unanswered open of whole screens listed as sent", open9(kNoAnswer, sent(kScreens, 3, {1, 0, 1, 0})), true},
        {"unanswered open of whole screens listed on fewer", open9(kNoAnswer, sent(kScreens, 3, {1, 0, 2, 0})), false},
        {"unanswered open of whole screens of no size", open9(kNoAnswer, sizeless), false},
        {"unanswered decoder card open listed", open9(kNoAnswer, sent(SentWindowForm::DecoderCard, 3, second)), false},
        {"unanswered open of nothing known", open9(kNoAnswer, {}), false},
        {"refused source change listed", open9(FailureCause::Refused, sent(SentWindowForm::SourceChange, 1, {})), true},
        {"refused source change not listed",
         notice("3", "5", WindowCommandKind::Open, FailureCause::Refused, sent(SentWindowForm::SourceChange, 1, {})),
         false},
        {"close of a window not listed", notice("3", "5", WindowCommandKind::Close), true},
        {"close of a window listed", notice("3", "9", WindowCommandKind::Close), false},
        {"close-all of a group with windows", notice("3", "", WindowCommandKind::CloseAll), false},
        {"move", notice("3", "9", WindowCommandKind::Move, kNoAnswer), false},
        {"restack", notice("3", "9", WindowCommandKind::Layer, kNoAnswer), false},
        {"resize", notice("3", "9", WindowCommandKind::Resize, kNoAnswer), false},
        {"another group", notice("2", "9", WindowCommandKind::Open, kNoAnswer, sent(kPixels, 3, second)), false},
        {"a scene", tagOperatorNotice{DeviceFailure::SceneNotCalled, {"3", "9"}}, false},
        {"a window list unread", tagOperatorNotice{DeviceFailure::WindowListUnread, {"3"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wallcmd::WindowListShowsDone(c.notice, 2, items), c.shown);
    }
    // An empty list proves a close-all, whereas the group with windows in the table does not.
    EXPECT_TRUE(wallcmd::WindowListShowsDone(notice("3", "", WindowCommandKind::CloseAll), 2, {}));
}

}  // namespace linkbackrereadstest
