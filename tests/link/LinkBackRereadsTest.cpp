// What the connection watcher reads again after the link came back, as bookkeeping: everything of
// the processor's type at the return, then at each good poll what a read did not get, only where
// the program had it before, until the link goes again.
#include "link/LinkBackRereads.h"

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
    EXPECT_TRUE(reads.bSdiRoutes && reads.nGroups == 0);
    sdi.SdiRoutesRead(false);
    EXPECT_FALSE(sdi.AtGoodPoll(false).Any()) << "no routes read before: not asked again";
    sdi.AtGoodPoll(true);
    sdi.SdiRoutesRead(true);
    sdi.AtGoodPoll(true);
    sdi.SdiRoutesRead(false);
    EXPECT_TRUE(sdi.AtGoodPoll(false).bSdiRoutes);
}

}  // namespace linkbackrereadstest
