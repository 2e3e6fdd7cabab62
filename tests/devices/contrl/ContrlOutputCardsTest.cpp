// The black-edge crop of a Korvath 500 output and the signal form of an output card against the
// simulator: the records on the wire and what the processor keeps.
#include "ContrlFixture.h"

#include <QJsonObject>

namespace {

// Checks a crop from both ends: Read goes through the library, while SimCut looks at the
// simulator's own state, so a set and a read that are wrong in the same way still show up.
class blackEdge : public ContrlBasicTest {
protected:
    QString Scenario() const override { return QStringLiteral("processor-korvath.json"); }

    // Just the channel goes in and the call fills in the other four ints. A refused read fails the
    // test but does not stop it.
    std::vector<int> Read(int channel)
    {
        auto cut = RecordOfInts<KORVATHS_500_CVBS_CUT_IMAGE>({channel});
        EXPECT_NE(0, KORVATHS_500_CVBS_ReadCutBlackEdge(m_handle, &cut));
        return IntsAt(&cut, 0, 5);
    }
    // Four ints, without the channel that Read puts first; empty when the output is not listed or
    // has no crop.
    std::vector<int> SimCut(int output)
    {
        for (const QJsonValue& o : m_sim.Processor().value("korvath").toObject().value("outputs").toArray())
            if (o.toObject().value("output").toInt() == output)
                return JsonInts(o.toObject().value("cut"));
        return {};
    }
};

class outputType : public ContrlBasicTest {};

}  // namespace

TEST_F(blackEdge, TheCropIsTheWholeFrameUntilSetAndThenReadBack)
{
    EXPECT_EQ((std::vector<int>{3, 0, 1024, 0, 768}), Read(3));
    // Five ints: channel, horizontal start and width, vertical start and height.
    const auto cut = RecordOfInts<KORVATHS_500_CVBS_CUT_IMAGE>({1, 8, 1900, 4, 1070});
    ASSERT_NE(0, KORVATHS_500_CVBS_CutBlackEdge(m_handle, &cut));
    EXPECT_EQ((std::vector<int>{8, 1900, 4, 1070}), SimCut(1));
    EXPECT_EQ((std::vector<int>{1, 8, 1900, 4, 1070}), Read(1));

    struct Case {
        const char* name;
        std::initializer_list<int> record;
    };
    // The first two go over an edge by their sums: 100 + 1900 = 2000 across and 1 + 1080 = 1081
    // down, while the accepted crop ends at 1908 and 1074.
    const Case refused[] = {
        {"past the right edge", {1, 100, 1900, 0, 1080}},
        {"past the bottom", {1, 0, 1920, 1, 1080}},
        {"negative start", {1, -1, 100, 0, 100}},
        {"no width", {1, 0, 0, 0, 100}},
        {"no such output", {42, 0, 100, 0, 100}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const auto record = RecordOfInts<KORVATHS_500_CVBS_CUT_IMAGE>(c.record);
        EXPECT_EQ(0, KORVATHS_500_CVBS_CutBlackEdge(m_handle, &record));
    }
    // The crop accepted before the loop must still stand after the five refusals.
    EXPECT_EQ((std::vector<int>{8, 1900, 4, 1070}), SimCut(1));
    auto unknown = RecordOfInts<KORVATHS_500_CVBS_CUT_IMAGE>({42});
    EXPECT_EQ(0, KORVATHS_500_CVBS_ReadCutBlackEdge(m_handle, &unknown));
}

TEST_F(outputType, TheSignalFormIsWhatTheCardReportsAfterwards)
{
    // Starts at a value that is neither form, so the 0 below must have been written by the call.
    int type = -1;
    ASSERT_NE(0, HT_GetOutputCardType(m_handle, 3, &type));
    EXPECT_EQ(0, type);
    ASSERT_NE(0, HT_SetOutputCardType(m_handle, 3, 1));
    ASSERT_NE(0, HT_GetOutputCardType(m_handle, 3, &type));
    EXPECT_EQ(1, type);
    // A card that reported nothing reports what it was given.
    ASSERT_NE(0, HT_SetOutputCardType(m_handle, 1, 0));
    ASSERT_NE(0, HT_GetOutputCardType(m_handle, 1, &type));
    EXPECT_EQ(0, type);

    // Form 2 and card 9 are refused, and the read after them shows that card 3 kept its 1.
    EXPECT_EQ(0, HT_SetOutputCardType(m_handle, 3, 2));
    EXPECT_EQ(0, HT_SetOutputCardType(m_handle, 9, 0));
    ASSERT_NE(0, HT_GetOutputCardType(m_handle, 3, &type));
    EXPECT_EQ(1, type);
}
