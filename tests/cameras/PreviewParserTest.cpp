// Cutting a preview card's byte stream into frames: each case is the reads as they arrive and the
// frames that must come out after each read.
#include "cameras/PreviewFrameCutter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Cut {
    int frame;
    int channels[4];
    std::string data;
};

// A whole frame as a card sends it, its length field given.
std::string Frame(int number, int c1, int c2, int c3, int c4, const std::string& data, int field)
{
    char header[96];
    std::snprintf(header, sizeof header, "<image, %d, %x, %x, %x, %x, %d{", number, c1, c2, c3, c4, field);
    return header + data + "}\r\n/image>";
}

std::string Frame(int number, int c1, int c2, int c3, int c4, const std::string& data)
{
    return Frame(number, c1, c2, c3, c4, data, static_cast<int>(data.size()));
}

// Hands one read to the cutter (it must fit) and gives back the frames it cut.
std::vector<Cut> Read(CPreviewFrameCutter& cutter, const std::string& bytes)
{
    size_t room = 0;
    uint8_t* into = cutter.FreeSpace(&room);
    EXPECT_LE(bytes.size(), room);
    std::memcpy(into, bytes.data(), std::min(bytes.size(), room));
    std::vector<Cut> cut;
    cutter.Take(std::min(bytes.size(), room), 1234, [&](tagPreviewFrame& f) {
        EXPECT_EQ(f.nTime, 1234);
        cut.push_back({f.nFrame,
                       {f.nChannel[0], f.nChannel[1], f.nChannel[2], f.nChannel[3]},
                       std::string(reinterpret_cast<const char*>(f.pData.get()), static_cast<size_t>(f.nLength))});
    });
    return cut;
}

std::string Numbers(const std::vector<Cut>& cut)
{
    std::string text;
    for (const Cut& c : cut)
        text += (text.empty() ? "" : " ") + std::to_string(c.frame);
    return text;
}

struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> framesAfterEachRead;  // frame numbers cut by that read
};

TEST(preview_parser, FramesComeOutOnceTheirTrailerIsHeldAndNeverTwice)
{
    const std::string a = Frame(1, 0, 0, 0, 0, "AAAA");
    const std::string b = Frame(2, 0, 0, 0, 0, "BBBBBB");
    const std::string c = Frame(3, 0, 0, 0, 0, "CC");
    const std::string longer = Frame(4, 0, 0, 0, 0, std::string(1001, 'L'), 1000);
    const std::string noBrace = "<image, 5, 0, 0, 0, 0, 3" + std::string(120, ' ') + "{abc}\r\n/image>";
    const Case cases[] = {
        {"two frames in one read, in order", {a + b}, {"1 2"}},
        {"a frame split over reads", {b.substr(0, 5), b.substr(5, 12), b.substr(17)}, {"", "", "2"}},
        {"a trailer split over reads", {a.substr(0, a.size() - 3), a.substr(a.size() - 3)}, {"", "1"}},
        {"a header split over reads", {"<ima", a.substr(4)}, {"", "1"}},
        {"a length of 1000 before 1001 bytes: dropped, the next frame waits for the next read",
         {longer + c, b.substr(0, 4)},
         {"", "3"}},
        {"a frame ending a read is not cut again", {a, b.substr(0, 9), b.substr(9)}, {"1", "", "2"}},
        {"bytes before a header are skipped", {"xx}/image> garbage" + a}, {"1"}},
        {"a header without '{' among its 100 bytes is dropped", {noBrace + a, c}, {"", "1 3"}},
        {"a negative length is dropped", {"<image, 6, 0, 0, 0, 0, -3{abc}\r\n/image>" + a, c}, {"", "1 3"}},
        {"no data before the filler drops everything held", {"<image, 7, 0, 0, 0, 0, 0{}\r\n/image>" + a, c}, {"", "3"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::vector<uint8_t> buffer(64 * 1024);
        CPreviewFrameCutter cutter(buffer.data(), buffer.size());
        cutter.Reset();
        for (size_t i = 0; i < t.reads.size(); ++i)
            EXPECT_EQ(Numbers(Read(cutter, t.reads[i])), t.framesAfterEachRead[i]) << "read " << i;
    }
}

// The searches test many places at once: a trailer must be found at every place it can fall
// relative to the search's steps, and near-misses in the data ("/imageX", "<imag") are no trailer.
TEST(preview_parser, TrailersAreFoundWhereverTheyFallAndOnlyWhole)
{
    const std::string pattern = "/imageX<imag/image/i";
    std::string stream;
    std::vector<std::string> datas;
    for (int n = 1; n <= 160; ++n) {
        std::string data;
        for (int i = 0; i < n; ++i)
            data += pattern[static_cast<size_t>(i) % pattern.size()];
        datas.push_back(data);
        stream += Frame(n, 0, 0, 0, 0, data);
    }
    // Data holding a whole trailer ends the frame there: its length no longer matches, it is dropped.
    stream += Frame(161, 0, 0, 0, 0, "abcdefgh/image>cd") + Frame(162, 0, 0, 0, 0, "ok");

    std::vector<uint8_t> buffer(64 * 1024);
    for (const size_t read : {stream.size(), size_t{61}}) {
        SCOPED_TRACE(read);
        CPreviewFrameCutter cutter(buffer.data(), buffer.size());
        cutter.Reset();
        std::vector<Cut> cut;
        for (size_t at = 0; at < stream.size(); at += read) {
            std::vector<Cut> more = Read(cutter, stream.substr(at, read));
            cut.insert(cut.end(), more.begin(), more.end());
        }
        // A dropped frame ends the pass; the frame behind it comes with the next read.
        std::vector<Cut> more = Read(cutter, "");
        cut.insert(cut.end(), more.begin(), more.end());
        ASSERT_EQ(cut.size(), 161u);
        for (size_t i = 0; i < datas.size(); ++i)
            EXPECT_EQ(cut[i].data, datas[i]) << "frame " << i + 1;
        EXPECT_EQ(cut.back().frame, 162);
    }
}

TEST(preview_parser, FieldsLengthAndDataOfAFrame)
{
    std::vector<uint8_t> buffer(4096);
    CPreviewFrameCutter cutter(buffer.data(), buffer.size());
    cutter.Reset();
    // Frame 7 of input 1 whole: all four channel fields 0.
    std::vector<Cut> cut = Read(cutter, "<image, 7, 0, 0, 0, 0, 5{ABCDE}\r\n/image>");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].frame, 7);
    EXPECT_EQ(std::vector<int>(cut[0].channels, cut[0].channels + 4), std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(cut[0].data, "ABCDE");

    // Blanks are any white space or none; channels are hexadecimal.
    cut = Read(cutter, "<image,8,1a,\t1b,0x1c,   1d,\r\n3{xyz.../image>");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(std::vector<int>(cut[0].channels, cut[0].channels + 4), std::vector<int>({0x1a, 0x1b, 0x1c, 0x1d}));
    EXPECT_EQ(cut[0].data, "xyz");

    // A damaged header: the fields read are taken, the fourth channel keeps the last header's,
    // and the length is the text between the two commas before the '{'.
    cut = Read(cutter, "<image, 12, 1, 2, 3, zz, 4,{ABCD}\r\n/image>");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].frame, 12);
    EXPECT_EQ(std::vector<int>(cut[0].channels, cut[0].channels + 4), std::vector<int>({1, 2, 3, 0x1d}));
    EXPECT_EQ(cut[0].data, "ABCD");
}

TEST(preview_parser, ABufferFullOfBytesWithoutAFrameIsEmptied)
{
    std::vector<uint8_t> buffer(256);
    CPreviewFrameCutter cutter(buffer.data(), buffer.size());
    cutter.Reset();
    // A header whose frame can never fit, then garbage up to the brim.
    EXPECT_EQ(Numbers(Read(cutter, "<image, 1, 0, 0, 0, 0, 9999{" + std::string(100, 'x'))), "");
    EXPECT_EQ(Numbers(Read(cutter, std::string(256 - 128, 'y'))), "");
    EXPECT_EQ(cutter.Held(), 256u);
    EXPECT_EQ(Numbers(Read(cutter, Frame(2, 0, 0, 0, 0, "ok"))), "2");
    EXPECT_EQ(cutter.Held(), 0u);
}

}  // namespace
