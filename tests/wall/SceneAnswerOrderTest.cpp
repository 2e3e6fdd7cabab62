// Which of two scene calls the processor took last, as the wall's change record tells it: threads
// note their calls as they go on after them, so the notes may come in the other order than the
// answers; a call noted with the place of its answer is older than any answered after it.
#include "wall/commands/WallChanges.h"

#include <gtest/gtest.h>

namespace sceneanswerordertest {

TEST(sceneAnswerOrder, ACallAnsweredLaterIsNewerWhicheverWasNotedFirst)
{
    struct Case {
        const char* what;
        int firstGroup, secondGroup;  // -1: every group
        bool secondNotedFirst;
        bool secondPlaced;            // noted with its answer's place
        bool newerThanFirst;          // on the first call's group
    };
    const Case cases[] = {
        {"noted in the order of the answers", 0, 0, false, true, true},
        {"the later answer noted first", 0, 0, true, true, true},
        {"a later answer on another group", 0, 1, true, true, false},
        {"a later answer on every group, noted first", 2, -1, true, true, true},
        {"a call without a place noted after the first", 0, 0, false, false, true},
        {"a call without a place noted before the first", 0, 0, true, false, false},
    };
    CWallChanges& changes = CWallChanges::Get();
    quint64 answer = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quint64 firstAnswer = ++answer;
        const quint64 secondAnswer = c.secondPlaced ? ++answer : 0;
        tagWallStamp first, second;
        if (c.secondNotedFirst) {
            second = changes.NoteSceneCalled(c.secondGroup, secondAnswer);
            first = changes.NoteSceneCalled(c.firstGroup, firstAnswer);
        } else {
            first = changes.NoteSceneCalled(c.firstGroup, firstAnswer);
            second = changes.NoteSceneCalled(c.secondGroup, secondAnswer);
        }
        EXPECT_EQ(changes.SceneCalledSince(first, {c.firstGroup}), c.newerThanFirst);
        if (c.secondPlaced && c.secondGroup == c.firstGroup)
            EXPECT_FALSE(changes.SceneCalledSince(second, {c.secondGroup})) << "the first call was answered before it";
    }
    // A call the operator's own road notes with its replacement counts by its answer too.
    const tagWallStamp remote = changes.NoteSceneCalled(3, ++answer);
    changes.NoteReplaced(3, true, answer - 500);
    EXPECT_FALSE(changes.SceneCalledSince(remote, {3}));
    changes.NoteReplaced(3, true, ++answer);
    EXPECT_TRUE(changes.SceneCalledSince(remote, {3}));
}

}  // namespace sceneanswerordertest
