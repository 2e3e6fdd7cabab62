// The in-process fake of the processor library that unit tests of the callers use: its handles,
// the calls recorded in order with their arguments, answers from its table and failures on
// request.
#include "ContrlFixture.h"

#include "support/ContrlFake.h"

namespace {

// Calls the library's ordinary entry points while a ContrlFake exists and checks that the fake
// answers them in place of a processor. The fixture holds the fake as a member, so it lives for
// the whole test; the last test scopes one by hand to see its handles end with it. Calls are
// recorded whether they succeed or fail, so a test can check the order and arguments of refused
// calls too.
class contrlFake : public ContrlTest {
protected:
    testsupport::ContrlFake m_fake;
};

}  // namespace

TEST_F(contrlFake, RecordsCallsInOrderAndAnswersFromItsTable)
{
    tagIPPort address;
    std::strncpy(address.szIP, "10.1.2.3", sizeof(address.szIP) - 1);
    address.nPort = 5000;
    long h = -1;
    ASSERT_NE(HT_Connect(&address, &h, 1), 0) << "no link is opened";

    // The values fill the call's outputs in order: 24 goes to inputs, 20 to outputs.
    m_fake.AnswerInts("HT_GetAudioCardCount", {24, 20});
    long inputs = 0, outputs = 0;
    ASSERT_NE(HT_GetAudioCardCount(h, 9, inputs, outputs), 0);
    EXPECT_EQ(inputs, 24);
    EXPECT_EQ(outputs, 20);
    EXPECT_NE(HT_AudioSwitch(h, 9, 5, 7, 1), 0) << "a command without an answer succeeds";
    int value = -1;
    EXPECT_EQ(HT_GetScreenSynModeType(h, 1, &value), 0) << "a query without an answer fails";
    EXPECT_EQ(value, -1);
    EXPECT_NE(HT_SendRawData(h, "1Ua", 3), 0);

    const std::vector<testsupport::ContrlFake::CallRecord> calls = m_fake.Calls();
    ASSERT_EQ(m_fake.CallNames(), (std::vector<std::string>{"HT_Connect", "HT_GetAudioCardCount", "HT_AudioSwitch",
                                                            "HT_GetScreenSynModeType", "HT_SendRawData"}));
    // The recorded request of a connect begins with the address text, whose eight characters are
    // compared here.
    EXPECT_EQ(std::string(calls[0].request.data() + 0, 8), std::string("10.1.2.3"));
    EXPECT_EQ(calls[2].handle, h);
    // The handle is kept apart from the arguments, so Ints() starts at the 9 that follows it.
    EXPECT_EQ(calls[2].Ints(), (std::vector<int>{9, 5, 7, 1}));
    EXPECT_EQ(calls[4].Text(), "1Ua");
}

TEST_F(contrlFake, FailsANamedCallOnRequestAndAClosedHandleAlways)
{
    m_fake.Fail("HT_Connect2", 1);
    tagCOMPort port{3, 9600};
    long h = -1;
    EXPECT_EQ(HT_Connect2(&port, &h), 0);
    EXPECT_EQ(h, -1) << "a failed connect leaves the handle";
    ASSERT_NE(HT_Connect2(&port, &h), 0) << "only the next one failed";

    // Without a count the failure lasts until Clear, unlike the single one asked for above.
    m_fake.Fail("SDI_MATRIX_One2One");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SDI_MATRIX_One2One(h), 0);
    m_fake.Clear("SDI_MATRIX_One2One");
    EXPECT_NE(SDI_MATRIX_One2One(h), 0);
    // Three failed calls and the one after Clear: failures count as well.
    EXPECT_EQ(m_fake.Count("SDI_MATRIX_One2One"), 4);

    ASSERT_NE(HT_CloseConnection(h), 0);
    EXPECT_EQ(SDI_MATRIX_One2One(h), 0);
    EXPECT_EQ(HT_SendRawData(h, "x", 1), 0);
    EXPECT_EQ(m_fake.CallNames().back(), "HT_SendRawData");
}

TEST(contrlFakeGone, ItsHandlesAreUnknownOnceItIsGone)
{
    // A plain TEST has no fixture, so it initialises and uninitialises the library itself.
    HT_Initialize();
    long h = -1;
    {
        // The inner block destroys the fake while h lives on, so the call after it uses a handle
        // whose fake is gone.
        testsupport::ContrlFake fake;
        h = fake.OpenHandle();
        EXPECT_NE(SDI_MATRIX_One2One(h), 0);
    }
    EXPECT_EQ(SDI_MATRIX_One2One(h), 0);
    HT_Uninitialize();
}
