// What the connection watcher reads again after the link came back, as bookkeeping: everything of
// the processor's type at the return, then at each good poll what a read did not get, only where
// the program had it before, until the link goes again; and which notices a read proves wrong.
#include "link/LinkBackRereads.h"

#include "app/OperatorNotice.h"
#include "matrix/SDIMatrixRouting.h"
#include "wall/commands/DeviceCalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace linkbackrereadstest {

using Reads = CLinkBackRereads::tagReads;

TEST(linkBackRereads, AReadNotGotIsWantedAtTheNextPollsOnlyWhereTheProgramHadIt)
{
    // Groups 0 and 2 were listed at the connect; 1 and 3 never were.
    CLinkBackRereads wall(4, 0b0101, false);
    EXPECT_FALSE(wall.AtGoodPoll(false).Any()) << "an ordinary poll reads nothing more";
    EXPECT_EQ(wall.AtGoodPoll(true).nGroups, 0b1111u) << "the return reads every group";
    for (int group = 0; group < 4; ++group)
        wall.GroupRead(group, group == 3);  // only group 3 came, the others were refused
    EXPECT_EQ(wall.AtGoodPoll(false).nGroups, 0b0101u) << "not group 1, which the processor never listed";
    wall.GroupRead(0, true);
    wall.GroupRead(2, false);
    EXPECT_EQ(wall.AtGoodPoll(false).nGroups, 0b0100u);
    wall.LinkLost();
    EXPECT_FALSE(wall.AtGoodPoll(false).Any()) << "the link went: its return reads anew";
    EXPECT_EQ(wall.AtGoodPoll(true).nGroups, 0b1111u);
    wall.GroupRead(0, true);
    wall.GroupRead(1, false);
    wall.GroupRead(2, true);
    wall.GroupRead(3, false);
    EXPECT_EQ(wall.AtGoodPoll(false).nGroups, 0b1000u) << "group 3 listed once is one the processor has";

    CLinkBackRereads sdi(6, 0, false);
    Reads reads = sdi.AtGoodPoll(true);
    EXPECT_TRUE(reads.bSdiRoutes && !reads.bMixOutputs && reads.nGroups == 0);
    sdi.SdiRoutesRead(false);
    EXPECT_FALSE(sdi.AtGoodPoll(false).Any()) << "no routes read before: not asked again";
    sdi.AtGoodPoll(true);
    sdi.SdiRoutesRead(true);
    sdi.AtGoodPoll(true);
    sdi.SdiRoutesRead(false);
    EXPECT_TRUE(sdi.AtGoodPoll(false).bSdiRoutes);

    CLinkBackRereads mix(5, 0, false);
    EXPECT_TRUE(mix.AtGoodPoll(true).bMixOutputs);
    mix.MixOutputsRead(false);
    EXPECT_TRUE(mix.AtGoodPoll(false).bMixOutputs) << "a call went unanswered";
    mix.MixOutputsRead(true);
    EXPECT_FALSE(mix.AtGoodPoll(false).Any());
    mix.MixOutputsNotTaken();
    EXPECT_TRUE(mix.AtGoodPoll(false).bMixOutputs) << "a switch overtook the read";
}

TEST(linkBackNotices, TheSdiRoutesShowDoneWhatANoticeSaysTheMatrixDidNot)
{
    // Input 1 on outputs 1 and 2; input 3 on 5 and 6, and on 13 and 14 below them; input 9 on
    // every output but 24; output 24 fed by none.
    CSDIMatrixRouting routing;
    std::vector<_SDI_MATRIX_ITEM> list = {{1, 1}, {1, 2}, {3, 5}, {4, 6}, {11, 13}, {12, 14}};
    routing.Rebuild(16, 24, list);
    CSDIMatrixRouting all;
    std::vector<_SDI_MATRIX_ITEM> toAll;
    for (int o = 1; o <= 23; ++o)
        toAll.push_back({9, o});
    all.Rebuild(16, 24, toAll);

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
    toAll.push_back({9, 24});
    all.Rebuild(16, 24, toAll);
    EXPECT_TRUE(all.ShowsDone({DeviceFailure::SdiOneToAll, {"9"}}));
}

TEST(linkBackNotices, AWindowListShowsDoneAnOpenOrACloseNotAMove)
{
    // Group 2 (shown as 3) lists windows 4 and 9.
    std::vector<tagWINDOWITEM> items(2);
    items[0].nWindowId = 4;
    items[1].nWindowId = 9;
    const auto notice = [](const char* group, const char* window, WindowCommandKind kind) {
        return tagOperatorNotice{DeviceFailure::WindowCommand,
                                 {QString::fromLatin1(group), QString::fromLatin1(window), WindowCommandArg(kind)}};
    };
    struct Case {
        tagOperatorNotice notice;
        bool shown;
    } const cases[] = {
        {notice("3", "9", WindowCommandKind::Open), true},
        {notice("3", "5", WindowCommandKind::Open), false},
        {notice("3", "5", WindowCommandKind::Close), true},
        {notice("3", "9", WindowCommandKind::Close), false},
        {notice("3", "", WindowCommandKind::CloseAll), false},
        {notice("3", "9", WindowCommandKind::Move), false},
        {notice("3", "9", WindowCommandKind::Layer), false},
        {notice("2", "9", WindowCommandKind::Open), false},
        {tagOperatorNotice{DeviceFailure::SceneNotCalled, {"3", "9"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice.args.join(u' ').toStdString());
        EXPECT_EQ(wallcmd::WindowListShowsDone(c.notice, 2, items), c.shown);
    }
    EXPECT_TRUE(wallcmd::WindowListShowsDone(notice("3", "", WindowCommandKind::CloseAll), 2, {}));
}

}  // namespace linkbackrereadstest
