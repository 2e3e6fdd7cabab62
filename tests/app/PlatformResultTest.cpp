// The common report of a network-SDK result.
#include "app/TessalyApp.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

// Passes result codes to theApp.CheckClientSdkResult and checks its return value together with the
// prompts: 403 and the negative codes give 0 and one notice ending in the code, while 0, 5 and 404
// give 1 and no prompt.
TEST(platformResult, FailuresAreShownWithTheirCodeAndSuccessIsSilent)
{
    const struct {
        int code;
        int result;
        const char* text;  // null: nothing shown
    } cases[] = {
        {403, 0, "用户没有该项权限操作 , 代码=403"},
        {-1, 0, "用户操作失败 , 代码=-1"},
        {-3, 0, "用户操作失败 , 代码=-3"},
        {-2147483647 - 1, 0, "用户操作失败 , 代码=-2147483648"},
        {0, 1, nullptr},
        {5, 1, nullptr},
        {404, 1, nullptr},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so an earlier notice cannot turn up in a later list.
        testsupport::PromptRecorder prompts;
        EXPECT_EQ(theApp.CheckClientSdkResult(c.code), c.result) << c.code;
        if (c.text) {
            EXPECT_EQ(prompts.Texts(), QStringList{QString::fromUtf8(c.text)}) << c.code;
            EXPECT_EQ(prompts.Kinds(), QList<PromptKind>{PromptKind::Notice}) << c.code;
        } else {
            EXPECT_TRUE(prompts.Texts().isEmpty()) << c.code;
        }
    }
}
