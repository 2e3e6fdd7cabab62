// The prompt service: a replaced handler sees every prompt, from any thread, and is put back.
#include "app/Prompt.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <thread>

TEST(prompt, ReplacedHandlerAnswersFromAnyThreadAndIsPutBack)
{
    testsupport::PromptRecorder outer(false);
    {
        // Replaces the outer recorder until the end of this block, where its destructor puts the
        // outer one back.
        testsupport::PromptRecorder inner(true);
        EXPECT_TRUE(ShowPrompt(QStringLiteral("first")));
        bool answer = false;
        std::thread worker([&answer] { answer = ShowPrompt(QStringLiteral("from a worker"), PromptKind::Confirm); });
        // This thread runs no events while it joins, so the replaced handler has to answer without
        // its help.
        worker.join();
        EXPECT_TRUE(answer);
        EXPECT_EQ(inner.Texts(), (QStringList{QStringLiteral("first"), QStringLiteral("from a worker")}));
        EXPECT_EQ(inner.Kinds(), (QList<PromptKind>{PromptKind::Notice, PromptKind::Confirm}));
    }
    EXPECT_FALSE(ShowPrompt(QStringLiteral("after"), PromptKind::Confirm));
    // The outer recorder saw neither of the two prompts the inner one answered.
    EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("after")});
}
