// Frames and payloads of the processor protocol, checked against bytes worked out by hand.
#include "devices/contrl/ContrlTypes.h"
#include "devices/contrl/ContrlWire.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace wire = contrl::wire;

namespace {

// Takes ints because values such as 0xff do not fit a signed char in braces, and appends one by
// one because a string built from a literal would end at the first zero byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// The worked example of docs/processor-protocol.md: HT_GetCombMode on group 1.
const std::string kRequest = Bytes({0x48, 0x54, 0x01, 0x01, 0x08, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
                                    0x14, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x6b, 0x5a, 0x6e, 0x8c});
// Sixteen bytes of header: "HT", version 1, kind 2, call 8, result 1, sequence 7 and length 0x14,
// which is 20. Then five ints and a check sum of four bytes, 40 in all. Numbers have their low
// byte first, so f0 ff ff ff is -16.
const std::string kReply = Bytes({0x48, 0x54, 0x01, 0x02, 0x08, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x00,
                                  0x14, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                                  0x02, 0x00, 0x00, 0x00, 0xf0, 0xff, 0xff, 0xff, 0x0c, 0x00, 0x00, 0x00,
                                  0x08, 0x3e, 0xa9, 0x89});

}  // namespace

TEST(wire, WorkedExampleRequestEncodesToTheDocumentedBytes)
{
    tagSCREEN_COMB_MODE mode;
    // Only the group is set. The expected payload has zeros in the other four ints, so the test
    // relies on the record's own defaults for them, and on the frame's default for the result.
    mode.nGroup = 1;
    wire::Writer payload;
    payload.Record(mode);
    wire::Frame frame;
    frame.kind = wire::Kind::Request;
    frame.call = static_cast<uint16_t>(wire::Call::GetCombMode);
    frame.seq = 7;
    frame.payload = payload.Bytes();
    EXPECT_EQ(wire::EncodeFrame(frame), kRequest);
}

TEST(wire, WorkedExampleReplyDecodesToTheDocumentedRecord)
{
    wire::Frame frame;
    size_t consumed = 0;
    // The trailing text stands for bytes that follow in the stream. They must neither spoil the
    // frame nor count as consumed, because consumed tells the caller where the next frame starts.
    ASSERT_EQ(wire::DecodeFrame(kReply + "extra", &frame, &consumed), wire::Cut::Ok);
    EXPECT_EQ(consumed, kReply.size());
    EXPECT_EQ(frame.kind, wire::Kind::Reply);
    EXPECT_EQ(frame.call, 8);
    EXPECT_EQ(frame.result, 1);
    EXPECT_EQ(frame.seq, 7u);
    wire::Reader reader(frame.payload);
    tagSCREEN_COMB_MODE mode;
    ASSERT_TRUE(reader.Record(mode));
    // All 20 payload bytes must have been used up by the record.
    EXPECT_TRUE(reader.Done());
    EXPECT_EQ(mode.nGroup, 1);
    EXPECT_EQ(mode.nCols, 2);
    EXPECT_EQ(mode.nRows, 2);
    EXPECT_EQ(mode.nGapH, -16);
    EXPECT_EQ(mode.nGapV, 12);
}

TEST(wire, CheckSumIsTheCommonCrc32)
{
    EXPECT_EQ(wire::Crc32("123456789"), 0xCBF43926u);

    // Every length and alignment, short and long, against the check sum a bit at a time, also
    // taken in two parts.
    const auto bitwise = [](std::string_view bytes) {
        // Starts with all bits set, works from the lowest bit up and inverts at the end, so no
        // bytes at all give 0.
        uint32_t crc = ~0u;
        for (char ch : bytes) {
            // Without the cast a negative char would be sign-extended and flip the upper 24 bits
            // as well.
            crc ^= static_cast<uint8_t>(ch);
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return ~crc;
    };
    // The extra 40 bytes are needed: the longest part, 2^20 + 33 bytes from offset 7, ends exactly
    // at 2^20 + 40. In a shorter buffer substr would quietly cut it and test another length.
    std::string bytes((1 << 20) + 40, '\0');
    uint32_t seed = 12345;
    for (char& ch : bytes) {
        // A fixed seed gives the same bytes on every run. Bits from 16 up are taken because the
        // low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>(seed >> 16);
    }
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 200; ++n)
        lengths.push_back(n);
    lengths.insert(lengths.end(), {1023, 4096, (1u << 20) + 33});
    for (size_t n : lengths) {
        for (size_t offset : {0, 1, 7}) {
            const std::string_view part = std::string_view(bytes).substr(offset, n);
            const uint32_t expected = bitwise(part);
            EXPECT_EQ(expected, wire::Crc32(part)) << n << " bytes from " << offset;
            // The check sum of the first third is passed in to continue over the rest. For n below
            // 3 that third is empty, so continuing from 0 must equal starting anew.
            EXPECT_EQ(expected, wire::Crc32(part.substr(n / 3), wire::Crc32(part.substr(0, n / 3)))) << n;
        }
    }
}

TEST(wire, EveryPrefixOfAFrameIsIncompleteNotGarbage)
{
    // Runs from no bytes to 39, one short of the whole frame.
    for (size_t n = 0; n < kReply.size(); ++n) {
        wire::Frame frame;
        size_t consumed = 0;
        EXPECT_EQ(wire::DecodeFrame(kReply.substr(0, n), &frame, &consumed), wire::Cut::Incomplete) << n;
    }
}

TEST(wire, DamagedFramesAreToldApart)
{
    struct Case {
        const char* what;
        size_t offset;
        char value;
        wire::Cut expected;
    };
    // Offset 15 is the top byte of the length, so 0x7f makes it 0x7f000014. Offset 20 lies in the
    // second int of the payload. The sequence number changes from 7 to 8, a valid value, so only a
    // check sum that covers the header can notice it.
    const Case cases[] = {
        {"first magic byte", 0, 'X', wire::Cut::Garbage},
        {"second magic byte", 1, 'X', wire::Cut::Garbage},
        {"version", 2, 2, wire::Cut::Garbage},
        {"kind", 3, 9, wire::Cut::Garbage},
        {"length beyond the limit", 15, 0x7f, wire::Cut::Garbage},
        {"payload byte", 20, 0x55, wire::Cut::BadCheck},
        {"check sum", kReply.size() - 1, 0x00, wire::Cut::BadCheck},
        {"sequence number", 8, 0x08, wire::Cut::BadCheck},
    };
    for (const Case& c : cases) {
        std::string bytes = kReply;
        bytes[c.offset] = c.value;
        wire::Frame frame;
        size_t consumed = 0;
        const wire::Cut cut = wire::DecodeFrame(bytes, &frame, &consumed);
        EXPECT_EQ(cut, c.expected) << c.what;
        // A frame with a bad check sum still has a believable length, so all of it is consumed and
        // the caller can go on behind it.
        if (cut == wire::Cut::BadCheck) {
            EXPECT_EQ(consumed, kReply.size()) << c.what;
        }
    }
}

TEST(wire, GarbageIsFoundWithoutWaitingForAWholeHeader)
{
    wire::Frame frame;
    size_t consumed = 0;
    // One wrong byte is enough to decide; "HTz" has the right magic but fails at the version.
    EXPECT_EQ(wire::DecodeFrame("Q", &frame, &consumed), wire::Cut::Garbage);
    EXPECT_EQ(wire::DecodeFrame("HTz", &frame, &consumed), wire::Cut::Garbage);
    // The search begins at the given index and returns the position of the magic, here after five
    // bytes of noise. When there is none, it returns the size of the input, which is also 5 for
    // "noise" alone.
    EXPECT_EQ(wire::FindFrameStart("noise" + kReply, 1), 5u);
    EXPECT_EQ(wire::FindFrameStart("noise", 0), 5u);
}

TEST(wire, ReaderRefusesPayloadsThatDoNotFit)
{
    struct Case {
        const char* what;
        std::string payload;
        bool (*read)(wire::Reader&);
    };
    // The readers capture nothing, so they convert to the plain function pointer in Case. Done
    // matters for the five-byte row, where the int itself can be read and only the byte left over
    // is wrong.
    const auto readInt = [](wire::Reader& r) {
        int32_t v;
        return r.Int(v) && r.Done();
    };
    const auto readText = [](wire::Reader& r) {
        std::string t;
        return r.Text(t) && r.Done();
    };
    // The count is checked against the bytes that follow before any item is read: two items of 44
    // bytes need 88, and the row supplies 44.
    const auto readWindows = [](wire::Reader& r) {
        int32_t n;
        return r.ListCount(sizeof(tagWINDOWITEM), n);
    };
    const Case cases[] = {
        {"int of three bytes", Bytes({1, 0, 0}), readInt},
        {"int followed by more", Bytes({1, 0, 0, 0, 9}), readInt},
        {"text longer than the payload", Bytes({5, 0, 0, 0, 'a', 'b'}), readText},
        {"text of negative length", Bytes({0xff, 0xff, 0xff, 0xff}), readText},
        {"list count beyond its items", Bytes({2, 0, 0, 0}) + std::string(44, '\0'), readWindows},
        {"list with a partial item", Bytes({1, 0, 0, 0}) + std::string(40, '\0'), readWindows},
        {"list of negative count", Bytes({0xff, 0xff, 0xff, 0xff}), readWindows},
    };
    for (const Case& c : cases) {
        wire::Reader reader(c.payload);
        EXPECT_FALSE(c.read(reader)) << c.what;
    }
}

TEST(wire, CallsAreNamedAfterTheLibraryFunctions)
{
    EXPECT_STREQ(wire::CallName(static_cast<uint16_t>(wire::Call::QueryWindowList)), "HT_QueryWindowList");
    EXPECT_EQ(wire::CallByName("HT_GetCombMode"), static_cast<uint16_t>(wire::Call::GetCombMode));
    // 0 stands for no call in both directions: an unknown name gives 0, and 0 has no name.
    EXPECT_EQ(wire::CallByName("HT_NoSuchCall"), 0);
    EXPECT_EQ(wire::CallName(0), nullptr);
    // Every number up to the last has its own name, which leads back to it.
    const auto last = static_cast<uint16_t>(wire::Call::SetIPConfig);
    // Walks the numbers without a gap, so a missing name fails here and so does one shared by two
    // calls, because the lookup can return only one number. Calls numbered after SetIPConfig are
    // outside the loop.
    for (uint16_t n = 1; n <= last; ++n) {
        const char* name = wire::CallName(n);
        // Stops the test before a null name reaches the lookup.
        ASSERT_NE(name, nullptr) << n;
        EXPECT_EQ(wire::CallByName(name), n) << name;
    }
    // Not every name starts with HT_, so a name cannot be built by adding that prefix.
    EXPECT_STREQ(wire::CallName(static_cast<uint16_t>(wire::Call::SdiMatrixOne2One)), "SDI_MATRIX_One2One");
}
