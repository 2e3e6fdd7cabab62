// Control-keyboard frames: decoding one frame into a command record, and gathering serial reads
// into frames.
#include "app/Log.h"
#include "matrix/keyboard/KeyboardFrame.h"
#include "matrix/keyboard/KeyboardFrameReassembler.h"
#include "platform/CodePage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <array>

namespace {

// Points the global log directory at the test's own folder, so a test sees only the lines its own
// calls log.
class keyboardDecode : public ::testing::Test {
protected:
    // The old path is copied before the body replaces it, and folder, declared first, already
    // exists by then.
    keyboardDecode() : m_savedLogDir(*GetLogDir()) { SetLogDir(folder.File("Log")); }
    ~keyboardDecode() override { *GetLogDir() = m_savedLogDir; }

    // Deletes each file once read, so a call returns only what was logged since the call before
    // it.
    QString TakeLog() const
    {
        QString text;
        for (const QString& file : QDir(folder.File("Log")).entryList({"*.log"})) {
            text += QString::fromUtf8(folder.Read("Log/" + file));
            QFile::remove(folder.File("Log/" + file));
        }
        return text;
    }

    testsupport::TempFolder folder;
    QString m_savedLogDir;
};

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (const int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

using Kind = KeyboardFrameKind;

}  // namespace

TEST_F(keyboardDecode, FramesInTurnThroughOneDecoder)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Kind kind;
        int addr, subAddr;
        // Order: nGroup, nReserved1, nCamera, nCommand, nStop, nSpeed, nReserved2. Compared only
        // for Camera and Switch.
        tagPtzCommand record;
        const char* log;  // a text the log must hold afterwards; null: no log line
    };
    // N = 15 announces 16 bytes: these three, ten 99s and three more. The 99s are base-100 camera
    // digits: four make 99999999, which fits an int, the fifth makes 9999999999, which does not.
    std::vector<std::uint8_t> tooBig = Bytes({0x0F, 1, 2});
    for (int i = 0; i < 10; ++i)
        tooBig.push_back(99);
    for (const int b : {40, 30, 1})
        tooBig.push_back(static_cast<std::uint8_t>(b));
    // Filled with 1s to 16 bytes, so the last byte, where other rows have the function, names a
    // camera function; 103 in byte 6 must win over it.
    std::vector<std::uint8_t> loginLong = Bytes({0x0F, 3, 4, 0, 0, 0, 103});
    loginLong.resize(16, 1);

    // Row order matters because the rows share one state. The first stop has no command to repeat
    // and gives None; after function 1 gave command 2 a stop repeats 2 with nStop 1, and after
    // function 13 gave 11 a stop repeats 11. Camera digits are base 100, highest first: 1 2 3
    // gives 10000 + 200 + 3 = 10203. Function 45 counts its own byte as the low one: 7 * 256 + 45
    // = 1837.
    const Case cases[] = {
        {"a stop before any movement", Bytes({6, 1, 2, 5, 0, 0, 0}), Kind::None, 1, 2, {}, nullptr},
        {"N = 2 is too short", Bytes({2, 1, 2}), Kind::TooShort, 0, 0, {}, "本地收到键盘的消息(错误):格式|长度=2"},
        {"byte 6 = 103 with N = 2", Bytes({2, 1, 2, 0, 0, 0, 103}), Kind::Login, 1, 2, {}, nullptr},
        {"byte 6 = 103 with N = 15", loginLong, Kind::Login, 3, 4, {}, nullptr},
        {"speed byte 63 gives 6", Bytes({6, 1, 2, 5, 63, 7, 1}), Kind::Camera, 1, 2, {0, 0, 5, 2, 0, 6, 7}, nullptr},
        {"a stop repeats the last command", Bytes({6, 1, 2, 5, 0, 9, 0}), Kind::Camera, 1, 2, {0, 0, 5, 2, 1, 5, 9}, nullptr},
        {"camera of three digits, speed S2", Bytes({8, 1, 2, 1, 2, 3, 40, 30, 4}), Kind::Camera, 1, 2,
         {0, 0, 10203, 0, 0, 3, 30}, nullptr},
        {"a fixed speed", Bytes({4, 1, 2, 8, 13}), Kind::Camera, 1, 2, {0, 0, 0, 11, 0, 5, 8}, nullptr},
        {"the stop follows the newest command", Bytes({4, 1, 2, 0, 0}), Kind::Camera, 1, 2, {0, 0, 0, 11, 1, 5, 0}, nullptr},
        {"a camera number past INT_MAX", tooBig, Kind::Refused, 1, 2, {}, "passes 2147483647"},
        {"a camera function without a command", Bytes({4, 1, 2, 0, 15}), Kind::None, 1, 2, {}, nullptr},
        {"switch N = 7: monitor 205", Bytes({7, 1, 2, 1, 5, 1, 2, 30}), Kind::Switch, 1, 2, {0, 205, 102, 101, 0, 0, 1}, nullptr},
        {"switch N = 6", Bytes({6, 9, 8, 9, 3, 4, 31}), Kind::Switch, 9, 8, {0, 9, 304, 102, 0, 0, 1}, nullptr},
        {"switch N = 9, number of base-100 digits", Bytes({9, 1, 2, 0, 7, 1, 2, 3, 4, 36}), Kind::Switch, 1, 2,
         {0, 7, 1020304, 105, 0, 0, 1}, nullptr},
        {"high four bits of byte 0 ignored", Bytes({0xF3, 1, 2, 37}), Kind::Switch, 1, 2, {0, 0, 0, 106, 0, 0, 1}, nullptr},
        {"45 takes bytes 3 and 4", Bytes({4, 1, 2, 7, 45}), Kind::Switch, 1, 2, {0, 0, 7 * 256 + 45, 111, 0, 0, 1}, nullptr},
        {"46 without its arguments", Bytes({3, 1, 2, 46}), Kind::Refused, 1, 2, {}, "function 46 of 4 byte(s)"},
        {"47 with value 0", Bytes({5, 1, 2, 0, 0, 47}), Kind::Switch, 1, 2, {0, 0, 0, 107, 0, 0, 1}, nullptr},
        {"48 with value 3", Bytes({6, 1, 2, 3, 0, 0, 48}), Kind::Switch, 1, 2, {0, 3, 3, 110, 0, 0, 1}, nullptr},
        {"81 logs the matrix out", Bytes({3, 1, 2, 81}), Kind::Logout, 1, 2, {}, nullptr},
        {"a switch function without a command", Bytes({3, 1, 2, 34}), Kind::None, 1, 2, {}, nullptr},
        {"an unknown function", Bytes({3, 1, 2, 200}), Kind::None, 1, 2, {}, nullptr},
        {"fewer bytes than announced", Bytes({7, 1, 2, 1}), Kind::Refused, 0, 0, {}, "4 byte(s) came of the 8"},
        {"nothing", {}, Kind::None, 0, 0, {}, nullptr},
    };
    tagKeyboardDecodeState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The real size goes in beside the announced N, so that four bytes with N = 7 can be
        // refused.
        const tagKeyboardFrame frame = DecodeKeyboardFrame(c.bytes.data(), static_cast<int>(c.bytes.size()), state);
        EXPECT_EQ(c.kind, frame.kind);
        EXPECT_EQ(c.addr, frame.nAddr);
        EXPECT_EQ(c.subAddr, frame.nSubAddr);
        if (c.kind == Kind::Camera || c.kind == Kind::Switch) {
            const tagPtzCommand& r = frame.record;
            EXPECT_EQ((std::array<int, 7>{c.record.nGroup, c.record.nReserved1, c.record.nCamera, c.record.nCommand,
                                          c.record.nStop, c.record.nSpeed, c.record.nReserved2}),
                      (std::array<int, 7>{r.nGroup, r.nReserved1, r.nCamera, r.nCommand, r.nStop, r.nSpeed, r.nReserved2}));
        }
        // Taken after every row, even when no line is expected, so that one row's line cannot pass
        // for the next row's.
        const QString log = TakeLog();
        if (c.log)
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.log))) << log.toStdString();
        else
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
    }
}

// Feed returns the frames a read completes and keeps the rest. A frame has N + 1 bytes, N being
// the low four bits of its first byte.
TEST_F(keyboardDecode, SerialReadsAreGatheredIntoFrames)
{
    CKeyboardFrameReassembler reassembler;
    const std::vector<std::uint8_t> first = Bytes({7, 1, 2, 1, 5, 1, 2, 30});
    const std::vector<std::uint8_t> second = Bytes({3, 1, 2, 81});
    const QByteArray firstFrame(reinterpret_cast<const char*>(first.data()), first.size());
    const QByteArray secondFrame(reinterpret_cast<const char*>(second.data()), second.size());

    // One frame over two reads.
    EXPECT_TRUE(reassembler.Feed(first.data(), 3).empty());
    EXPECT_EQ(std::vector<QByteArray>{firstFrame}, reassembler.Feed(first.data() + 3, 5));

    // Two frames in one read, and the start of a third kept for the next read.
    std::vector<std::uint8_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    // 6 announces seven bytes, so this one waits until the six bytes of the next Feed complete it.
    both.push_back(6);
    EXPECT_EQ((std::vector<QByteArray>{firstFrame, secondFrame}), reassembler.Feed(both.data(), static_cast<int>(both.size())));
    EXPECT_EQ(std::vector<QByteArray>{QByteArray::fromHex("0609080903041f")},
              reassembler.Feed(Bytes({9, 8, 9, 3, 4, 31}).data(), 6));

    // The longest frame is 16 bytes; a frame of N = 0 is one byte.
    std::vector<std::uint8_t> longest(16, 1);
    longest[0] = 0xFF;
    EXPECT_TRUE(reassembler.Feed(longest.data(), 15).empty());
    EXPECT_EQ(1u, reassembler.Feed(longest.data() + 15, 1).size());
    // 0x10 also has N = 0; its high bits do not lengthen the frame but stay in the byte handed
    // out.
    EXPECT_EQ((std::vector<QByteArray>{QByteArray(1, '\0'), QByteArray(1, '\x10')}), reassembler.Feed(Bytes({0, 0x10}).data(), 2));

    // A frame begun and dropped does not swallow the next one.
    reassembler.Feed(first.data(), 5);
    // Five of eight bytes are held here. Without the reset the next Feed would spend three bytes
    // on finishing the old frame, and secondFrame would not come out.
    reassembler.Reset();
    EXPECT_EQ(std::vector<QByteArray>{secondFrame}, reassembler.Feed(second.data(), 4));
}
